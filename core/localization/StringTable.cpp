/*
 * Holds the interface texts in one array built at compile time and hands out a read-only view of
 * it. StringService takes a row by the key's numeric value, checks the key stored in that row, and
 * then picks the Turkish or English column. The rows are therefore written in the order of the
 * enumeration: BULMACA has the value 2 and sits in the third row. The array's length comes from
 * AllStringKeys, so writing more rows than there are keys does not compile. Some texts carry line
 * breaks or <b> markup, which are part of the text and reach the label unchanged.
 */
#include "core/localization/StringTable.h"

namespace Core::Localization {

namespace {

using Enums::StringKeys;

// {0} is where the parameter goes.
constexpr std::array<StringEntry, Enums::AllStringKeys.size()> kStringTable = {{
    {StringKeys::AYARLAR, "Ayarlar", "Settings"},
    {StringKeys::TEMA_DEGISTIR, "Tema\nDeğiştir", "Change\nTheme"},
    {StringKeys::BULMACA, "Bulmaca", "Level"},
    {StringKeys::TAMAM, "Tamam", "OK"},
    {StringKeys::DEVAM_ET, "Devam Et", "Continue"},
    {StringKeys::BITIR, "Bitir", "Complete"},
    {StringKeys::X_BOLUM, "{0}. Bölüm", "Level {0}"},
    {StringKeys::GIZLILIK_SOZLESMESI, "Gizlilik Sözleşmesi", "Privacy Policy"},
    {StringKeys::VERSIYON, "Versiyon", "Version"},
    {StringKeys::YUKLENIYOR, "Yükleniyor...", "Loading..."},
    {StringKeys::REWARDED_BUTON_ODUL, "ÖDÜL", "REWARD"},
    {StringKeys::YENI_TEMA, "Yeni Tema", "New Theme"},
    {StringKeys::BU_BULMACAYI, "Bu Bulmacayı", "This Level is"},
    {StringKeys::BEGENDIM, "Beğendim", "Great"},
    {StringKeys::BEGENMEDIM, "Beğenmedim", "Not That Good"},
    {StringKeys::KELIME_DAGARCIGIN, "Kelime Haznen", "Your Wordrobe"},
    {StringKeys::TEBRIKLER, "Tebrikler", "Congrats"},
    {StringKeys::ODULLU_BULMACA, "Ödüllü Bulmaca", "Rewarding Puzzle"},
    {StringKeys::X_GUN, "{0}. Gün", "Day {0}"},
    {StringKeys::GUNLUK_BULMACA, "Günlük Bulmaca", "Daily Puzzle"},
    {StringKeys::PARMAGINLA_X_CIZ, "Parmağınla <b>{0}</b> çiz.", "Draw <b>{0}</b> with your finger."},
    {StringKeys::TERSTEN_X_CIZ, "Tersten <b>{0}</b> çiz.", "Draw <b>{0}</b> in reverse."},
    {StringKeys::BULMACANIN_KONUSUNU_UNUTMAMALISIN, "Bulmacanın konusunu unutmamalısın.",
     "Don't forget the subject of puzzle."},
    {StringKeys::SOZLUK_USTASI, "Sözlük Ustası", "Dictionary Master"},
    {StringKeys::X_HARF_KALDI, "{0} harf kaldı.", "{0} letter(s) left."},
    {StringKeys::EKSTRA_KELIMELERLE_ALTIN_KAZANIRSIN, "Ekstra bulduğun her kelime seni altınlara götürür.",
     "Every extra word that you found will lead you to coins."},
    {StringKeys::INSTRUCTION_DICTONARY, "Bulduğun ekstra kelimelerle altın kazanabilirsin.",
     "You may earn coins with the extra words that you found."},
    {StringKeys::INSTRUCTION_REWARDED, "Altının bitmek üzere. Bedava altın kazanmak için tıkla.",
     "You are running out coins. Click to earn free coins."},
    {StringKeys::INSTRUCTION_HINT, "İpucu butonun kullanıma hazır", "The hint button is ready for use"},
    {StringKeys::INSTRUCTION_SHUFFLE, "Karıştırarak daha kolay görebilirsin", "You may see more clearly by shuffling"},
    {StringKeys::INSTRUCTION_REVEAL, "Bir kelimeyi ortaya çıkarabilirsin", "You may reveal a word"},
    {StringKeys::BEGENDIN_MI, "Beğendin mi?", "Did you like it?"},
    {StringKeys::REVIEW_DESTEK_VER, "Yeni bulmacalar için destek verebilirsin.", "You may help with new puzzles."},
    {StringKeys::MARKETE_GIT, "Markete Git", "Go to Store"},
    {StringKeys::ODULUNU_AL, "Ödülünü Al", "Claim Your Reward"},
    {StringKeys::IYI_GIDIYORSUN, "İyi Gidiyorsun!", "Doing Well!"},
    {StringKeys::TOAST_LUTFEN_DAHA_SONRA_TEKRAR_DENEYIN, "Lütfen daha sonra tekrar deneyin.",
     "Please try again later."},
    {StringKeys::TOAST_CIKMAK_ICIN_TEKRAR_BASIN, "Çıkmak için geri butonuna tekrar basın.",
     "Tap back button again to exit."},
    {StringKeys::GUNLUK_BULMACA_2LINES, "Günlük\nBulmaca", "Daily\nPuzzle"},
    {StringKeys::OYUN_BITTI, "Oyun Bitti", "End of Game"},
    {StringKeys::NEW_LEVELS_ON_THE_WAY_2LINES, "Yeni Bölümler\nYolda...", "New Levels\nOn The Way..."},
    {StringKeys::TEMALAR, "Temalar", "Themes"},
    {StringKeys::DIL_DEGISTIR, "Dil Değiştir", "Change Language"},
    {StringKeys::BEDAVA_ALTIN, "BEDAVA ALTIN", "FREE\nCOINS"},
    {StringKeys::X2_ODUL, "x2'ye Katla", "x2 Coins"},
    {StringKeys::BILETINIZ_MEVCUT, "Biletiniz mevcut.", "You already have tickets."},
    {StringKeys::SEVIYE_X, "Seviye {0}", "Rank {0}"},
    {StringKeys::ILERLEME_KAYDEDILEMIYOR, "İlerleme kaydedilemiyor", "Progress is not being saved"},
}};

}  // namespace

// A text that takes a parameter needs {0} in both languages, since HasParameter looks only at the
// Turkish text while Get searches the one it is about to return. For X_BOLUM with 12, the marker
// is at offset 0 in Turkish, giving "12. Bölüm", and at offset 6 in English, giving "Level 12".
// Get replaces the first marker only, so a second one in the same text would be shown as written.
std::span<const StringEntry> StringTable() {
    // The array converts to a span without copying any row. It has static storage and its texts
    // are string literals, so the span, the row references taken from it and the views inside them
    // stay valid for the whole run.
    return kStringTable;
}

}  // namespace Core::Localization
