#include "engine/sdl/SdlTextWorker.h"

#include "engine/sdl/SdlFonts.h"

namespace Engine {

SdlTextWorker::SdlTextWorker(SdlFontLibrary& faces) : fonts(std::make_unique<SdlFontLibrary>()) {
    fonts->UseFacesOf(faces);
    thread = std::thread([this] {
        Run();
        fonts->CloseAll();
        // SDL keeps a per-thread error text that only its own threads free when they end.
        SDL_TLSCleanup();
    });
}

SdlTextWorker::~SdlTextWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    thread.join();
}

void SdlTextWorker::Request(const std::string& key, const std::string& text, FontStyle style, int pixelSize,
                            bool keepPremultiplied) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (inFlight.count(key) || done.count(key)) return;
        inFlight[key] = generation;
        queue.push_back({key, text, style, pixelSize, keepPremultiplied, generation});
    }
    wake.notify_one();
}

bool SdlTextWorker::TakeIfDone(const std::string& key, Result* out) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = done.find(key);
    if (it == done.end()) return false;
    *out = std::move(it->second);
    done.erase(it);
    return true;
}

bool SdlTextWorker::WaitIdle(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex);
    return finished.wait_until(lock, deadline, [&] { return inFlight.empty(); });
}

void SdlTextWorker::Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    ++generation;
    queue.clear();
    inFlight.clear();
    done.clear();
    finished.notify_all();
}

void SdlTextWorker::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        Result result;
        SDL_Surface* surface = fonts->RenderRun(job.text, job.style, job.pixelSize, &result.baseline);
        result.picture = PreparePicture(surface, job.keep);
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = inFlight.find(job.key);
            if (it == inFlight.end() || it->second != job.generation) continue;
            inFlight.erase(it);
            done.emplace(job.key, std::move(result));
        }
        finished.notify_all();
    }
}

}  // namespace Engine
