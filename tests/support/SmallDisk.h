#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace TestSupport {

// A tiny memory file system mounted at a folder for one test, so a full disk or a read-only disk is
// real and not simulated. Only root may mount; Mounted() says whether it worked and Why() why not,
// for a clean skip.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& at, size_t bytes) : path(at) {
        options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::geteuid() != 0) {
            why = "mounting a small disk needs root";
            return;
        }
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = std::string("cannot mount a small disk: ") + std::strerror(errno);
            return;
        }
        mounted = true;
    }
    ~SmallDisk() {
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted; }
    const std::string& Why() const { return why; }
    const std::filesystem::path& Path() const { return path; }

    // Makes the disk read-only or writable again; false when the kernel refused (a file open for
    // writing keeps it writable).
    bool SetReadOnly(bool readOnly) {
        return mounted &&
               ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), options.c_str()) == 0;
    }

private:
    std::filesystem::path path;
    std::string options;
    std::string why;
    bool mounted = false;
};

}  // namespace TestSupport
