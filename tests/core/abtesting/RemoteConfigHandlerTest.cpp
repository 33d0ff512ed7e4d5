#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/data/Constants.h"
#include "engine/services/RemoteConfigFetcher.h"
#include "engine/storage/MemoryPreferences.h"
#include "tests/core/abtesting/LoopbackHttpServer.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using Core::Data::RemoteConfigHandler;
using Outcome = RemoteConfigHandler::FetchOutcome;
using TestSupport::LoopbackHttpServer;
using namespace std::chrono_literals;
namespace Keys = Core::Data::PrefKeys;
namespace Enums = Core::Enums;

// URL, data folder and time limit are static settings of the handler and outlive any one instance,
// so they are cleared around each test along with the preferences.
class RemoteConfigHandlerTest : public TestSupport::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        prefs = std::make_shared<Engine::MemoryPreferences>();
        previous = Engine::Preferences::Install(prefs);
        // An empty URL together with an empty data folder means there is nothing to fetch. A test
        // that wants a fetch must set one of them before it creates the handler.
        RemoteConfigHandler::SetRemoteConfigUrl("");
        RemoteConfigHandler::SetDataFolder("");
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        RemoteConfigHandler::SetRemoteConfigUrl("");
        RemoteConfigHandler::SetDataFolder("");
        // Zero isn't a limit of no time: it brings back the normal five seconds.
        RemoteConfigHandler::SetFetchTimeLimitForTests(0ms);
        Engine::Preferences::Install(previous);
    }

    // The fetch begins as the component is added, so everything it depends on must be in place
    // before this call. The scene holds the component, so the pointer is of no use once the
    // runtime has been replaced.
    RemoteConfigHandler* CreateHandler() {
        return Scene()->CreateChild("RemoteConfig")->AddComponent<RemoteConfigHandler>();
    }

    // Runs frames, letting real time pass as well, until the start-up fetch has settled.
    void RunUntilSettled(std::chrono::milliseconds bound = 8000ms) {
        // The bound of 8 seconds lies above the normal fetch limit of 5, so a handler that keeps
        // its own limit settles first. Reaching the bound raises no failure here; callers have to
        // check the outcome themselves.
        const auto until = std::chrono::steady_clock::now() + bound;
        do {
            Step();
            // The answer comes from outside the frame loop and needs real time. Frames alone would
            // spin without giving it any.
            std::this_thread::sleep_for(5ms);
        } while (!RemoteConfigHandler::IsStartupSettled() && std::chrono::steady_clock::now() < until);
    }

    std::string WriteFile(const std::string& name, const std::string& text) {
        const auto path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is on disk before the path is used. A second call with the same name replaces
        // the content.
        std::ofstream(path) << text;
        return path.string();
    }

    // Asks whether the keys exist and not what they hold, because GetVariantForLog answers "X"
    // both for an absent key and for a stored "X". The list here is the handler's own; the Keys
    // alias above names the preference constants.
    bool AnyLocalCopyStored() const {
        for (std::string_view key : RemoteConfigHandler::Keys)
            if (prefs->HasKey(key)) return true;
        return false;
    }

    std::shared_ptr<Engine::MemoryPreferences> prefs;
    std::shared_ptr<Engine::IPreferences> previous;
    Engine::Testing::TempFolder folder;
};

TEST_F(RemoteConfigHandlerTest, ProductionUsesTheFiveSecondLimit) {
    EXPECT_EQ(RemoteConfigHandler::FetchTimeLimit(), 5000ms);
    EXPECT_EQ(RemoteConfigHandler::FetchTimeLimit(), Engine::RemoteConfigFetcher::kTimeLimit);
    RemoteConfigHandler::SetFetchTimeLimitForTests(200ms);
    EXPECT_EQ(RemoteConfigHandler::FetchTimeLimit(), 200ms);
    // Setting zero has to undo the 200 ms override, which TearDown relies on.
    RemoteConfigHandler::SetFetchTimeLimitForTests(0ms);
    EXPECT_EQ(RemoteConfigHandler::FetchTimeLimit(), 5000ms);
}

