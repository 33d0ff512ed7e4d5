#include "game/levelcheck/LevelChecker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "core/localization/CultureInfo.h"
#include "core/models/FileReader.h"
#include "core/models/LevelData.h"
#include "engine/core/Random.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "engine/text/Utf8.h"
#include "game/board/availability/StraightRunFinder.h"
#include "game/board/generation/GameBoardGenerationCore.h"
#include "game/slots/SlotRowLayout.h"

namespace GameSystem::LevelCheck {

using Core::Enums::GameLanguage;
using Core::Localization::CultureInfo;
using Core::Models::LevelData;
using Core::Models::Word;

namespace {

// The letters a board can show: the 29 Turkish letters and Q, W, X for English.
constexpr char32_t AlphabetLetters[] = {U'A', U'B', U'C', U'Ç', U'D', U'E', U'F', U'G', U'Ğ', U'H', U'I',
                                        U'İ', U'J', U'K', U'L', U'M', U'N', U'O', U'Ö', U'P', U'Q', U'R',
                                        U'S', U'Ş', U'T', U'U', U'Ü', U'V', U'W', U'X', U'Y', U'Z'};

bool IsAlphabetLetter(char32_t c) {
    return std::find(std::begin(AlphabetLetters), std::end(AlphabetLetters), c) != std::end(AlphabetLetters);
}

bool IsEnglishOnlyLetter(char32_t c) { return c == U'Q' || c == U'W' || c == U'X'; }

bool IsCombiningMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

// The ramps of the level editors, one table per file. The Turkish tables are the ones in the
// LevelData README. The English list has no written ramp: its table keeps the Turkish letter limits
// and allows one word more in levels 30-59 (4 to 5) and 151-219 (5 to 8), as the English editor
// builds those levels.
const std::vector<LevelFileRules>& AllRules() {
    static const std::vector<LevelFileRules> rules = [] {
        LevelFileRules turkish;
        turkish.kind = LevelFileKind::TurkishNormal;
        turkish.fileName = "LevelData.json";
        turkish.description = "Turkish normal levels";
        turkish.allowListName = "allowlist-tr.txt";
        turkish.blockListName = "blocklist-tr.txt";
        turkish.language = GameLanguage::Turkish;
        turkish.ramp = {
            {0, 9, 3, 3, 3, 5},      {10, 29, 3, 4, 3, 6},    {30, 59, 4, 4, 3, 7}, {60, 99, 4, 5, 3, 7},
            {100, 150, 5, 6, 3, 8}, {151, 219, 5, 7, 3, 9}, {220, 449, 6, 8, 3, 9}, {450, -1, 6, 8, 4, 9},
        };
        // KOLTUK has six letters and levels 5 and 6 four words: their boards say so.
        turkish.rampExemptLevels = {0, 5, 6};
        turkish.hasFixedBoards = true;
        turkish.forbidsEnglishOnlyLetters = true;

        LevelFileRules english = turkish;
        english.kind = LevelFileKind::EnglishNormal;
        english.fileName = "LevelDataEnglish.json";
        english.description = "English normal levels";
        english.allowListName = "allowlist-en.txt";
        english.blockListName = "blocklist-en.txt";
        english.language = GameLanguage::English;
        english.ramp = {
            {0, 9, 3, 3, 3, 5},      {10, 29, 3, 4, 3, 6},    {30, 59, 4, 5, 3, 7}, {60, 99, 4, 5, 3, 7},
            {100, 150, 5, 6, 3, 8}, {151, 219, 5, 8, 3, 9}, {220, 449, 6, 8, 3, 9}, {450, -1, 6, 8, 4, 9},
        };
        english.rampExemptLevels = {};
        english.forbidsEnglishOnlyLetters = false;

        LevelFileRules daily = turkish;
        daily.kind = LevelFileKind::TurkishDaily;
        daily.fileName = "DailyPuzzlesData.json";
        daily.description = "Turkish daily puzzles";
        // A little harder than a normal level around level 50, the same every day.
        daily.ramp = {{0, -1, 5, 6, 4, 7}};
        daily.rampExemptLevels = {};
        daily.hasFixedBoards = false;
        daily.topicsUnique = true;
        return std::vector<LevelFileRules>{turkish, english, daily};
    }();
    return rules;
}

std::string Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string CodePointName(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ", ";
        text += word;
    }
    return text;
}

std::string Percent(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", rate * 100.0);
    return text;
}

// The level a mapping error is about, from its field path ("levels[12].words[3]" -> 12).
int LevelOfFieldPath(const std::string& path) {
    constexpr std::string_view prefix = "levels[";
    if (path.rfind(prefix, 0) != 0) return -1;
    int level = 0;
    bool any = false;
    for (std::size_t i = prefix.size(); i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i) {
        level = level * 10 + (path[i] - '0');
        any = true;
    }
    return any ? level : -1;
}

std::uint64_t MixSeed(std::uint64_t seed, LevelFileKind kind, int level) {
    // splitmix64 over the seed and the level's place, so neighbouring levels get unrelated boards.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(kind) * 1000003ull +
                                                      static_cast<std::uint64_t>(level) + 1ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return text.str();
}

// One word of a level, as the game will show it.
struct LevelWord {
    std::string text;   // as written in the file
    std::string upper;  // upper-cased with the file's language
    int letters = 0;
    bool lettersOk = true;
};

// Where a file's checks put their findings: severity, level (-1 = the file), topic, word, message.
using IssueSink =
    std::function<void(IssueSeverity, int, const std::string&, const std::string&, std::string)>;

// The JSON must be the shape the level editors write (one key "levels"; each level exactly
// levelId, topic and words) and must map onto the game's own records. None when it cannot be read
// as levels at all.
std::optional<LevelData> ReadLevelRecords(std::string_view text, const IssueSink& report) {
    const auto error = [&](int level, std::string message) {
        report(IssueSeverity::Error, level, "", "", std::move(message));
    };
    Engine::OrderedJson json;
    try {
        json = Engine::OrderedJson::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        error(-1, std::string("is not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!json.is_object() || !json.contains("levels")) {
        error(-1, "must be one object with the key \"levels\"");
        return std::nullopt;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "levels") error(-1, "unexpected top-level key \"" + it.key() + "\"");
    }
    const auto& levels = json["levels"];
    if (!levels.is_array()) {
        error(-1, "\"levels\" must be a list of levels");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i);
        if (!levels[i].is_object()) {
            error(level, "is not a level object");
            continue;
        }
        for (const char* key : {"levelId", "topic", "words"}) {
            if (!levels[i].contains(key)) error(level, std::string("has no \"") + key + "\" key");
        }
        for (auto it = levels[i].begin(); it != levels[i].end(); ++it) {
            if (it.key() == "levelId" || it.key() == "topic" || it.key() == "words") continue;
            error(level, it.key() == "board" ? "has a \"board\" key; the boards of these levels are generated"
                                             : "unknown key \"" + it.key() + "\"");
        }
    }
    try {
        return Engine::ReadJson<LevelData>(json);
    } catch (const Engine::JsonMappingError& e) {
        error(LevelOfFieldPath(e.FieldPath()), "does not fit the level records: " + std::string(e.what()));
        return std::nullopt;
    }
}

void CheckTopic(const LevelFileRules& rules, const CultureInfo& culture, int level, const std::string& topic,
                const IssueSink& report) {
    const auto error = [&](std::string message) {
        report(IssueSeverity::Error, level, topic, "", std::move(message));
    };
    if (Trim(topic).empty()) {
        error("has no topic");
        return;
    }
    const std::u32string characters = Engine::Utf8::Decode(topic);
    if (Trim(topic) != topic || topic.find("  ") != std::string::npos) error("topic has stray spaces");
    if (static_cast<int>(characters.size()) > rules.maxTopicLength) {
        error("topic has " + std::to_string(characters.size()) + " characters; at most " +
              std::to_string(rules.maxTopicLength));
    }
    if (std::any_of(characters.begin(), characters.end(), IsCombiningMark)) {
        error("topic has a combining mark; write it with precomposed letters (NFC)");
    }
    const std::string first = Engine::Utf8::Encode(characters.substr(0, 1));
    if (culture.ToUpper(first) != first) {
        report(IssueSeverity::Warning, level, topic, "", "topic does not start with a capital");
    }
}

// The level's words upper-cased as the game does it, each checked against the alphabet.
std::vector<LevelWord> ReadWords(const LevelFileRules& rules, const CultureInfo& culture, int level,
                                 const Core::Models::Level& record, const IssueSink& report) {
    std::vector<LevelWord> words;
    words.reserve(record.words.size());
    for (const std::string& text : record.words) {
        LevelWord word;
        word.text = text;
        word.upper = culture.ToUpper(text);
        const std::u32string letters = Engine::Utf8::Decode(word.upper);
        word.letters = static_cast<int>(letters.size());
        if (letters.empty()) {
            report(IssueSeverity::Error, level, record.topic, "\"\"", "is empty");
            word.lettersOk = false;
            words.push_back(std::move(word));
            continue;
        }
        if (word.upper != text) {
            report(IssueSeverity::Warning, level, record.topic, text,
                   "is not written in upper case; the game shows it as " + word.upper);
        }
        std::string bad;
        bool englishOnly = false;
        for (const char32_t c : letters) {
            if (!IsAlphabetLetter(c)) {
                if (!bad.empty()) bad += ", ";
                if (IsCombiningMark(c)) {
                    bad += "a combining mark";
                } else {
                    bad += '\'';
                    Engine::Utf8::AppendCodePoint(bad, c);
                    bad += '\'';
                }
                bad += ' ';
                bad += CodePointName(c);
            } else if (rules.forbidsEnglishOnlyLetters && IsEnglishOnlyLetter(c)) {
                englishOnly = true;
            }
        }
        if (!bad.empty()) {
            report(IssueSeverity::Error, level, record.topic, text,
                   "has letters outside the game's 32-letter alphabet: " + bad);
            word.lettersOk = false;
        }
        if (englishOnly) {
            report(IssueSeverity::Error, level, record.topic, text, "uses Q, W or X, which Turkish words never have");
        }
        words.push_back(std::move(word));
    }
    return words;
}

// No word twice in a level, and none hidden inside another (BAL next to BALMUMU).
void CheckWordsWithinLevel(int level, const std::string& topic, const std::vector<LevelWord>& words,
                           const IssueSink& report) {
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (!words[k].lettersOk) continue;
        for (std::size_t other = 0; other < words.size(); ++other) {
            if (other == k || !words[other].lettersOk) continue;
            if (words[other].upper == words[k].upper) {
                if (other < k) {
                    report(IssueSeverity::Error, level, topic, words[k].text,
                           "appears twice in the level (word ids " + std::to_string(other) + " and " +
                               std::to_string(k) + ")");
                }
            } else if (words[other].upper.find(words[k].upper) != std::string::npos) {
                report(IssueSeverity::Error, level, topic, words[k].text,
                       "is contained in " + words[other].text + " of the same level");
            }
        }
    }
}

