// The theme manager and the live backgrounds: choosing, the cross-fade, the stored choice, each
// controller's animators and emitters, the word reactions, and the progress towards the next theme.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/data/Constants.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/storage/Preferences.h"
#include "game/themes/ThemeController.h"
#include "game/themes/ThemeLooks.h"
#include "game/themes/ThemeManager.h"
#include "tests/ui/UiFixture.h"

namespace {

using Core::Data::Theme;
using GameSystem::Themes::ThemeController;
using GameSystem::Themes::ThemeManager;

// Tests build the manager themselves through MakeManager, because the stored theme has to be in
// place before the manager exists. lookChanges counts the letter-box look notifications raised by
// the hub.
class ThemeManagerTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Subscribed before MakeManager can run, so lookChanges may already be above zero once a
        // manager stands. A test has to compare against a value it took beforehand, not against
        // zero.
        hub->NotifyOnLetterBoxThemeChangedObservers.Subscribe(
            this, [this] { ++lookChanges; }, 50);
    }
    ThemeManager* MakeManager(int storedTheme) {
        // Written before Create, because the manager picks its first theme from this preference.
        Engine::Preferences::Instance().SetInt(Core::Data::PrefKeys::CurrentThemeId, storedTheme);
        ThemeManager* manager = ThemeManager::Create(Scene());
        Step();
        return manager;
    }
    // Counts the manager's child nodes, leaving out those already marked for destruction, which
    // can still hang in the tree. During a cross-fade the result is 2, otherwise 1.
    int Backgrounds(ThemeManager* manager) {
        int live = 0;
        for (size_t i = 0; i < manager->GetNode()->ChildCount(); ++i)
            if (!manager->GetNode()->Child(i)->IsDestroying()) ++live;
        return live;
    }
    int lookChanges = 0;
};

TEST_F(ThemeManagerTest, LoadsTheStoredThemeAtOnceAndHandsItsCellsToTheBoard) {
    ThemeManager* manager = MakeManager(5);
    ASSERT_NE(manager->CurrentTheme(), nullptr);
    EXPECT_EQ(manager->CurrentControllerThemeId(), 5);
    EXPECT_FLOAT_EQ(manager->CurrentTheme()->Group()->alpha, 1.0f);  // no fade on start
    // The theme id is part of the sprite path, so this also shows that the board's cells follow
    // the stored theme and not the default one.
    EXPECT_EQ(manager->GetCurrentLetterBoxSprite(), "Sprites/LetterBox/Themes/Theme5/Face");
    EXPECT_EQ(audio->PlayCount("ThemeChange"), 0);
}

TEST_F(ThemeManagerTest, AStoredOrChosenThemeWithoutArtFallsBackToWhatIsThere) {
    ThemeManager* manager = MakeManager(77);
    EXPECT_EQ(manager->CurrentControllerThemeId(), 0);
    // The fallback has to reach the chosen id as well as the controller; otherwise the two would
    // disagree about which theme is on.
    EXPECT_EQ(ThemeManager::GetCurrentThemeId(), 0);
    // A negative id falls back to theme 0, which is already showing, so no second background may
    // appear.
    hub->ThemeChanged(-3, true);
    Step();
    EXPECT_EQ(manager->CurrentControllerThemeId(), 0);
    EXPECT_EQ(Backgrounds(manager), 1);
}

TEST_F(ThemeManagerTest, ChoosingTheChosenThemeChangesNothing) {
    ThemeManager* manager = MakeManager(0);
    // Taken after the manager has started, so only notifications caused by the repeated choice
    // would show as a difference.
    const int before = lookChanges;
    hub->ThemeChanged(0, true);
    Step();
    EXPECT_EQ(lookChanges, before);
    EXPECT_EQ(Backgrounds(manager), 1);
    EXPECT_EQ(audio->PlayCount("ThemeChange"), 0);
}

