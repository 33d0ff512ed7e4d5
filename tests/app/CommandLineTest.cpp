/*
 * Checks the command-line parser and the script parser, each with one input that must be accepted
 * in full and a table of inputs that must be refused. Both parsers report failure through an error
 * string in their result. The refusal tests therefore look for the offending argument or the line
 * number inside that text, leaving the rest of the wording free.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ScriptRunner.h"

namespace {

using App::ParseCommandLine;

TEST(CommandLineTest, AcceptsEveryOptionWithItsValue) {
    // Mixes both spellings, "--name value" and "--name=value". The last word belongs to no option:
    // --dump-state takes no value, so the word after it becomes the promo link.
    auto r = ParseCommandLine({"--headless", "--frames", "10",           "--screenshot=out.png",
                               "--window",   "720x1280", "--data-dir",   "/tmp/d",
                               "--assets",   "a",        "--lang",       "en",
                               "--seed",     "42",       "--autoplay",   "3",
                               "--script",   "s.txt",    "--dump-state", "vokarin://promo/coins"});
    // Stops the test on failure, since the lines below dereference optional values.
    ASSERT_TRUE(r.Ok()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 10);
    EXPECT_EQ(*o.screenshot, "out.png");
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(*o.dataDir, "/tmp/d");
    EXPECT_EQ(*o.language, "en");
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.autoplay, 3);
    EXPECT_EQ(*o.script, "s.txt");
    EXPECT_TRUE(o.dumpState);
    EXPECT_EQ(*o.promoLink, "vokarin://promo/coins");
}

TEST(CommandLineTest, BadInputNamesTheCulpritInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string mustMention;
    };
    // Covers a missing value, text or a negative where a count belongs, a size lacking its second
    // half, a well-formed size that is still refused, a value given to a plain switch, and a
    // second link.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},         {{"--frames"}, "--frames"},          {{"--frames", "ten"}, "ten"},
        {{"--frames", "-1"}, "--frames"}, {{"--window", "540"}, "540"},        {{"--window", "10x10"}, "10x10"},
        {{"--lang", "de"}, "de"},         {{"--autoplay", "0"}, "--autoplay"}, {{"--headless=yes"}, "--headless"},
        {{"link1", "link2"}, "link2"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.Ok()) << c.mustMention;
        EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(ScriptParseTest, ReadsStepsAndSkipsComments) {
    auto r = App::ParseScript(
        "# replay\nwait 0.5\nframes 3\npress 0.1 -2\nmove 1 2 # inline\nrelease\n\ndrag 0 0 0 3\ndrag 1 2 3 4 0.8\n"
        "tap NextLevelButton\nkey back\ndump state.json\nscreenshot shot.png\nprobe 0 -1.5\n");
    ASSERT_TRUE(r.error.empty()) << r.error;
    // Fourteen lines give twelve steps, as the comment line and the blank one produce none.
    ASSERT_EQ(r.steps.size(), 12u);
    EXPECT_EQ(r.steps[0].kind, App::ScriptStep::Kind::Wait);
    EXPECT_FLOAT_EQ(r.steps[0].seconds, 0.5f);
    EXPECT_EQ(r.steps[2].point, (Engine::Vec2{0.1f, -2.0f}));
    EXPECT_EQ(r.steps[5].kind, App::ScriptStep::Kind::Drag);
    // The first drag gives no duration and gets 0.3 s; the second sets 0.8 itself.
    EXPECT_FLOAT_EQ(r.steps[5].seconds, 0.3f);
    EXPECT_FLOAT_EQ(r.steps[6].seconds, 0.8f);
    EXPECT_EQ(r.steps[6].toColumn, 4);
    EXPECT_EQ(r.steps[7].text, "NextLevelButton");
    EXPECT_EQ(r.steps[10].line, 13);
    EXPECT_EQ(r.steps[11].kind, App::ScriptStep::Kind::Probe);
    EXPECT_EQ(r.steps[11].point, (Engine::Vec2{0.0f, -1.5f}));
}

TEST(ScriptParseTest, ABadLineStopsWithItsNumber) {
    // Besides unknown words and missing arguments, surplus ones ("release now") must fail, and so
    // must "nan", which many number parsers accept.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\njump 3\n", "line 2"},     {"press 1\n", "line 1"},    {"frames -2\n", "line 1"},
        {"wait 1\n\nkey home\n", "line 3"}, {"drag 1 2 3\n", "line 1"}, {"release now\n", "line 1"},
        {"drag 0 0 0 1 fast\n", "line 1"},  {"wait nan\n", "line 1"},   {"probe 1\n", "line 1"},
    };
    for (auto [text, where] : cases) {
        auto r = App::ParseScript(text);
        EXPECT_NE(r.error.find(where), std::string::npos) << text << " -> " << r.error;
    }
}

}  // namespace