void CheckRamp(const LevelFileRules& rules, int level, const std::string& topic, const std::vector<LevelWord>& words,
               const IssueSink& report) {
    const LevelBand* band = rules.BandFor(level);
    if (!band || rules.rampExemptLevels.count(level) > 0) return;
    const std::string range = "levels " + std::to_string(band->firstLevel) +
                              (band->lastLevel < 0 ? " and later" : "-" + std::to_string(band->lastLevel));
    const int count = static_cast<int>(words.size());
    if (count < band->minWords || count > band->maxWords) {
        report(IssueSeverity::Error, level, topic, "",
               "has " + std::to_string(count) + " words; " + range + " take " + std::to_string(band->minWords) +
                   (band->minWords == band->maxWords ? "" : " to " + std::to_string(band->maxWords)));
    }
    for (const LevelWord& word : words) {
        if (!word.lettersOk) continue;
        if (word.letters < band->minLetters || word.letters > band->maxLetters) {
            report(IssueSeverity::Error, level, topic, word.text,
                   "has " + std::to_string(word.letters) + " letters; " + range + " take words of " +
                       std::to_string(band->minLetters) + " to " + std::to_string(band->maxLetters));
        }
    }
}

// The slots above the board have five rows; the game cannot show a level that needs more.
void CheckSlotFit(int level, const std::string& topic, const std::vector<LevelWord>& words, const IssueSink& report) {
    std::vector<int> lengths;
    lengths.reserve(words.size());
    for (const LevelWord& word : words) lengths.push_back(word.letters);
    const Slot::SlotRowLayout slots = Slot::SlotRowLayout::Build(lengths);
    if (slots.Fits()) return;
    const auto longest = std::max_element(words.begin(), words.end(),
                                          [](const LevelWord& a, const LevelWord& b) { return a.letters < b.letters; });
    if (longest->letters > slots.maxLettersInRow) {
        report(IssueSeverity::Error, level, topic, longest->text,
               "is longer than a slot row of " + std::to_string(slots.maxLettersInRow) + " letters");
    } else {
        report(IssueSeverity::Error, level, topic, "",
               "the words need " + std::to_string(slots.RowCount()) + " slot rows of " +
                   std::to_string(slots.maxLettersInRow) + " letters; there are " +
                   std::to_string(Slot::SlotRowLayout::MaxRows));
    }
}