TEST_F(RemoteConfigHandlerTest, EveryKeyDefaultsToX) {
    // With no URL set, the values checked below can come from nowhere but the built-in defaults.
    RemoteConfigHandler* handler = CreateHandler();
    ASSERT_EQ(handler->Defaults().size(), 8u);
    for (std::string_view key : RemoteConfigHandler::Keys) {
        EXPECT_EQ(handler->Defaults().at(std::string(key)), "X") << key;
        EXPECT_EQ(handler->GetActiveValue(key), "X") << key;
        EXPECT_EQ(RemoteConfigHandler::GetVariantForLog(key), "X") << key;
    }
    EXPECT_EQ(RemoteConfigHandler::Experiments, (std::vector<std::string>{"point_system_type", "puzzle_generation_type",
                                                                          "ticket_system_exp", "chest_reward_type"}));
    EXPECT_EQ(RemoteConfigHandler::DummyExperiments,
              (std::vector<std::string>{"dummy_experiment_1", "dummy_experiment_2"}));
}

TEST_F(RemoteConfigHandlerTest, LocalCopiesMapToVariants) {
    // One row stores a text, or nothing, under a key and names the variant that the getter must
    // then return.
    struct Case {
        std::string_view key;
        std::optional<std::string> stored;  // nothing: key absent
        // The getters return different enum types. Casting each to int lets one table hold them
        // all.
        std::function<int()> read;
        int expected;
    };
    auto generation = [] { return static_cast<int>(RemoteConfigHandler::GetPuzzleGenerationType()); };
    auto points = [] { return static_cast<int>(RemoteConfigHandler::GetPointSystemType()); };
    auto chest = [] { return static_cast<int>(RemoteConfigHandler::GetChestRewardType()); };
    auto tickets = [] { return static_cast<int>(RemoteConfigHandler::GetTicketSystemVariant()); };
    auto footer = [] { return static_cast<int>(RemoteConfigHandler::GetFooterButtonUiType()); };
    auto dialog = [] { return static_cast<int>(RemoteConfigHandler::GetRewardDialogUiType()); };
    const int genA = static_cast<int>(Enums::PuzzleGenerationType::A);
    const int genB = static_cast<int>(Enums::PuzzleGenerationType::B);
    const int none = static_cast<int>(Enums::PointSystemType::None);
    const int combo = static_cast<int>(Enums::PointSystemType::Combo);
    const int chestA = static_cast<int>(Enums::ChestRewardType::A);
    const int chestB = static_cast<int>(Enums::ChestRewardType::B);
    const int noTickets = static_cast<int>(Enums::TicketSystemVariant::NoTicketSystem);
    const int footerB = static_cast<int>(Enums::FooterButtonUiType::B);
    const int offerB = static_cast<int>(Enums::RewardDialogUiType::OfferUiSegmentB);

    // Matching is exact: "b" and " B" don't count as "B". A text that names no variant falls back
    // to the same result as an absent key, so tickets stored as "E" give NoTicketSystem.
    const std::vector<Case> cases = {
        {Keys::PuzzleGenerationType, "B", generation, genB},
        {Keys::PuzzleGenerationType, "X", generation, genA},
        {Keys::PuzzleGenerationType, "b", generation, genA},
        {Keys::PuzzleGenerationType, std::nullopt, generation, genA},
        {Keys::PointSystemType, "B", points, combo},
        {Keys::PointSystemType, "A", points, none},
        {Keys::PointSystemType, "X", points, none},
        {Keys::PointSystemType, " B", points, none},
        {Keys::ChestRewardType, "B", chest, chestB},
        {Keys::ChestRewardType, "C", chest, chestA},
        {Keys::ChestRewardType, std::nullopt, chest, chestA},
        {Keys::TicketSystemExp, "B", tickets, static_cast<int>(Enums::TicketSystemVariant::TicketVariantB)},
        {Keys::TicketSystemExp, "C", tickets, static_cast<int>(Enums::TicketSystemVariant::TicketVariantC)},
        {Keys::TicketSystemExp, "D", tickets, static_cast<int>(Enums::TicketSystemVariant::TicketVariantD)},
        {Keys::TicketSystemExp, "b", tickets, noTickets},
        {Keys::TicketSystemExp, "E", tickets, noTickets},
        {Keys::TicketSystemExp, "X", tickets, noTickets},
        {Keys::TicketSystemExp, std::nullopt, tickets, noTickets},
        // Settled experiments: the stored value is not consulted.
        {Keys::FooterButtonUiType, "A", footer, footerB},
        {Keys::FooterButtonUiType, "D", footer, footerB},
        {Keys::FooterButtonUiType, std::nullopt, footer, footerB},
        {Keys::RewardDialogUiType, "X", dialog, offerB},
        {Keys::RewardDialogUiType, "C", dialog, offerB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.value_or("<absent>"));
        // Needed for the rows without a stored value, which would otherwise read what the row
        // before them left.
        prefs->DeleteAll();
        if (c.stored) prefs->SetString(c.key, *c.stored);
        EXPECT_EQ(c.read(), c.expected);
        // The log gets the raw stored text, even where the variant fell back or is settled. A
        // stored "b" plays as A but is logged as "b", and a footer stored as "A" plays as B but is
        // logged as "A".
        EXPECT_EQ(RemoteConfigHandler::GetVariantForLog(c.key), c.stored.value_or("X"));
    }
}