TEST_F(ThemeManagerTest, AChangeCrossFadesStoresTheIdAndSoundsOnlyWhenAsked) {
    ThemeManager* manager = MakeManager(0);
    hub->ThemeChanged(3, true);
    // No frame has been stepped since the call: the id is stored, the controller is swapped and
    // the sound is played at once, and only the fade takes time.
    EXPECT_EQ(Engine::Preferences::Instance().GetInt(Core::Data::PrefKeys::CurrentThemeId), 3);
    EXPECT_EQ(manager->CurrentControllerThemeId(), 3);
    EXPECT_EQ(audio->PlayCount("ThemeChange"), 1);
    StepSeconds(0.3f);
    // Half-way through, both are on screen, one fading out under the other coming in.
    EXPECT_EQ(Backgrounds(manager), 2);
    // CurrentTheme is already the incoming background here. The wide range from 0.2 to 0.8 checks
    // that the fade is under way without fixing its curve or exact length.
    EXPECT_GT(manager->CurrentTheme()->Group()->alpha, 0.2f);
    EXPECT_LT(manager->CurrentTheme()->Group()->alpha, 0.8f);
    // Together with the 0.3 s above this makes 0.7 s, by which time the fade must be over and the
    // old background gone.
    StepSeconds(0.4f);
    EXPECT_EQ(Backgrounds(manager), 1);
    EXPECT_FLOAT_EQ(manager->CurrentTheme()->Group()->alpha, 1.0f);

    // The celebration's switch is silent.
    hub->ThemeChanged(7, false);
    StepSeconds(0.7f);
    // Still 1, from the change to theme 3: passing false changed the look without adding a sound.
    EXPECT_EQ(audio->PlayCount("ThemeChange"), 1);
    EXPECT_EQ(manager->GetCurrentLetterBoxSprite(), "Sprites/LetterBox/Themes/Theme7/Face");
}

// The animated parts of every background, as its controller names them.
TEST_F(ThemeManagerTest, EveryControllerStartsAndStopsItsAnimatorsAndEmitters) {
    // Each entry maps a theme id to its animator names, then its emitter names. The lists are
    // compared as vectors, so the order counts as well as the names.
    const std::map<int, std::pair<std::vector<std::string>, std::vector<std::string>>> table = {
        {0, {{"leavesAnimator", "cloudBigAnimator", "cloudSmallAnimator"}, {}}},
        {1, {{"treeAnimator"}, {"starEmitter"}}},
        {2, {{}, {"starLightEmitter", "meteroidEmitter1", "meteroidEmitter2"}}},
        {3, {{"fishAnimator1", "fishAnimator2"}, {"bubbleEmitter"}}},
        {4, {{"cropAnimator"}, {}}},
        {5, {{"shipAnimator"}, {"starEmitter"}}},
        {6, {{"owlAnimator"}, {}}},
        {8, {{"animator"}, {"fireflyEmitter"}}},
        {9, {{}, {"leafEmitter"}}},
        {11, {{}, {"snowEmitter"}}},
        {13, {{"easeAnimator", "birdAnimator"}, {}}},
        {21, {{"animator", "treeAnimator"}, {}}},
        {24, {{}, {"balloonEmitter", "starEmitter", "meteoroidLeftEmitter", "meteoroidRightEmitter"}}},
        {26, {{"zeppelinAnimator"}, {"starEmitter", "starEmitter2"}}},
        {27, {{"animator"}, {"starEmitter"}}},
        {29, {{"animator"}, {"snowEmitter"}}},
        {30, {{"cloudAnimator", "lotusAnimator"}, {}}},
        {31, {{"bellAnimator", "birdMoveAnimator", "birdSpriteAnimator"}, {}}},
        {32, {{}, {"starEmitter"}}},
        {33, {{"cloudBigAnimator1", "cloudBigAnimator2", "cloudSmallAnimator1", "cloudSmallAnimator2"}, {}}},
    };
    // These themes share one shape, a single animator called "animator" and no emitter, so a list
    // of ids is enough. Only the names are checked here; the themes in the table are also played.
    for (int id : {7, 10, 12, 14, 15, 16, 17, 19, 20, 22, 23, 25, 28}) {
        ThemeController* c = ThemeController::Create(Scene(), id);
        EXPECT_EQ(c->AnimatorNames(), std::vector<std::string>{"animator"}) << "theme " << id;
        EXPECT_TRUE(c->EmitterNames().empty()) << "theme " << id;
        c->GetNode()->Destroy();
    }
    for (const auto& [id, names] : table) {
        SCOPED_TRACE("theme " + std::to_string(id));
        // The controller is created straight under the scene, without a manager, so the test
        // itself has to start, stop and destroy it.
        ThemeController* c = ThemeController::Create(Scene(), id);
        EXPECT_EQ(c->GetThemeId(), id);
        EXPECT_FLOAT_EQ(c->Group()->alpha, 0.0f);  // born invisible
        EXPECT_EQ(c->AnimatorNames(), names.first);
        EXPECT_EQ(c->EmitterNames(), names.second);
        c->StartAnimation(true);
        StepSeconds(0.7f);
        EXPECT_FLOAT_EQ(c->Group()->alpha, 1.0f);
        for (const auto& a : names.first) EXPECT_TRUE(c->FindAnimator(a)->IsInState("Ease")) << a;
        for (const auto& e : names.second) EXPECT_TRUE(c->FindEmitter(e)->IsEmitting()) << e;
        // Stopping is a fade, not a cut. At 0.3 s the emitters must still emit, and at 0.7 s in
        // all the node must be inactive and the emitters off.
        c->StopAnimation();
        StepSeconds(0.3f);
        // Still easing while it fades; stopped once the fade is over.
        for (const auto& e : names.second) EXPECT_TRUE(c->FindEmitter(e)->IsEmitting()) << e;
        StepSeconds(0.4f);
        // The controller switches its node off but does not destroy it, which is why its emitters
        // can still be queried here and why the test destroys it afterwards.
        EXPECT_FALSE(c->GetNode()->ActiveSelf());
        for (const auto& e : names.second) EXPECT_FALSE(c->FindEmitter(e)->IsEmitting()) << e;
        c->GetNode()->Destroy();
        // Gives the destruction a frame before the next theme is created in the same scene.
        Step();
    }
}