// The hand-made boards carry word ids: their levels must hold exactly their words, in order.
void CheckFixedBoard(const LevelFileRules& rules, int level, const std::string& topic,
                     const std::vector<LevelWord>& words, const IssueSink& report) {
    if (!rules.hasFixedBoards) return;
    const std::optional<std::vector<std::string>> fixed =
        UI::Board::GameBoardGenerationCore::FixedBoardWords(rules.language, level);
    if (!fixed) return;
    std::vector<std::string> uppers;
    for (const LevelWord& word : words) uppers.push_back(word.upper);
    if (uppers == *fixed) return;
    std::string first;
    for (std::size_t k = 0; k < words.size() && first.empty(); ++k) {
        if (k >= fixed->size() || uppers[k] != (*fixed)[k]) first = words[k].text;
    }
    report(IssueSeverity::Error, level, topic, first,
           "the level's fixed board is drawn for " + JoinWords(*fixed) + " in this order, but the level has " +
               JoinWords(uppers));
}

// Topics and words seen so far in a file, for the rules that span levels.
class RepeatTracker {
public:
    RepeatTracker(const LevelFileRules& rulesIn, const CultureInfo& cultureIn) : rules(rulesIn), culture(cultureIn) {}

    void CheckTopic(int level, const std::string& topic, const std::vector<LevelWord>& words,
                    const std::vector<Core::Models::Level>& levels, const IssueSink& report) {
        if (Trim(topic).empty()) return;
        std::vector<int>& earlier = topicLevels[culture.ToLower(topic)];
        if (!earlier.empty()) {
            const int last = earlier.back();
            if (rules.topicsUnique) {
                report(IssueSeverity::Error, level, topic, "",
                       "topic already used by level " + std::to_string(last) + "; every daily topic is different");
            } else if (level - last < rules.minTopicDistance) {
                NoteDistance(level - last);
                report(IssueSeverity::Error, level, topic, "",
                       "topic already used by level " + std::to_string(last) + ", only " +
                           std::to_string(level - last) + " levels earlier; the same topic needs " +
                           std::to_string(rules.minTopicDistance) + " levels between its uses");
            } else {
                NoteDistance(level - last);
            }
            // A topic that comes back brings new words.
            for (const int before : earlier) {
                for (const LevelWord& word : words) {
                    const auto& beforeWords = levels[before].words;
                    const bool shared = std::any_of(beforeWords.begin(), beforeWords.end(), [&](const std::string& w) {
                        return culture.ToUpper(w) == word.upper;
                    });
                    if (shared) {
                        report(IssueSeverity::Warning, level, topic, word.text,
                               "the topic comes back from level " + std::to_string(before) + " with this word again");
                    }
                }
            }
        }
        earlier.push_back(level);
    }

