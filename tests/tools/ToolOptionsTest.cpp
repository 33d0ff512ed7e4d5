/*
 * Checks how the tools' command line is parsed: an options object is told which variable each
 * option fills, then walks the arguments and writes into them. Both tests go through one helper
 * that declares the same options over a plain struct. The first test reads the filled struct, and
 * the second expects a throw whose text names the mistake.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tools/common/ToolOptions.h"

namespace {

struct Parsed {
    std::string out, runs;
    std::vector<std::string> only, plain;
    bool quiet = false;
};

bool Parse(std::vector<const char*> args, Parsed& p) {
    // Takes the place of argv[0], so the cases list only the arguments themselves.
    args.insert(args.begin(), "tool");
    return Tools::ToolOptions()
        .Value("--out", &p.out)
        .Value("--runs", &p.runs)
        .Repeated("--only", &p.only)
        .Switch("--quiet", &p.quiet)
        .Plain(&p.plain)
        .Parse(static_cast<int>(args.size()), args.data());
}

TEST(ToolOptionsTest, ValuesSwitchesRepeatsAndPlainArguments) {
    Parsed p;
    ASSERT_TRUE(Parse({"--out", "a/tdk", "--runs=50", "--only", "Pop1", "--only=Pop2", "--quiet", "dir"}, p));
    EXPECT_EQ(p.out, "a/tdk");
    EXPECT_EQ(p.runs, "50");
    EXPECT_EQ(p.only, (std::vector<std::string>{"Pop1", "Pop2"}));
    EXPECT_TRUE(p.quiet);
    EXPECT_EQ(p.plain, std::vector<std::string>{"dir"});
    Parsed help;
    // Help is no mistake: Parse returns false instead of throwing.
    EXPECT_FALSE(Parse({"--out", "x", "-h"}, help));
}

TEST(ToolOptionsTest, MistakesAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--outt", "x"}, "unknown option --outt"},
        {{"--out"}, "--out needs a value"},
        {{"--out="}, "--out needs a value"},
        {{"--quiet=1"}, "--quiet takes no value"},
    };
    for (const Case& c : cases) {
        Parsed p;
        try {
            Parse(c.args, p);
            ADD_FAILURE() << c.message;
        } catch (const Tools::ToolOptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