TEST_F(ThemeManagerTest, OwlParrotAndWishingTreeAnswerAFoundWordAndEaseOnAfterwards) {
    struct Case {
        int theme;
        const char* animator;
        const char* reaction;
    };
    for (const Case& c :
         {Case{6, "owlAnimator", "Blink"}, Case{18, "animator", "Parrot"}, Case{21, "animator", "Correct"}}) {
        SCOPED_TRACE(c.theme);
        ThemeController* controller = ThemeController::Create(Scene(), c.theme);
        controller->StartAnimation(false);
        Step();
        // The reaction is reached through the hub's event, not by a call on the controller, so
        // this also proves that the controller subscribed.
        hub->WordSolved();
        Step();
        EXPECT_TRUE(controller->FindAnimator(c.animator)->IsInState(c.reaction));
        // The reaction must end by itself: nothing sends the animator back, yet within 1.2 s it
        // has to be in "Ease" again.
        StepSeconds(1.2f);
        EXPECT_TRUE(controller->FindAnimator(c.animator)->IsInState("Ease"));
        controller->GetNode()->Destroy();
        Step();
        // Raised after the controller is gone: a subscription that outlived it would call into a
        // destroyed object here.
        hub->WordSolved();  // nobody listening any more
        Step();
    }
    // A theme without a reaction does not listen.
    ThemeController* plain = ThemeController::Create(Scene(), 5);
    plain->StartAnimation(false);
    Step();
    hub->WordSolved();
    Step();
    EXPECT_TRUE(plain->FindAnimator("shipAnimator")->IsInState("Ease"));
}

// Requirements 0, 5, 12, 20 in catalogue order.
std::vector<Theme> SmallCatalogue() {
    // The ids are 0, 10, 20 and 30, so that mixing up an id with a position in the list, or with a
    // level requirement, makes a test fail.
    std::vector<Theme> t(4);
    const int req[] = {0, 5, 12, 20};
    for (int i = 0; i < 4; ++i) {
        t[i].themeId = i * 10;
        t[i].levelRequirement = req[i];
    }
    return t;
}

