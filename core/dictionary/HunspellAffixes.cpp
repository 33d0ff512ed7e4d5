#include "core/dictionary/HunspellAffixes.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace Core::Logic {

namespace {

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// One position of a condition: a set of code points, negated or not; '.' is an empty negated set.
struct ConditionStep {
    std::u32string letters;
    bool negated = false;
};

std::vector<ConditionStep> ParseCondition(const std::string& condition) {
    std::vector<ConditionStep> steps;
    const std::u32string text = Engine::Utf8::Decode(condition);
    for (std::size_t i = 0; i < text.size(); ++i) {
        ConditionStep step;
        if (text[i] == U'.') {
            step.negated = true;
        } else if (text[i] == U'[') {
            ++i;
            if (i < text.size() && text[i] == U'^') {
                step.negated = true;
                ++i;
            }
            while (i < text.size() && text[i] != U']') step.letters.push_back(text[i++]);
        } else {
            step.letters.push_back(text[i]);
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace

bool HunspellAffixes::Parse(std::string_view affText, std::string* error) {
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    classes.clear();
    std::size_t lineNumber = 0;
    while (!affText.empty()) {
        const std::size_t end = affText.find('\n');
        const std::string_view line = affText.substr(0, end);
        affText = end == std::string_view::npos ? std::string_view{} : affText.substr(end + 1);
        ++lineNumber;
        const auto f = Fields(line);
        if (f.empty() || f[0].front() == '#') continue;
        if (f[0] == "FLAG" && f.size() > 1) {
            flagType = f[1] == "long" ? FlagType::Long : f[1] == "num" ? FlagType::Num : FlagType::Utf8;
        } else if (f[0] == "NEEDAFFIX" && f.size() > 1) {
            needAffix = f[1];
        } else if (f[0] == "ONLYINCOMPOUND" && f.size() > 1) {
            onlyInCompound = f[1];
        } else if (f[0] == "FORBIDDENWORD" && f.size() > 1) {
            forbiddenWord = f[1];
        } else if ((f[0] == "SFX" || f[0] == "PFX") && f.size() >= 4) {
            const std::string flag(f[1]);
            auto found = classes.find(flag);
            if (found == classes.end()) {
                // The class header: SFX flag cross count.
                if (f[2] != "Y" && f[2] != "N")
                    return fail("line " + std::to_string(lineNumber) + ": affix header without Y or N");
                Class& added = classes[flag];
                added.suffix = f[0] == "SFX";
                added.cross = f[2] == "Y";
                continue;
            }
            Rule rule;
            if (f[2] != "0") rule.strip = std::string(f[2]);
            std::string_view append = f[3];
            if (const std::size_t slash = append.find('/'); slash != std::string_view::npos) {
                rule.continuation = SplitFlags(append.substr(slash + 1));
                append = append.substr(0, slash);
            }
            if (append != "0") rule.append = std::string(append);
            rule.condition = f.size() > 4 ? std::string(f[4]) : ".";
            found->second.rules.push_back(std::move(rule));
        }
    }
    if (classes.empty()) return fail("no SFX or PFX rule found");
    return true;
}

std::vector<std::string> HunspellAffixes::SplitFlags(std::string_view field) const {
    std::vector<std::string> flags;
    switch (flagType) {
        case FlagType::Num: {
            std::size_t start = 0;
            while (start <= field.size()) {
                std::size_t comma = field.find(',', start);
                if (comma == std::string_view::npos) comma = field.size();
                if (comma > start) flags.emplace_back(field.substr(start, comma - start));
                start = comma + 1;
            }
            break;
        }
        case FlagType::Long:
            for (std::size_t i = 0; i + 1 < field.size(); i += 2) flags.emplace_back(field.substr(i, 2));
            break;
        case FlagType::Char:
        case FlagType::Utf8:
            for (const std::string& letter : Engine::Utf8::SplitCharacters(field)) flags.push_back(letter);
            break;
    }
    return flags;
}

bool HunspellAffixes::MatchesCondition(std::string_view stem, const std::string& condition, bool suffix) {
    if (condition == ".") return true;
    const std::vector<ConditionStep> steps = ParseCondition(condition);
    const std::u32string letters = Engine::Utf8::Decode(stem);
    if (steps.size() > letters.size()) return false;
    const std::size_t offset = suffix ? letters.size() - steps.size() : 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const char32_t c = letters[offset + i];
        const bool listed = steps[i].letters.find(c) != std::u32string::npos;
        if (listed == steps[i].negated) return false;
    }
    return true;
}

bool HunspellAffixes::Apply(const Rule& rule, bool suffix, std::string_view stem, std::string& out) const {
    if (!MatchesCondition(stem, rule.condition, suffix)) return false;
    if (suffix) {
        if (!stem.ends_with(rule.strip)) return false;
        out.assign(stem.substr(0, stem.size() - rule.strip.size()));
        out += rule.append;
    } else {
        if (!stem.starts_with(rule.strip)) return false;
        out = rule.append;
        out += stem.substr(rule.strip.size());
    }
    return !out.empty();
}

bool HunspellAffixes::HasFlag(const std::vector<std::string>& flags, const std::string& flag) const {
    return !flag.empty() && std::find(flags.begin(), flags.end(), flag) != flags.end();
}

void HunspellAffixes::ExpandSuffixes(std::string_view stem, const std::vector<std::string>& flags, bool crossOnly,
                                     std::vector<std::string>& out) const {
    std::string form;
    for (const std::string& flag : flags) {
        const auto found = classes.find(flag);
        if (found == classes.end() || !found->second.suffix) continue;
        if (crossOnly && !found->second.cross) continue;
        for (const Rule& rule : found->second.rules) {
            if (!Apply(rule, true, stem, form)) continue;
            out.push_back(form);
            // One further suffix from the rule's continuation classes (no deeper: none of the
            // dictionaries used needs it, and it keeps a bad file from exploding).
            std::string twice;
            for (const std::string& next : rule.continuation) {
                const auto nextClass = classes.find(next);
                if (nextClass == classes.end() || !nextClass->second.suffix) continue;
                for (const Rule& nextRule : nextClass->second.rules)
                    if (Apply(nextRule, true, form, twice)) out.push_back(twice);
            }
        }
    }
}

std::vector<std::string> HunspellAffixes::Expand(std::string_view stem, const std::vector<std::string>& flags) const {
    std::vector<std::string> forms;
    if (HasFlag(flags, forbiddenWord)) return forms;
    if (!HasFlag(flags, needAffix) && !HasFlag(flags, onlyInCompound)) forms.emplace_back(stem);
    if (HasFlag(flags, onlyInCompound)) return forms;
    ExpandSuffixes(stem, flags, false, forms);
    std::string prefixed;
    for (const std::string& flag : flags) {
        const auto found = classes.find(flag);
        if (found == classes.end() || found->second.suffix) continue;
        for (const Rule& rule : found->second.rules) {
            if (!Apply(rule, false, stem, prefixed)) continue;
            forms.push_back(prefixed);
            if (found->second.cross) ExpandSuffixes(prefixed, flags, true, forms);
        }
    }
    return forms;
}

}  // namespace Core::Logic