    void CheckWords(int level, const std::string& topic, const std::vector<LevelWord>& words, const IssueSink& report) {
        std::set<std::string> inThisLevel;
        for (const LevelWord& word : words) {
            if (!word.lettersOk || !inThisLevel.insert(word.upper).second) continue;
            std::vector<int>& uses = wordLevels[word.upper];
            if (!uses.empty()) {
                const int last = uses.back();
                if (static_cast<int>(uses.size()) + 1 > rules.maxWordUses) {
                    std::string list;
                    for (const int use : uses) list += std::to_string(use) + ", ";
                    report(IssueSeverity::Error, level, topic, word.text,
                           rules.maxWordUses == 1 ? "already used by level " + std::to_string(last) +
                                                        "; a word appears once in this file"
                                                  : "appears in " + std::to_string(uses.size() + 1) + " levels (" +
                                                        list + std::to_string(level) + "); at most " +
                                                        std::to_string(rules.maxWordUses));
                } else if (level - last < rules.minWordRepeatDistance) {
                    report(IssueSeverity::Error, level, topic, word.text,
                           "already used by level " + std::to_string(last) + ", only " +
                               std::to_string(level - last) + " levels earlier; a repeated word needs " +
                               std::to_string(rules.minWordRepeatDistance) + " levels between its uses");
                }
            }
            uses.push_back(level);
        }
    }

    int DistinctTopics() const { return static_cast<int>(topicLevels.size()); }
    int DistinctWords() const { return static_cast<int>(wordLevels.size()); }
    int SmallestTopicDistance() const { return smallestDistance; }

private:
    void NoteDistance(int distance) {
        if (smallestDistance < 0 || distance < smallestDistance) smallestDistance = distance;
    }

    const LevelFileRules& rules;
    const CultureInfo& culture;
    int smallestDistance = -1;
    std::map<std::string, std::vector<int>> topicLevels;  // lower-case topic -> its levels, in order
    std::map<std::string, std::vector<int>> wordLevels;   // upper-case word -> its levels, in order
};

}  // namespace

// ---- Rules ------------------------------------------------------------------------------------------

const LevelFileRules& LevelFileRules::For(LevelFileKind kind) {
    for (const LevelFileRules& rules : AllRules()) {
        if (rules.kind == kind) return rules;
    }
    return AllRules().front();
}

std::optional<LevelFileKind> LevelFileRules::KindFromFileName(std::string_view path) {
    const std::string name = std::filesystem::path(std::string(path)).filename().string();
    for (const LevelFileRules& rules : AllRules()) {
        if (rules.fileName == name) return rules.kind;
    }
    return std::nullopt;
}

const LevelBand* LevelFileRules::BandFor(int level) const {
    for (const LevelBand& band : ramp) {
        if (band.Contains(level)) return &band;
    }
    return nullptr;
}

// ---- Issues -----------------------------------------------------------------------------------------

std::string LevelCheckIssue::ToString() const {
    std::string line = severity == IssueSeverity::Error ? "error: " : "warning: ";
    line += file;
    if (level >= 0) {
        line += ": level " + std::to_string(level);
        if (!topic.empty()) line += " (" + topic + ")";
    }
    if (!word.empty()) line += ": word " + word;
    line += ": " + message;
    return line;
}