TEST_F(RemoteConfigHandlerTest, FirstLaunchCopiesTheFetchedValuesOnce) {
    // The answer mixes four usable strings with a key the handler doesn't know, a number where a
    // string belongs, and several keys left out altogether.
    LoopbackHttpServer server({{LoopbackHttpServer::Response(
        200, R"({"point_system_type":"B","ticket_system_exp":"C","chest_reward_type":"B",)"
             R"("dummy_experiment_1":"D1","unrelated_key":"zzz","puzzle_generation_type":7})")}});
    // Stops here if no port could be bound, so that a socket problem doesn't show up as a wrong
    // fetch outcome.
    ASSERT_TRUE(server.Ok());
    RemoteConfigHandler::SetRemoteConfigUrl(server.Url());

    RemoteConfigHandler* handler = CreateHandler();
    // No frame has run yet, so the fetch was started by creating the handler.
    EXPECT_TRUE(handler->IsFetchPending());
    EXPECT_FALSE(RemoteConfigHandler::IsStartupSettled());
    RunUntilSettled();
    ASSERT_EQ(handler->GetFetchOutcome(), Outcome::Applied);

    EXPECT_EQ(prefs->GetString(Keys::PointSystemType), "B");
    EXPECT_EQ(prefs->GetString(Keys::TicketSystemExp), "C");
    EXPECT_EQ(prefs->GetString(Keys::ChestRewardType), "B");
    EXPECT_EQ(prefs->GetString(Keys::DummyExperiment1), "D1");
    // Missing and non-string values keep the default; keys of our own only.
    EXPECT_EQ(prefs->GetString(Keys::PuzzleGenerationType), "X");
    EXPECT_EQ(prefs->GetString(Keys::DummyExperiment2), "X");
    EXPECT_EQ(prefs->GetString(Keys::FooterButtonUiType), "X");
    EXPECT_FALSE(prefs->HasKey("unrelated_key"));
    // Ticket variant C: tickets become available and the maximum follows the copy.
    EXPECT_EQ(prefs->GetInt(Keys::IsTicketSystemAvailable), 1);
    // Variant C sets the maximum to 20; with no ticket system it is 0, as the late answer test
    // shows.
    EXPECT_EQ(Core::Data::Constants::MaxTicketsCount(), 20);
    EXPECT_EQ(RemoteConfigHandler::GetPointSystemType(), Enums::PointSystemType::Combo);

    // The data manager stamps the install; the next launch asks nothing and keeps its copies.
    prefs->SetString(Keys::AppInstallTimeStamp, "1700000000000");
    // Offers "A" where the stored copy says "B", so a wrong second copy would show in the value as
    // well as in the connection count.
    LoopbackHttpServer second({{LoopbackHttpServer::Response(200, R"({"point_system_type":"A"})")}});
    RemoteConfigHandler::SetRemoteConfigUrl(second.Url());
    // The old runtime is destroyed before the new one is built. Assigning directly would build the
    // second while the first was still alive.
    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>();
    RemoteConfigHandler* next = CreateHandler();
    RunUntilSettled();
    // Gives a stray request time to reach the server, as a count of zero taken at once would prove
    // little.
    std::this_thread::sleep_for(100ms);
    Step();
    EXPECT_EQ(next->GetFetchOutcome(), Outcome::NotFetched);
    EXPECT_EQ(second.Accepted(), 0);
    EXPECT_EQ(prefs->GetString(Keys::PointSystemType), "B");
}

