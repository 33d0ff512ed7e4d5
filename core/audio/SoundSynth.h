#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace Core::Audio {

// PCM made in code: floats in -1..1, interleaved when stereo.
struct SynthClip {
    std::string name;
    std::vector<float> samples;
    int sampleRate = 44100;
    int channels = 1;

    double Seconds() const;
    bool Empty() const { return samples.empty(); }
};

// One named sound the game plays: its default volume and what it should sound like (the tool
// that writes the clips to WAV files prints this beside each one).
struct ClipInfo {
    std::string_view name;
    float volume = 1.0f;
    float seconds = 0.0f;
    std::string_view character;
};

enum class MusicPiece { Menu, Game1, Game2, Game3 };
inline constexpr MusicPiece kMusicPieces[] = {MusicPiece::Menu, MusicPiece::Game1, MusicPiece::Game2,
                                              MusicPiece::Game3};

// Every sound and music piece of the game. The clips are synthesised at start-up; the music pieces
// are written to files at build time (tools/soundgen) and made here at run time only when such a
// file is missing. The clips are short mono sounds; the music pieces are stereo loops whose last bar runs straight
// into the first (reverb and echo tails are folded back onto the start), so they loop seamlessly.
// All output is deterministic and thread-safe to make: a worker may render while the main thread
// plays.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    // The sounds the game plays by name, in the order of the default sound list.
    static const std::vector<ClipInfo>& Catalogue();
    // The bursts chosen at random for fireworks (kept out of the named list).
    static const std::vector<ClipInfo>& FireworkCatalogue();
    // The entry for name in either list, or null.
    static const ClipInfo* Find(std::string_view name);

    // An empty clip for a name that is in neither list.
    static SynthClip RenderClip(std::string_view name);
    // Both lists, in catalogue order.
    static std::vector<SynthClip> RenderAllClips();

    static std::string_view MusicName(MusicPiece piece);
    static std::string_view MusicCharacter(MusicPiece piece);
    // Ends early with an empty clip once cancel (when given) reads true.
    static SynthClip RenderMusic(MusicPiece piece, const std::atomic<bool>* cancel = nullptr);
};

}  // namespace Core::Audio
