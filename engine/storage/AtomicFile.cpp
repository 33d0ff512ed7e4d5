/*
 * Replaces, reads and appends whole files through POSIX descriptors, and clears out temporaries
 * left by dead processes. A replacement is written to a temporary beside the target, flushed,
 * closed and renamed over the target, and the folder is flushed last; that order keeps the old
 * content in place until the new bytes are on the disk. The temporary's name carries the process
 * id, which the cleanup reads back to tell foreign leftovers from its own. The step observer is
 * process-wide state behind one mutex.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace Engine {
namespace {

// Returns false in every case, so a caller can report and give up in one statement. err is a copy
// of errno taken at the call, before the string building here can change it.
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
        // Forgotten even when close fails, so the destructor cannot close a number that another
        // open may have been given meanwhile.
        fd = -1;
        return rc;
    }

private:
    int fd;
};

// A bare name such as "a.json" has an empty parent path, which open would reject, so it becomes
// ".".
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::mutex& ObserverMutex() {
    static std::mutex mutex;
    return mutex;
}

// Use the returned reference only while holding ObserverMutex.
AtomicFile::StepObserver& Observer() {
    static AtomicFile::StepObserver observer;
    return observer;
}

void Step(std::string_view step, const std::filesystem::path& path) {
    std::lock_guard lock(ObserverMutex());
    // The observer runs under the lock, so it must not call SetStepObserver or Write itself: the
    // mutex is not recursive.
    if (Observer()) Observer()(step, path);
}

// "<name>.tmp-<pid>-<n>" with both numbers present; the pid, or 0 when the name is not ours.
pid_t TemporaryOwner(const std::string& name) {
    // For "a.json.tmp-1234-7" the marker is at 6, the tail is "1234-7", the dash is at 4 and the
    // result is 1234. A second dash in the tail, as in "1234-7-8", fails the digit check below.
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return 0;
    const std::string tail = name.substr(at + 5);
    const size_t dash = tail.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == tail.size()) return 0;
    for (size_t i = 0; i < tail.size(); ++i)
        if (i != dash && !std::isdigit(static_cast<unsigned char>(tail[i]))) return 0;
    // At most nine digits, so the largest value, 999999999, fits a 32-bit pid_t and stol cannot
    // overflow.
    if (dash > 9) return 0;
    return static_cast<pid_t>(std::stol(tail.substr(0, dash)));
}

std::optional<std::string> ReadFrom(const std::filesystem::path& path, int flags, std::string* error) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags));
    if (fd.Get() < 0) {
        const int err = errno;
        // With O_NOFOLLOW, ELOOP is how open reports a link as the last path component, so it gets
        // a clearer message than strerror gives.
        if (err == ELOOP && (flags & O_NOFOLLOW)) {
            if (error) *error = "refusing to read " + path.string() + ": it is a symbolic link";
        } else {
            Fail(error, "cannot open", path, err);
        }
        return std::nullopt;
    }
    struct stat info {};
    // Opening a folder read-only succeeds, so it has to be turned away after the open.
    if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Fail(error, "cannot read", path, EISDIR);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        // Reads on until end of file instead of relying on a size taken beforehand. An empty file
        // gives an empty string, not nullopt.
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

}  // namespace

AtomicFile::StepObserver AtomicFile::SetStepObserver(StepObserver observer) {
    std::lock_guard lock(ObserverMutex());
    StepObserver previous = std::move(Observer());
    Observer() = std::move(observer);
    return previous;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const pid_t owner = TemporaryOwner(it->path().filename().string());
        // Temporaries with our own pid may belong to a Write running on another thread.
        if (owner <= 0 || owner == ::getpid()) continue;
        // A folder of that name is not something Write made.
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        // unlink removes a link itself, not its target. A name that cannot be removed is passed
        // over and not counted.
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool AtomicFile::SyncFolder(const std::filesystem::path& folder, std::string* error) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return Fail(error, "cannot open folder", folder, errno);
    // EINVAL means the file system cannot sync a folder, which counts as success.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) return Fail(error, "cannot sync folder", folder, errno);
    return true;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = FolderOf(path);
    // Unique per process and call, so two writers never share a temporary.
    std::filesystem::path temp = path;
    // TemporaryOwner parses this form, so the two must change together.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    // O_EXCL fails on a name that already exists instead of reusing that file. The rename carries
    // this owner-only mode to the target, whatever mode the old file had.
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0) return Fail(error, "cannot create", temp, errno);
    Step("create", temp);

    // errno comes in as an argument, so it is read before unlink can overwrite it.
    auto abandon = [&](const char* what, int err) {
        ::unlink(temp.c_str());
        return Fail(error, what, temp, err);
    };

    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes; the next round goes on from where it stopped.
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write", errno);
        }
        done += static_cast<size_t>(n);
    }
    Step("write", temp);
    // Must come before the rename, or a crash could leave the new name pointing at data that never
    // reached the disk.
    if (::fdatasync(fd.Get()) != 0) return abandon("cannot flush", errno);
    Step("sync", temp);
    if (fd.Close() != 0) return abandon("cannot close", errno);
    Step("close", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace", path, err);
    }
    Step("rename", path);
    // The new content is in place; without this the rename itself could be lost in a power cut.
    const bool synced = SyncFolder(folder, error);
    // When only the folder sync fails, Write returns false although path already holds the new
    // bytes.
    if (synced) Step("sync-folder", folder);
    return synced;
}

std::optional<std::string> AtomicFile::ReadAll(const std::filesystem::path& path, std::string* error) {
    return ReadFrom(path, 0, error);
}

bool AtomicFile::AppendOwnFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    // O_APPEND puts each write at the current end of the file. Nothing is flushed to the disk
    // here, unlike in Write.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0) return Fail(error, "cannot open", path, errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(error, "cannot write", path, errno);
        }
        done += static_cast<size_t>(n);
    }
    if (fd.Close() != 0) return Fail(error, "cannot close", path, errno);
    return true;
}

std::optional<std::string> AtomicFile::ReadOwnFile(const std::filesystem::path& path, std::string* error) {
    return ReadFrom(path, O_NOFOLLOW, error);
}

}  // namespace Engine