// ---- Checker ----------------------------------------------------------------------------------------

LevelChecker::LevelChecker(std::filesystem::path assetRootIn, LevelCheckOptions optionsIn)
    : assetRoot(std::move(assetRootIn)), options(std::move(optionsIn)) {}

int LevelChecker::ErrorCount() const {
    return static_cast<int>(std::count_if(issues.begin(), issues.end(),
                                          [](const LevelCheckIssue& i) { return i.severity == IssueSeverity::Error; }));
}

int LevelChecker::WarningCount() const { return static_cast<int>(issues.size()) - ErrorCount(); }

void LevelChecker::AddIssue(IssueSeverity severity, const std::string& file, int level, const std::string& topic,
                            const std::string& word, std::string message) {
    issues.push_back(LevelCheckIssue{severity, file, level, topic, word, std::move(message)});
}

void LevelChecker::LoadDictionary() {
    if (dictionaryTried) return;
    dictionaryTried = true;
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(assetRoot / std::string(DictionaryPath), &error);
    if (!text) {
        AddIssue(IssueSeverity::Error, std::string(DictionaryPath), -1, "", "",
                 "cannot read the dictionary (" + error + "); no word can be checked against it");
        return;
    }
    dictionary.reserve(text->size() / 12);
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        if (end > start) dictionary.emplace(text->substr(start, end - start));
        start = end + 1;
    }
    dictionaryLoaded = true;
}

LevelChecker::AllowList& LevelChecker::AllowListFor(const LevelFileRules& rules) {
    AllowList& list = allowLists[rules.allowListName];
    if (list.loaded) return list;
    list.loaded = true;
    list.name = rules.allowListName;
    const std::filesystem::path path = assetRoot / std::string(AllowListFolder) / rules.allowListName;
    if (!std::filesystem::exists(path)) return list;  // no reviewed exceptions for this language

    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) {
        AddIssue(IssueSeverity::Error, list.name, -1, "", "", error);
        return list;
    }
    const CultureInfo culture = CultureInfo::ForLanguage(rules.language);
    std::istringstream lines(*text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        const std::size_t hash = trimmed.find('#');
        const std::string word = Trim(trimmed.substr(0, hash));
        const std::string reason = hash == std::string::npos ? "" : Trim(trimmed.substr(hash + 1));
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (word.find_first_of(" \t") != std::string::npos) {
            AddIssue(IssueSeverity::Error, list.name, -1, "", word, where + "one word per line");
            continue;
        }
        if (reason.empty()) {
            // Every exception is a reviewed decision; the comment is the record of it.
            AddIssue(IssueSeverity::Error, list.name, -1, "", word, where + "has no '#' comment saying why it is a word");
            continue;
        }
        if (!Engine::Utf8::IsValid(word) || culture.ToUpper(word) != word) {
            AddIssue(IssueSeverity::Error, list.name, -1, "", word, where + "is not written in upper case");
            continue;
        }
        const std::u32string letters = Engine::Utf8::Decode(word);
        if (!std::all_of(letters.begin(), letters.end(), IsAlphabetLetter)) {
            AddIssue(IssueSeverity::Error, list.name, -1, "", word, where + "has a letter outside the game's alphabet");
            continue;
        }
        if (!list.reasons.emplace(word, reason).second) {
            AddIssue(IssueSeverity::Warning, list.name, -1, "", word, where + "is listed twice");
            continue;
        }
        if (dictionaryLoaded && dictionary.count(culture.ToLower(word)) > 0) {
            AddIssue(IssueSeverity::Warning, list.name, -1, "", word,
                     where + "is in the dictionary already; the entry can go");
        }
    }
    return list;
}

void LevelChecker::ReportUnusedAllowListEntries() {
    for (const auto& [name, list] : allowLists) {
        for (const auto& [word, reason] : list.reasons) {
            if (list.used.count(word) == 0) {
                AddIssue(IssueSeverity::Warning, name, -1, "", word, "no level uses it; the entry can go");
            }
        }
    }
}

