#include "engine/services/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace Engine {

namespace {

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address, std::string* error) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) return Fail(error, "the socket path is too long");
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// The folder must be the user's own and closed to others, or anybody could plant a socket there.
bool FolderIsPrivate(const std::filesystem::path& folder, std::string* error) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return Fail(error, std::strerror(errno));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return Fail(error, "the data folder is not the user's own");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Fail(error, "others may write to the data folder");
    return true;
}

bool PeerIsUs(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

}  // namespace

InstanceChannel::InstanceChannel(int fdIn, std::filesystem::path pathIn) : fd(fdIn), path(std::move(pathIn)) {}

InstanceChannel::~InstanceChannel() {
    if (fd >= 0) {
        ::close(fd);
        ::unlink(path.c_str());
    }
}

std::unique_ptr<InstanceChannel> InstanceChannel::Listen(const std::filesystem::path& socketPath, std::string* error) {
    sockaddr_un address{};
    if (!MakeAddress(socketPath, address, error) || !FolderIsPrivate(socketPath.parent_path(), error)) return nullptr;
    struct stat st {};
    if (::lstat(socketPath.c_str(), &st) == 0) {
        // Only a socket of ours that its copy left behind is replaced; anything else stays put.
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) {
            Fail(error, "the socket path holds something that is not the game's socket");
            return nullptr;
        }
        ::unlink(socketPath.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Fail(error, std::strerror(errno));
        return nullptr;
    }
    const mode_t previous = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd, 8) != 0) {
        Fail(error, std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceChannel>(new InstanceChannel(fd, socketPath));
}

bool InstanceChannel::Send(const std::filesystem::path& socketPath, std::string_view message, std::string* error) {
    if (message.empty() || message.size() > kMaxMessageBytes) return Fail(error, "the message is empty or too long");
    sockaddr_un address{};
    if (!MakeAddress(socketPath, address, error) || !FolderIsPrivate(socketPath.parent_path(), error)) return false;
    struct stat st {};
    if (::lstat(socketPath.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return Fail(error, "no running game listens there");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Fail(error, std::strerror(errno));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && PeerIsUs(fd);
    size_t sent = 0;
    while (ok && sent < message.size()) {
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            ok = false;
        else
            sent += static_cast<size_t>(n);
    }
    const std::string why = ok ? "" : std::strerror(errno);
    ::close(fd);
    return ok ? true : Fail(error, why.empty() ? "no running game listens there" : why);
}

std::vector<std::string> InstanceChannel::Poll() {
    std::vector<std::string> messages;
    for (int accepted = 0; accepted < 8; ++accepted) {
        const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        if (!PeerIsUs(client)) {
            Log::Warn("a link from another user's process was turned away");
            ::close(client);
            continue;
        }
        // The sender writes its few bytes and closes; wait a moment for them, never long.
        std::string message;
        char buffer[256];
        bool tooLong = false;
        for (;;) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            message.append(buffer, static_cast<size_t>(n));
            if (message.size() > kMaxMessageBytes) {
                tooLong = true;
                break;
            }
        }
        ::close(client);
        if (!tooLong && !message.empty()) messages.push_back(std::move(message));
    }
    return messages;
}

}  // namespace Engine
