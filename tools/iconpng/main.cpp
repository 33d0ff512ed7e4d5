// Makes the PNG icons of the desktop entry from the game's SVG icon, one per size:
//   iconpng ICON.svg OUT_DIR NAME SIZE...   writes OUT_DIR/SIZExSIZE/apps/NAME.png
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sdl/SdlSvgRaster.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: iconpng ICON.svg OUT_DIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path svg = argv[1];
    const std::filesystem::path out = argv[2];
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path dir = out / folder / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string error;
        if (!Engine::RenderSvgToPng(svg, size, dir / (name + ".png"), &error)) {
            std::fprintf(stderr, "iconpng: %s at %d: %s\n", svg.c_str(), size, error.c_str());
            return 1;
        }
    }
    return 0;
}
