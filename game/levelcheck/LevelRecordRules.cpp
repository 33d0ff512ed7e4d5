/*
 * Turns the text of a level file into records and tests each level without looking at the others.
 * ReadLevelRecords comes first, as it yields the records; ReadWords then makes the LevelWord list
 * that CheckWordsWithinLevel and the ramp, slot, board and repeat checks work on. The lettersOk
 * flag carries a word's state between them: once it is false, checks that would only repeat or
 * distort the finding pass the word over. Problems go to the sink, and work continues as long as
 * there is something left to read.
 */
#include "game/levelcheck/LevelRecordRules.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/storage/Json.h"
#include "engine/text/Utf8.h"
#include "game/levelcheck/LevelCheckText.h"

namespace GameSystem::LevelCheck {

using Core::Localization::CultureInfo;
using Core::Models::LevelData;

namespace {

// The level a mapping error is about, from its field path ("levels[12].words[3]" -> 12).
int LevelOfFieldPath(const std::string& path) {
    constexpr std::string_view prefix = "levels[";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // path that is not about a level gives -1, which stands for the whole file.
    if (path.rfind(prefix, 0) != 0) return -1;
    int level = 0;
    bool any = false;
    for (std::size_t i = prefix.size(); i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i) {
        // For "12]" the value goes 0, 1, 12 and stops at the bracket. The flag any tells a real
        // level 0 from a path without digits.
        level = level * 10 + (path[i] - '0');
        any = true;
    }
    return any ? level : -1;
}

}  // namespace

// Shape findings and the result are separate: an unexpected key is reported, yet the records are
// still returned if the mapping accepts them. Nothing is returned when the text does not parse,
// the top level or "levels" has the wrong type, or the mapping throws.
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
    // The position in the array is the level number used in the findings, not the levelId written
    // in the record.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i);
        if (!levels[i].is_object()) {
            error(level, "is not a level object");
            continue;
        }
        // Missing and unknown keys are looked for separately, so a misspelt "topics" gives two
        // findings: no "topic" key, and an unknown key "topics".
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
        // The mapper gives a field path, which is turned back into a level so that the finding
        // lands on the right record.
        error(LevelOfFieldPath(e.FieldPath()), "does not fit the level records: " + std::string(e.what()));
        return std::nullopt;
    }
}

void CheckTopic(const LevelFileRules& rules, const CultureInfo& culture, int level, const std::string& topic,
                const IssueSink& report) {
    const auto error = [&](std::string message) { report(IssueSeverity::Error, level, topic, "", std::move(message)); };
    // A blank topic gets this one finding; the checks below need a first character to look at.
    if (Trim(topic).empty()) {
        error("has no topic");
        return;
    }
    const std::u32string characters = Engine::Utf8::Decode(topic);
    if (Trim(topic) != topic || topic.find("  ") != std::string::npos) error("topic has stray spaces");
    // The length is counted in code points, not bytes: "Ç" is two bytes in UTF-8 but one character
    // here.
    if (static_cast<int>(characters.size()) > rules.maxTopicLength) {
        error("topic has " + std::to_string(characters.size()) + " characters; at most " +
              std::to_string(rules.maxTopicLength));
    }
    if (std::any_of(characters.begin(), characters.end(), IsCombiningMark)) {
        error("topic has a combining mark; write it with precomposed letters (NFC)");
    }
    const std::string first = Engine::Utf8::Encode(characters.substr(0, 1));
    // A first character that upper-casing leaves as it is, such as a digit, passes too.
    if (culture.ToUpper(first) != first) {
        report(IssueSeverity::Warning, level, topic, "", "topic does not start with a capital");
    }
}

// Returns one entry per word of the record in the same order, bad and repeated words included. The
// index is the word id that CheckWordsWithinLevel prints and the position CheckFixedBoard
// compares, so dropping an entry would shift both.
std::vector<LevelWord> ReadWords(const LevelFileRules& rules, const CultureInfo& culture, int level,
                                 const Core::Models::Level& record, const IssueSink& report) {
    std::vector<LevelWord> words;
    words.reserve(record.words.size());
    for (const std::string& text : record.words) {
        LevelWord word;
        word.text = text;
        word.upper = culture.ToUpper(text);
        // Letters are counted on the upper-cased form, because that is what the game shows.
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
                    // A combining mark is described in words, since printed between quotes it
                    // would attach itself to the quote before it.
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
        // The word keeps lettersOk, because these letters are in the game's alphabet; its length
        // and repeats are still checked.
        if (englishOnly) {
            report(IssueSeverity::Error, level, record.topic, text, "uses Q, W or X, which Turkish words never have");
        }
        words.push_back(std::move(word));
    }
    return words;
}

void CheckWordsWithinLevel(int level, const std::string& topic, const std::vector<LevelWord>& words,
                           const IssueSink& report) {
    for (std::size_t k = 0; k < words.size(); ++k) {
        // This also keeps out empty words, which find would report as contained in each other
        // word.
        if (!words[k].lettersOk) continue;
        for (std::size_t other = 0; other < words.size(); ++other) {
            if (other == k || !words[other].lettersOk) continue;
            if (words[other].upper == words[k].upper) {
                // The loops meet each pair in both orders, so only the later word reports a
                // double. With BAL as ids 0 and 2, the finding comes at k = 2 and other = 0.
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

}  // namespace GameSystem::LevelCheck
