/*
 * Carries out the two command-line transfers of player progress and reports on the terminal.
 * Export captures the current progress and writes it to a file; import reads a file, prints a
 * comparison with the current progress and then applies it. Each step runs only if the one it
 * depends on succeeded, errors go to stderr, and the return value is the process's exit status.
 */
#include "app/ProgressCommands.h"

#include <cstdio>
#include <string>

#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/transfer/ProgressFile.h"

namespace App {

namespace {

// Fetches a game text in English whatever language the player has chosen, for the terminal
// messages.
std::string English(Core::Enums::StringKeys key) {
    return Core::Localization::StringService::Get(key, Core::Enums::GameLanguage::English, "");
}

}  // namespace

int ExportSave(const std::filesystem::path& file) {
    std::string error;
    std::optional<Core::Transfer::ProgressSnapshot> now = Core::Transfer::CaptureCurrent(&error);
    if (!now) {
        std::fprintf(stderr, "vokarin: cannot export: %s\n", error.c_str());
        return 1;
    }
    if (!Core::Transfer::WriteFile(file, *now, &error)) {
        std::fprintf(stderr, "vokarin: cannot write \"%s\": %s\n", file.c_str(), error.c_str());
        return 1;
    }
    std::printf("Progress exported to %s\n", file.c_str());
    return 0;
}

int ImportSave(const std::filesystem::path& file, const std::filesystem::path& dataFolder) {
    Core::Transfer::ReadResult read = Core::Transfer::ReadFile(file);
    if (!read.snapshot) {
        std::fprintf(stderr, "vokarin: \"%s\" was refused: %s (%s)\n", file.c_str(),
                     English(Core::Transfer::MessageFor(read.error)).c_str(), read.detail.c_str());
        return 1;
    }
    std::string error;
    std::optional<Core::Transfer::ProgressSnapshot> now = Core::Transfer::CaptureCurrent(&error);
    // Without a readable current record there is nothing to compare: the table is left out and the
    // import still goes ahead.
    if (now) {
        std::printf("%s\n", English(Core::Enums::StringKeys::ICE_AKTAR_SORU).c_str());
        for (const auto& row : Core::Transfer::DescribeReplacement(
                 *now, *read.snapshot, Core::Localization::LanguageManager::PeekLanguage())) {
            std::string label = English(row.label);
            // Labels may hold line breaks, which would split a table row; "A\nB" is printed as "A
            // B".
            for (char& c : label)
                if (c == '\n') c = ' ';
            std::printf("  %-20s %12s -> %s\n", label.c_str(), row.now.c_str(), row.inFile.c_str());
        }
    }
    std::filesystem::path backup;
    // Fills in backup, the path that the success message names.
    if (!Core::Transfer::Apply(*read.snapshot, dataFolder, &backup, &error)) {
        std::fprintf(stderr, "vokarin: %s (%s)\n", English(Core::Enums::StringKeys::ICE_AKTAR_KAYDEDILEMEDI).c_str(),
                     error.c_str());
        return 1;
    }
    std::printf("Progress imported from %s; the replaced progress is kept in %s\n", file.c_str(), backup.c_str());
    return 0;
}

}  // namespace App
