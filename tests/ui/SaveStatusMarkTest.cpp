// The header's mark for progress that is not being saved: shown while the last change failed to
// reach the disk, in the game's language, and gone once a retry gets it there.
#include <gtest/gtest.h>

#include "engine/scene/Text.h"
#include "tests/ui/UiFixture.h"
#include "ui/header/SaveStatusMark.h"

namespace {

using Core::Enums::GameLanguage;

class SaveStatusMarkTest : public UiTests::UiFixture {
protected:
    Engine::MemoryPreferences& Store() {
        return static_cast<Engine::MemoryPreferences&>(Engine::Preferences::Instance());
    }
    Core::Ui::SaveStatusMark* Mark() { return header->GetNode()->GetComponentInChildren<Core::Ui::SaveStatusMark>(); }
    std::string MarkText() {
        Engine::Node* text = Mark()->GetNode()->Find("SaveStatusMark/SaveStatusText");
        return text ? text->GetComponent<Engine::Text>()->GetText() : "<no text>";
    }
};

TEST_F(SaveStatusMarkTest, AFailedSaveIsShownUntilARetrySucceeds) {
    BuildScreens(5);
    SettleScreens();
    ASSERT_NE(Mark(), nullptr);
    Step();
    EXPECT_FALSE(Mark()->IsShown());

    Store().FailWrites(true, "disk full");
    data->AddCoins(25);
    ASSERT_TRUE(data->HasUnsavedChanges());
    Step();
    EXPECT_TRUE(Mark()->IsShown());
    EXPECT_EQ(MarkText(), "İlerleme kaydedilemiyor");
    Core::Localization::LanguageManager::ChangeLanguage(GameLanguage::English);
    Step();
    EXPECT_EQ(MarkText(), "Progress is not being saved");

    // Still failing: the retries keep the mark up.
    StepSeconds(Core::Data::DataManager::SaveRetryInterval * 2);
    EXPECT_TRUE(Mark()->IsShown());

    // Room again: the next retry saves without another change, and the mark goes.
    Store().FailWrites(false);
    StepSeconds(Core::Data::DataManager::SaveRetryInterval + 0.5f);
    EXPECT_FALSE(data->HasUnsavedChanges());
    EXPECT_FALSE(Mark()->IsShown());
    const int coins = data->GetCoins();
    data->GetNode()->Destroy();
    Step();
    EXPECT_EQ(Core::Data::DataManager::Load().GetCoins(), coins);
}

}  // namespace
