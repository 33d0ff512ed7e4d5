/*
 * Checks that a picture's size can be found from its opening text or bytes, without drawing it.
 * The first test feeds SVG text straight to SvgRootSize through a table of cases; the second
 * writes small files to a temporary folder and goes through ReadPictureSize. Both functions answer
 * with an optional, which is empty when no usable size exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/scene/PictureSize.h"

using namespace Engine;

namespace {

struct SvgCase {
    const char* name;
    const char* text;
    // Empty means that SvgRootSize must report no size for this text.
    std::optional<Vec2> size;
};

TEST(PictureSizeTest, SvgRootDeclaresItsSizeInEveryWayOurPicturesUse) {
    // Expected sizes are in px. 30pt gives 30 * 4 / 3 = 40. With a single side given, the view box
    // supplies the ratio: width 100 on a 200 x 50 box gives height 100 * 50 / 200 = 25, and height
    // 10 gives width 10 * 200 / 50 = 40.
    const SvgCase cases[] = {
        {"px", R"(<svg xmlns="x" width="120px" height="80px">)", Vec2{120, 80}},
        {"bare numbers, single quotes", "<svg width='64' height='32'>", Vec2{64, 32}},
        {"pt is four thirds of a px", R"(<svg width="30pt" height="15pt">)", Vec2{40, 20}},
        {"view box only", R"(<svg viewBox="0 0 200 100">)", Vec2{200, 100}},
        {"view box with commas", R"(<svg viewBox="-5,-5,50,25">)", Vec2{50, 25}},
        {"width keeps the box's shape", R"(<svg width="100" viewBox="0 0 200 50">)", Vec2{100, 25}},
        {"height keeps the box's shape", R"(<svg height="10" viewBox="0 0 200 50">)", Vec2{40, 10}},
        {"percent falls back to the box", R"(<svg width="100%" height="100%" viewBox="0 0 30 60">)", Vec2{30, 60}},
        {"stroke-width is not width", R"(<svg stroke-width="3" viewBox="0 0 9 9">)", Vec2{9, 9}},
        {"spaces around =", R"(<svg width = " 12 " height= "7" >)", Vec2{12, 7}},
        {"after a prologue", "<?xml version=\"1.0\"?>\n<!-- art -->\n<svg width=\"5\" height=\"6\">", Vec2{5, 6}},
        {"attributes of a child do not count", R"(<svg viewBox="0 0 8 4"><rect width="99" height="99"/>)", Vec2{8, 4}},
        {"no size at all", R"(<svg xmlns="x">)", std::nullopt},
        {"zero box", R"(<svg viewBox="0 0 0 10">)", std::nullopt},
        {"em has no fixed size", R"(<svg width="2em" height="2em">)", std::nullopt},
        {"unclosed root", R"(<svg width="5" height="6")", std::nullopt},
        {"not an svg", "hello", std::nullopt},
    };
    for (const SvgCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = SvgRootSize(c.text);
        // Has to be an ASSERT: a mismatch leaves the test here, before c.size is read while empty.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_FLOAT_EQ(size->x, c.size->x);
            EXPECT_FLOAT_EQ(size->y, c.size->y);
        }
    }
}

TEST(PictureSizeTest, FilesAreReadFromTheirHeadOnly) {
    const auto dir = std::filesystem::temp_directory_path() / "vk_picture_size_test";
    std::filesystem::create_directories(dir);
    // A root element behind a long comment is still found; a huge file without one is given up on.
    {
        // The streams live in this inner block so that they are flushed and closed before the
        // files are read below.
        std::ofstream svg(dir / "late.svg");
        svg << "<!--" << std::string(10000, 'x') << "-->"
            << R"(<svg width="33" height="44">)";
        std::ofstream junk(dir / "junk.svg");
        junk << std::string(1 << 20, ' ');
        // Binary mode keeps the newline bytes in the header from being translated on platforms
        // that do so.
        std::ofstream png(dir / "p.png", std::ios::binary);
        const unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                          'I',  'H', 'D', 'R', 0,    0,    1,    2,    0, 0, 0, 3};
        png.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    const auto late = ReadPictureSize(dir / "late.svg");
    ASSERT_TRUE(late);
    EXPECT_FLOAT_EQ(late->x, 33);
    EXPECT_FLOAT_EQ(late->y, 44);
    const auto png = ReadPictureSize(dir / "p.png");
    ASSERT_TRUE(png);
    // The width bytes 0, 0, 1, 2 are read with the high byte first: 1 * 256 + 2 = 258. A reader
    // using the opposite order would fail here.
    EXPECT_FLOAT_EQ(png->x, 258);
    EXPECT_FLOAT_EQ(png->y, 3);
    EXPECT_FALSE(ReadPictureSize(dir / "junk.svg"));
    // A file that cannot be opened gives an empty result, just like one without a size.
    EXPECT_FALSE(ReadPictureSize(dir / "missing.svg"));
    std::filesystem::remove_all(dir);
}

}  // namespace
