// The shipped word list, measured as a player meets it: everyday Turkish forms (plural, possessive,
// case, tense and person endings and their combinations) and English inflections are words; every
// blocked word, bare verb stem, proper noun, abbreviation and two-letter entry is not. The rates go
// to the test log (and into the README); the Turkish one must stay at 95% or better.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dictionary/DictionaryBlocklist.h"
#include "core/dictionary/DictionaryWordList.h"

namespace {

using Core::Logic::DictionaryBlocklist;
using Core::Logic::DictionaryWordList;
using Core::Logic::DictionaryWords;

struct Group {
    const char* name;
    std::vector<std::string> words;
};

// Written by hand from everyday speech, not taken from the sources.
const std::vector<Group> kTurkishForms = {
    {"plurals",
     {
         "kediler", "köpekler", "evler",  "kitaplar", "çocuklar", "arabalar", "kapılar",
         "masalar", "okullar",  "kuşlar", "ağaçlar",  "çiçekler", "elmalar",  "kalemler",
         "gözler",  "eller",    "yollar", "günler",   "yıllar",   "insanlar",
     }},
    {"possessives",
     {
         "annem",     "babam",   "evim",     "kitabım", "arabam",   "odam",      "adım",
         "kalbim",    "gözüm",   "elim",     "evin",    "kitabın",  "annen",     "baban",
         "evi",       "kitabı",  "annesi",   "babası",  "arabası",  "evimiz",    "kitabımız",
         "evleriniz", "annemiz", "arabanız", "odası",   "kardeşim", "arkadaşım", "arkadaşların",
     }},
    {"cases",
     {
         "evde",  "okulda", "masada", "bahçede", "şehirde",  "denizde", "evden",    "okuldan",
         "işten", "eve",    "okula",  "denize",  "ormana",   "evi",     "kitabı",   "kapıyı",
         "suyu",  "evin",   "okulun", "kedinin", "arabanın", "kalemle", "arabayla", "otobüsle",
     }},
    {"combinations",
     {
         "evlerimizde",
         "kitaplarımız",
         "arabalarımız",
         "evlerinde",
         "çocuklarımız",
         "okullarda",
         "kitaplardan",
         "arkadaşlarımla",
         "annemle",
         "babamla",
         "evimizde",
         "odamda",
         "çantamda",
         "cebimde",
         "elimde",
     }},
    {"present continuous",
     {
         "geliyorum", "gidiyorum",  "okuyorum",     "yapıyorum",  "biliyorum",  "seviyorum", "istiyorum",
         "görüyorum", "geliyorsun", "geliyor",      "okuyor",     "yapıyor",    "gidiyor",   "seviyor",
         "geliyoruz", "gidiyoruz",  "geliyorsunuz", "geliyorlar", "yapıyorlar", "konuşuyor", "çalışıyor",
         "oynuyor",   "yazıyor",    "bakıyor",      "düşünüyor",  "anlıyorum",
     }},
    {"past",
     {
         "geldi",    "gitti",    "okudu",  "yaptı",   "gördü",   "sevdi",  "aldı",   "verdi",
         "geldim",   "gittim",   "okudum", "yaptım",  "gördüm",  "geldin", "geldik", "gittik",
         "geldiniz", "geldiler", "yazdı",  "konuştu", "çalıştı", "oynadı", "baktı",
     }},
    {"future",
     {
         "geleceğim",
         "gideceğim",
         "yapacağım",
         "okuyacağım",
         "gelecek",
         "gidecek",
         "yapacak",
         "okuyacak",
         "geleceğiz",
         "gideceğiz",
         "gelecekler",
     }},
    {"aorist",
     {
         "gelir",
         "gider",
         "okur",
         "yapar",
         "bilir",
         "sever",
         "gelirim",
         "yaparım",
         "gelmez",
         "yapmaz",
         "bilmez",
     }},
    {"reported past",
     {
         "gelmiş",
         "gitmiş",
         "yapmış",
         "okumuş",
         "görmüş",
     }},
    {"negatives",
     {
         "gelmedi",
         "gitmedi",
         "yapmadı",
         "gelmiyor",
         "yapmıyor",
         "bilmiyorum",
         "istemiyorum",
         "gelmeyecek",
     }},
    {"imperatives and infinitives",
     {
         "gel",
         "git",
         "oku",
         "yap",
         "bak",
         "dur",
         "otur",
         "gelmek",
         "gitmek",
         "okumak",
         "yapmak",
         "yazmak",
     }},
    {"ability",
     {
         "gelebilir",
         "yapabilir",
         "okuyabilir",
         "gidebilirim",
         "yapabilirim",
         "gelemez",
         "yapamaz",
     }},
    {"conditional and necessity",
     {
         "gelirse",
         "yaparsa",
         "gelsem",
         "yapsam",
         "gelmeli",
         "yapmalı",
         "gitmeliyim",
     }},
    {"everyday words",
     {
         "anne",  "baba",  "kardeş", "arkadaş", "okul", "öğretmen", "ekmek", "çay",   "kahve", "güzel",
         "büyük", "küçük", "yeni",   "eski",    "iyi",  "kötü",     "sıcak", "soğuk", "hızlı",
     }},
    {"vowel narrowing before -iyor",
     {
         "bekliyor",
         "bekliyorum",
         "anlıyor",
         "başlıyor",
         "söylüyor",
         "izliyor",
         "dinliyor",
         "ağlıyor",
         "hazırlıyor",
         "oynuyorum",
         "temizliyor",
         "yaşıyor",
     }},
    {"consonant softening and buffer letters",
     {
         "ağacı",
         "ağaçta",
         "rengi",
         "yemeği",
         "köpeği",
         "sokağa",
         "çocuğa",
         "kitabımı",
         "dolabı",
         "kanadı",
         "suyum",
         "suyun",
         "ayağım",
         "kulağı",
     }},
    {"more combinations",
     {
         "gözlerimiz",
         "ellerimizle",
         "sokaklarda",
         "şehirlerde",
         "evlerden",
         "arkadaşlarımızla",
         "öğretmenlerimiz",
         "çocukluğumda",
         "yazdıklarım",
         "gördüklerimiz",
         "okuduğum",
         "geldiğimde",
         "gittiğimiz",
         "yaptığın",
         "söylediği",
     }},
    {"more tenses and persons",
     {
         "koşuyor", "uyuyor", "yüzüyor", "uçuyor", "içiyor", "yiyor", "gülüyor", "ağladı",  "uyudu", "koştu",
         "içti",    "yedi",   "güldü",   "sordu",  "düştü",  "buldu", "kaldı",   "başladı", "bitti", "öğrendi",
     }},
};

const std::vector<Group> kEnglishForms = {
    {"plurals",
     {
         "cats",   "dogs",     "houses", "books", "boxes", "churches", "cities", "babies",  "leaves", "knives",
         "wolves", "potatoes", "heroes", "keys",  "toys",  "games",    "words",  "friends", "apples", "glasses",
     }},
    {"past forms",
     {
         "walked",  "played",  "jumped", "talked", "loved",  "lived", "moved",  "tried",   "cried",    "stopped",
         "planned", "visited", "opened", "wanted", "needed", "asked", "called", "started", "finished", "helped",
     }},
    {"-ing forms",
     {
         "walking", "playing", "running", "swimming", "making", "taking", "writing",  "reading", "eating", "sleeping",
         "singing", "dancing", "sitting", "getting",  "trying", "flying", "studying", "coming",  "going",  "thinking",
     }},
    {"third person",
     {
         "walks",
         "plays",
         "runs",
         "makes",
         "takes",
         "writes",
         "reads",
         "eats",
         "goes",
         "does",
         "watches",
         "washes",
         "tries",
         "flies",
         "says",
     }},
    {"comparatives",
     {
         "bigger",
         "biggest",
         "smaller",
         "smallest",
         "happier",
         "happiest",
         "faster",
         "fastest",
         "older",
         "oldest",
         "nicer",
         "nicest",
         "larger",
         "largest",
         "easier",
         "easiest",
     }},
    {"everyday words",
     {
         "house", "water", "bread",  "mother", "father", "school", "teacher", "friend", "happy",  "green",
         "quick", "quiet", "family", "garden", "window", "market", "winter",  "summer", "yellow", "orange",
     }},
};

// None of these is a word a player should be paid for.
const std::vector<Group> kJunk = {
    {"bare verb stems", {"dayanmayabil", "gelebil", "okuyabil", "yapabil", "geleme", "yapama", "bakama"}},
    {"proper nouns", {"ankara", "istanbul", "izmir", "boston", "london", "mehmet", "ayşe"}},
    {"abbreviations", {"tbmm", "ptt", "mph", "etc", "approx", "xiv"}},
    {"one or two letters", {"ev", "el", "şu", "ox", "an", "a", "o"}},
};

const std::filesystem::path& ShippedAssets() {
    static const std::filesystem::path root = std::filesystem::path(VK_SOURCE_DIR) / "assets";
    return root;
}

const DictionaryWords& Shipped() {
    static const DictionaryWords words = [] {
        auto result = DictionaryWordList::Load(ShippedAssets());
        EXPECT_EQ(result.status, Core::Logic::DictionaryWordListResult::Status::Loaded) << result.error;
        EXPECT_EQ(result.indexNote, "") << "the shipped index does not fit the shipped list";
        return std::move(result.words);
    }();
    return words;
}

DictionaryBlocklist ReadBlocklist(std::string_view path) {
    std::ifstream in(ShippedAssets() / std::string(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return DictionaryBlocklist::Parse(text.str());
}

// Accepted share of the forms, with the misses written to the log.
double AcceptedShare(const std::vector<Group>& groups, const char* language) {
    int total = 0, accepted = 0;
    for (const Group& group : groups) {
        int groupAccepted = 0;
        std::string missed;
        for (const std::string& word : group.words) {
            if (Shipped().Contains(word))
                ++groupAccepted;
            else
                missed += " " + word;
        }
        total += static_cast<int>(group.words.size());
        accepted += groupAccepted;
        std::printf("%s %-45s %3d / %3zu%s%s\n", language, group.name, groupAccepted, group.words.size(),
                    missed.empty() ? "" : "  missed:", missed.c_str());
    }
    const double share = 100.0 * accepted / total;
    std::printf("%s everyday forms accepted: %d of %d (%.1f%%)\n", language, accepted, total, share);
    return share;
}

TEST(DictionaryContentTest, EverydayInflectedFormsAreWords) {
    EXPECT_GT(Shipped().Size(), 1000000u);
    EXPECT_GE(AcceptedShare(kTurkishForms, "TR"), 95.0);
    EXPECT_GE(AcceptedShare(kEnglishForms, "EN"), 95.0);
}

TEST(DictionaryContentTest, BlockedWordsAndTheirFormsAreNotWords) {
    const DictionaryBlocklist turkish = ReadBlocklist(DictionaryBlocklist::TurkishPath);
    const DictionaryBlocklist english = ReadBlocklist(DictionaryBlocklist::EnglishPath);
    ASSERT_GT(turkish.Words().size(), 20u);
    ASSERT_GT(english.Words().size(), 20u);
    for (const DictionaryBlocklist* list : {&turkish, &english})
        for (const std::string& word : list->Words()) EXPECT_FALSE(Shipped().Contains(word)) << word;
    // Inflected and derived forms of listed words, in both languages.
    for (const char* word :
         {"orospular", "orospuya", "orospuluğu", "götler", "götüne", "pezevenkler", "kahpeler", "ibneler", "piçler",
          "pornografik", "fucks", "fucked", "shits", "bitches", "whores", "niggers", "sluts"})
        EXPECT_FALSE(Shipped().Contains(word)) << word;
    // Ordinary words that merely begin like a listed one stay.
    for (const char* word : {"götür", "götürdü", "sikke", "amaç", "amir", "ama", "seksen", "assess", "cunning"})
        EXPECT_TRUE(Shipped().Contains(word)) << word;
}

TEST(DictionaryContentTest, JunkIsNotAWord) {
    for (const Group& group : kJunk)
        for (const std::string& word : group.words)
            EXPECT_FALSE(Shipped().Contains(word)) << group.name << ": " << word;
    // What the dropped stems build stays.
    for (const char* word : {"gelebilir", "okuyabilirim", "gelemez", "deneme"})
        EXPECT_TRUE(Shipped().Contains(word)) << word;
}

}  // namespace
