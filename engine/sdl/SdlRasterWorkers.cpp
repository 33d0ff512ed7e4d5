#include "engine/sdl/SdlRasterWorkers.h"

#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/render/PixelBlend.h"

namespace Engine {

PreparedPicture::PreparedPicture(PreparedPicture&& o) noexcept
    : surface(o.surface), premultiplied(std::move(o.premultiplied)), opaque(o.opaque) {
    o.surface = nullptr;
}

PreparedPicture& PreparedPicture::operator=(PreparedPicture&& o) noexcept {
    if (this != &o) {
        if (surface) SDL_FreeSurface(surface);
        surface = o.surface;
        o.surface = nullptr;
        premultiplied = std::move(o.premultiplied);
        opaque = o.opaque;
    }
    return *this;
}

PreparedPicture::~PreparedPicture() {
    if (surface) SDL_FreeSurface(surface);
}

PreparedPicture PreparePicture(SDL_Surface* surface, bool keepPremultiplied) {
    PreparedPicture out;
    if (!surface) return out;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != surface) SDL_FreeSurface(surface);
    if (!argb || SDL_LockSurface(argb) != 0) {
        if (argb) SDL_FreeSurface(argb);
        return out;
    }
    auto pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(pixels->data() + static_cast<size_t>(y) * argb->w,
                    static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    // Premultiplying also finds out whether any pixel lets the background through.
    out.opaque = PixelBlend::Premultiply(pixels->data(), argb->w, argb->h, argb->w);
    if (keepPremultiplied) out.premultiplied = std::move(pixels);
    out.surface = argb;
    return out;
}

SdlRasterWorkers::SdlRasterWorkers(int count) {
    for (int i = 0; i < count; ++i) threads.emplace_back([this] { Run(); });
}

SdlRasterWorkers::~SdlRasterWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
}

void SdlRasterWorkers::Request(const std::string& key, const std::filesystem::path& file, int width,
                               bool keepPremultiplied) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (inFlight.count(key) || done.count(key)) return;
        inFlight[key] = generation;
        queue.push_back({key, file, width, keepPremultiplied, generation});
    }
    wake.notify_one();
}

bool SdlRasterWorkers::Requested(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex);
    return inFlight.count(key) || done.count(key);
}

bool SdlRasterWorkers::TakeIfDone(const std::string& key, PreparedPicture* out) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = done.find(key);
    if (it == done.end()) return false;
    *out = std::move(it->second);
    done.erase(it);
    return true;
}

bool SdlRasterWorkers::Wait(const std::string& key, PreparedPicture* out) {
    std::unique_lock<std::mutex> lock(mutex);
    if (!inFlight.count(key) && !done.count(key)) return false;
    // Not started yet: made here at once rather than after everything queued before it.
    for (auto job = queue.begin(); job != queue.end(); ++job) {
        if (job->key != key) continue;
        Job mine = std::move(*job);
        queue.erase(job);
        inFlight.erase(key);
        lock.unlock();
        *out = Rasterise(mine);
        return true;
    }
    finished.wait(lock, [&] { return done.count(key) > 0 || !inFlight.count(key); });
    auto it = done.find(key);
    if (it == done.end()) return false;
    *out = std::move(it->second);
    done.erase(it);
    return true;
}

void SdlRasterWorkers::Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    ++generation;
    queue.clear();
    inFlight.clear();
    done.clear();
    finished.notify_all();
}

PreparedPicture SdlRasterWorkers::Rasterise(const Job& job) {
    SDL_RWops* rw = SDL_RWFromFile(job.file.string().c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, job.width, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    return PreparePicture(s, job.keep);
}

void SdlRasterWorkers::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        PreparedPicture picture = Rasterise(job);
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = inFlight.find(job.key);
            if (it == inFlight.end() || it->second != job.generation) continue;
            inFlight.erase(it);
            done.emplace(job.key, std::move(picture));
        }
        finished.notify_all();
    }
}

}  // namespace Engine
