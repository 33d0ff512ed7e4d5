#pragma once

#include <filesystem>

namespace App {

// `--export-save FILE`: writes the player's progress to FILE; returns the exit status.
int ExportSave(const std::filesystem::path& file);
// `--import-save FILE`: checks FILE, prints what it replaces, keeps a copy of the current progress
// in the data folder and stores the file's progress; a refused file changes nothing (status 1).
int ImportSave(const std::filesystem::path& file, const std::filesystem::path& dataFolder);

}  // namespace App