void LevelChecker::CheckShippedFiles() {
    for (const LevelFileKind kind : {LevelFileKind::TurkishNormal, LevelFileKind::EnglishNormal,
                                     LevelFileKind::TurkishDaily}) {
        const LevelFileRules& rules = LevelFileRules::For(kind);
        const std::filesystem::path path = assetRoot / std::string(LevelFolder) / rules.fileName;
        std::string error;
        const std::optional<std::string> text = ReadWholeFile(path, &error);
        if (!text) {
            AddIssue(IssueSeverity::Error, rules.fileName, -1, "", "", error);
            summaries.push_back(LevelFileSummary{rules.fileName, kind});
            continue;
        }
        const std::size_t errorsBefore = static_cast<std::size_t>(ErrorCount());
        CheckText(rules.fileName, *text, kind);

        // The game reads these through its own loader; make sure that path gives the same levels.
        if (static_cast<std::size_t>(ErrorCount()) == errorsBefore) {
            Engine::Resources resources(assetRoot);
            const std::optional<LevelData> loaded =
                Core::Models::FileReader::GetDataFromFile<LevelData>(rules.fileName, LevelFolder, resources);
            const std::optional<LevelData> parsed = Engine::ParseRecord<LevelData>(*text);
            if (!loaded || !parsed || !(*loaded == *parsed)) {
                AddIssue(IssueSeverity::Error, rules.fileName, -1, "", "",
                         "the game's level loader does not read the same levels from it");
            }
        }
    }
    CheckDailyAgainstNormalLevels();
    ReportUnusedAllowListEntries();
}

const std::unordered_set<std::string>* LevelChecker::BlockListFor(const LevelFileRules& rules) {
    if (rules.blockListName.empty()) return nullptr;
    auto [entry, added] = blockLists.try_emplace(rules.blockListName);
    if (!added) return entry->second ? &*entry->second : nullptr;
    const std::string name = std::string(BlockListFolder) + "/" + rules.blockListName;
    const std::filesystem::path path = assetRoot / name;
    if (!std::filesystem::exists(path)) {
        notes.push_back("no block list " + name + "; offensive words of that language not checked");
        return nullptr;
    }
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) {
        AddIssue(IssueSeverity::Error, name, -1, "", "", error);
        return nullptr;
    }
    // One lower-case word per line; '#' starts a comment. Entries are lower-cased again so a
    // capital in the list cannot hide a word.
    const CultureInfo culture = CultureInfo::ForLanguage(rules.language);
    std::unordered_set<std::string> words;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string word = Trim(line.substr(0, line.find('#')));
        if (!word.empty()) words.insert(culture.ToLower(word));
    }
    entry->second = std::move(words);
    return &*entry->second;
}

// A daily puzzle that repeats a normal level's words is a level the player has already solved.
void LevelChecker::CheckDailyAgainstNormalLevels() {
    const auto normal = levelWords.find(LevelFileKind::TurkishNormal);
    const auto daily = levelWords.find(LevelFileKind::TurkishDaily);
    const auto dailySummary = std::find_if(summaries.begin(), summaries.end(), [](const LevelFileSummary& s) {
        return s.kind == LevelFileKind::TurkishDaily && s.loaded;
    });
    if (normal == levelWords.end() || daily == levelWords.end() || dailySummary == summaries.end()) return;
    std::unordered_map<std::string, std::vector<int>> levelsOfWord;
    for (int level = 0; level < static_cast<int>(normal->second.size()); ++level) {
        for (const std::string& word : normal->second[level]) levelsOfWord[word].push_back(level);
    }
    const std::string& file = LevelFileRules::For(LevelFileKind::TurkishDaily).fileName;
    int most = 0;
    for (int puzzle = 0; puzzle < static_cast<int>(daily->second.size()); ++puzzle) {
        std::map<int, std::vector<std::string>> shared;  // normal level -> the words it shares
        for (const std::string& word : daily->second[puzzle]) {
            const auto found = levelsOfWord.find(word);
            if (found == levelsOfWord.end()) continue;
            for (const int level : found->second) shared[level].push_back(word);
        }
        for (const auto& [level, words] : shared) {
            most = std::max(most, static_cast<int>(words.size()));
            if (static_cast<int>(words.size()) <= MaxDailyWordsSharedWithLevel) continue;
            AddIssue(IssueSeverity::Error, file, puzzle, "", "",
                     "shares " + std::to_string(words.size()) + " words with normal level " + std::to_string(level) +
                         " (" + JoinWords(words) + "); a daily puzzle shares at most " +
                         std::to_string(MaxDailyWordsSharedWithLevel) + " with any normal level");
        }
    }
    dailySummary->mostSharedWithNormal = most;
}

void LevelChecker::CheckFile(const std::filesystem::path& path, LevelFileKind kind) {
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) {
        AddIssue(IssueSeverity::Error, path.string(), -1, "", "", error);
        summaries.push_back(LevelFileSummary{path.string(), kind});
        return;
    }
    CheckText(path.string(), *text, kind);
}

