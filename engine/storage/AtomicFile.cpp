#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace Engine {
namespace {

bool Fail(std::string* error, const std::string& what, const std::filesystem::path& path, int err) {
    if (error) *error = what + " " + path.string() + ": " + std::strerror(err);
    return false;
}

// Closes on scope exit unless released.
class FileDescriptor {
public:
    explicit FileDescriptor(int fdIn) : fd(fdIn) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }
    // Closes now and reports the result: close can be the call that tells of a failed write.
    int Close() {
        const int rc = ::close(fd);
        fd = -1;
        return rc;
    }

private:
    int fd;
};

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

bool AtomicFile::SyncFolder(const std::filesystem::path& folder, std::string* error) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return Fail(error, "cannot open folder", folder, errno);
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) return Fail(error, "cannot sync folder", folder, errno);
    return true;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = FolderOf(path);
    // Unique per process and call, so two writers never share a temporary.
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.Get() < 0) return Fail(error, "cannot create", temp, errno);

    auto abandon = [&](const char* what, int err) {
        ::unlink(temp.c_str());
        return Fail(error, what, temp, err);
    };

    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write", errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fdatasync(fd.Get()) != 0) return abandon("cannot flush", errno);
    if (fd.Close() != 0) return abandon("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace", path, err);
    }
    // The new content is in place; without this the rename itself could be lost in a power cut.
    return SyncFolder(folder, error);
}

std::optional<std::string> AtomicFile::ReadAll(const std::filesystem::path& path, std::string* error) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        Fail(error, "cannot open", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Fail(error, "cannot read", path, EISDIR);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(error, "cannot read", path, errno);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    return content;
}

}  // namespace Engine
