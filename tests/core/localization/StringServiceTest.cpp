/*
 * These tests check how a key, a language and an optional parameter become a displayed text. Calls
 * that name a language go straight to that language's text, while the shorter calls take the
 * language from LanguageManager's static state. One test walks the complete key list, so a new key
 * has to come with a text in both languages and with matching parameter use. Because the language
 * state is shared and saved, the fixture swaps in a memory store and resets the state around each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/localization/StringTable.h"
#include "engine/storage/MemoryPreferences.h"

namespace {

using Core::Enums::GameLanguage;
using Core::Enums::StringKeys;
using Core::Localization::LanguageManager;
using Core::Localization::StringService;

// No runtime is needed here, since the tests use static functions and never create the manager
// component.
class StringServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the reset so that the ChangeLanguage calls in the tests save into
        // memory.
        previous = Engine::Preferences::Install(std::make_shared<Engine::MemoryPreferences>());
        LanguageManager::ResetForTests();
    }
    void TearDown() override {
        // The reset comes before the earlier store returns, so no language chosen by a test is
        // carried over to it.
        LanguageManager::ResetForTests();
        Engine::Preferences::Install(previous);
    }
    std::shared_ptr<Engine::IPreferences> previous;
};

TEST_F(StringServiceTest, TextsInBothLanguagesWithParameters) {
    struct Case {
        StringKeys key;
        std::string parameter;
        std::string turkish;
        std::string english;
    };
    // The place of the parameter belongs to each language's text: "12" comes first in "12. Bölüm"
    // and last in "Level 12".
    const std::vector<Case> cases = {
        {StringKeys::X_BOLUM, "12", "12. Bölüm", "Level 12"},
        {StringKeys::X_GUN, "3", "3. Gün", "Day 3"},
        {StringKeys::PARMAGINLA_X_CIZ, "KEDİ", "Parmağınla <b>KEDİ</b> çiz.", "Draw <b>KEDİ</b> with your finger."},
        {StringKeys::TERSTEN_X_CIZ, "AT", "Tersten <b>AT</b> çiz.", "Draw <b>AT</b> in reverse."},
        {StringKeys::X_HARF_KALDI, "7", "7 harf kaldı.", "7 letter(s) left."},
        {StringKeys::SEVIYE_X, "4", "Seviye 4", "Rank 4"},
        // Keys without a parameter ignore what they are given.
        {StringKeys::BULMACA, "99", "Bulmaca", "Level"},
        {StringKeys::BEDAVA_ALTIN, "", "BEDAVA ALTIN", "FREE\nCOINS"},
        {StringKeys::TEMA_DEGISTIR, "", "Tema\nDeğiştir", "Change\nTheme"},
        {StringKeys::X2_ODUL, "", "x2'ye Katla", "x2 Coins"},
        {StringKeys::INSTRUCTION_HINT, "", "İpucu butonun kullanıma hazır", "The hint button is ready for use"},
        // A parameter is put in as it is, even one that looks like the marker.
        {StringKeys::X_BOLUM, "{0}", "{0}. Bölüm", "Level {0}"},
    };
    for (const Case& c : cases) {
        // The parameter is part of the trace because X_BOLUM occurs in two rows and the key name
        // alone would not tell them apart.
        SCOPED_TRACE(std::string(Core::Enums::StringKeyName(c.key)) + " / " + c.parameter);
        EXPECT_EQ(StringService::Get(c.key, GameLanguage::Turkish, c.parameter), c.turkish);
        EXPECT_EQ(StringService::Get(c.key, GameLanguage::English, c.parameter), c.english);
    }
}

TEST_F(StringServiceTest, EveryKeyHasATextInBothLanguages) {
    const auto table = Core::Localization::StringTable();
    // Equal sizes, together with the lookup of each key below, mean that the table has no entries
    // left over.
    ASSERT_EQ(table.size(), Core::Enums::AllStringKeys.size());
    std::set<int> seen;
    // Written out by hand as the expected answer. A new key whose text takes a parameter must be
    // added here, or the comparison below fails.
    const std::set<StringKeys> withParameter = {
        StringKeys::X_BOLUM,       StringKeys::X_GUN,     StringKeys::PARMAGINLA_X_CIZ, StringKeys::TERSTEN_X_CIZ,
        StringKeys::X_HARF_KALDI,  StringKeys::SEVIYE_X,  StringKeys::SURE_X_SAAT,      StringKeys::SURE_X_DAKIKA,
        StringKeys::SURE_X_SANIYE, StringKeys::X_GUN_SERI};
    for (StringKeys key : Core::Enums::AllStringKeys) {
        SCOPED_TRACE(Core::Enums::StringKeyName(key));
        // The insertion fails if two keys share a number.
        EXPECT_TRUE(seen.insert(static_cast<int>(key)).second);
        // These two texts are the baseline. Asking again with "#" gives a different text just when
        // the key puts its parameter in, as X_BOLUM does with "Level #".
        const std::string turkish = StringService::Get(key, GameLanguage::Turkish, "");
        const std::string english = StringService::Get(key, GameLanguage::English, "");
        EXPECT_FALSE(turkish.empty());
        EXPECT_FALSE(english.empty());
        // Both languages take the parameter, or neither does.
        const bool turkishTakes = StringService::Get(key, GameLanguage::Turkish, "#") != turkish;
        const bool englishTakes = StringService::Get(key, GameLanguage::English, "#") != english;
        EXPECT_EQ(turkishTakes, englishTakes);
        EXPECT_EQ(turkishTakes, withParameter.count(key) == 1);
        EXPECT_EQ(StringService::HasParameter(key), turkishTakes);
    }
    // The number of distinct keys, which has to be raised by hand when a key is added.
    EXPECT_EQ(seen.size(), 83u);
}

TEST_F(StringServiceTest, FollowsTheCurrentLanguage) {
    // This works without a manager component, as the current language is static state.
    LanguageManager::ChangeLanguage(GameLanguage::Turkish);
    EXPECT_EQ(StringService::Get(StringKeys::X_BOLUM, "12"), "12. Bölüm");
    // A number can be passed directly and is written out as digits, so 5 gives "5. Gün".
    EXPECT_EQ(StringService::Get(StringKeys::X_GUN, 5), "5. Gün");
    LanguageManager::ChangeLanguage(GameLanguage::English);
    EXPECT_EQ(StringService::Get(StringKeys::X_BOLUM, "12"), "Level 12");
    EXPECT_EQ(StringService::Get(StringKeys::DIL_DEGISTIR), "Change Language");
}

// The lookup is stricter than the start-up of LanguageManager, which plays an unknown stored
// number as English. Here 0 and 3, the neighbours of the valid 1 and 2, throw, and so do keys on
// either side of the table.
TEST_F(StringServiceTest, KeysAndLanguagesOutsideTheTableAreErrors) {
    EXPECT_THROW(StringService::Get(static_cast<StringKeys>(999), GameLanguage::English, ""), std::out_of_range);
    EXPECT_THROW(StringService::Get(static_cast<StringKeys>(-1), GameLanguage::Turkish, ""), std::out_of_range);
    EXPECT_THROW(StringService::Get(StringKeys::TAMAM, static_cast<GameLanguage>(0), ""), std::out_of_range);
    EXPECT_THROW(StringService::Get(StringKeys::TAMAM, static_cast<GameLanguage>(3), ""), std::out_of_range);
}

}  // namespace
