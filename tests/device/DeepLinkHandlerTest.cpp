// Promotional links: what each link pays, and how links reach the reward dialog (once each,
// 1.5 s after they arrive, never before the screens that show the dialog exist).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/DeepLinkHandler.h"
#include "engine/storage/Templates.h"
#include "tests/ui/UiFixture.h"
#include "ui/dialogs/DialogArguments.h"
#include "ui/dialogs/DialogController.h"

namespace {

using Core::Enums::RewardSource;
using Core::Enums::RewardType;
using Core::Utils::RewardList;
using TARVO::Utils::DeepLinkHandler;

TEST(DeepLinkParseTest, ReadsWhatEachLinkPays) {
    struct Case {
        const char* link;
        bool fallingWords;
        std::optional<RewardList> rewards;
    };
    const Case cases[] = {
        {"vokarinpromo://coins/100", false, RewardList{{RewardType::Coin, 100}}},
        {"vokarinpromo://coins/25?utm_source=mail", false, RewardList{{RewardType::Coin, 25}}},
        {"vokarinpromo://powerup/hint/3", false, RewardList{{RewardType::Hint, 3}}},
        {"vokarinpromo://powerup/shuffleReveal/2", false, RewardList{{RewardType::Shuffle, 2}}},
        {"vokarinpromo://powerup/shuffleReveal/2", true, RewardList{{RewardType::Reveal, 2}}},
        // Not ours, or naming nothing that can be paid: no reward.
        {"https://coins/100", false, std::nullopt},
        {"VOKARINPROMO://coins/100", false, std::nullopt},
        {"vokarinpromo://gems/100", false, std::nullopt},
        {"vokarinpromo://powerup/magic/1", false, std::nullopt},
        {"vokarinpromo://coins", false, std::nullopt},
        {"vokarinpromo://coins/", false, std::nullopt},
        {"vokarinpromo://coins/12x", false, std::nullopt},
        {"vokarinpromo://coins/+5", false, std::nullopt},
        {"vokarinpromo://coins/99999999999", false, std::nullopt},
        {"vokarinpromo://coins/0", false, std::nullopt},
        {"vokarinpromo://coins/-50", false, std::nullopt},
        {"vokarinpromo://powerup/hint", false, std::nullopt},
        {"not a link", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DeepLinkHandler::ParseReward(c.link, c.fallingWords), c.rewards) << c.link;
}

// What the dialog controller was asked to show, caught by a stand-in reward dialog.
std::vector<std::pair<RewardList, RewardSource>>* shown = nullptr;

class RewardDialogRecorder : public Engine::Component, public Core::Ui::DialogArguments::IRewardDialog {
public:
    void SetArguments(const Core::Data::RewardList& rewards, RewardSource source) override {
        shown->emplace_back(rewards, source);
    }
};

class DeepLinkHandlerTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        shown = &opened;
    }
    void TearDown() override {
        DeepLinkHandler::SetLaunchLink(std::nullopt);
        shown = nullptr;
        UiFixture::TearDown();
    }
    void BuildScreensWithRecorder() {
        BuildScreens(5);
        Engine::Templates::Register(Core::Ui::DialogController::TemplatePath("RewardDialog"), [](Engine::Node* parent) {
            Engine::Node* n = Engine::Node::Create("RewardDialog", parent);
            n->AddComponent<RewardDialogRecorder>();
            return n;
        });
        SettleScreens();
    }
    void CreateHandler() { Engine::Node::Create("DeepLinks", Scene())->AddComponent<DeepLinkHandler>(); }

    std::vector<std::pair<RewardList, RewardSource>> opened;
};

TEST_F(DeepLinkHandlerTest, EachLinkOnceAfterItsWaitAndAgainWhenItComesBack) {
    BuildScreensWithRecorder();
    CreateHandler();
    Step();
    // The same link as link and as target, and a broken one beside it.
    DeepLinkHandler::NormalDeepLinkCallback({"vokarinpromo://coins/100", "vokarinpromo://coins/100"});
    DeepLinkHandler::DeferredDeepLinkCallback({"vokarinpromo://coins/abc", ""});
    EXPECT_EQ(DeepLinkHandler::normalDeepLinkList.size(), 1u);
    StepSeconds(DeepLinkHandler::kHandlingDelay - 0.1f);
    EXPECT_TRUE(opened.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, (RewardList{{RewardType::Coin, 100}}));
    EXPECT_EQ(opened[0].second, RewardSource::LevelProgressionReward);
    EXPECT_TRUE(DeepLinkHandler::normalDeepLinkList.empty());
    EXPECT_TRUE(DeepLinkHandler::deferredDeepLinkList.empty()) << "the broken link is dropped";

    // Handled lists are empty again: the same link later pays again.
    DeepLinkHandler::NormalDeepLinkCallback({"vokarinpromo://coins/100", ""});
    StepSeconds(DeepLinkHandler::kHandlingDelay + 0.1f);
    EXPECT_EQ(opened.size(), 2u);
}

// The link the game was started with is there before any screen: its reward waits for them.
TEST_F(DeepLinkHandlerTest, LaunchLinkWaitsForTheScreens) {
    DeepLinkHandler::SetLaunchLink("vokarinpromo://powerup/hint/2");
    CreateHandler();
    StepSeconds(DeepLinkHandler::kHandlingDelay + 1.0f);
    EXPECT_TRUE(opened.empty());
    BuildScreensWithRecorder();
    StepSeconds(0.2f);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, (RewardList{{RewardType::Hint, 2}}));
}

}  // namespace
