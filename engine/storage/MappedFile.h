#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A file read in place: mapped read-only into memory where the platform can, read whole into a
// buffer where it cannot. Only the pages that are actually read become resident, so a large list
// that is looked into here and there costs little memory. Move-only; unmaps when destroyed.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // nullopt (and *error) when the file cannot be opened or read.
    static std::optional<MappedFile> Open(const std::filesystem::path& path, std::string* error = nullptr);

    std::string_view View() const { return {data, size}; }

    // Hands the pages read so far back to the system (they stay in its file cache). For a pass over
    // the whole file, e.g. a checksum, that should not leave it all resident.
    void ReleaseResidentPages() const;

private:
    void Reset();

    const char* data = nullptr;
    std::size_t size = 0;
    bool mapped = false;
    std::string buffer;  // the contents when the file could not be mapped (or is empty)
};

}  // namespace Engine
