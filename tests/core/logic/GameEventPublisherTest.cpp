/*
 * These tests fix the contract of the event hub: a raise method passes its arguments to one list,
 * and that list calls its handlers in the order they subscribed. A handler is identified by an
 * owner address plus either a method or a tag, and the same pair is used to take it out again.
 * Several tests change a list in the middle of a raise, or destroy a subscriber, to show which
 * handlers are still called. The last two cover the hub itself, a component reached through a
 * static Instance that outlives scene loads but not its runtime.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using Core::Logic::GameEventPublisher;
using Lines = std::vector<std::string>;

// A subscriber with two methods of the same event type, writing what it heard into a shared log.
struct Listener {
    std::string name;
    // Not owned. It points at the fixture's log, which must live as long as the listener is
    // subscribed.
    Lines* log;

    void WordSolved() { log->push_back(name); }
    // A method with the same signature as WordSolved, so that only the method itself can tell the
    // two subscriptions apart.
    void WordSolvedAgain() { log->push_back(name + "-again"); }
    // Writes both arguments into one line, for example "a:7:sound" for theme 7 with sound.
    void ThemeChanged(int themeId, bool playSound) {
        log->push_back(name + ":" + std::to_string(themeId) + (playSound ? ":sound" : ":quiet"));
    }
};

class GameEventPublisherTest : public TestSupport::RuntimeFixture {
protected:
    // The base class has to run first, since the hub's node is created under the scene it
    // provides.
    void SetUp() override {
        RuntimeFixture::SetUp();
        hub = Engine::Node::Create("GameEventPublisher", Scene())->AddComponent<GameEventPublisher>();
    }

    GameEventPublisher* hub = nullptr;
    // The listeners share this log, so the order of its lines is the order of the calls across
    // subscribers.
    Lines log;
    Listener a{"a", &log};
    Listener b{"b", &log};
    Listener c{"c", &log};
};

TEST_F(GameEventPublisherTest, RaisingWithNobodySubscribedKeepsNothingForLaterHandlers) {
    // Adding the component already registered it as the Instance, with no frame run in between.
    ASSERT_EQ(GameEventPublisher::Instance(), hub);
    Core::Models::Level level;
    hub->ScreenWillDisappear(Core::Enums::ScreenType::Menu);
    hub->ScreenWillAppear(Core::Enums::ScreenType::Game);
    hub->PlayerDataIsSet();
    hub->PlayerDataIsChanged();
    hub->LevelWillStart(level);
    hub->LevelStarted(level);
    hub->LevelFinished(level);
    hub->LevelWillQuit();
    hub->LevelQuited();
    hub->ThemeChanged(3, true);
    hub->LetterBoxThemeChanged();
    hub->SelectedWordChanged("KED");
    hub->PlayerStartedOrStoppedTouching(true);
    hub->WordSolved();
    hub->PowerUpButtonTapped(Core::Enums::PowerUpType::Hint);
    hub->RewardClaimed();
    hub->BoardShuffled();
    hub->DailyPuzzleStarted();
    hub->DailyPuzzleFinished();
    hub->DailyPuzzleQuited();
    hub->DestroyActiveLoadingSpinner();
    hub->DialogStarted();
    // A null callback is a valid argument for this event and is passed on as it is.
    hub->Bravo(nullptr);
    hub->WordSlotReached(4);
    hub->BackButtonTapped();
    hub->BrainClaimed(true);
    hub->TicketConsumed();
    hub->TicketEarnedByAd();
    hub->BrainStartedFlying();

    // Nothing was kept for later: a handler that joins now hears only what is raised from now on.
    hub->NotifyOnWordSolvedObservers.Subscribe(&a, &Listener::WordSolved);
    hub->NotifyOnLevelFinishedObservers.Subscribe(&b,
                                                  [this](const Core::Models::Level&) { log.push_back("finished"); });
    // Running a frame would also bring out events that had been queued for later delivery.
    Step();
    EXPECT_TRUE(log.empty());
    hub->WordSolved();
    // Just the WordSolved handler speaks. The one waiting for LevelFinished hears nothing, as that
    // event was raised before it joined.
    EXPECT_EQ(log, (Lines{"a"}));
}

// Every raise method must reach its own list and no other: subscribe one counter per list, raise
// each event once and check that exactly its own counter moved.
TEST_F(GameEventPublisherTest, EachRaiseReachesOnlyItsOwnList) {
    // One row for each event: how to hook a counter to its list and how to raise it. The hub is
    // passed in, so the rows can be built without capturing it.
    struct Wire {
        const char* name;
        // The counter serves twice: its address is the owner key of the subscription, and the
        // handler adds to it.
        std::function<void(GameEventPublisher&, int&)> subscribe;
        std::function<void(GameEventPublisher&)> raise;
    };
    // Declared before the rows because their raise functions capture it by reference and run
    // later.
    Core::Models::Level level;
    level.levelId = 12;
    // Each counter also checks that the argument came through unchanged.
    const std::vector<Wire> wires = {
        {"ScreenWillDisappear",
         [](auto& h, int& n) {
             // Adding the comparison adds 1 for the right argument and 0 for a wrong one, so a
             // changed argument shows up as a counter that did not move.
             h.NotifyOnScreenWillDisappearObservers.Subscribe(
                 &n, [&n](Core::Enums::ScreenType t) { n += t == Core::Enums::ScreenType::Finish; });
         },
         [](auto& h) { h.ScreenWillDisappear(Core::Enums::ScreenType::Finish); }},
        {"ScreenWillAppear",
         [](auto& h, int& n) {
             h.NotifyOnScreenWillAppearObservers.Subscribe(
                 &n, [&n](Core::Enums::ScreenType t) { n += t == Core::Enums::ScreenType::ThemeStore; });
         },
         [](auto& h) { h.ScreenWillAppear(Core::Enums::ScreenType::ThemeStore); }},
        {"PlayerDataIsSet", [](auto& h, int& n) { h.NotifyOnPlayerDataIsSetObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.PlayerDataIsSet(); }},
        {"PlayerDataIsChanged",
         [](auto& h, int& n) { h.NotifyOnPlayerDataIsChangedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.PlayerDataIsChanged(); }},
        {"LevelWillStart",
         [](auto& h, int& n) {
             // The level is recognised by its id, so the handler counts only if the raised level
             // 12 arrives.
             h.NotifyOnLevelWillStartObservers.Subscribe(&n,
                                                         [&n](const Core::Models::Level& l) { n += l.levelId == 12; });
         },
         [&level](auto& h) { h.LevelWillStart(level); }},
        {"LevelStarted",
         [](auto& h, int& n) {
             h.NotifyOnLevelStartedObservers.Subscribe(&n,
                                                       [&n](const Core::Models::Level& l) { n += l.levelId == 12; });
         },
         [&level](auto& h) { h.LevelStarted(level); }},
        {"LevelFinished",
         [](auto& h, int& n) {
             h.NotifyOnLevelFinishedObservers.Subscribe(&n,
                                                        [&n](const Core::Models::Level& l) { n += l.levelId == 12; });
         },
         [&level](auto& h) { h.LevelFinished(level); }},
        {"LevelWillQuit", [](auto& h, int& n) { h.NotifyOnLevelWillQuitObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.LevelWillQuit(); }},
        {"LevelQuited", [](auto& h, int& n) { h.NotifyOnLevelQuitObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.LevelQuited(); }},
        {"ThemeChanged",
         [](auto& h, int& n) {
             // Both arguments have to match, which would reveal a sound flag that was dropped or
             // fixed to true.
             h.NotifyOnThemeChangedObservers.Subscribe(&n, [&n](int id, bool sound) { n += id == 5 && !sound; });
         },
         [](auto& h) { h.ThemeChanged(5, false); }},
        {"LetterBoxThemeChanged",
         [](auto& h, int& n) { h.NotifyOnLetterBoxThemeChangedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.LetterBoxThemeChanged(); }},
        {"SelectedWordChanged",
         [](auto& h, int& n) {
             h.NotifyOnSelectedWordChangedObservers.Subscribe(&n, [&n](const std::string& w) { n += w == "ELMA"; });
         },
         [](auto& h) { h.SelectedWordChanged("ELMA"); }},
        {"PlayerStartedOrStoppedTouching",
         [](auto& h, int& n) {
             // The event is raised with false, so this counts the stopped case. A flag that always
             // arrived as true would leave the counter at 0.
             h.NotifyOnPlayerStartedOrStoppedTouchingObservers.Subscribe(&n, [&n](bool touching) { n += !touching; });
         },
         [](auto& h) { h.PlayerStartedOrStoppedTouching(false); }},
        {"WordSolved", [](auto& h, int& n) { h.NotifyOnWordSolvedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.WordSolved(); }},
        {"PowerUpButtonTapped",
         [](auto& h, int& n) {
             h.NotifyOnPowerUpButtonTappedObservers.Subscribe(
                 &n, [&n](Core::Enums::PowerUpType t) { n += t == Core::Enums::PowerUpType::Reveal; });
         },
         [](auto& h) { h.PowerUpButtonTapped(Core::Enums::PowerUpType::Reveal); }},
        {"RewardClaimed", [](auto& h, int& n) { h.NotifyOnRewardClaimedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.RewardClaimed(); }},
        {"BoardShuffled", [](auto& h, int& n) { h.NotifyOnBoardShuffledObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.BoardShuffled(); }},
        {"DailyPuzzleStarted",
         [](auto& h, int& n) { h.NotifyOnDailyPuzzleStartedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.DailyPuzzleStarted(); }},
        {"DailyPuzzleFinished",
         [](auto& h, int& n) { h.NotifyOnDailyPuzzleFinishedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.DailyPuzzleFinished(); }},
        {"DailyPuzzleQuited",
         [](auto& h, int& n) { h.NotifyOnDailyPuzzleQuitedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.DailyPuzzleQuited(); }},
        {"DestroyActiveLoadingSpinner",
         [](auto& h, int& n) { h.NotifyOnDestroyActiveLoadingSpinnerObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.DestroyActiveLoadingSpinner(); }},
        {"DialogStarted", [](auto& h, int& n) { h.NotifyOnDialogStartedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.DialogStarted(); }},
        {"Bravo",
         [](auto& h, int& n) {
             // The event is raised with a null callback, and the handler counts only if that null
             // reaches it.
             h.NotifyOnBravoTriggeredListeners.Subscribe(
                 &n, [&n](Core::Interfaces::IBravoCelebrationCallback* listener) { n += listener == nullptr; });
         },
         [](auto& h) { h.Bravo(nullptr); }},
        {"WordSlotReached",
         [](auto& h, int& n) {
             h.NotifyOnWordSlotReachedBrainObservers.Subscribe(&n, [&n](int count) { n += count == 6; });
         },
         [](auto& h) { h.WordSlotReached(6); }},
        {"BackButtonTapped", [](auto& h, int& n) { h.NotifyOnbackButtonTappedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.BackButtonTapped(); }},
        {"BrainClaimed",
         [](auto& h, int& n) {
             // The raise method takes one argument but handlers receive two. The hub adds the
             // unlocked flag itself, and it must be true even when show is false.
             h.NotifyOnBrainClaimedObservers.Subscribe(&n, [&n](bool show, bool unlocked) { n += !show && unlocked; });
         },
         [](auto& h) { h.BrainClaimed(false); }},
        {"TicketConsumed", [](auto& h, int& n) { h.NotifyOnTicketConsumedObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.TicketConsumed(); }},
        {"TicketEarnedByAd", [](auto& h, int& n) { h.NotifyOnTicketEarnedByAdObservers.Subscribe(&n, [&n] { ++n; }); },
         [](auto& h) { h.TicketEarnedByAd(); }},
        {"BrainStartedFlying",
         [](auto& h, int& n) {
             // The raise method takes no argument, and the wait comes from the hub. The comparison
             // is exact, so the hub must send the very float 1.1f.
             h.NotifyOnBrainStartedFlyingObservers.Subscribe(&n, [&n](float wait) { n += wait == 1.1f; });
         },
         [](auto& h) { h.BrainStartedFlying(); }},
    };

    // Sized once before subscribing, because the handlers keep references to the elements. Growing
    // the vector later would leave them dangling.
    std::vector<int> counts(wires.size(), 0);
    // The whole set is subscribed before the first raise, so an event that strays into another
    // list is noticed whichever list it hits.
    for (size_t i = 0; i < wires.size(); ++i) wires[i].subscribe(*hub, counts[i]);
    for (size_t i = 0; i < wires.size(); ++i) {
        std::vector<int> expected(wires.size(), 0);
        // After raising row i, the counters 0 to i stand at 1 and the rest at 0. For i = 2 that is
        // 1, 1, 1, 0 and so on, so a missed, doubled or misdirected call breaks the comparison.
        for (size_t j = 0; j <= i; ++j) expected[j] = 1;
        wires[i].raise(*hub);
        EXPECT_EQ(counts, expected) << "after raising " << wires[i].name;
    }
}

// The argument of BrainClaimed goes to show alone. The unlocked flag is true for both values of
// it.
TEST_F(GameEventPublisherTest, BrainClaimedAlwaysTellsThatTheBrainIsUnlocked) {
    std::vector<std::pair<bool, bool>> heard;
    hub->NotifyOnBrainClaimedObservers.Subscribe(
        &heard, [&heard](bool show, bool unlocked) { heard.emplace_back(show, unlocked); });
    hub->BrainClaimed(false);
    hub->BrainClaimed(true);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}}));
}

TEST_F(GameEventPublisherTest, CallsHandlersInSubscriptionOrderWithTheArguments) {
    // Taken by reference, as a copy would collect the subscriptions while the hub went on raising
    // its own list.
    auto& list = hub->NotifyOnThemeChangedObservers;
    // The order b, a, lambda, c is chosen to differ from the order of the names, so sorting by
    // name would not pass.
    list.Subscribe(&b, &Listener::ThemeChanged);
    list.Subscribe(&a, &Listener::ThemeChanged);
    // A lambda needs an owner address as well. The log's address serves as the key here.
    list.Subscribe(&log, [this](int id, bool) { log.push_back("lambda:" + std::to_string(id)); });
    list.Subscribe(&c, &Listener::ThemeChanged);
    hub->ThemeChanged(7, true);
    EXPECT_EQ(log, (Lines{"b:7:sound", "a:7:sound", "lambda:7", "c:7:sound"}));
}

TEST_F(GameEventPublisherTest, SameHandlerTwiceIsCalledTwiceAndUnsubscribeTakesTheMostRecent) {
    auto& list = hub->NotifyOnWordSolvedObservers;
    list.Subscribe(&a, &Listener::WordSolved);
    list.Subscribe(&b, &Listener::WordSolved);
    // A repeated subscription is kept as a separate entry, so a is called both before and after b.
    list.Subscribe(&a, &Listener::WordSolved);
    hub->WordSolved();
    EXPECT_EQ(log, (Lines{"a", "b", "a"}));

    // Removing the earlier copy instead would leave b before a.
    log.clear();
    list.Unsubscribe(&a, &Listener::WordSolved);
    // The last entry went, leaving a, b. Two more calls below then take the remaining one and find
    // nothing.
    hub->WordSolved();
    EXPECT_EQ(log, (Lines{"a", "b"}));

    log.clear();
    list.Unsubscribe(&a, &Listener::WordSolved);
    list.Unsubscribe(&a, &Listener::WordSolved);  // no longer subscribed: nothing changes
    hub->WordSolved();
    EXPECT_EQ(log, (Lines{"b"}));
}

// The list has to compare owner and method, or owner and tag, since matching on the owner alone
// would take out too much.
TEST_F(GameEventPublisherTest, UnsubscribeMatchesBothObjectAndMethod) {
    auto& list = hub->NotifyOnWordSolvedObservers;
    list.Subscribe(&a, &Listener::WordSolved);
    list.Subscribe(&a, &Listener::WordSolvedAgain);
    list.Subscribe(&b, &Listener::WordSolved);
    // Just its address is used, as the owner of the two lambdas. The value is never read.
    int token = 0;
    // Lambdas have no method to compare, so the last argument is a tag that tells two of the same
    // owner apart.
    list.Subscribe(
        &token, [this] { log.push_back("first lambda"); }, 1);
    list.Subscribe(
        &token, [this] { log.push_back("second lambda"); }, 2);

    list.Unsubscribe(&c, &Listener::WordSolved);       // other object, never subscribed
    list.Unsubscribe(&b, &Listener::WordSolvedAgain);  // subscribed object, other method
    list.Unsubscribe(&token, 3);                       // owner known, tag not
    list.Unsubscribe(&a, &Listener::WordSolvedAgain);
    list.Unsubscribe(&token, 1);
    hub->WordSolved();
    // The first three calls matched nothing and the last two took one entry each, so three of the
    // five subscriptions are left, still in their order.
    EXPECT_EQ(log, (Lines{"a", "b", "second lambda"}));
}

// A raise goes through the handlers that were subscribed when it began. Removal in the middle of
// it takes effect from the next raise on.
TEST_F(GameEventPublisherTest, HandlerLeavingDuringARaiseIsCalledOnceForThatRaiseOnly) {
    auto& list = hub->NotifyOnWordSolvedObservers;
    int selfCalls = 0;
    int token = 0;
    list.Subscribe(&a, &Listener::WordSolved);
    list.Subscribe(&token, [&] {
        ++selfCalls;
        // This handler joined without a tag, so its owner address is enough to take it out while
        // it is running.
        list.Unsubscribe(&token);
        list.Unsubscribe(&c, &Listener::WordSolved);  // a later handler, taken out mid-raise
    });
    list.Subscribe(&b, &Listener::WordSolved);
    list.Subscribe(&c, &Listener::WordSolved);

    hub->WordSolved();
    EXPECT_EQ(selfCalls, 1);
    // c was taken out before its turn came but is still called, as it belonged to this raise from
    // the start.
    EXPECT_EQ(log, (Lines{"a", "b", "c"}));

    log.clear();
    hub->WordSolved();
    EXPECT_EQ(selfCalls, 1);
    // On the next raise both removals count: selfCalls stays at 1 and c is silent.
    EXPECT_EQ(log, (Lines{"a", "b"}));
}

// The counterpart for joining: a handler added during a raise is not part of it, which also keeps
// a handler that subscribes others from extending the raise it is running in.
TEST_F(GameEventPublisherTest, HandlerSubscribedDuringARaiseWaitsForTheNextOne) {
    auto& list = hub->NotifyOnWordSolvedObservers;
    int token = 0;
    list.Subscribe(&token, [&] {
        log.push_back("joiner");
        list.Subscribe(&b, &Listener::WordSolved);
    });
    list.Subscribe(&a, &Listener::WordSolved);

    hub->WordSolved();
    EXPECT_EQ(log, (Lines{"joiner", "a"}));

    log.clear();
    hub->WordSolved();  // the joiner adds another b each time
    // This raise adds another b as well, but that one waits in turn, so just the b from the first
    // raise is heard.
    EXPECT_EQ(log, (Lines{"joiner", "a", "b"}));
}

// Forgetting to unsubscribe must not leave the hub calling into freed memory.
TEST_F(GameEventPublisherTest, SceneObjectDestroyedWithoutUnsubscribingIsSkipped) {
    struct CoinsText : Engine::Component {
        // Points to a counter outside the component, so the count can still be read after the
        // component is destroyed.
        int* calls = nullptr;
        void SetCoinsText() { ++*calls; }
    };
    int calls = 0;
    auto* view = Engine::Node::Create("CoinsText", Scene())->AddComponent<CoinsText>();
    view->calls = &calls;
    hub->NotifyOnPlayerDataIsChangedObservers.Subscribe(view, &CoinsText::SetCoinsText);
    hub->PlayerDataIsChanged();
    view->GetNode()->Destroy();
    // The frame completes the destruction, so the next raise meets a subscriber that no longer
    // exists.
    Step();
    hub->PlayerDataIsChanged();
    // The single call is from the raise before the destruction. The later one passed over the
    // entry, though it was never unsubscribed.
    EXPECT_EQ(calls, 1);
}

TEST_F(GameEventPublisherTest, HubFromAReloadedFirstSceneDestroysItselfAndTheFirstKeepsItsSubscribers) {
    // The scene builds a hub on each load, so loading it a second time produces a rival to the one
    // already there.
    runtime->Scenes().Register("Splash", [](Engine::Node* sceneRoot) {
        Engine::Node::Create("GameEventPublisher", sceneRoot)->AddComponent<GameEventPublisher>();
    });
    // The fixture's hub was made outside a scene; start again from the scene as the game does.
    hub->GetNode()->Destroy();
    Step();
    // With the old hub gone the Instance must be free. Otherwise the hub made by the scene would
    // count as the duplicate and destroy itself.
    ASSERT_EQ(GameEventPublisher::Instance(), nullptr);

    ASSERT_TRUE(runtime->Scenes().LoadSceneNow("Splash"));
    Step();
    GameEventPublisher* first = GameEventPublisher::Instance();
    ASSERT_NE(first, nullptr);
    // The hub has moved from its scene to the persistent root, and so it is not destroyed with the
    // scene on the next load.
    EXPECT_TRUE(first->GetNode()->IsChildOf(runtime->PersistentRoot()));
    first->NotifyOnWordSolvedObservers.Subscribe(&a, &Listener::WordSolved);

    ASSERT_TRUE(runtime->Scenes().LoadSceneNow("Splash"));
    // After this frame the second hub must be gone, which the count over the whole tree below
    // confirms.
    Step();
    EXPECT_EQ(GameEventPublisher::Instance(), first);
    EXPECT_EQ(runtime->Root()->GetComponentsInChildren<GameEventPublisher>(true).size(), 1u);

    // Raised through Instance as game code would do, to show that the subscription made before the
    // reload is still there.
    GameEventPublisher::Instance()->WordSolved();
    EXPECT_EQ(log, (Lines{"a"}));
}

TEST(GameEventPublisherLifetimeTest, InstanceReadsNullOnceItsRuntimeIsGone) {
    {
        // The inner block ends the runtime's life, and its nodes and the hub go with it, without
        // an explicit Destroy.
        Engine::Runtime runtime;
        auto* hub = Engine::Node::Create("GameEventPublisher", runtime.SceneRoot())->AddComponent<GameEventPublisher>();
        EXPECT_EQ(GameEventPublisher::Instance(), hub);
    }
    // The Instance must read null here and not keep the address of the destroyed hub.
    EXPECT_EQ(GameEventPublisher::Instance(), nullptr);

    // And the next runtime's hub takes over instead of destroying itself.
    Engine::Runtime runtime;
    // Were the old hub still registered, this one would take itself for a duplicate.
    auto* next = Engine::Node::Create("GameEventPublisher", runtime.SceneRoot())->AddComponent<GameEventPublisher>();
    EXPECT_EQ(GameEventPublisher::Instance(), next);
}

}  // namespace
