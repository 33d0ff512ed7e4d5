// The preferences store file: whatever bytes sit at prefs.sqlite3 are opened, read and written.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/SqlitePreferences.h"
#include "fuzz/FuzzTarget.h"

namespace {

// One folder per process, on a memory file system where there is one: each run writes a file.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("vokarin-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made, ec);
        std::filesystem::permissions(made, std::filesystem::perms::owner_all, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::filesystem::path& folder = Folder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    std::ofstream(folder / Engine::SqlitePreferences::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto store = Engine::SqlitePreferences::Open(folder);
    (void)store->GetString("AnalyticUserId");
    (void)store->GetInt("currentLanguage");
    (void)store->GetFloat("musicVolume");
    // A write may fail (a store SQLite opens read-only), but a value read back is the one written.
    if (store->SetInt("fuzzProbe", 7)) Fuzz::Require(store->GetInt("fuzzProbe") == 7);
    return 0;
}
