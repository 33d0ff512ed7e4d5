#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace {

using Engine::FallbackFontMetrics;
using Engine::FontStyle;
using Engine::HorizontalAlignment;
using Engine::LayoutText;
using Engine::Rect;
using Engine::TextLayout;
using Engine::TextLayoutSettings;
using Engine::VerticalAlignment;

// Size 10 with the fallback metrics: glyph 5, bold glyph 5.5, space 10/3, line 12.5, ascent 9.5.
const FallbackFontMetrics kMetrics;

TextLayoutSettings Size10() {
    TextLayoutSettings s;
    s.fontSize = 10.0f;
    return s;
}

std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
        std::string text;
        for (const auto& run : line.runs) text += run.text;
        out.push_back(text);
    }
    return out;
}

TEST(TextLayoutTest, BreaksLines) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 100, true, {"aaa bbb ccc"}},
        {"aaa bbb ccc", 35, true, {"aaa bbb", "ccc"}},     // "aaa bbb" is 33.3 wide
        {"aaa bbb ccc", 20, true, {"aaa", "bbb", "ccc"}},  // the space at a break goes
        {"aaa bbb ccc", 20, false, {"aaa bbb ccc"}},       // no wrap: overflow
        {"aa   bb", 100, true, {"aa   bb"}},               // inner runs of spaces are kept
        {"abcdefghij", 22, true, {"abcd", "efgh", "ij"}},  // a word wider than the box breaks anywhere
        {"x abcdefghij", 22, true, {"x", "abcd", "efgh", "ij"}},
        {"ab\n\ncd", 100, false, {"ab", "", "cd"}},
        {"ab\n", 100, false, {"ab", ""}},
        {"aaa bbb\nccc ddd", 20, true, {"aaa", "bbb", "ccc", "ddd"}},
        {"ğüş ıöç", 20, true, {"ğüş", "ıöç"}},  // letters count as one each, not per byte
        // One word alone under a full line: broken narrower, same number of lines, company for it.
        {"aa bb cc dd ee", 52, true, {"aa bb cc", "dd ee"}},
        {"aa bb cc dd\nee", 52, true, {"aa bb cc dd", "ee"}},  // the writer's own break stays
        {"", 100, true, {}},
    };
    for (const Case& c : cases) {
        TextLayoutSettings s = Size10();
        s.wrap = c.wrap;
        TextLayout layout = LayoutText(c.text, Rect{0, 0, c.width, 200}, s, kMetrics);
        EXPECT_EQ(LineTexts(layout), c.lines) << '"' << c.text << "\" width " << c.width;
    }
}

TEST(TextLayoutTest, OverflowWithoutWrapIsReportedAndBestFitShrinks) {
    TextLayoutSettings s = Size10();
    TextLayout overflow = LayoutText("aaa bbb ccc", Rect{0, 0, 20, 100}, s, kMetrics);
    EXPECT_FALSE(overflow.fits);
    EXPECT_GT(overflow.lines[0].width, 20.0f);

    // "aaaa bbbb" is 4.33 em wide: at most 23 whole units fit 100 wide.
    s.fontSize = 40.0f;
    s.bestFit = true;
    s.minFontSize = 8.0f;
    TextLayout fitted = LayoutText("aaaa bbbb", Rect{0, 0, 100, 60}, s, kMetrics);
    EXPECT_FLOAT_EQ(fitted.fontSize, 23.0f);
    EXPECT_TRUE(fitted.fits);

    // The minimum wins even when the text still does not fit.
    s.minFontSize = 30.0f;
    TextLayout floor = LayoutText("aaaa bbbb", Rect{0, 0, 100, 60}, s, kMetrics);
    EXPECT_FLOAT_EQ(floor.fontSize, 30.0f);
    EXPECT_FALSE(floor.fits);

    // Never grows past the asked size.
    s.fontSize = 10.0f;
    s.minFontSize = 4.0f;
    EXPECT_FLOAT_EQ(LayoutText("ab", Rect{0, 0, 1000, 1000}, s, kMetrics).fontSize, 10.0f);

    // Wrapped text shrinks until its lines fit the height: two lines are 25 high at size 10 and
    // exactly 20 at size 8.
    s.fontSize = 10.0f;
    s.wrap = true;
    TextLayout wrapped = LayoutText("aaa bbb ccc", Rect{0, 0, 36, 20}, s, kMetrics);
    EXPECT_TRUE(wrapped.fits);
    EXPECT_FLOAT_EQ(wrapped.fontSize, 8.0f);
    EXPECT_EQ(LineTexts(wrapped), (std::vector<std::string>{"aaa bbb", "ccc"}));

    // A word split between its letters does not count as fitting: "BEDAVA" is 30 wide at size 10
    // and first fits 25 wide whole at size 8.
    TextLayout whole = LayoutText("BEDAVA ALTIN", Rect{0, 0, 25, 100}, s, kMetrics);
    EXPECT_TRUE(whole.fits);
    EXPECT_FLOAT_EQ(whole.fontSize, 8.0f);
    EXPECT_EQ(LineTexts(whole), (std::vector<std::string>{"BEDAVA", "ALTIN"}));
}

