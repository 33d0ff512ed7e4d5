/*
 * Exports the player's progress to a checksummed JSON file and imports it again. On the way out,
 * CaptureCurrent gathers the player record, extra words and travelling preferences, and Serialise
 * wraps them in a header with a checksum. On the way in, Parse checks everything before it builds
 * a snapshot, so a refused file changes nothing. Apply then saves a copy of the present progress,
 * stores the new snapshot, and finally tells the live objects to reload. The validators serve both
 * directions, so changing one affects what is exported as well as what is accepted.
 */
#include "core/transfer/ProgressFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "core/data/SaveSystem.h"
#include "core/dictionary/DictionaryMaster.h"
#include "core/stats/PlayerStatistics.h"
#include "core/stats/StatisticsCounter.h"
#include "engine/core/Log.h"
#include "engine/crypto/Sha1.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Utf8.h"

namespace Core::Transfer {

namespace {

using Json = Engine::OrderedJson;
namespace Keys = Data::PrefKeys;
namespace Stat = Stats::StatKeys;

// Decides both how a preference is stored and which values are accepted. ShortDate and Millis are
// strings in the store and in the file; the other kinds are integers.
enum class Kind { Flag, Language, Mechanics, Count, ShortDate, Millis };

struct TravelKey {
    std::string_view key;
    Kind kind;
};

// The preferences that belong to the player and travel with the progress. Everything else in the
// store describes this installation and stays.
constexpr TravelKey kTravelKeys[] = {
    {Keys::CurrentLanguage, Kind::Language},
    {Keys::GameMechanics, Kind::Mechanics},
    {Keys::CurrentThemeId, Kind::Count},
    {Keys::DailyPuzzleLastPlayedDate, Kind::ShortDate},
    {Keys::IsBrainSystemAvailable, Kind::Flag},
    {Keys::BrainSystemLastFoundWordCount, Kind::Count},
    {Keys::IsTicketSystemAvailable, Kind::Flag},
    {Keys::TicketsConsumeTimestamp, Kind::Millis},
    {Keys::CollectedChestCount, Kind::Count},
    {Keys::MuteMusic, Kind::Flag},
    {Keys::MuteSounds, Kind::Flag},
    {Keys::MuteHaptics, Kind::Flag},
    {Keys::IsDictionaryInstructionSeen, Kind::Flag},
    {Keys::IsRewardedReminderDialogSeen, Kind::Flag},
    {Keys::IsLightTutorialSeen, Kind::Flag},
    {Keys::IsReviewDialogClicked, Kind::Flag},
    {Stat::LevelsSolved, Kind::Count},
    {Stat::DailyPuzzlesSolved, Kind::Count},
    {Stat::WordsFound, Kind::Count},
    {Stat::ExtraWordsFound, Kind::Count},
    {Stat::HintsUsed, Kind::Count},
    {Stat::ShufflesUsed, Kind::Count},
    {Stat::RevealsUsed, Kind::Count},
    {Stat::CoinsEarned, Kind::Count},
    {Stat::CoinsSpent, Kind::Count},
    {Stat::LongestCombo, Kind::Count},
    {Stat::SecondsPlayed, Kind::Count},
    {Stat::DailyStreak, Kind::Count},
    {Stat::DailyStreakLastDate, Kind::ShortDate},
};

// Far above anything a player reaches, low enough that sums of them stay inside an int.
constexpr int64_t kMaxCount = 100000000;
constexpr size_t kMaxExtraWords = 200000;
constexpr size_t kMaxWordBytes = 64;
constexpr size_t kMaxThemes = 1000;

// The export, the validation and the import all choose between string and integer through this
// test, so a new string kind must be added here.
bool IsStringKind(Kind kind) {
    return kind == Kind::ShortDate || kind == Kind::Millis;
}

// Returns a pointer into the constant table, or null for a key that does not travel.
const TravelKey* FindTravelKey(std::string_view key) {
    for (const TravelKey& k : kTravelKeys)
        if (k.key == key) return &k;
    return nullptr;
}

// Writes the high four bits before the low four, so the byte 175 becomes "af". The 20 bytes of a
// SHA-1 digest give 40 lower-case digits.
std::string Hex(const Engine::Crypto::Sha1Digest& digest) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Hashes the compact dump of the content, not the bytes of the file. Parse dumps the parsed
// content in the same way, so the indentation added by Serialise does not matter, but a changed
// value does.
std::string ChecksumOf(const Json& content) {
    return Hex(Engine::Crypto::Sha1(content.dump()));
}

// The JSON type is tested before the value is read, so a wrong type gives false instead of an
// exception. An empty short date is accepted, whereas an empty Millis is not.
bool ValidValue(Kind kind, const Json& value) {
    if (IsStringKind(kind)) {
        if (!value.is_string()) return false;
        const std::string& text = value.get_ref<const std::string&>();
        if (kind == Kind::ShortDate) {
            std::chrono::year_month_day day{};
            return text.empty() || Data::GameClock::ParseShortDate(text, day);
        }
        // Only 1 to 19 decimal digits pass; a sign, a space or a decimal point is refused.
        if (text.empty() || text.size() > 19) return false;
        for (char c : text)
            if (c < '0' || c > '9') return false;
        return true;
    }
    if (!value.is_number_integer()) return false;
    const int64_t n = value.get<int64_t>();
    switch (kind) {
        case Kind::Flag:
            return n == 0 || n == 1;
        case Kind::Language:
            return n == 1 || n == 2;
        case Kind::Mechanics:
            return n == 1 || n == 2;
        default:
            return n >= 0 && n <= kMaxCount;
    }
}

// Every one of the fifteen values, an int in range; themes ascending, no repeats, theme 0 there.
bool ValidPlayer(const Json& j, std::string& why) {
    // The comma operator sets why first and then makes the return value false. The other
    // validators report failures in the same way.
    if (!j.is_object()) return why = "the player record is not an object", false;
    // A default player supplies the expected field names, so the check follows the Player record.
    // Equal sizes plus the presence of each name below mean there are no extra fields. Adding a
    // field to Player therefore makes files written without it fail here.
    const Json reference = Engine::WriteJson(Data::Player{});
    if (j.size() != reference.size()) return why = "the player record has the wrong fields", false;
    for (const auto& [name, _] : reference.items()) {
        if (!j.contains(name)) return why = "the player record lacks \"" + name + "\"", false;
        const Json& v = j.at(name);
        if (name == "availableThemeIds") {
            if (!v.is_array() || v.empty() || v.size() > kMaxThemes) return why = "bad theme list", false;
            // Starting at -1 lets theme 0 through, while the <= test refuses negative ids, repeats
            // and descending order. The list 0, 2, 5 passes; 0, 2, 2 fails at the second 2.
            int64_t previous = -1;
            for (const Json& id : v) {
                if (!id.is_number_integer() || id.get<int64_t>() <= previous || id.get<int64_t>() > kMaxCount)
                    return why = "bad theme list", false;
                previous = id.get<int64_t>();
            }
            // The list is ascending by now, so looking at the first entry is enough to know
            // whether theme 0 is present.
            if (v.front().get<int64_t>() != 0) return why = "bad theme list", false;
            continue;
        }
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > kMaxCount)
            return why = "bad value for \"" + name + "\"", false;
    }
    // This count has a tighter bound than the others: it must stay below the reward limit, so a
    // value equal to the limit is refused.
    if (j.at("foundExtraLetterCount").get<int64_t>() >= Data::Constants::FoundExtraLetterRewardLimit)
        return why = "bad value for \"foundExtraLetterCount\"", false;
    return true;
}

bool ValidWords(const Json& j, std::string& why) {
    if (!j.is_array() || j.size() > kMaxExtraWords) return why = "bad extra-word list", false;
    std::set<std::string> seen;
    for (const Json& w : j) {
        if (!w.is_string()) return why = "bad extra word", false;
        const std::string& word = w.get_ref<const std::string&>();
        // The insert comes last in the chain, so only words that pass the other tests enter the
        // set; a failed insert means a repeat. The size limit counts bytes, so a word with
        // multi-byte letters reaches it with fewer characters.
        if (word.empty() || word.size() > kMaxWordBytes || !Engine::Utf8::IsValid(word) ||
            word.find_first_of(", \t\r\n") != std::string::npos || !seen.insert(word).second)
            return why = "bad extra word \"" + word.substr(0, kMaxWordBytes) + "\"", false;
    }
    return true;
}

// Unknown keys are refused, but a missing key is fine: it means the preference was not set, and
// StorePreferences then deletes it.
bool ValidPreferences(const Json& j, std::string& why) {
    if (!j.is_object()) return why = "the preferences are not an object", false;
    for (const auto& [key, value] : j.items()) {
        const TravelKey* travel = FindTravelKey(key);
        if (!travel) return why = "unexpected preference \"" + key.substr(0, 64) + "\"", false;
        if (!ValidValue(travel->kind, value)) return why = "bad value for the preference \"" + key + "\"", false;
    }
    return true;
}

// These three names are exactly the ones Parse requires, so a part added or renamed here must be
// changed there too.
Json ContentOf(const ProgressSnapshot& s) {
    Json content = Json::object();
    content["player"] = Engine::WriteJson(s.player);
    content["extraWords"] = s.extraWords.wordList;
    content["preferences"] = s.preferences;
    return content;
}

// The clock gives milliseconds and time_t takes seconds, hence the division. A new format must fit
// the 40-byte buffer with its terminator; the longest one used here needs 21 bytes.
std::string UtcStamp(const char* format) {
    const std::time_t now = static_cast<std::time_t>(Data::GameClock::NowUnixMilliseconds() / 1000);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

Json CurrentPreferences() {
    const Engine::IPreferences& prefs = Engine::Preferences::Instance();
    Json out = Json::object();
    for (const TravelKey& k : kTravelKeys) {
        // A key that was never set is left out instead of being written as 0 or an empty text, so
        // an import can restore its absence.
        if (!prefs.HasKey(k.key)) continue;
        Json value = IsStringKind(k.kind) ? Json(prefs.GetString(k.key)) : Json(prefs.GetInt(k.key));
        // A value the game itself would never write (hand-edited store) is left behind rather than
        // making the export unreadable.
        if (ValidValue(k.kind, value)) out[std::string(k.key)] = std::move(value);
    }
    return out;
}

// Writes every travel key: the file's value, or no key when the file has none.
bool StorePreferences(const Json& preferences, std::string& error) {
    Engine::IPreferences& prefs = Engine::Preferences::Instance();
    for (const TravelKey& k : kTravelKeys) {
        const std::string key(k.key);
        bool ok = true;
        // Deleting keeps an old value of this installation from mixing with the imported progress.
        // A key that is already absent counts as success.
        if (!preferences.contains(key)) {
            if (prefs.HasKey(k.key)) ok = prefs.DeleteKey(k.key);
        } else if (IsStringKind(k.kind)) {
            ok = prefs.SetString(k.key, preferences.at(key).get<std::string>());
        } else {
            // Reading an int is enough, because ValidValue has limited each integer kind to at
            // most kMaxCount.
            ok = prefs.SetInt(k.key, preferences.at(key).get<int>());
        }
        if (!ok) {
            error = "the preference \"" + key + "\" could not be stored: " + prefs.LastError();
            return false;
        }
    }
    return true;
}

// Stores the three parts in turn and stops at the first failure. Parts already written stay
// written, so the caller has to put the old snapshot back, as Apply does.
bool StoreSnapshot(const ProgressSnapshot& s, std::string& error) {
    if (!Data::DataManager::Save(s.player, "Import")) {
        error = "the player record could not be stored: " + Engine::Preferences::Instance().LastError();
        return false;
    }
    if (!TARVO::Utils::SaveSystem::SaveDictionaryExtraWords(s.extraWords, &error)) {
        error = "the extra words could not be stored: " + error;
        return false;
    }
    return StorePreferences(s.preferences, error);
}

// Level ids count from 0 and the displayed number from 1, so id 41 is shown as "42".
std::string LevelText(const Data::Player& p, Enums::GameLanguage language) {
    return std::to_string(p.GetCurrentLevelId(language) + 1);
}

// A missing or non-integer preference reads as 0, so a comparison can still be shown for progress
// that lacks the key.
int IntPref(const Json& prefs, std::string_view key) {
    const std::string k(key);
    return prefs.contains(k) && prefs.at(k).is_number_integer() ? prefs.at(k).get<int>() : 0;
}

}  // namespace

// Prefers the live objects over storage, since they hold the state in use. Without a DataManager
// it tries the stored record, then the legacy player file, then a new player. It returns nothing
// only when a stored record exists but cannot be read, so that Apply does not mistake it for empty
// progress.
std::optional<ProgressSnapshot> CaptureCurrent(std::string* error) {
    ProgressSnapshot s;
    if (const Data::DataManager* data = Data::DataManager::Instance()) {
        s.player = data->GetPlayer();
    } else {
        const Engine::IPreferences& prefs = Engine::Preferences::Instance();
        std::string why;
        // A non-empty value under this key means that a stored record exists. From here on a read
        // failure is an error, and the legacy file is not tried in its place.
        if (prefs.HasKey(Keys::AnalyticUserId) && !prefs.GetString(Keys::AnalyticUserId).empty()) {
            std::optional<std::string> json = Data::DataManager::ReadStoredRecordJson(&why);
            std::optional<Data::Player> player = json ? Engine::ParseRecord<Data::Player>(*json, &why) : std::nullopt;
            if (!player) {
                if (error) *error = "the stored progress cannot be read: " + why;
                return std::nullopt;
            }
            s.player = *player;
        } else if (auto legacy = Engine::AtomicFile::ReadAll(TARVO::Utils::SaveSystem::PlayerFilePath(), &why)) {
            if (auto player = TARVO::Utils::SaveSystem::DecodePlayer(*legacy, &why))
                s.player = *player;
            else
                s.player = Data::DataManager::GenerateNewPlayer();
        } else {
            s.player = Data::DataManager::GenerateNewPlayer();
        }
    }
    if (const Logic::DictionaryMaster* dictionary = Logic::DictionaryMaster::Instance()) {
        s.extraWords = dictionary->GetExtraWords();
    } else if (std::filesystem::exists(TARVO::Utils::SaveSystem::DictionaryExtraWordsFilePath())) {
        s.extraWords = TARVO::Utils::SaveSystem::LoadDictionaryExtraWords().value_or(Data::DictionaryExtraWords{});
    }
    // Keep only what an import would accept, so every export reads back.
    Json words = s.extraWords.wordList;
    std::string why;
    // The whole list is tested first, so the word-by-word filter runs only when something in it is
    // refused.
    if (!ValidWords(words, why)) {
        std::vector<std::string> kept;
        // Each word is tested below as a list of one, which cannot reveal repeats, so this
        // separate set finds them. The first occurrence is kept and the order is preserved.
        std::set<std::string> seen;
        for (const std::string& w : s.extraWords.wordList)
            if (ValidWords(Json::array({w}), why) && seen.insert(w).second) kept.push_back(w);
        s.extraWords.wordList = std::move(kept);
    }
    s.preferences = CurrentPreferences();
    return s;
}

std::string Serialise(const ProgressSnapshot& snapshot) {
    Json file = Json::object();
    file["format"] = std::string(kFormatTag);
    file["version"] = kFormatVersion;
    file["gameVersion"] = Data::GameContext::AppVersion();
    file["exportedAt"] = UtcStamp("%Y-%m-%dT%H:%M:%SZ");
    Json content = ContentOf(snapshot);
    // The checksum has to be taken before the next statement moves the content away.
    file["checksum"] = ChecksumOf(content);
    file["content"] = std::move(content);
    return file.dump(1, '\t') + "\n";
}

// The checks run from the outside in: JSON, format tag, version, checksum, then the values. The
// version comes before the checksum and content so that a file from a newer game is reported as
// such even if its layout has changed.
ReadResult Parse(std::string_view text) {
    ReadResult r;
    // Fills in the shared result and returns a copy of it, with the snapshot cleared so that an
    // error never comes with data.
    auto refuse = [&r](ReadError e, std::string why) {
        r.error = e;
        r.detail = std::move(why);
        r.snapshot.reset();
        return r;
    };
    const bool mentionsUs = text.find(kFormatTag) != std::string_view::npos;
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    Json file = Json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        // Ours but cut short reads as damaged; anything else is someone else's file.
        return mentionsUs ? refuse(ReadError::Damaged, "the file is cut short or not valid JSON")
                          : refuse(ReadError::Foreign, "not a Vokarin progress file");
    }
    if (!file.contains("format") || file["format"] != kFormatTag)
        return refuse(ReadError::Foreign, "not a Vokarin progress file");
    if (!file.contains("version") || !file["version"].is_number_integer() || file["version"].get<int64_t>() < 1)
        return refuse(ReadError::Damaged, "the file has no valid version");
    if (file["version"].get<int64_t>() > kFormatVersion)
        return refuse(ReadError::NewerVersion, "the file has version " +
                                                   std::to_string(file["version"].get<int64_t>()) +
                                                   "; this game reads version " + std::to_string(kFormatVersion));
    if (!file.contains("content") || !file["content"].is_object() || !file.contains("checksum") ||
        !file["checksum"].is_string())
        return refuse(ReadError::Damaged, "the file lacks its content or checksum");
    const Json& content = file["content"];
    if (ChecksumOf(content) != file["checksum"].get<std::string>())
        return refuse(ReadError::Damaged, "the checksum does not match the content");
    std::string why;
    // Exactly three entries, with all three names present, leaves no room for an unexpected part.
    if (content.size() != 3 || !content.contains("player") || !content.contains("extraWords") ||
        !content.contains("preferences"))
        return refuse(ReadError::Damaged, "the content has the wrong parts");
    // The || chain stops at the first failing validator, so why describes that failure.
    if (!ValidPlayer(content["player"], why) || !ValidWords(content["extraWords"], why) ||
        !ValidPreferences(content["preferences"], why))
        return refuse(ReadError::Damaged, why);
    // Conversion starts only after validation, so the typed reads below meet the types and ranges
    // they expect.
    ProgressSnapshot s;
    s.player = Engine::ReadJson<Data::Player>(content["player"]);
    s.extraWords.wordList = content["extraWords"].get<std::vector<std::string>>();
    s.preferences = content["preferences"];
    r.snapshot = std::move(s);
    return r;
}