void LevelChecker::CheckText(const std::string& file, std::string_view text, LevelFileKind kind) {
    const LevelFileRules& rules = LevelFileRules::For(kind);
    const CultureInfo culture = CultureInfo::ForLanguage(rules.language);
    const IssueSink report = [&](IssueSeverity severity, int level, const std::string& topic, const std::string& word,
                                 std::string message) {
        AddIssue(severity, file, level, topic, word, std::move(message));
    };
    LevelFileSummary summary;
    summary.file = file;
    summary.kind = kind;

    const std::optional<LevelData> data = ReadLevelRecords(text, report);
    if (!data) {
        summaries.push_back(std::move(summary));
        return;
    }
    summary.loaded = true;
    summary.levelCount = static_cast<int>(data->levels.size());
    if (data->levels.empty()) report(IssueSeverity::Error, -1, "", "", "has no levels");

    LoadDictionary();
    AllowList& allowList = AllowListFor(rules);
    const std::unordered_set<std::string>* blockList = BlockListFor(rules);
    RepeatTracker repeats(rules, culture);
    std::vector<std::vector<std::string>>& wordsOfLevels = levelWords[kind];
    wordsOfLevels.assign(data->levels.size(), {});

    for (int index = 0; index < static_cast<int>(data->levels.size()); ++index) {
        const Core::Models::Level& level = data->levels[index];
        const std::string& topic = level.topic;
        if (level.levelId != index) {
            report(IssueSeverity::Error, index, topic, "",
                   "levelId is " + std::to_string(level.levelId) + " but the level stands at position " +
                       std::to_string(index));
        }
        CheckTopic(rules, culture, index, topic, report);

        const std::vector<LevelWord> words = ReadWords(rules, culture, index, level, report);
        const bool lettersOk =
            std::all_of(words.begin(), words.end(), [](const LevelWord& word) { return word.lettersOk; });
        for (const LevelWord& word : words) {
            if (!word.lettersOk) continue;
            wordsOfLevels[index].push_back(word.upper);
            summary.wordCount += 1;
            // Offensive words are never words to find, whatever the dictionary holds.
            if (blockList && blockList->count(culture.ToLower(word.upper)) > 0) {
                report(IssueSeverity::Error, index, topic, word.text,
                       "is on the block list of offensive words (" + std::string(BlockListFolder) + "/" +
                           rules.blockListName + ")");
            }
            if (word.letters > summary.longestWordLetters) {
                summary.longestWordLetters = word.letters;
                summary.longestWord = word.upper;
                summary.longestWordLevel = index;
            }
            // In the dictionary the game checks swipes against, or a reviewed exception.
            if (!dictionaryLoaded || dictionary.count(culture.ToLower(word.upper)) > 0) continue;
            if (allowList.reasons.count(word.upper) > 0) {
                allowList.used.insert(word.upper);
            } else {
                report(IssueSeverity::Error, index, topic, word.text,
                       "is not in the dictionary (" + std::string(DictionaryPath) + ") nor in " + rules.allowListName);
            }
        }
        CheckWordsWithinLevel(index, topic, words, report);
        CheckRamp(rules, index, topic, words, report);
        CheckSlotFit(index, topic, words, report);
        CheckFixedBoard(rules, index, topic, words, report);
        repeats.CheckTopic(index, topic, words, data->levels, report);
        repeats.CheckWords(index, topic, words, report);

        if (options.runs > 0 && lettersOk && !words.empty()) {
            CountStuckBoards(rules, file, index, topic, level.words, summary);
        }
    }

    summary.distinctWords = repeats.DistinctWords();
    summary.distinctTopics = repeats.DistinctTopics();
    summary.smallestTopicDistance = repeats.SmallestTopicDistance();
    std::sort(summary.stuckLevels.begin(), summary.stuckLevels.end(),
              [](const StuckBoardCount& a, const StuckBoardCount& b) {
                  if (a.Rate() != b.Rate()) return a.Rate() > b.Rate();
                  return a.level < b.level;
              });
    summaries.push_back(std::move(summary));
}

void LevelChecker::CountStuckBoards(const LevelFileRules& rules, const std::string& file, int level,
                                    const std::string& topic, const std::vector<std::string>& levelWords,
                                    LevelFileSummary& summary) {
    const CultureInfo culture = CultureInfo::ForLanguage(rules.language);
    const std::vector<Word> words = Word::FromLevelWords(levelWords, culture);
    const int special = UI::Board::GameBoardGenerationCore::SpecialLevelNumberFor(
        level, rules.kind != LevelFileKind::TurkishDaily);

    // A fixed board is the same every time: one run says it all.
    bool fixed = false;
    if (const auto fixedWords = UI::Board::GameBoardGenerationCore::FixedBoardWords(rules.language, special)) {
        fixed = words.size() == fixedWords->size() &&
                std::equal(words.begin(), words.end(), fixedWords->begin(),
                           [](const Word& word, const std::string& text) { return word.word == text; });
    }
    const int runs = fixed ? 1 : options.runs;

    Engine::Random::Instance().Seed(MixSeed(options.seed, rules.kind, level));
    UI::Board::GameBoardGenerationCore core(rules.language);
    int stuck = 0;
    for (int run = 0; run < runs; ++run) {
        bool isStuck = false;
        if (options.probe) {
            isStuck = options.probe(rules.language, words, special);
        } else {
            core.MakeRun(words, special);
            isStuck = UI::Board::StraightRunFinder::IsStuck(words, core.Board().OccupiedCells());
        }
        if (isStuck) ++stuck;
    }

    summary.boardRuns += runs;
    summary.stuckRuns += stuck;
    if (stuck == 0) return;
    const StuckBoardCount count{level, runs, stuck, fixed};
    summary.stuckLevels.push_back(count);
    if (stuck == runs) {
        AddIssue(IssueSeverity::Error, file, level, topic, "",
                 fixed ? std::string("the fixed board has no swipeable word")
                       : "the first board has no swipeable word in every one of " + std::to_string(runs) + " runs");
    } else if (count.Rate() >= options.stuckWarningRate) {
        AddIssue(IssueSeverity::Warning, file, level, topic, "",
                 "the first board has no swipeable word in " + std::to_string(stuck) + " of " + std::to_string(runs) +
                     " runs (" + Percent(count.Rate()) + ")");
    }
}