TEST_F(RemoteConfigHandlerTest, LateAnswerLeavesTheDefaults) {
    LoopbackHttpServer server(
        {{LoopbackHttpServer::Response(200, R"({"ticket_system_exp":"B","point_system_type":"B"})"), 1000ms}});
    ASSERT_TRUE(server.Ok());
    RemoteConfigHandler::SetRemoteConfigUrl(server.Url());
    // The limit of 250 ms ends well before the answer at 1000 ms, so the timeout is certain to
    // come first. It is set before the handler exists because the fetch starts with it.
    RemoteConfigHandler::SetFetchTimeLimitForTests(250ms);

    RemoteConfigHandler* handler = CreateHandler();
    RunUntilSettled();
    EXPECT_EQ(handler->GetFetchOutcome(), Outcome::TimedOut);
    EXPECT_TRUE(RemoteConfigHandler::IsStartupSettled());

    // Frames go on past the moment the server answers: nothing is copied.
    const auto until = std::chrono::steady_clock::now() + 1100ms;
    // The wait starts after the timeout, so frames run until about 1350 ms after the start, past
    // the answer at about 1000 ms.
    while (std::chrono::steady_clock::now() < until) {
        Step();
        std::this_thread::sleep_for(10ms);
    }
    // A timeout leaves the keys absent, while an unusable answer that arrives in time stores "X"
    // under each of them.
    EXPECT_FALSE(AnyLocalCopyStored());
    EXPECT_FALSE(prefs->HasKey(Keys::IsTicketSystemAvailable));
    EXPECT_EQ(RemoteConfigHandler::GetTicketSystemVariant(), Enums::TicketSystemVariant::NoTicketSystem);
    EXPECT_EQ(Core::Data::Constants::MaxTicketsCount(), 0);
}

TEST_F(RemoteConfigHandlerTest, UnusableAnswerInTimeCopiesTheDefaults) {
    RemoteConfigHandler::SetRemoteConfigUrl("file://" + WriteFile("config.json", "{ not json"));
    RemoteConfigHandler* handler = CreateHandler();
    RunUntilSettled();
    EXPECT_EQ(handler->GetFetchOutcome(), Outcome::Failed);
    for (std::string_view key : RemoteConfigHandler::Keys) EXPECT_EQ(prefs->GetString(key), "X") << key;
    // The defaults contain no ticket variant, so copying them must not switch tickets on.
    EXPECT_FALSE(prefs->HasKey(Keys::IsTicketSystemAvailable));
}

TEST_F(RemoteConfigHandlerTest, NoUrlMeansNoFetch) {
    RemoteConfigHandler* handler = CreateHandler();
    // Settled before the first frame, so a start without a URL doesn't hold the game up.
    EXPECT_TRUE(RemoteConfigHandler::IsStartupSettled());
    Step(3);
    EXPECT_EQ(handler->GetFetchOutcome(), Outcome::NotFetched);
    EXPECT_FALSE(AnyLocalCopyStored());
    EXPECT_EQ(RemoteConfigHandler::GetPuzzleGenerationType(), Enums::PuzzleGenerationType::A);
}

TEST_F(RemoteConfigHandlerTest, UrlComesFromTheCommandLineOrTheSettingsFile) {
    const std::string config = WriteFile("config.json", R"({"puzzle_generation_type":"B"})");
    WriteFile("settings.json", R"({"remoteConfigUrl":"file://)" + config + R"("})");
    RemoteConfigHandler::SetDataFolder(folder.Path());
    EXPECT_EQ(RemoteConfigHandler::ResolveRemoteConfigUrl(), "file://" + config);
    // A URL set directly wins over the settings file. This one is only resolved and never fetched,
    // because it is cleared again before the handler is created.
    RemoteConfigHandler::SetRemoteConfigUrl("http://127.0.0.1:1/other.json");
    EXPECT_EQ(RemoteConfigHandler::ResolveRemoteConfigUrl(), "http://127.0.0.1:1/other.json");
    RemoteConfigHandler::SetRemoteConfigUrl("");

    // The settings file's URL is fetched like any other.
    CreateHandler();
    RunUntilSettled();
    EXPECT_EQ(RemoteConfigHandler::GetPuzzleGenerationType(), Enums::PuzzleGenerationType::B);

    // Pairs a settings text that yields no URL with whether an error message is expected as well.
    struct Case {
        std::string text;
        bool error;
    };
    // A value of the wrong type, a top level that isn't an object, and text that isn't JSON are
    // mistakes and report an error. An empty or missing URL simply means none is configured and
    // stays silent.
    const std::vector<Case> bad = {
        {R"({"remoteConfigUrl": 5})", true}, {"[1,2]", true},
        {"remoteConfigUrl=http://x", true},  {R"({"remoteConfigUrl": ""})", false},
        {R"({"other": "http://x"})", false},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(RemoteConfigHandler::ReadUrlFromSettings(WriteFile("bad.json", c.text), &error));
        EXPECT_EQ(!error.empty(), c.error);
    }
    std::string error;
    // A missing settings file is an ordinary case too: no URL and no message.
    EXPECT_FALSE(RemoteConfigHandler::ReadUrlFromSettings(folder / "absent.json", &error));
    EXPECT_TRUE(error.empty());
}

}  // namespace
