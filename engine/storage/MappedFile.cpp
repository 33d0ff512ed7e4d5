/*
 * Opens a file for reading and exposes its bytes through one pointer and length, whichever of two
 * sources backs them. Open tries a memory mapping first and otherwise reads the file into the
 * string buffer, with the mapped flag recording which happened. Reset relies on that flag to
 * decide whether to unmap, so a move clears it in the source.
 */
#include "engine/storage/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define VK_HAS_MMAP 1
#endif

namespace Engine {

MappedFile::~MappedFile() {
    Reset();
}

MappedFile::MappedFile(MappedFile&& other) noexcept {
    *this = std::move(other);
}

// Releases the old mapping before its address is overwritten. An unmapped file points data at its
// own buffer again, because a short string may keep its characters inside the object and the
// source's pointer would not follow the move.
MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    mapped = std::exchange(other.mapped, false);
    size = std::exchange(other.size, 0);
    buffer = std::move(other.buffer);
    data = mapped ? std::exchange(other.data, nullptr) : buffer.data();
    other.data = nullptr;
    return *this;
}

void MappedFile::Reset() {
#ifdef VK_HAS_MMAP
    if (mapped && data != nullptr) munmap(const_cast<char*>(data), size);
#endif
    data = nullptr;
    size = 0;
    mapped = false;
    buffer.clear();
}

std::optional<MappedFile> MappedFile::Open(const std::filesystem::path& path, std::string* error) {
    const auto fail = [&](const std::string& reason) -> std::optional<MappedFile> {
        if (error) *error = "cannot read " + path.string() + ": " + reason;
        return std::nullopt;
    };
    MappedFile file;
#ifdef VK_HAS_MMAP
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // close may change errno, so the reason is taken first.
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return fail(reason);
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return fail("it is a folder");
    }
    if (info.st_size > 0) {
        void* address = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        // A mapping outlives its descriptor, which can be closed at once. A failed mapping falls
        // through to the stream read.
        if (address != MAP_FAILED) {
            ::close(fd);
            file.data = static_cast<const char*>(address);
            file.size = static_cast<std::size_t>(info.st_size);
            file.mapped = true;
            return file;
        }
    }
    ::close(fd);
#endif
    // No mapping (an empty file, or a platform without one): read it whole.
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::strerror(errno));
    file.buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("read error");
    file.data = file.buffer.data();
    file.size = file.buffer.size();
    return file;
}

void MappedFile::ReleaseResidentPages() const {
#ifdef VK_HAS_MMAP
    // The address range stays mapped: a later read through data loads the pages from the file
    // again.
    if (mapped && data != nullptr) ::madvise(const_cast<char*>(data), size, MADV_DONTNEED);
#endif
}

}  // namespace Engine
