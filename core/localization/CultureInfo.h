#pragma once

#include <string>
#include <string_view>

#include "core/enums/GameLanguage.h"

namespace Core::Localization {

// The casing rules of one game language. Every upper- or lower-casing of words, topics and letters
// goes through one of these, because Turkish pairs its i's differently from English:
//
//   Turkish: i <-> İ and ı <-> I
//   English: i <-> I; ı upper-cases to I, and İ lower-cases to plain i (one code point, not
//            i + combining dot), so English text never ends up with a letter the boards do not have.
//
// Both cover ASCII, Latin-1 and Latin Extended-A letters one code point to one code point (é <-> É,
// â <-> Â, ş <-> Ş, ÿ <-> Ÿ, ...). Letters without a one-to-one partner (ß, ĸ, ŉ) and everything
// outside those blocks are left as they are. Input is UTF-8; ill-formed bytes come out as U+FFFD.
class CultureInfo {
public:
    static CultureInfo Turkish();
    static CultureInfo English();
    // Turkish rules for Turkish, English rules for any other value.
    static CultureInfo ForLanguage(Enums::GameLanguage language);

    // "TR" or "EN".
    const std::string& Name() const { return name; }
    bool IsTurkish() const { return turkish; }

    std::string ToUpper(std::string_view text) const;
    std::string ToLower(std::string_view text) const;
    char32_t ToUpper(char32_t letter) const;
    char32_t ToLower(char32_t letter) const;

    bool operator==(const CultureInfo& other) const { return turkish == other.turkish; }

private:
    CultureInfo(std::string name, bool turkish);

    std::string name;
    bool turkish;
};

}  // namespace Core::Localization