std::string LevelChecker::SummaryText() const {
    std::string text;
    int levels = 0;
    int words = 0;
    long long runs = 0;
    long long stuck = 0;
    std::vector<std::pair<std::string, StuckBoardCount>> worst;
    for (const LevelFileSummary& summary : summaries) {
        const LevelFileRules& rules = LevelFileRules::For(summary.kind);
        text += summary.file + " (" + rules.description + "): ";
        if (!summary.loaded) {
            text += "not read\n";
            continue;
        }
        text += std::to_string(summary.levelCount) + " levels, " + std::to_string(summary.wordCount) + " words (" +
                std::to_string(summary.distinctWords) + " distinct), " + std::to_string(summary.distinctTopics) +
                " distinct topics";
        if (summary.kind != LevelFileKind::TurkishDaily) {
            text += ", smallest topic distance " +
                    (summary.smallestTopicDistance < 0 ? std::string("none (no topic comes back)")
                                                       : std::to_string(summary.smallestTopicDistance));
        } else if (summary.mostSharedWithNormal >= 0) {
            text += ", at most " + std::to_string(summary.mostSharedWithNormal) +
                    " word(s) shared with any one normal level";
        }
        if (summary.longestWordLetters > 0) {
            text += ", longest " + summary.longestWord + " (" + std::to_string(summary.longestWordLetters) +
                    " letters, level " + std::to_string(summary.longestWordLevel) + ")";
        }
        text += "\n";
        if (summary.boardRuns > 0) {
            text += "  first board stuck in " + std::to_string(summary.stuckRuns) + " of " +
                    std::to_string(summary.boardRuns) + " runs (" + Percent(summary.StuckRate()) + ")";
            if (!summary.stuckLevels.empty()) {
                text += "; worst:";
                const int shown = std::min<int>(options.worstLevelsShown, static_cast<int>(summary.stuckLevels.size()));
                for (int i = 0; i < shown; ++i) {
                    const StuckBoardCount& level = summary.stuckLevels[i];
                    text += " level " + std::to_string(level.level) + " " + Percent(level.Rate()) +
                            (i + 1 < shown ? "," : "");
                }
            }
            text += "\n";
        }
        levels += summary.levelCount;
        words += summary.wordCount;
        runs += summary.boardRuns;
        stuck += summary.stuckRuns;
        for (const StuckBoardCount& level : summary.stuckLevels) worst.emplace_back(summary.file, level);
    }
    std::stable_sort(worst.begin(), worst.end(),
                     [](const auto& a, const auto& b) { return a.second.Rate() > b.second.Rate(); });
    for (const std::string& note : notes) text += "note: " + note + "\n";

    text += "levelcheck: " + std::to_string(summaries.size()) + " file" + (summaries.size() == 1 ? "" : "s") + ", " +
            std::to_string(levels) + " levels, " + std::to_string(words) + " words";
    if (runs > 0) {
        text += "; first board stuck in " + std::to_string(stuck) + " of " + std::to_string(runs) + " runs (" +
                Percent(runs > 0 ? static_cast<double>(stuck) / runs : 0.0) + ")";
        if (worst.empty()) {
            text += ", no level ever stuck";
        } else {
            text += ", worst:";
            const int shown = std::min<int>(options.worstLevelsShown, static_cast<int>(worst.size()));
            for (int i = 0; i < shown; ++i) {
                text += " " + worst[i].first + " level " + std::to_string(worst[i].second.level) + " " +
                        Percent(worst[i].second.Rate()) + (i + 1 < shown ? "," : "");
            }
        }
    } else {
        text += "; stuck-board check skipped";
    }
    text += "; " + std::to_string(ErrorCount()) + " error" + (ErrorCount() == 1 ? "" : "s") + ", " +
            std::to_string(WarningCount()) + " warning" + (WarningCount() == 1 ? "" : "s") + "\n";
    return text;
}

}  // namespace GameSystem::LevelCheck
