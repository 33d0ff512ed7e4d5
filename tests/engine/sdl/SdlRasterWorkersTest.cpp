// Rasters made away from the frame: stretched documents and the background workers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/sdl/SdlRasterWorkers.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using namespace Engine;

// Green on the left half, blue on the right, no view box: the root's size is its extent.
constexpr const char* kHalves =
    R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#00ff00"/><rect x="20" y="0" width="20" height="20" )"
    R"(fill="#0000ff"/></svg>)";

uint32_t PixelAt(const PreparedPicture& p, int x, int y) {
    return static_cast<const uint32_t*>(p.surface->pixels)[y * (p.surface->pitch / 4) + x];
}

TEST(SdlRasterWorkersTest, AStretchedDocumentSpansTheSizeAskedFor) {
    struct Case {
        const char* what;
        std::string svg;
        std::string expectedRoot;
    } cases[] = {
        {"a view box is kept", R"(<svg width="10" height="10" viewBox="0 0 5 5"><g/></svg>)",
         R"(<svg width="30" height="6" viewBox="0 0 5 5" preserveAspectRatio="none"><g/></svg>)"},
        {"no view box: the root's own size becomes it", R"(<svg width="40px" height='20'>)",
         R"(<svg width="30" height="6" viewBox="0 0 40 20" preserveAspectRatio="none">)"},
        {"an aspect rule is replaced", R"(<svg viewBox="0 0 2 1" preserveAspectRatio="xMidYMid slice">)",
         R"(<svg width="30" height="6" viewBox="0 0 2 1" preserveAspectRatio="none">)"},
        {"nothing to go by", R"(<svg><g/></svg>)", ""},
        {"not an svg", "<html></html>", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(StretchedSvg(k.svg, 30, 6), k.expectedRoot) << k.what;
}

TEST(SdlRasterWorkersTest, RastersComeInTheirOwnProportionsOrStretched) {
    Testing::TempFolder folder;
    const auto file = folder / "halves.svg";
    std::ofstream(file) << kHalves;

    PreparedPicture own = RasteriseSvgFile(file, 80, 0, true);
    ASSERT_NE(own.surface, nullptr);
    EXPECT_EQ(own.surface->w, 80);
    EXPECT_EQ(own.surface->h, 40);
    EXPECT_TRUE(own.opaque);
    ASSERT_NE(own.premultiplied, nullptr);

    PreparedPicture stretched = RasteriseSvgFile(file, 60, 90, false);
    ASSERT_NE(stretched.surface, nullptr);
    EXPECT_EQ(stretched.surface->w, 60);
    EXPECT_EQ(stretched.surface->h, 90);
    EXPECT_EQ(PixelAt(stretched, 10, 80), 0xFF00FF00u) << "left half, near the bottom";
    EXPECT_EQ(PixelAt(stretched, 50, 5), 0xFF0000FFu) << "right half, near the top";
    EXPECT_EQ(stretched.premultiplied, nullptr) << "no copy kept unless asked";
}

TEST(SdlRasterWorkersTest, WorkersHandOverEachRasterOnceAndForgetOnClear) {
    Testing::TempFolder folder;
    const auto file = folder / "halves.svg";
    std::ofstream(file) << kHalves;
    SdlRasterWorkers workers(2);

    PreparedPicture picture;
    EXPECT_FALSE(workers.Wait("never", &picture)) << "nothing asked for, nothing to wait for";
    workers.Request("a", file, 40, 0, false);
    workers.Request("b", file, 30, 45, false);
    workers.Request("a", file, 40, 0, false);
    EXPECT_TRUE(workers.Requested("a"));
    ASSERT_TRUE(workers.Wait("b", &picture));
    ASSERT_NE(picture.surface, nullptr);
    EXPECT_EQ(picture.surface->h, 45);
    ASSERT_TRUE(workers.Wait("a", &picture));
    EXPECT_EQ(picture.surface->w, 40);
    EXPECT_FALSE(workers.TakeIfDone("a", &picture)) << "handed over already";
    EXPECT_FALSE(workers.Requested("a"));

    workers.Request("gone", folder / "missing.svg", 40, 0, false);
    ASSERT_TRUE(workers.Wait("gone", &picture));
    EXPECT_EQ(picture.surface, nullptr) << "a file that cannot be read gives an empty picture";

    workers.Request("c", file, 40, 0, false);
    workers.Clear();
    EXPECT_FALSE(workers.Requested("c"));
    EXPECT_FALSE(workers.Wait("c", &picture));
}

}  // namespace