// Progress is the level minus the previous theme's requirement, and the checkpoint is the gap
// between the two requirements. At level 13, between 12 and 20, that gives 13 - 12 = 1 out of 20 -
// 12 = 8. The previous theme is found by requirement, not by ownership: the row that skipped theme
// 20 gives the same numbers as the row that owns it. Past the last theme, progress runs on from
// its requirement, 25 - 20 = 5.
TEST_F(ThemeManagerTest, ProgressRunsFromThePreviousThemeToTheNextOne) {
    const auto themes = SmallCatalogue();
    struct Case {
        int level;
        std::vector<int32_t> owned;
        int next;  // theme id
        int progress, checkpoint;
    };
    const Case cases[] = {
        {12, {0, 10}, 20, 7, 7},      // the requirement-12 theme is due right now
        {13, {0, 10, 20}, 30, 1, 8},  // earned: the next one is 20 levels in, 8 after 12
        {13, {0, 10}, 30, 1, 8},      // skipped at 12: never offered again
        {3, {0}, 10, 3, 5},
        {25, {0, 10, 20, 30}, 0, 5, 0},  // nothing left to earn: the default theme stands in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const Theme* next = Core::Data::FindNextThemeToBeUnlocked(themes, c.owned, c.level);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->themeId, c.next);
        EXPECT_EQ(ThemeManager::ThemeProgress(themes, c.owned, c.level), c.progress);
        // When the default theme stands in there is no next requirement to measure to, so that
        // row's checkpoint is not compared.
        if (c.next != 0) EXPECT_EQ(ThemeManager::ThemeCheckpoint(themes, c.owned, c.level), c.checkpoint);
    }
}

TEST_F(ThemeManagerTest, ThemeIsEarnedOnlyAtItsOwnLevel) {
    // The shipped catalogue's first theme after the default one comes at level 8.
    BuildScreens(7);
    // -1 means that no theme is earned. Passing level 7 leads to level 8, where theme 1 is due,
    // and passing that one leads to level 9, where the chance is over.
    EXPECT_EQ(data->GetThemeRewardIfEarned(), -1);
    data->LevelPassed();
    EXPECT_EQ(data->GetThemeRewardIfEarned(), 1);
    data->LevelPassed();
    // Skipped: level 9 earns nothing, and neither does any level before the next theme's.
    EXPECT_EQ(data->GetThemeRewardIfEarned(), -1);
}

// Runs without the fixture, so it has to point the resources at the source tree's assets itself.
TEST(ThemeLooksTest, EveryCatalogueThemeHasItsArtAndReadableCells) {
    Engine::Resources::Instance().SetRoot(VK_SOURCE_DIR "/assets");
    const auto& looks = GameSystem::Themes::ThemeLooks::Instance();
    // Relative luminance as web contrast rules define it: each channel is made linear first, then
    // weighted, with green counting most.
    auto luminance = [](Engine::Color c) {
        auto ch = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
    };
    // The upper bound is written out, so a theme added with id 34 or above is checked only once
    // this number is raised.
    for (int id = 0; id < 34; ++id) {
        SCOPED_TRACE(id);
        const auto* look = looks.Find(id);
        // Has to stop the test on failure, because look is dereferenced right below.
        ASSERT_NE(look, nullptr);
        for (const auto& part : look->parts)
            EXPECT_TRUE(Engine::Resources::Instance().FindFile(part.sprite, {".svg"})) << part.sprite;
        EXPECT_TRUE(
            Engine::Resources::Instance().FindFile(GameSystem::Themes::ThemeLooks::BackgroundSprite(id), {".svg"}));
        // The cell's ink on the cell's face.
        const float ink = luminance(GameSystem::Themes::ThemeLooks::ParseColor(look->textColor));
        const float face = luminance(GameSystem::Themes::ThemeLooks::ParseColor(look->faceColor));
        // The face is on top of the fraction, so this asks for dark ink on a lighter face; the
        // reverse would give a ratio below 1. Black on white gives 1.05 / 0.05 = 21, and 4.5 is
        // the usual minimum for body text.
        EXPECT_GE((face + 0.05f) / (ink + 0.05f), 4.5f);
    }
}

}  // namespace
