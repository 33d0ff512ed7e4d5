#include "core/audio/MusicFallback.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

#include "core/audio/Pcm16.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"

namespace Core::Audio {

struct MusicFallback::Job {
    MusicPiece piece;
    std::string name;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::optional<Piece> made;  // written by the worker before done is set
    double milliseconds = 0.0;
    std::thread worker;

    void Run() {
        const auto start = std::chrono::steady_clock::now();
        try {
            SynthClip clip = SoundSynth::RenderMusic(piece, &cancel);
            if (!clip.Empty())
                made = Piece{std::move(clip.name), ToPcm16(clip.samples), clip.sampleRate, clip.channels};
        } catch (const std::exception& error) {
            Engine::Log::Error("audio: synthesising the music " + name + " failed: " + error.what());
        }
        milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        done.store(true);
    }
};

MusicFallback::MusicFallback(std::vector<MusicPiece> coveredIn) : covered(std::move(coveredIn)) {}

MusicFallback::~MusicFallback() {
    if (!job) return;
    job->cancel.store(true);
    if (job->worker.joinable()) job->worker.join();
}

bool MusicFallback::Covers(std::string_view name) const {
    return std::any_of(covered.begin(), covered.end(),
                       [name](MusicPiece piece) { return SoundSynth::MusicName(piece) == name; });
}

void MusicFallback::Want(std::string_view name) {
    wanted = Covers(name) ? std::string(name) : std::string();
    if (job && job->name != wanted) job->cancel.store(true);
}

std::optional<MusicFallback::Piece> MusicFallback::Poll(bool mayStart) {
    std::optional<Piece> handed;
    if (job && job->done.load()) {
        if (job->worker.joinable()) job->worker.join();
        if (job->made && job->name == wanted && !job->cancel.load()) {
            Engine::Printer::Print("audio: music " + job->name + " synthesised in " +
                                   std::to_string(static_cast<int>(job->milliseconds)) + " ms");
            handed = std::move(job->made);
            wanted.clear();
        }
        job.reset();
    }
    if (job || wanted.empty() || !mayStart || handed) return handed;
    const auto it = std::find_if(covered.begin(), covered.end(),
                                 [this](MusicPiece piece) { return SoundSynth::MusicName(piece) == wanted; });
    job = std::make_unique<Job>();
    job->piece = *it;
    job->name = wanted;
    try {
        job->worker = std::thread([run = job.get()] { run->Run(); });
    } catch (const std::system_error& error) {
        // No thread to spare: make it here and now instead.
        Engine::Log::Warn(std::string("audio: no music thread (") + error.what() + "), synthesising at once");
        job->Run();
    }
    return handed;
}

}  // namespace Core::Audio
