#include "core/localization/CultureInfo.h"

#include <utility>

#include "engine/text/Utf8.h"

namespace Core::Localization {

namespace {

constexpr char32_t DottedCapitalI = U'\u0130';  // İ
constexpr char32_t DotlessSmallI = U'\u0131';   // ı

// Latin Extended-A mostly alternates capital/small in pairs; which of the two comes first flips
// twice in the block (and İ/ı, ĸ, ŉ, Ÿ, ſ break the pattern), so the pair rule is spelled out by range.
bool IsExtendedAPairWithCapitalEven(char32_t c) {
    return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
}

bool IsExtendedAPairWithCapitalOdd(char32_t c) {
    return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
}

// The culture-independent part; the i's are handled before this is reached.
char32_t UpperInvariant(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return c - 0x20;  // à..þ except ÷
    if (c == 0x00FF) return 0x0178;                                  // ÿ -> Ÿ
    if (IsExtendedAPairWithCapitalEven(c)) return c & ~char32_t{1};
    if (IsExtendedAPairWithCapitalOdd(c)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x017F) return U'S';  // long s
    return c;
}

char32_t LowerInvariant(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return c + 0x20;  // À..Þ except ×
    if (c == 0x0178) return 0x00FF;                                  // Ÿ -> ÿ
    if (IsExtendedAPairWithCapitalEven(c)) return c | char32_t{1};
    if (IsExtendedAPairWithCapitalOdd(c)) return (c % 2 == 1) ? c + 1 : c;
    return c;
}

template <typename Map>
std::string MapText(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : Engine::Utf8::Decode(text)) Engine::Utf8::AppendCodePoint(out, map(c));
    return out;
}

}  // namespace

CultureInfo::CultureInfo(std::string name, bool turkish) : name(std::move(name)), turkish(turkish) {}

CultureInfo CultureInfo::Turkish() {
    return CultureInfo("TR", true);
}

CultureInfo CultureInfo::English() {
    return CultureInfo("EN", false);
}

CultureInfo CultureInfo::ForLanguage(Enums::GameLanguage language) {
    return language == Enums::GameLanguage::Turkish ? Turkish() : English();
}

char32_t CultureInfo::ToUpper(char32_t letter) const {
    if (letter == U'i') return turkish ? DottedCapitalI : U'I';
    if (letter == DotlessSmallI) return U'I';
    return UpperInvariant(letter);
}

char32_t CultureInfo::ToLower(char32_t letter) const {
    if (letter == U'I') return turkish ? DotlessSmallI : U'i';
    if (letter == DottedCapitalI) return U'i';
    return LowerInvariant(letter);
}

std::string CultureInfo::ToUpper(std::string_view text) const {
    return MapText(text, [this](char32_t c) { return ToUpper(c); });
}

std::string CultureInfo::ToLower(std::string_view text) const {
    return MapText(text, [this](char32_t c) { return ToLower(c); });
}

}  // namespace Core::Localization
