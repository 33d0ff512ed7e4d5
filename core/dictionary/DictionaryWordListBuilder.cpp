#include "core/dictionary/DictionaryWordListBuilder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "engine/text/Utf8.h"

namespace Core::Logic {

namespace {

using Localization::DictionaryWordFilter;
using Localization::DictionaryWordVerdict;

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The flag field of a .dic line: after the first unescaped '/', up to a space or tab.
std::string_view FlagField(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == ' ' || line[i] == '\t') return {};
        if (line[i] == '/') {
            const std::size_t end = line.find_first_of(" \t", i + 1);
            return line.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
        }
    }
    return {};
}

struct Entry {
    std::string stem;
    std::vector<std::string> forms;  // forms[0] is the bare stem when it is a word
    bool verb = false;               // its flags give present continuous forms (gel -> geliyor)
};

bool IsVerb(const Entry& entry) {
    return std::any_of(entry.forms.begin(), entry.forms.end(), [&](const std::string& form) {
        return form.size() > entry.stem.size() + 3 && form.starts_with(entry.stem) && form.ends_with("yor");
    });
}

void Finish(DictionarySourceWords& source) {
    std::sort(source.words.begin(), source.words.end());
    source.words.erase(std::unique(source.words.begin(), source.words.end()), source.words.end());
}

}  // namespace

DictionarySourceWords DictionaryWordListBuilder::Turkish(const HunspellAffixes& affixes, std::string_view dicText,
                                                         const DictionaryBlocklist& blocklist) {
    DictionarySourceWords source;
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> entryOf;  // stem -> index, flags of repeated stems merged
    const auto lines = SplitLines(dicText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // A .dic file opens with its entry count.
        if (i == 0 && !line.empty() &&
            std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (line.empty()) continue;
        ++source.entries;
        std::string stem = DictionaryWordFilter::HunspellStem(line);
        if (stem.empty()) continue;
        std::vector<std::string> forms = affixes.Expand(stem, affixes.SplitFlags(FlagField(line)));
        auto [found, added] = entryOf.try_emplace(stem, entries.size());
        if (added) entries.push_back({std::move(stem), {}, false});
        auto& target = entries[found->second].forms;
        target.insert(target.end(), std::make_move_iterator(forms.begin()), std::make_move_iterator(forms.end()));
    }
    for (Entry& entry : entries) entry.verb = IsVerb(entry);

    const auto isVerbStem = [&](std::string_view stem) {
        const auto found = entryOf.find(std::string(stem));
        return found != entryOf.end() && entries[found->second].verb;
    };
    // gelebil, okuyabil, dayanmayabil; geleme (gelemez), okuyama (okuyamaz).
    const auto isBareDerivedStem = [&](const Entry& entry) {
        const std::string& s = entry.stem;
        if (entry.verb && (s.ends_with("abil") || s.ends_with("ebil"))) return true;
        if (!s.ends_with("ama") && !s.ends_with("eme")) return false;
        const auto gives = [&](const std::string& form) {
            return std::find(entry.forms.begin(), entry.forms.end(), form) != entry.forms.end();
        };
        // Negative aorist forms make it a verb stem; a plural makes it a noun as well (deneme).
        if (!gives(s + "z") || gives(s + "ler") || gives(s + "lar")) return false;
        const std::string_view base = std::string_view(s).substr(0, s.size() - 3);
        return isVerbStem(base) || (base.ends_with('y') && isVerbStem(base.substr(0, base.size() - 1)));
    };

    const DictionaryWordFilter filter(Enums::GameLanguage::Turkish);
    std::unordered_set<std::string> clean, fromBlocked;
    for (const Entry& entry : entries) {
        const bool blockedEntry = blocklist.Contains(entry.stem);
        const bool bareJunk = !blockedEntry && isBareDerivedStem(entry);
        if (bareJunk) ++source.verbStems;
        for (const std::string& form : entry.forms) {
            ++source.forms;
            if (bareJunk && form == entry.stem) continue;
            auto result = filter.Filter(form);
            ++source.verdicts[result.verdict];
            if (result.verdict != DictionaryWordVerdict::Accepted) continue;
            (blockedEntry ? fromBlocked : clean).insert(std::move(result.word));
        }
    }
    std::vector<std::string> roots;  // listed words whose every derivation is offensive too
    for (const std::string& word : blocklist.Words()) {
        if (Engine::Utf8::CodePointCount(word) < TurkishRootLetters) continue;
        roots.push_back(word);
        // A final k, ç, t or p softens before a vowel (puştluk -> puştluğu).
        for (const auto& [hard, soft] : {std::pair{"k", "ğ"}, {"ç", "c"}, {"t", "d"}, {"p", "b"}})
            if (word.ends_with(hard)) roots.push_back(word.substr(0, word.size() - std::strlen(hard)) + soft);
    }
    const auto isBlocked = [&](const std::string& word) {
        return blocklist.Contains(word) ||
               std::any_of(roots.begin(), roots.end(), [&](const std::string& root) { return word.starts_with(root); });
    };
    for (const std::string& word : fromBlocked)
        if (!clean.contains(word)) ++source.blocked;
    for (const std::string& word : clean) {
        if (isBlocked(word)) {
            ++source.blocked;
            continue;
        }
        source.words.push_back(word);
    }
    Finish(source);
    return source;
}

DictionarySourceWords DictionaryWordListBuilder::English(std::string_view text, const DictionaryBlocklist& blocklist) {
    DictionarySourceWords source;
    std::unordered_set<std::string> refused(blocklist.Words().begin(), blocklist.Words().end());
    for (const std::string& word : blocklist.Words())
        for (std::string& form : DictionaryBlocklist::EnglishInflections(word)) refused.insert(std::move(form));

    const DictionaryWordFilter filter(Enums::GameLanguage::English);
    std::unordered_set<std::string> blocked;
    for (const std::string_view line : SplitLines(text)) {
        if (line.empty()) continue;
        ++source.entries;
        ++source.forms;
        auto result = filter.Filter(line);
        ++source.verdicts[result.verdict];
        if (result.verdict != DictionaryWordVerdict::Accepted) continue;
        if (refused.contains(result.word)) {
            blocked.insert(std::move(result.word));
            continue;
        }
        source.words.push_back(std::move(result.word));
    }
    source.blocked = blocked.size();
    Finish(source);
    return source;
}

std::vector<std::string> DictionaryWordListBuilder::Merge(const std::vector<std::string>& a,
                                                          const std::vector<std::string>& b) {
    std::vector<std::string> all;
    all.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all));
    return all;
}

}  // namespace Core::Logic
