#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/audio/SoundSynth.h"

namespace Core::Audio {

// The music pieces whose files could not be opened, made in code instead, one at a time and only
// when asked for: a piece is some 6 MB in the mixer's format, so never all of them at once.
//
// The manager says which piece it wants; Poll (once a frame, main thread) starts making it on a
// worker when the caller allows (not while the word list loads), cancels a piece no longer wanted
// and hands over the finished one. The worker dies with its owner.
class MusicFallback {
public:
    // A finished piece in the mixer's 16-bit format.
    struct Piece {
        std::string name;
        std::vector<int16_t> pcm;
        int sampleRate = 0;
        int channels = 2;
    };

    explicit MusicFallback(std::vector<MusicPiece> covered);
    ~MusicFallback();
    MusicFallback(const MusicFallback&) = delete;
    MusicFallback& operator=(const MusicFallback&) = delete;

    // True for a piece this fallback makes (its file is missing).
    bool Covers(std::string_view name) const;
    // The piece to make next; empty wants none. A piece in the making that is no longer wanted is cancelled.
    void Want(std::string_view name);
    const std::string& Wanted() const { return wanted; }
    // Steps the worker; the wanted piece once it is made (then nothing is wanted any more).
    std::optional<Piece> Poll(bool mayStart);
    // True while a worker is making a piece (wanted or being cancelled).
    bool IsBusy() const { return job != nullptr; }

private:
    struct Job;

    std::vector<MusicPiece> covered;
    std::string wanted;
    std::unique_ptr<Job> job;
};

}  // namespace Core::Audio