// A missing path is not a regular file, so it skips the size test and is reported as Unreadable by
// the read below.
ReadResult ReadFile(const std::filesystem::path& path) {
    std::string error;
    std::error_code ec;
    // A progress file is small; a huge file is not one of ours and is not read into memory.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 64u * 1024 * 1024)
        return ReadResult{std::nullopt, ReadError::Foreign, "the file is far too large to be a progress file"};
    std::optional<std::string> text = Engine::AtomicFile::ReadAll(path, &error);
    if (!text) return ReadResult{std::nullopt, ReadError::Unreadable, error};
    return Parse(*text);
}

bool WriteFile(const std::filesystem::path& path, const ProgressSnapshot& snapshot, std::string* error) {
    return Engine::AtomicFile::Write(path, Serialise(snapshot), error);
}

// Each row holds a label, the present value and the incoming value, in that order. The language
// affects only the puzzle level row, and the extra-word row counts the lists themselves, not the
// stored statistic.
std::vector<ReplacedValue> DescribeReplacement(const ProgressSnapshot& now, const ProgressSnapshot& incoming,
                                               Enums::GameLanguage language) {
    using Enums::StringKeys;
    auto n = [](int v) { return std::to_string(v); };
    return {
        {StringKeys::BULMACA, LevelText(now.player, language), LevelText(incoming.player, language)},
        {StringKeys::GUNLUK_BULMACA, n(now.player.GetCurrentDailyPuzzleLevelId()),
         n(incoming.player.GetCurrentDailyPuzzleLevelId())},
        {StringKeys::ALTIN, n(now.player.GetCoins()), n(incoming.player.GetCoins())},
        {StringKeys::IST_BULUNAN_KELIME, n(IntPref(now.preferences, Stat::WordsFound)),
         n(IntPref(incoming.preferences, Stat::WordsFound))},
        {StringKeys::IST_EKSTRA_KELIME, n(static_cast<int>(now.extraWords.wordList.size())),
         n(static_cast<int>(incoming.extraWords.wordList.size()))},
        {StringKeys::TEMALAR, n(static_cast<int>(now.player.GetAvailableThemeIds().size())),
         n(static_cast<int>(incoming.player.GetAvailableThemeIds().size()))},
    };
}

