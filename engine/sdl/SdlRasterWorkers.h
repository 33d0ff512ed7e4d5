#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeyedWorkQueue.h"

namespace Engine {

// A picture made ready for upload away from the frame: the pixels in the format textures are
// made from, and, for a software frame buffer, their premultiplied copy.
struct PreparedPicture {
    SDL_Surface* surface = nullptr;  // ARGB8888, straight alpha; owned
    std::shared_ptr<const std::vector<uint32_t>> premultiplied;
    bool opaque = false;

    PreparedPicture() = default;
    PreparedPicture(PreparedPicture&& o) noexcept;
    PreparedPicture& operator=(PreparedPicture&& o) noexcept;
    PreparedPicture(const PreparedPicture&) = delete;
    PreparedPicture& operator=(const PreparedPicture&) = delete;
    ~PreparedPicture();
};

// Converts a freshly made surface (taking it) for upload: safe on any thread.
PreparedPicture PreparePicture(SDL_Surface* surface, bool keepPremultiplied);

// The SVG document with its root sized width x height and its view box stretched over that
// whole size, for a picture drawn out of its own proportions; empty if the root has no size
// or view box to go by.
std::string StretchedSvg(const std::string& svg, int width, int height);

// An SVG file rasterised width pixels wide (height 0: in its own proportions) or stretched to
// width x height.
PreparedPicture RasteriseSvgFile(const std::filesystem::path& file, int width, int height, bool keepPremultiplied);

// SVG rasters made on background threads, so a large picture seen for the first time does
// not hold up the frame it appears in. The renderer asks for a raster by key, picks up what
// is finished at the start of a frame, and waits only for a picture it cannot do without.
// Jobs still running when it goes are finished and thrown away.
class SdlRasterWorkers {
public:
    explicit SdlRasterWorkers(int threads);

    // Starts rasterising file at width pixels under key, unless it is already queued or done.
    void Request(const std::string& key, const std::filesystem::path& file, int width, int height,
                 bool keepPremultiplied) {
        jobs.Request(key, {file, width, height, keepPremultiplied});
    }
    bool Requested(const std::string& key) const { return jobs.Requested(key); }
    // The finished raster of key, if it is done (an empty picture if it could not be made).
    bool TakeIfDone(const std::string& key, PreparedPicture* out) { return jobs.TakeIfDone(key, out); }
    // The raster of key, waiting for it (or making it here if no worker has started it); false
    // if it was never requested.
    bool Wait(const std::string& key, PreparedPicture* out) { return jobs.Wait(key, out); }
    // Forgets queued jobs and finished rasters (the textures they were for are gone).
    void Clear() { jobs.Clear(); }
    // Waits until every job asked for is finished, or until the deadline; true when none is left.
    bool WaitIdle(std::chrono::steady_clock::time_point deadline) { return jobs.WaitIdle(deadline); }

private:
    struct Job {
        std::filesystem::path file;
        int width = 0, height = 0;
        bool keep = false;
    };
    KeyedWorkQueue<Job, PreparedPicture> jobs;
};

}  // namespace Engine
