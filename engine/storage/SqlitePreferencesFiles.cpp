#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SqlitePreferences.h"

// The store's files on the disk: the data folder's lock, a look at the store file before SQLite
// opens it, and moving a broken store aside so an empty one can take its place.

namespace Engine {
namespace {

constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

bool SqlitePreferences::AcquireLock(std::string& error) {
    const std::filesystem::path lockPath = folder / kLockFileName;
    // Never through a link: the lock file is truncated, and a planted link would aim that elsewhere.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A folder we may not write to can still hold a lock file we can lock for reading.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            error = "the lock file " + lockPath.string() + " is a symbolic link; remove it and start again";
        else
            error = "cannot open the lock file " + lockPath.string() + ": " + ErrnoText(errno);
        return false;
    }
    struct stat lockInfo {};
    if (::fstat(fd, &lockInfo) != 0 || !S_ISREG(lockInfo.st_mode) || lockInfo.st_nlink > 1) {
        error = "the lock file " + lockPath.string() + " is not a plain file of its own; remove it and start again";
        ::close(fd);
        return false;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            char pid[32] = {};
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            lockedByOther = true;
            error = "the data folder " + folder.string() + " is in use by another running copy of the game" +
                    (holder.empty() ? std::string() : " (process " + holder + ")");
        } else {
            error = "cannot lock " + lockPath.string() + ": " + ErrnoText(err);
        }
        ::close(fd);
        return false;
    }
    // The holder's pid, only to name it in the other copy's message.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    lockFd = fd;
    // Holding the lock, no other copy is writing here: what a killed write left behind can go.
    if (const int removed = AtomicFile::RemoveStaleTemporaries(folder); removed > 0)
        Log::Info("removed " + std::to_string(removed) + " temporary file(s) left by an interrupted write in " +
                  folder.string());
    return true;
}

SqlitePreferences::FileCheck SqlitePreferences::InspectFile(std::string& reason) const {
    const std::filesystem::path path = StorePath();
    // SQLite opens its side files by name and would follow a link planted there.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = path;
        side += suffix;
        struct stat sideInfo {};
        if (::lstat(side.c_str(), &sideInfo) == 0 && (S_ISLNK(sideInfo.st_mode) || sideInfo.st_nlink > 1)) {
            reason = side.string() + " is a link; remove it and start again";
            return FileCheck::Unusable;
        }
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return FileCheck::Fresh;
        reason = "cannot inspect " + path.string() + ": " + ErrnoText(errno);
        return FileCheck::Unusable;
    }
    if (S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink > 1)) {
        reason = path.string() + " is a link; the store must be a file of the data folder's own";
        return FileCheck::Unusable;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = path.string() + " is not a regular file";
        return FileCheck::Unusable;
    }
    if (info.st_size == 0) return FileCheck::Fresh;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot read " + path.string() + ": " + ErrnoText(errno);
        return FileCheck::Unusable;
    }
    char header[sizeof kSqliteHeader] = {};
    const ssize_t n = ::pread(fd, header, sizeof header, 0);
    const int err = errno;
    ::close(fd);
    if (n < 0) {
        reason = "cannot read " + path.string() + ": " + ErrnoText(err);
        return FileCheck::Unusable;
    }
    if (n != static_cast<ssize_t>(sizeof header) || std::memcmp(header, kSqliteHeader, sizeof header) != 0) {
        reason = "is not an SQLite database";
        return FileCheck::Foreign;
    }
    return FileCheck::Existing;
}

bool SqlitePreferences::MoveAside(const std::string& reason, std::string& error) {
    const std::filesystem::path path = StorePath();
    std::filesystem::path target = folder / (std::string(kFileName) + ".broken-" + UtcStamp());
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
        target = folder / (std::string(kFileName) + ".broken-" + UtcStamp() + "-" + std::to_string(n));
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error =
            "the preferences store " + path.string() + " " + reason + " and cannot be moved aside: " + ErrnoText(errno);
        return false;
    }
    // The journal files belong to the broken database; left behind they would be replayed into
    // the new one. They keep SQLite's naming so the moved copy can still be opened.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path;
        side += suffix;
        std::filesystem::path sideTarget = target;
        sideTarget += suffix;
        if (std::filesystem::exists(std::filesystem::symlink_status(side, ec)))
            ::rename(side.c_str(), sideTarget.c_str());
    }
    AtomicFile::SyncFolder(folder);
    movedAside = target;
    values.clear();
    Log::Error("the preferences store " + path.string() + " " + reason + "; moved it aside to " + target.string() +
               " and started with an empty store");
    return true;
}

}  // namespace Engine
