#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DictionaryExtraWords.h"
#include "core/data/Player.h"
#include "core/enums/GameLanguage.h"
#include "core/localization/StringKeys.h"
#include "engine/storage/Json.h"

namespace Core::Transfer {

// A player's progress as one portable file, to back it up or move it to another computer: the
// player record, the extra words found and the preferences that belong to the player (language,
// theme, sound switches, tutorial marks, daily-puzzle day, statistics). Device-bound values (the
// installation id, install time, experiment segments, advertising counters) stay behind.
//
// The file is JSON:
//   {"format":"vokarin-progress","version":1,"gameVersion":"...","exportedAt":"...",
//    "content":{"player":{...},"extraWords":[...],"preferences":{...}},
//    "checksum":"<SHA-1 hex of the compact content>"}
// Reading checks everything before anything is used: the format tag, the version, the checksum,
// every field of the record with its type and range, every word, and every preference against the
// table of keys that may travel with their types and ranges. A file that fails any check is refused.
struct ProgressSnapshot {
    Data::Player player;
    Data::DictionaryExtraWords extraWords;
    // Only keys of the travel table; int or string values as stored.
    Engine::OrderedJson preferences = Engine::OrderedJson::object();
};

enum class ReadError {
    None,
    Unreadable,    // the file could not be opened or read
    Foreign,       // not a progress file of this game at all
    Damaged,       // ours, but cut short, edited or corrupted
    NewerVersion,  // written by a newer version of the game
};

struct ReadResult {
    std::optional<ProgressSnapshot> snapshot;
    ReadError error = ReadError::None;
    std::string detail;  // what exactly failed, for the log and the command line
};

// One line of "what the import will replace": a label and the values now and in the file.
struct ReplacedValue {
    Enums::StringKeys label;
    std::string now;
    std::string inFile;
};

inline constexpr std::string_view kFormatTag = "vokarin-progress";
inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kFileExtension = ".vokarin";
inline constexpr std::string_view kDefaultFileName = "vokarin-progress.vokarin";

// The progress as it stands: the running game's live record and words when it runs, else what is
// stored. Nothing when the stored record exists but cannot be read (then *error says why).
std::optional<ProgressSnapshot> CaptureCurrent(std::string* error = nullptr);

std::string Serialise(const ProgressSnapshot& snapshot);
ReadResult Parse(std::string_view text);
ReadResult ReadFile(const std::filesystem::path& path);

// Writes the file whole (temp file and rename): a failed write leaves what was there.
bool WriteFile(const std::filesystem::path& path, const ProgressSnapshot& snapshot, std::string* error = nullptr);

// The values a player recognises, side by side; the level is the one of language.
std::vector<ReplacedValue> DescribeReplacement(const ProgressSnapshot& now, const ProgressSnapshot& incoming,
                                               Enums::GameLanguage language);

// Replaces the stored progress with incoming. First the current progress is written to a backup
// file in the data folder ("progress-backup-<UTC time>.vokarin"; its path in *backupPath); without
// a backup nothing is changed. Should a store write fail part way, the backup is put back.
// When the game runs, its data manager and dictionary reload what was written.
bool Apply(const ProgressSnapshot& incoming, const std::filesystem::path& dataFolder,
           std::filesystem::path* backupPath = nullptr, std::string* error = nullptr);

// The string-table key that explains a refused file to the player.
Enums::StringKeys MessageFor(ReadError error);

// Where the Settings buttons write and look for the file: $XDG_DOCUMENTS_DIR, else ~/Documents
// when it exists, else the home folder; the file is kDefaultFileName there.
std::filesystem::path DefaultFilePath();

}  // namespace Core::Transfer