// The order matters: the present progress is captured and written to disk before anything is
// overwritten, and the live objects reload only after the whole snapshot is stored. The UTC time
// in the backup name has a resolution of one second.
bool Apply(const ProgressSnapshot& incoming, const std::filesystem::path& dataFolder, std::filesystem::path* backupPath,
           std::string* error) {
    std::string why;
    std::optional<ProgressSnapshot> current = CaptureCurrent(&why);
    // An unreadable stored record is still kept: its encrypted text goes into a file of its own.
    const std::filesystem::path backup =
        dataFolder / ("progress-backup-" + UtcStamp("%Y%m%dT%H%M%SZ") + std::string(kFileExtension));
    bool backedUp = false;
    if (current) {
        backedUp = WriteFile(backup, *current, &why);
    } else {
        const std::string raw = Engine::Preferences::Instance().GetString(Keys::AnalyticUserId);
        backedUp = Engine::AtomicFile::Write(std::filesystem::path(backup).replace_extension(".record"), raw, &why);
    }
    // Without a copy on disk the import stops here, while the stored progress is still untouched.
    if (!backedUp) {
        if (error) *error = "no copy of the current progress could be kept (" + why + ")";
        return false;
    }
    if (backupPath) *backupPath = backup;
    if (!StoreSnapshot(incoming, why)) {
        std::string restoreError;
        // A failed store may have replaced some parts already, so the captured snapshot is written
        // over them. A failure to restore is only logged, and the caller still receives the reason
        // for the original failure.
        if (current && !StoreSnapshot(*current, restoreError))
            Engine::Log::Warn("Putting back the progress after a failed import failed: " + restoreError);
        if (error) *error = why;
        return false;
    }
    // This must come before ReloadPlayer. Otherwise a balance going from 50 to an imported 500
    // could be counted as 450 coins earned, on top of the imported statistics.
    if (auto* counter = Stats::StatisticsCounter::Instance()) counter->ForgetCoinBalance();
    if (auto* data = Data::DataManager::Instance()) data->ReloadPlayer();
    if (auto* dictionary = Logic::DictionaryMaster::Instance()) dictionary->ReloadExtraWords();
    return true;
}