TEST(TextLayoutTest, AlignsInsideTheRect) {
    const Rect box{-50, -25, 100, 50};
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        float x;
        float baseline;
    };
    // "ab" is 10 wide; the line box is 12.5 high with the baseline 9.5 below its top.
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, -50, 15.5f},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, -5, -3.25f},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 40, -22.0f},
    };
    for (const Case& c : cases) {
        TextLayoutSettings s = Size10();
        s.alignment = {c.h, c.v};
        TextLayout layout = LayoutText("ab", box, s, kMetrics);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.x);
        EXPECT_FLOAT_EQ(layout.lines[0].runs[0].x, c.x);
        EXPECT_FLOAT_EQ(layout.lines[0].baseline, c.baseline);
    }

    // Each line is aligned on its own; line spacing scales the baseline-to-baseline step.
    TextLayoutSettings s = Size10();
    s.alignment = {HorizontalAlignment::Right, VerticalAlignment::Top};
    s.lineSpacing = 2.0f;
    TextLayout two = LayoutText("ab\nabcd", box, s, kMetrics);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_FLOAT_EQ(two.lines[0].x, 40.0f);
    EXPECT_FLOAT_EQ(two.lines[1].x, 30.0f);
    EXPECT_FLOAT_EQ(two.lines[0].baseline, 15.5f);
    EXPECT_FLOAT_EQ(two.lines[1].baseline, -9.5f);
    EXPECT_FLOAT_EQ(two.bounds.h, 12.5f + 25.0f);
    EXPECT_FLOAT_EQ(two.bounds.w, 20.0f);
}

TEST(TextLayoutTest, RichTagsMakeRunsWithTheirLooks) {
    TextLayoutSettings s = Size10();
    s.alignment = {HorizontalAlignment::Left, VerticalAlignment::Top};
    TextLayout layout =
        LayoutText("a<b>b<color=#ff0000>c</color></b><color=#00ff0080>d</color>", Rect{0, 0, 100, 50}, s, kMetrics);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& runs = layout.lines[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[0].font, FontStyle::Regular);
    EXPECT_FALSE(runs[0].hasColor);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].font, FontStyle::Bold);
    EXPECT_FALSE(runs[1].hasColor);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_EQ(runs[2].font, FontStyle::Bold);
    EXPECT_TRUE(runs[2].hasColor);
    EXPECT_EQ(runs[2].color, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(runs[3].font, FontStyle::Regular);
    EXPECT_NEAR(runs[3].color.g, 1.0f, 1e-6f);
    EXPECT_NEAR(runs[3].color.a, 128.0f / 255.0f, 1e-6f);
    // Runs sit side by side, each as wide as its own font makes it.
    EXPECT_FLOAT_EQ(runs[1].x, 5.0f);
    EXPECT_FLOAT_EQ(runs[2].x, 10.5f);
    EXPECT_FLOAT_EQ(runs[3].x, 16.0f);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 21.0f);
}

TEST(TextLayoutTest, ParsesMarkupAndKeepsWhatItDoesNotKnow) {
    using Engine::TextSpan;
    const Engine::Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    struct Case {
        const char* markup;
        std::vector<TextSpan> spans;
    };
    const Case cases[] = {
        {"plain", {{"plain", false, false, {}}}},
        {"<color=#ff0000>r<color=#00ff00>g</color>r</color>",
         {{"r", false, true, red}, {"g", false, true, green}, {"r", false, true, red}}},
        {"<b><b>x</b>y</b>z", {{"xy", true, false, {}}, {"z", false, false, {}}}},
        {"<color=red>ERROR</color> occured", {{"ERROR", false, true, red}, {" occured", false, false, {}}}},
        {"<B>x</B>", {{"x", true, false, {}}}},
        // Unknown tags, broken tags and closers with nothing open stay as written.
        {"<i>x</i> <size=3>", {{"<i>x</i> <size=3>", false, false, {}}}},
        {"a</b>b</color>", {{"a</b>b</color>", false, false, {}}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", false, false, {}}}},
        {"<color=#gg0000>x", {{"<color=#gg0000>x", false, false, {}}}},
        {"1 < 2 <b", {{"1 < 2 <b", false, false, {}}}},
        // An unclosed tag runs to the end.
        {"<b>open", {{"open", true, false, {}}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::ParseRichText(c.markup), c.spans) << c.markup;

    // With markup off every character is text.
    TextLayoutSettings s = Size10();
    s.richText = false;
    TextLayout layout = LayoutText("<b>x</b>", Rect{0, 0, 100, 50}, s, kMetrics);
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.lines[0].runs.size(), 1u);
    EXPECT_EQ(layout.lines[0].runs[0].text, "<b>x</b>");
}

TEST(TextLayoutTest, BoldTagsWrapAsPartOfTheirWord) {
    // "Draw <b>KEDİ</b>." keeps the bold word and its full stop on one line.
    TextLayoutSettings s = Size10();
    s.wrap = true;
    TextLayout layout = LayoutText("Draw <b>KEDİ</b>.", Rect{0, 0, 30, 100}, s, kMetrics);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"Draw", "KEDİ."}));
    ASSERT_EQ(layout.lines[1].runs.size(), 2u);
    EXPECT_EQ(layout.lines[1].runs[0].font, FontStyle::Bold);
    EXPECT_EQ(layout.lines[1].runs[1].text, ".");
}

TEST(TextLayoutTest, FontNamesMapToStyles) {
    EXPECT_EQ(Engine::FontStyleFromName("Bold"), FontStyle::Bold);
    EXPECT_EQ(Engine::FontStyleFromName("medium"), FontStyle::Medium);
    EXPECT_EQ(Engine::FontStyleFromName("Light"), FontStyle::Light);
    EXPECT_EQ(Engine::FontStyleFromName("Regular"), FontStyle::Regular);
    EXPECT_EQ(Engine::FontStyleFromName("Heavy"), FontStyle::Regular);
    EXPECT_STREQ(Engine::FontStyleName(FontStyle::Medium), "Medium");
}

}  // namespace
