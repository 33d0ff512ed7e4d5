/*
 * Loads the dictionary, allow-lists and block lists on first use and keeps them in the
 * LevelChecker, so that a later call neither reads a file nor reports its problems again. An
 * absent allow-list or block list is no error, while a list that exists but cannot be read is.
 * LoadDictionary should run before AllowListFor, which looks for needless entries only once the
 * dictionary is loaded. ReportUnusedAllowListEntries belongs at the end, when the levels have had
 * their chance to mark entries as used.
 */
#include <algorithm>
#include <sstream>
#include <utility>

#include "core/dictionary/DictionaryWordList.h"
#include "core/localization/CultureInfo.h"
#include "engine/text/Utf8.h"
#include "game/levelcheck/LevelCheckText.h"
#include "game/levelcheck/LevelChecker.h"

// The word lists the levels are checked against: the dictionary the game checks swipes against,
// the reviewed allow-list of each language and its block list of offensive words.
namespace GameSystem::LevelCheck {

using Core::Localization::CultureInfo;

void LevelChecker::LoadDictionary() {
    if (dictionaryTried) return;
    // Set before the attempt, so a failed load is reported once and not tried again;
    // dictionaryLoaded alone tells whether there are words to look up.
    dictionaryTried = true;
    // The game's own reader: the list mapped in place, looked up through the index beside it.
    Core::Logic::DictionaryWordListResult result = Core::Logic::DictionaryWordList::Load(assetRoot);
    if (result.status != Core::Logic::DictionaryWordListResult::Status::Loaded) {
        AddIssue(IssueSeverity::Error, std::string(DictionaryPath), -1, "", "",
                 "cannot read the dictionary (" + result.error + "); no word can be checked against it");
        return;
    }
    dictionary = std::move(result.words);
    dictionaryLoaded = true;
}

LevelChecker::AllowList& LevelChecker::AllowListFor(const LevelFileRules& rules) {
    AllowList& list = allowLists[rules.allowListName];
    if (list.loaded) return list;
    // Marks the list as handled before the file is opened. A missing or unreadable file therefore
    // leaves an empty list that later calls return at once.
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
        // Only the first '#' splits the line: "ABC # name # old" gives the word ABC and the reason
        // "name # old". Without a '#' the whole line is the word and the reason is empty.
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
            AddIssue(IssueSeverity::Error, list.name, -1, "", word,
                     where + "has no '#' comment saying why it is a word");
            continue;
        }
        // Validity is tested first, so that broken UTF-8 does not reach the upper-casing. Entries
        // must be in upper case already; they are rejected rather than converted.
        if (!Engine::Utf8::IsValid(word) || culture.ToUpper(word) != word) {
            AddIssue(IssueSeverity::Error, list.name, -1, "", word, where + "is not written in upper case");
            continue;
        }
        const std::u32string letters = Engine::Utf8::Decode(word);
        if (!std::all_of(letters.begin(), letters.end(), IsAlphabetLetter)) {
            AddIssue(IssueSeverity::Error, list.name, -1, "", word, where + "has a letter outside the game's alphabet");
            continue;
        }
        // The first entry keeps its reason; a second one only gives a warning.
        if (!list.reasons.emplace(word, reason).second) {
            AddIssue(IssueSeverity::Warning, list.name, -1, "", word, where + "is listed twice");
            continue;
        }
        // The entry stays in the list in spite of the warning. The dictionary is asked for the
        // lower-case form, while the allow-list is keyed by the upper-case one.
        if (dictionaryLoaded && dictionary.Contains(culture.ToLower(word))) {
            AddIssue(IssueSeverity::Warning, list.name, -1, "", word,
                     where + "is in the dictionary already; the entry can go");
        }
    }
    return list;
}

// Covers only lists that AllowListFor has opened. Entries it rejected were not added to reasons,
// so they are not reported a second time here.
void LevelChecker::ReportUnusedAllowListEntries() {
    for (const auto& [name, list] : allowLists) {
        for (const auto& [word, reason] : list.reasons) {
            if (list.used.count(word) == 0) {
                AddIssue(IssueSeverity::Warning, name, -1, "", word, "no level uses it; the entry can go");
            }
        }
    }
}

const std::unordered_set<std::string>* LevelChecker::BlockListFor(const LevelFileRules& rules) {
    if (rules.blockListName.empty()) return nullptr;
    // The empty entry is added before the file is looked for, and stays empty if the file is
    // missing or unreadable. Later calls then return null without another note or error.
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
        // Without a '#', find gives npos and substr keeps the whole line. Blank and comment-only
        // lines come out empty and are skipped.
        const std::string word = Trim(line.substr(0, line.find('#')));
        if (!word.empty()) words.insert(culture.ToLower(word));
    }
    entry->second = std::move(words);
    // A file without words gives a pointer to an empty set, not null: null means that there is no
    // list to check against.
    return &*entry->second;
}

}  // namespace GameSystem::LevelCheck
