/*
 * Rasterises an SVG in memory, checks its shape and saves it as PNG, stopping at the first failure
 * with a reason.
 */
#include "engine/sdl/SdlSvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Engine {

bool RenderSvgToPng(const std::filesystem::path& svg, int size, const std::filesystem::path& png, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (size <= 0) return fail("the size must be positive");
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!surface) return fail(IMG_GetError());
    // SDL_image keeps proportions, so a 2:1 drawing at size 64 gives 64 x 32 and nothing is
    // written.
    const bool ok = surface->w == size && surface->h == size && IMG_SavePNG(surface, png.c_str()) == 0;
    // Built before the surface is freed because it reads its size.
    const std::string why = surface->w != size || surface->h != size ? "the picture is not square" : IMG_GetError();
    SDL_FreeSurface(surface);
    return ok ? true : fail(why);
}

}  // namespace Engine
