/*
 * Lists the interface text keys once, in VK_STRING_KEYS, and expands that list three times: into
 * the enumerators, into AllStringKeys and into StringKeyNames. Because all three come from the
 * same list, position i in either array belongs to the key whose value is i. StringService also
 * uses a key's value as the index of the table row it tries first, so moving an entry here shifts
 * that row for every key it passes. The helper macros are undefined once the arrays are built, so
 * none of them leaks into files that include this header.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Core::Enums {

// One key per interface text. The list is written once and both the enumeration and the list of all
// keys come from it, so a key can never be missing from AllStringKeys.
#define VK_STRING_KEYS(X)                     \
    X(AYARLAR)                                \
    X(TEMA_DEGISTIR)                          \
    X(BULMACA)                                \
    X(TAMAM)                                  \
    X(DEVAM_ET)                               \
    X(BITIR)                                  \
    X(X_BOLUM)                                \
    X(GIZLILIK_SOZLESMESI)                    \
    X(VERSIYON)                               \
    X(YUKLENIYOR)                             \
    X(REWARDED_BUTON_ODUL)                    \
    X(YENI_TEMA)                              \
    X(BU_BULMACAYI)                           \
    X(BEGENDIM)                               \
    X(BEGENMEDIM)                             \
    X(KELIME_DAGARCIGIN)                      \
    X(TEBRIKLER)                              \
    X(ODULLU_BULMACA)                         \
    X(X_GUN)                                  \
    X(GUNLUK_BULMACA)                         \
    X(PARMAGINLA_X_CIZ)                       \
    X(TERSTEN_X_CIZ)                          \
    X(BULMACANIN_KONUSUNU_UNUTMAMALISIN)      \
    X(SOZLUK_USTASI)                          \
    X(X_HARF_KALDI)                           \
    X(EKSTRA_KELIMELERLE_ALTIN_KAZANIRSIN)    \
    X(INSTRUCTION_DICTONARY)                  \
    X(INSTRUCTION_REWARDED)                   \
    X(INSTRUCTION_HINT)                       \
    X(INSTRUCTION_SHUFFLE)                    \
    X(INSTRUCTION_REVEAL)                     \
    X(BEGENDIN_MI)                            \
    X(REVIEW_DESTEK_VER)                      \
    X(MARKETE_GIT)                            \
    X(ODULUNU_AL)                             \
    X(IYI_GIDIYORSUN)                         \
    X(TOAST_LUTFEN_DAHA_SONRA_TEKRAR_DENEYIN) \
    X(TOAST_CIKMAK_ICIN_TEKRAR_BASIN)         \
    X(GUNLUK_BULMACA_2LINES)                  \
    X(OYUN_BITTI)                             \
    X(NEW_LEVELS_ON_THE_WAY_2LINES)           \
    X(TEMALAR)                                \
    X(DIL_DEGISTIR)                           \
    X(BEDAVA_ALTIN)                           \
    X(X2_ODUL)                                \
    X(BILETINIZ_MEVCUT)                       \
    X(SEVIYE_X)                               \
    X(ILERLEME_KAYDEDILEMIYOR)                \
    X(ISTATISTIKLER)                          \
    X(IST_COZULEN_BULMACA)                    \
    X(IST_GUNLUK_BULMACA)                     \
    X(IST_BULUNAN_KELIME)                     \
    X(IST_EKSTRA_KELIME)                      \
    X(IST_IPUCU)                              \
    X(IST_KARISTIRMA)                         \
    X(IST_KELIME_ACMA)                        \
    X(IST_KAZANILAN_ALTIN)                    \
    X(IST_HARCANAN_ALTIN)                     \
    X(IST_EN_UZUN_SERI)                       \
    X(IST_OYUN_SURESI)                        \
    X(IST_GUNLUK_SERI)                        \
    X(SURE_X_SAAT)                            \
    X(SURE_X_DAKIKA)                          \
    X(SURE_X_SANIYE)                          \
    X(X_GUN_SERI)                             \
    X(BIR_GUN_SERI)                           \
    X(ILERLEMEYI_DISA_AKTAR)                  \
    X(ILERLEMEYI_ICE_AKTAR)                   \
    X(DISA_AKTAR_KAYDEDILDI)                  \
    X(DISA_AKTAR_YAZILAMADI)                  \
    X(ICE_AKTAR_SORU)                         \
    X(ICE_AKTAR)                              \
    X(VAZGEC)                                 \
    X(SIMDI)                                  \
    X(DOSYADA)                                \
    X(ALTIN)                                  \
    X(ICE_AKTAR_DOSYA_YOK)                    \
    X(ICE_AKTAR_OKUNAMADI)                    \
    X(ICE_AKTAR_BOZUK)                        \
    X(ICE_AKTAR_YABANCI)                      \
    X(ICE_AKTAR_YENI_SURUM)                   \
    X(ICE_AKTAR_KAYDEDILEMEDI)                \
    X(ICE_AKTAR_TAMAM)

// Each of these three macros is passed in as X and turns one entry into one list element: X(TAMAM)
// becomes TAMAM, here. The comma after the last element is legal both in an enumerator list and in
// a braced initializer.
#define VK_STRING_KEY_ENUMERATOR(name) name,
// StringKeys is a scoped enumeration, so its values need the qualifier outside it: X(TAMAM)
// becomes StringKeys::TAMAM, here.
#define VK_STRING_KEY_VALUE(name) StringKeys::name,
// The # operator quotes the entry's spelling, so renaming a key changes its printed name too.
#define VK_STRING_KEY_NAME(name) #name,

// No entry sets a value, so the keys count up from 0 without gaps: AYARLAR is 0, TEMA_DEGISTIR 1,
// BULMACA 2. Casting a key to an index relies on this.
enum class StringKeys : int { VK_STRING_KEYS(VK_STRING_KEY_ENUMERATOR) };

// The element type and the length are deduced from the expanded list, so neither needs updating
// when a key is added.
inline constexpr std::array AllStringKeys = {VK_STRING_KEYS(VK_STRING_KEY_VALUE)};
// The element type is spelled out because string literals would otherwise be deduced as plain
// character pointers.
inline constexpr std::array<std::string_view, AllStringKeys.size()> StringKeyNames = {
    VK_STRING_KEYS(VK_STRING_KEY_NAME)};

#undef VK_STRING_KEY_NAME
#undef VK_STRING_KEY_VALUE
#undef VK_STRING_KEY_ENUMERATOR
#undef VK_STRING_KEYS

// The key's name as written above ("AYARLAR"), or "?" for a value outside the list.
constexpr std::string_view StringKeyName(StringKeys key) {
    // The cast to an unsigned type lets one comparison catch both ends: a key made from -1 becomes
    // a huge index and fails the same check as one past the end.
    const auto index = static_cast<std::size_t>(key);
    // The result views a string literal, so callers may keep it for as long as they like.
    return index < StringKeyNames.size() ? StringKeyNames[index] : std::string_view("?");
}

}  // namespace Core::Enums
