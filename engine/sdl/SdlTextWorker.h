#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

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
                 bool keepPremultiplied);
    bool TakeIfDone(const std::string& key, Result* out);
    // Waits until every run asked for is set, or the deadline; true when none is left.
    bool WaitIdle(std::chrono::steady_clock::time_point deadline);
    // Forgets queued and finished runs.
    void Clear();

private:
    struct Job {
        std::string key, text;
        FontStyle style = FontStyle::Regular;
        int pixelSize = 0;
        bool keep = false;
        uint64_t generation = 0;
    };
    void Run();

    std::unique_ptr<SdlFontLibrary> fonts;
    std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<Job> queue;
    std::unordered_map<std::string, uint64_t> inFlight;
    std::unordered_map<std::string, Result> done;
    uint64_t generation = 0;
    bool stopping = false;
    std::thread thread;
};

}  // namespace Engine
