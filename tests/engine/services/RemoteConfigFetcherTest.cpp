#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/RemoteConfigFetcher.h"
#include "tests/core/abtesting/LoopbackHttpServer.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Engine::RemoteConfigFetcher;
using Engine::RemoteConfigFetchResult;
using Status = RemoteConfigFetchResult::Status;
using TestSupport::LoopbackHttpServer;
using namespace std::chrono_literals;

// Polls as a frame loop would, until the fetcher answers (or a generous bound passes).
std::optional<RemoteConfigFetchResult> PollUntilAnswered(RemoteConfigFetcher& fetcher,
                                                         std::chrono::milliseconds bound = 8000ms) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        if (auto result = fetcher.Poll()) return result;
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

TEST(RemoteConfigFetcherTest, ProductionLimitIsFiveSeconds) {
    EXPECT_EQ(RemoteConfigFetcher::kTimeLimit, 5000ms);
    EXPECT_EQ(RemoteConfigFetcher::Options{}.timeLimit, 5000ms);
    RemoteConfigFetcher fetcher;
    EXPECT_EQ(fetcher.GetOptions().timeLimit, 5000ms);
}

TEST(RemoteConfigFetcherTest, FetchesStringValuesOverHttpWithoutCaching) {
    LoopbackHttpServer server({{LoopbackHttpServer::Response(
        200, R"({"point_system_type":"B","ticket_system_exp":"C","count":3,"flag":true})")}});
    ASSERT_TRUE(server.Ok());

    RemoteConfigFetcher fetcher;
    ASSERT_TRUE(fetcher.Start(server.Url()));
    const auto result = PollUntilAnswered(fetcher);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, Status::Ok) << result->error;
    EXPECT_EQ(result->values,
              (std::map<std::string, std::string>{{"point_system_type", "B"}, {"ticket_system_exp", "C"}}));
    EXPECT_EQ(result->skippedKeys, (std::vector<std::string>{"count", "flag"}));
    // Handed out once only.
    EXPECT_FALSE(fetcher.Poll());
    EXPECT_FALSE(fetcher.IsPending());

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("Cache-Control: no-cache"), std::string::npos);
}

TEST(RemoteConfigFetcherTest, FollowsAnHttpRedirect) {
    LoopbackHttpServer target({{LoopbackHttpServer::Response(200, R"({"chest_reward_type":"B"})")}});
    LoopbackHttpServer hop({{LoopbackHttpServer::Response(302, "", "Location: " + target.Url("/b") + "\r\n")}});
    ASSERT_TRUE(target.Ok() && hop.Ok());

    RemoteConfigFetcher fetcher;
    ASSERT_TRUE(fetcher.Start(hop.Url()));
    const auto result = PollUntilAnswered(fetcher);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, Status::Ok) << result->error;
    EXPECT_EQ(result->values.at("chest_reward_type"), "B");
    EXPECT_EQ(target.Accepted(), 1);
}

struct BadAnswer {
    const char* name;
    std::string raw;
};

TEST(RemoteConfigFetcherTest, UnusableAnswersFailWithinTheLimit) {
    Engine::Testing::TempFolder folder;
    const auto localConfig = folder / "config.json";
    std::ofstream(localConfig) << R"({"point_system_type":"B"})";
    const std::string big = R"({"a":")" + std::string(RemoteConfigFetcher::kMaxResponseBytes, 'x') + R"("})";
    const std::vector<BadAnswer> cases = {
        {"not found", LoopbackHttpServer::Response(404, R"({"a":"b"})")},
        {"server error", LoopbackHttpServer::Response(500, R"({"a":"b"})")},
        {"not JSON", LoopbackHttpServer::Response(200, "point_system_type=B")},
        {"JSON but not an object", LoopbackHttpServer::Response(200, R"(["B"])")},
        {"oversize, announced", LoopbackHttpServer::Response(200, big)},
        {"oversize, unannounced", LoopbackHttpServer::Response(200, big, "", false)},
        // A configuration URL must not be able to send the game to the local disk.
        {"redirect to file",
         LoopbackHttpServer::Response(302, "", "Location: file://" + localConfig.string() + "\r\n")},
    };
    for (const BadAnswer& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server({{c.raw}});
        ASSERT_TRUE(server.Ok());
        RemoteConfigFetcher fetcher;
        ASSERT_TRUE(fetcher.Start(server.Url()));
        const auto result = PollUntilAnswered(fetcher);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, Status::Failed);
        EXPECT_TRUE(result->values.empty());
        EXPECT_FALSE(result->error.empty());
    }
}

