/*
 * Runs separate analytics sinks against the fixture's temporary data folder and checks what
 * reaches disk. Reports are queued, so the file is read back after a flush or after the sink is
 * destroyed. The cases cover a sink with file output off, two sinks writing to one file in turn,
 * and the environment switch.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSink.h"
#include "engine/storage/Json.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Analytics::AnalyticsSink;

class AnalyticsSinkTest : public DataTesting::DataFixture {};

TEST_F(AnalyticsSinkTest, ReportsGoNowhereUnlessFileOutputIsOn) {
    AnalyticsSink sink;
    sink.DisableFileOutput();
    EXPECT_TRUE(sink.Report("JsonSaveError", {{"errorMessage", std::string("disk full")}}));
    sink.Flush();
    EXPECT_FALSE(sink.OutputFile());
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder.Path()));
}

TEST_F(AnalyticsSinkTest, FileOutputAppendsOneJsonLinePerReportInOrder) {
    const auto file = dataFolder / AnalyticsSink::kFileName;
    {
        AnalyticsSink sink;
        sink.EnableFileOutput(file);
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(sink.Report(
                "levelEnd",
                {{"level", static_cast<int64_t>(i)}, {"won", i % 2 == 0}, {"text", std::string("ığ \"quoted\"")}}));
        sink.Flush();
    }
    {
        AnalyticsSink again;  // a later run appends
        again.EnableFileOutput(file);
        again.Report("appStart");
    }  // destruction writes what is queued

    std::istringstream lines(DataTesting::ReadText(file));
    std::vector<Engine::OrderedJson> parsed;
    for (std::string line; std::getline(lines, line);) parsed.push_back(Engine::OrderedJson::parse(line));
    ASSERT_EQ(parsed.size(), 51u);
    EXPECT_EQ(parsed[7]["event"], "levelEnd");
    EXPECT_EQ(parsed[7]["fields"]["level"], 7);
    EXPECT_EQ(parsed[7]["fields"]["won"], false);
    EXPECT_EQ(parsed[7]["fields"]["text"], "ığ \"quoted\"");
    // Exact equality works because the fixture's clock stands still between reporting and
    // checking.
    EXPECT_EQ(parsed[7]["time"], Core::Data::GameClock::NowUnixMilliseconds());
    EXPECT_EQ(parsed[50]["event"], "appStart");
}

TEST_F(AnalyticsSinkTest, TheEnvironmentSwitchWritesInTheDataFolder) {
    ::setenv("VOKARIN_ANALYTICS_LOG", "1", 1);
    AnalyticsSink sink;
    sink.ConfigureFromEnvironment(dataFolder.Path());
    ::unsetenv("VOKARIN_ANALYTICS_LOG");
    // The variable is already cleared here, so the sink must have taken the path during the
    // configure call.
    EXPECT_EQ(sink.OutputFile(), dataFolder / AnalyticsSink::kFileName);
}

}  // namespace