// Damaged has no case of its own and takes the default branch, as would any value added later.
Enums::StringKeys MessageFor(ReadError error) {
    switch (error) {
        case ReadError::Unreadable:
            return Enums::StringKeys::ICE_AKTAR_OKUNAMADI;
        case ReadError::Foreign:
            return Enums::StringKeys::ICE_AKTAR_YABANCI;
        case ReadError::NewerVersion:
            return Enums::StringKeys::ICE_AKTAR_YENI_SURUM;
        default:
            return Enums::StringKeys::ICE_AKTAR_BOZUK;
    }
}

std::filesystem::path DefaultFilePath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The variable is used only if it holds an absolute path to an existing directory; otherwise
    // the home folder is tried.
    if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && *docs == '/' && fs::is_directory(docs, ec))
        return fs::path(docs) / kDefaultFileName;
    const char* home = std::getenv("HOME");
    // Falls back to the working directory when HOME is unset or relative. With HOME=/home/user and
    // a Documents folder inside it, the file goes into /home/user/Documents; without that folder
    // it goes into /home/user.
    fs::path base = home && *home == '/' ? fs::path(home) : fs::current_path(ec);
    if (fs::is_directory(base / "Documents", ec)) base /= "Documents";
    return base / kDefaultFileName;
}

}  // namespace Core::Transfer
