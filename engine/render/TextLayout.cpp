/*
 * Turns UTF-8 text into positioned lines of styled runs inside a rectangle. LayoutText parses
 * markup into spans, splits them into glyphs that index a table of looks, and passes both to
 * LayoutAtSize, which breaks lines with LineBuilder and aligns them; best fit repeats that step at
 * other sizes. Widths and heights come from the FontMetrics the caller passes in. The installed
 * metrics and their generation counter are the state shared between calls.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

namespace Engine {

// ---- metrics registry ----

namespace {

// Not owned: nothing here deletes it, so an installed object has to outlive its use through
// Instance. Null selects the built-in fallback.
std::atomic<const FontMetrics*> installedMetrics{nullptr};
std::atomic<uint32_t> metricsGeneration{1};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative values, which bytes above 0x7F become
    // where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

FontStyle FontStyleFromName(std::string_view name) {
    if (EqualsIgnoreCase(name, "Light")) return FontStyle::Light;
    if (EqualsIgnoreCase(name, "Medium")) return FontStyle::Medium;
    if (EqualsIgnoreCase(name, "Bold")) return FontStyle::Bold;
    // Unknown and empty names end up here, as does "Regular" itself.
    return FontStyle::Regular;
}

const char* FontStyleName(FontStyle style) {
    switch (style) {
        case FontStyle::Light:
            return "Light";
        case FontStyle::Regular:
            return "Regular";
        case FontStyle::Medium:
            return "Medium";
        case FontStyle::Bold:
            return "Bold";
    }
    return "Regular";
}

const FontMetrics& FontMetrics::Instance() {
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid even when no metrics are installed.
    static const FallbackFontMetrics fallback;
    const FontMetrics* m = installedMetrics.load();
    return m ? *m : fallback;
}

void FontMetrics::SetInstance(const FontMetrics* metrics) {
    installedMetrics.store(metrics);
    // Raised after the pointer is stored, so a thread that sees the new generation also sees the
    // new metrics. It rises even when the same pointer is installed again, which lets callers
    // notice that remembered measurements may be stale.
    metricsGeneration.fetch_add(1);
}

uint32_t FontMetrics::Generation() {
    return metricsGeneration.load();
}

// Adds one advance per code point and scales the sum by size. The two bytes of an e with acute
// accent, 0xC3 0xA9, count once because the second is skipped. Every style but Bold shares one
// glyph advance, and a space is equally wide in all of them.
float FallbackFontMetrics::Measure(std::string_view utf8, FontStyle style, float size) const {
    float glyph = style == FontStyle::Bold ? kBoldGlyphAdvance : kGlyphAdvance;
    float width = 0.0f;
    for (unsigned char ch : utf8) {
        if ((ch & 0xC0) == 0x80) continue;  // continuation byte: same code point
        width += ch == ' ' ? kSpaceAdvance : glyph;
    }
    return width * size;
}

float FallbackFontMetrics::LineHeight(FontStyle, float size) const {
    return kLineHeight * size;
}
float FallbackFontMetrics::Ascent(FontStyle, float size) const {
    return kAscent * size;
}

// ---- rich text ----

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// The colour names designers tend to type into markup.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},      {"black", 0x000000},   {"blue", 0x0000FF},    {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
    {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xFFA500},  {"purple", 0x800080},  {"red", 0xFF0000},    {"silver", 0xC0C0C0},
    {"teal", 0x008080},      {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},
};

bool ParseColorValue(std::string_view value, Color& out) {
    // Strips one matching pair of quotes. The length check keeps a lone quote from matching itself
    // as both ends, which would make size() - 2 wrap around.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return Color::Parse(std::string(value), out);
    for (const auto& named : kNamedColors) {
        if (EqualsIgnoreCase(value, named.name)) {
            out = Color::Hex(named.rgb);
            return true;
        }
    }
    return false;
}

}  // namespace

// Walks the text once, collecting characters in pending and closing a span whenever a recognised
// tag changes the look. Bold is a depth counter and colour a stack, so tags of one kind nest, and
// bold and colour may overlap in any order. Tags still open at the end simply run to the end of
// the text.
std::vector<TextSpan> ParseRichText(std::string_view utf8) {
    std::vector<TextSpan> spans;
    int boldDepth = 0;
    std::vector<Color> colors;
    std::string pending;

    // Must run before boldDepth or colors changes, because it stamps the pending text with the
    // look in force at that moment. In "a<b></b>c" nothing lies between the tags, so both letters
    // join into one plain span.
    auto flush = [&] {
        if (pending.empty()) return;
        TextSpan span;
        span.text = std::move(pending);
        span.bold = boldDepth > 0;
        span.hasColor = !colors.empty();
        if (span.hasColor) span.color = colors.back();
        // Neighbouring pieces with the same look are one span.
        if (!spans.empty() && spans.back().bold == span.bold && spans.back().hasColor == span.hasColor &&
            (!span.hasColor || spans.back().color == span.color)) {
            spans.back().text += span.text;
        } else {
            spans.push_back(std::move(span));
        }
        pending.clear();
    };

    size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] == '<') {
            size_t close = utf8.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = utf8.substr(i + 1, close - i - 1);
                bool handled = true;
                Color parsed;
                if (EqualsIgnoreCase(tag, "b")) {
                    flush();
                    ++boldDepth;
                } else if (EqualsIgnoreCase(tag, "/b") && boldDepth > 0) {
                    flush();
                    --boldDepth;
                } else if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=") &&
                           ParseColorValue(tag.substr(6), parsed)) {
                    flush();
                    colors.push_back(parsed);
                } else if (EqualsIgnoreCase(tag, "/color") && !colors.empty()) {
                    flush();
                    colors.pop_back();
                } else {
                    // Unknown tags, bad colours and closing tags without an opener stay visible as
                    // text.
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the '<' is consumed, not the whole failed tag, so a real tag further in is still
        // found: in "x<y<b>z" the first candidate "y<b" fails, then "<b>" is recognised.
        pending += utf8[i];
        ++i;
    }
    flush();
    return spans;
}

// ---- layout ----

namespace {

// One code point with the look it is drawn in.
struct Glyph {
    // A view, not a copy: it points into a span's text or a string literal, and the span has to
    // outlive the glyph.
    std::string_view bytes;
    FontStyle font;
    uint16_t look;  // index into the look table: glyphs with the same look share runs
    bool space;
    bool newline;
};

struct Look {
    FontStyle font;
    bool hasColor;
    Color color;
};

// Reads the length from the lead byte alone: 0xE2 gives 3. The bytes that follow are not examined,
// so the caller must limit the result to what remains of the text.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // stray byte: on its own, the font draws it as a missing glyph
}

// Breaks and measures one glyph list at one font size. It holds references to the glyphs, looks
// and metrics, so it must not outlive them; LayoutAtSize makes a new one for each size it tries.
class LineBuilder {
public:
    LineBuilder(const std::vector<Glyph>& glyphsIn, const std::vector<Look>& looksIn, const FontMetrics& m,
                float sizeIn)
        : glyphs(glyphsIn), looks(looksIn), metrics(m), size(sizeIn) {}

    // Width of glyphs [begin, end) measured in look-sized pieces.
    float Width(size_t begin, size_t end) const {
        float width = 0.0f;
        size_t i = begin;
        while (i < end) {
            // Each stretch of one look is measured as a whole string, so the metrics can take
            // neighbouring characters into account.
            size_t j = i;
            std::string text;
            while (j < end && glyphs[j].look == glyphs[i].look) text += glyphs[j++].bytes;
            width += metrics.Measure(text, glyphs[i].font, size);
            i = j;
        }
        return width;
    }

    // Lines as ranges of glyph indices.
    std::vector<std::vector<size_t>> Break(bool wrap, float maxWidth, bool* brokeWord = nullptr) const {
        std::vector<std::vector<size_t>> lines;
        std::vector<size_t> line;
        float lineWidth = 0.0f;
        // Spaces wait here until the next word is placed. They join the line if the word does and
        // vanish if it wraps, while spaces that open a line of the source text are kept.
        std::vector<size_t> pendingSpaces;
        float pendingWidth = 0.0f;
        // A little slack so a text measured to exactly the width is not wrapped by rounding.
        const float limit = maxWidth + 0.01f;

        auto endLine = [&] {
            lines.push_back(std::move(line));
            line.clear();
            lineWidth = 0.0f;
        };

        size_t i = 0;
        // Runs one step past the last glyph so that the final line is closed as well. The result
        // therefore has at least one line, and "a\n" gives two, the second empty.
        while (i <= glyphs.size()) {
            if (i == glyphs.size() || glyphs[i].newline) {
                // Trailing spaces never count; they would only push the alignment off.
                pendingSpaces.clear();
                pendingWidth = 0.0f;
                endLine();
                ++i;
                continue;
            }
            if (glyphs[i].space) {
                size_t j = i;
                while (j < glyphs.size() && glyphs[j].space) pendingSpaces.push_back(j++);
                pendingWidth = Width(i, j);
                i = j;
                continue;
            }
            size_t j = i;
            while (j < glyphs.size() && !glyphs[j].space && !glyphs[j].newline) ++j;
            float wordWidth = Width(i, j);
            // With a limit of 100, a line at 60 and a space of 5, a word of 30 stays at 95, while
            // one of 40 would reach 105 and wraps, dropping the space. The check for an empty line
            // avoids a blank line before a word that fits nowhere.
            if (wrap && !line.empty() && lineWidth + pendingWidth + wordWidth > limit) {
                endLine();
            } else {
                line.insert(line.end(), pendingSpaces.begin(), pendingSpaces.end());
                lineWidth += pendingWidth;
            }
            pendingSpaces.clear();
            pendingWidth = 0.0f;
            if (wrap && lineWidth + wordWidth > limit) {
                // Too long for any line: break it between characters.
                if (brokeWord) *brokeWord = true;
                for (size_t k = i; k < j; ++k) {
                    float w = Width(k, k + 1);
                    // A line takes at least one character even when that alone exceeds the limit;
                    // otherwise empty lines would be produced. The tail of the word stays on an
                    // open line, where the next word may join it.
                    if (!line.empty() && lineWidth + w > limit) endLine();
                    line.push_back(k);
                    lineWidth += w;
                }
            } else {
                for (size_t k = i; k < j; ++k) line.push_back(k);
                lineWidth += wordWidth;
            }
            i = j;
        }
        return lines;
    }

    // Groups a line's glyphs into runs of one look and measures each run as a whole. Run positions
    // start at 0 here; LayoutAtSize adds the line's own x afterwards. An empty line gives no runs
    // and width 0.
    TextLine MakeLine(const std::vector<size_t>& indices) const {
        TextLine line;
        size_t i = 0;
        float x = 0.0f;
        while (i < indices.size()) {
            const Glyph& first = glyphs[indices[i]];
            TextRun run;
            run.font = first.font;
            run.hasColor = looks[first.look].hasColor;
            run.color = looks[first.look].color;
            size_t j = i;
            while (j < indices.size() && glyphs[indices[j]].look == first.look) run.text += glyphs[indices[j++]].bytes;
            run.x = x;
            run.width = metrics.Measure(run.text, run.font, size);
            x += run.width;
            line.runs.push_back(std::move(run));
            i = j;
        }
        line.width = x;
        return line;
    }

private:
    const std::vector<Glyph>& glyphs;
    const std::vector<Look>& looks;
    const FontMetrics& metrics;
    float size;
};

// Words on a line of glyph indices: one more than its runs of spaces.
int WordsOn(const std::vector<size_t>& line, const std::vector<Glyph>& glyphs) {
    if (line.empty()) return 0;
    int words = 1;
    // Counts each step from a non-space to a space, so "a  b" gives 2 and leading spaces add
    // nothing.
    for (size_t n = 1; n < line.size(); ++n)
        if (glyphs[line[n]].space && !glyphs[line[n - 1]].space) ++words;
    return words;
}

// A wrapped text whose last line holds one word under a line of several reads badly: the lines are
// broken again at a narrower width, as long as that keeps their number, so the last word has company.
void AvoidLoneLastWord(const LineBuilder& builder, const std::vector<Glyph>& glyphs, float width,
                       std::vector<std::vector<size_t>>& ranges) {
    if (ranges.size() < 2 || WordsOn(ranges.back(), glyphs) != 1 || WordsOn(ranges[ranges.size() - 2], glyphs) < 2)
        return;
    for (const Glyph& g : glyphs)
        if (g.newline) return;  // lines the text breaks itself are the writer's choice
    // Three words of 30 with spaces of 5 fill a width of 100 and leave a fourth alone. At 96 only
    // two fit, giving two lines of two words. At most twelve widths are tried, down to about half.
    for (float share = 0.96f; share >= 0.5f; share -= 0.04f) {
        bool broke = false;
        auto narrower = builder.Break(true, width * share, &broke);
        // Narrowing further would not undo a split word or an extra line, so the search ends and
        // ranges keeps the original breaks.
        if (broke || narrower.size() != ranges.size()) return;
        if (WordsOn(narrower.back(), glyphs) >= 2) {
            ranges = std::move(narrower);
            return;
        }
    }
}

TextLayout LayoutAtSize(const std::vector<Glyph>& glyphs, const std::vector<Look>& looks, const Rect& rect,
                        const TextLayoutSettings& settings, const FontMetrics& metrics, float size) {
    TextLayout layout;
    layout.fontSize = size;
    layout.ascent = metrics.Ascent(settings.font, size);
    layout.lineHeight = metrics.LineHeight(settings.font, size);
    if (glyphs.empty()) {
        // Empty text gets a zero-sized box at the centre of the rectangle, with the font measures
        // above already filled in.
        layout.bounds = {rect.Center().x, rect.Center().y, 0.0f, 0.0f};
        return layout;
    }

    LineBuilder builder(glyphs, looks, metrics, size);
    // A rectangle without width turns wrapping off; otherwise each character would land on its own
    // line.
    bool wrap = settings.wrap && rect.w > 0.0f;
    bool brokeWord = false;
    auto ranges = builder.Break(wrap, rect.w, &brokeWord);
    if (wrap && !brokeWord) AvoidLoneLastWord(builder, glyphs, rect.w, ranges);

    const float advance = layout.lineHeight * settings.lineSpacing;
    // The first line takes its plain height and each further one adds the spaced advance: height
    // 20, spacing 1.5 and three lines give 20 + 2 * 30 = 80. Break returns at least one line, so
    // the subtraction cannot wrap.
    const float blockHeight = layout.lineHeight + advance * static_cast<float>(ranges.size() - 1);
    float top = 0.0f;
    switch (settings.alignment.vertical) {
        case VerticalAlignment::Top:
            top = rect.y + rect.h;
            break;
        case VerticalAlignment::Middle:
            // With y up, top is the upper edge of the block. For y = 0, h = 100 and a block of 80
            // it is 90, leaving 10 above and below.
            top = rect.y + (rect.h + blockHeight) * 0.5f;
            break;
        case VerticalAlignment::Bottom:
            top = rect.y + blockHeight;
            break;
    }

    // Seeded with the opposite edges so that the lines pull them apart; a line wider than the
    // rectangle pushes the bounds beyond it.
    float minX = rect.x + rect.w, maxX = rect.x;
    float maxWidth = 0.0f;
    for (size_t n = 0; n < ranges.size(); ++n) {
        TextLine line = builder.MakeLine(ranges[n]);
        switch (settings.alignment.horizontal) {
            case HorizontalAlignment::Left:
                line.x = rect.x;
                break;
            case HorizontalAlignment::Center:
                line.x = rect.x + (rect.w - line.width) * 0.5f;
                break;
            case HorizontalAlignment::Right:
                line.x = rect.x + rect.w - line.width;
                break;
        }
        for (auto& run : line.runs) run.x += line.x;
        // Baselines step downwards: top 90, ascent 16 and advance 30 give 74, 44 and 14.
        line.baseline = top - layout.ascent - advance * static_cast<float>(n);
        minX = std::min(minX, line.x);
        maxX = std::max(maxX, line.x + line.width);
        maxWidth = std::max(maxWidth, line.width);
        layout.lines.push_back(std::move(line));
    }
    if (minX > maxX) minX = maxX = rect.Center().x;
    layout.bounds = {minX, top - blockHeight, maxX - minX, blockHeight};
    // The same slack as in Break, so a line accepted there is not rejected here by rounding.
    const float slack = 0.01f;
    // A word split between its letters reads as two words: best fit shrinks the text instead.
    layout.fits = maxWidth <= rect.w + slack && blockHeight <= rect.h + slack && !brokeWord;
    return layout;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const Rect& rect, const TextLayoutSettings& settings,
                      const FontMetrics& metrics) {
    // Glyphs point into these strings, so spans must stay alive and unchanged until the layout is
    // done.
    std::vector<TextSpan> spans;
    if (settings.richText) {
        spans = ParseRichText(utf8);
    } else {
        spans.push_back({std::string(utf8), false, false, Color::White()});
    }

    std::vector<Look> looks;
    std::vector<Glyph> glyphs;
    // Taken by reference on purpose: a copy would die with each pass and leave its glyphs pointing
    // at freed text.
    for (const auto& span : spans) {
        Look look{span.bold ? FontStyle::Bold : settings.font, span.hasColor, span.color};
        auto lookIndex = static_cast<uint16_t>(looks.size());
        looks.push_back(look);
        std::string_view text = span.text;
        size_t i = 0;
        while (i < text.size()) {
            // A sequence cut off at the end of a span is shortened to the bytes that are left.
            size_t len = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
            std::string_view cp = text.substr(i, len);
            i += len;
            // Dropping carriage returns makes "\r\n" a single line break.
            if (cp == "\r") continue;
            Glyph g{cp, look.font, lookIndex, cp == " " || cp == "\t", cp == "\n"};
            // A tab is measured and drawn as one space. The literal lives for the whole program,
            // so the view stays valid.
            if (cp == "\t") g.bytes = " ";
            glyphs.push_back(g);
        }
    }

    float size = std::max(settings.fontSize, 0.0f);
    if (!settings.bestFit || glyphs.empty()) return LayoutAtSize(glyphs, looks, rect, settings, metrics, size);

    TextLayout best = LayoutAtSize(glyphs, looks, rect, settings, metrics, size);
    // At least 1, but never above the asked size, so best fit only shrinks text.
    float minSize = std::min(std::max(settings.minFontSize, 1.0f), size);
    if (best.fits || size <= minSize) return best;
    // Whole sizes between the minimum and the asked size: the largest that fits wins.
    int lo = static_cast<int>(std::ceil(minSize));
    int hi = static_cast<int>(std::floor(size));
    // The asked size has already failed: 20 starts the search at 19, while 20.5 starts it at 20.
    if (static_cast<float>(hi) >= size) --hi;
    // The answer when no whole size fits, returned even if the text overflows at this size too.
    TextLayout fitted = LayoutAtSize(glyphs, looks, rect, settings, metrics, minSize);
    while (lo <= hi) {
        // Halving relies on smaller text fitting whenever larger text does. Between 10 and 19 with
        // 14 the largest that fits, it tries 14, 17 and 15 and keeps 14.
        int mid = lo + (hi - lo) / 2;
        TextLayout attempt = LayoutAtSize(glyphs, looks, rect, settings, metrics, static_cast<float>(mid));
        if (attempt.fits) {
            fitted = std::move(attempt);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return fitted;
}

}  // namespace Engine
