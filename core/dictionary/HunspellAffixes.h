#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Core::Logic {

// The affix rules of a hunspell .aff file, enough to list every form a .dic entry stands for.
//
// hunspell-tr writes each inflection as a suffix class of its own ("SFX 9 0 da ." adds -da), and a
// .dic line names the classes its stem takes ("ev/9,25,..."), so expanding a stem is the stem plus
// the endings its flags name. The reader also knows the general rule shape (strip, append,
// condition, prefixes, prefix x suffix cross products, one level of continuation classes) and the
// NEEDAFFIX / ONLYINCOMPOUND / FORBIDDENWORD flags, so another hunspell dictionary would expand
// sensibly too. Compounding and morphological fields are ignored.
class HunspellAffixes {
public:
    struct Rule {
        std::string strip;                      // removed from the stem first ("0" in the file = nothing)
        std::string append;                     // then added
        std::vector<std::string> continuation;  // classes that may follow this one
        std::string condition;                  // hunspell condition the stem must meet ("." = any)
    };
    struct Class {
        bool suffix = true;
        bool cross = false;  // combines with affixes of the other kind
        std::vector<Rule> rules;
    };

    // Reads the text of a .aff file; unknown directives are skipped. Returns false (with a reason)
    // only when the file is not an affix file at all (no affix class, or a class with a bad header).
    bool Parse(std::string_view affText, std::string* error = nullptr);

    // The flags of a .dic line's flag field ("9,25" with FLAG num, "Ab" with one-letter flags, ...).
    std::vector<std::string> SplitFlags(std::string_view field) const;

    // Every form of the stem under its flags, the bare stem first unless a flag says the bare stem
    // is not a word. Forms may repeat.
    std::vector<std::string> Expand(std::string_view stem, const std::vector<std::string>& flags) const;

    std::size_t ClassCount() const { return classes.size(); }

private:
    enum class FlagType { Char, Long, Num, Utf8 };

    static bool MatchesCondition(std::string_view stem, const std::string& condition, bool suffix);
    bool Apply(const Rule& rule, bool suffix, std::string_view stem, std::string& out) const;
    void ExpandSuffixes(std::string_view stem, const std::vector<std::string>& flags, bool crossOnly,
                        std::vector<std::string>& out) const;
    bool HasFlag(const std::vector<std::string>& flags, const std::string& flag) const;

    FlagType flagType = FlagType::Char;
    std::map<std::string, Class> classes;
    std::string needAffix, onlyInCompound, forbiddenWord;
};

}  // namespace Core::Logic