TEST(RemoteConfigFetcherTest, AnAnswerAfterTheLimitIsIgnored) {
    LoopbackHttpServer server({{LoopbackHttpServer::Response(200, R"({"point_system_type":"B"})"), 1500ms}});
    ASSERT_TRUE(server.Ok());

    RemoteConfigFetcher::Options options;
    options.timeLimit = 300ms;
    RemoteConfigFetcher fetcher;
    ASSERT_TRUE(fetcher.Start(server.Url(), options));
    EXPECT_FALSE(fetcher.Poll());  // nothing yet, and asking does not wait
    EXPECT_TRUE(fetcher.IsPending());

    const auto result = PollUntilAnswered(fetcher);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, Status::TimedOut);
    EXPECT_TRUE(result->values.empty());
    // Still nothing once the server has had time to answer.
    std::this_thread::sleep_for(1300ms);
    EXPECT_FALSE(fetcher.Poll());
}

TEST(RemoteConfigFetcherTest, ReadsFileUrls) {
    Engine::Testing::TempFolder folder;
    const auto file = folder / "config.json";
    std::ofstream(file) << R"({"puzzle_generation_type":"B"})";

    RemoteConfigFetcher fetcher;
    ASSERT_TRUE(fetcher.Start("file://" + file.string()));
    auto result = PollUntilAnswered(fetcher);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, Status::Ok) << result->error;
    EXPECT_EQ(result->values.at("puzzle_generation_type"), "B");

    RemoteConfigFetcher missing;
    ASSERT_TRUE(missing.Start("file://" + (folder / "absent.json").string()));
    result = PollUntilAnswered(missing);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, Status::Failed);
}

TEST(RemoteConfigFetcherTest, StartsOnlyForHttpHttpsAndFileUrls) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://127.0.0.1/c.json", true},  {"HTTPS://example.org/c", true},
        {"file:///tmp/c.json", true},       {"", false},
        {"ftp://example.org/c", false},     {"gopher://example.org/", false},
        {"/etc/hostname", false},           {"example.org/c.json", false},
        {"dict://127.0.0.1:11211/", false},
    };
    for (const auto& [url, supported] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(RemoteConfigFetcher::IsSupportedUrl(url), supported);
        if (!supported) {
            RemoteConfigFetcher fetcher;
            std::string error;
            EXPECT_FALSE(fetcher.Start(url, {}, &error));
            EXPECT_FALSE(error.empty());
            EXPECT_FALSE(fetcher.WasStarted());
            EXPECT_FALSE(fetcher.Poll());
        }
    }
}

TEST(RemoteConfigFetcherTest, ParsesOnlyJsonObjects) {
    struct Case {
        std::string body;
        bool ok;
        std::map<std::string, std::string> values;
    };
    const std::vector<Case> cases = {
        {R"({"a":"1","b":""})", true, {{"a", "1"}, {"b", ""}}},
        {R"({"a":1,"b":null,"c":{"d":"e"},"f":"g"})", true, {{"f", "g"}}},
        {"{}", true, {}},
        {"", false, {}},
        {"{", false, {}},
        {R"("B")", false, {}},
        {"[]", false, {}},
        {"\xff\xfe{}", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::map<std::string, std::string> values;
        std::vector<std::string> skipped;
        EXPECT_EQ(RemoteConfigFetcher::ParseBody(c.body, values, skipped), c.ok);
        EXPECT_EQ(values, c.values);
    }
}

}  // namespace
