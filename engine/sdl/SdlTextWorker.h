#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/KeyedWorkQueue.h"
#include "engine/render/FontMetrics.h"
#include "engine/sdl/SdlRasterWorkers.h"

namespace Engine {

class SdlFontLibrary;

// Text runs set on a background thread with faces of its own, so a label fading in does not
// hold up the frame it first appears in (a large run costs up to a millisecond). The renderer
// asks by key and picks up what is finished in a later frame. Made by the font library, which
// stops it before the fonts are closed.
class SdlTextWorker {
public:
    // The face files of `faces`, resolved already, opened again on the worker's thread.
    explicit SdlTextWorker(SdlFontLibrary& faces);
    ~SdlTextWorker();
    SdlTextWorker(const SdlTextWorker&) = delete;
    SdlTextWorker& operator=(const SdlTextWorker&) = delete;

    struct Result {
        PreparedPicture picture;  // empty for text with nothing to draw
        int baseline = 0;
    };
    // Starts setting text under key, unless it is queued or done already.
    void Request(const std::string& key, const std::string& text, FontStyle style, int pixelSize,
                 bool keepPremultiplied) {
        jobs->Request(key, {text, style, pixelSize, keepPremultiplied});
    }
    bool TakeIfDone(const std::string& key, Result* out) { return jobs->TakeIfDone(key, out); }
    // Waits until every run asked for is set, or the deadline; true when none is left.
    bool WaitIdle(std::chrono::steady_clock::time_point deadline) { return jobs->WaitIdle(deadline); }
    // Forgets queued and finished runs.
    void Clear() { jobs->Clear(); }

private:
    struct Job {
        std::string text;
        FontStyle style = FontStyle::Regular;
        int pixelSize = 0;
        bool keep = false;
    };
    // The worker's own faces, used on its thread only; they outlive the thread.
    std::unique_ptr<SdlFontLibrary> fonts;
    std::unique_ptr<KeyedWorkQueue<Job, Result>> jobs;
};

}  // namespace Engine
