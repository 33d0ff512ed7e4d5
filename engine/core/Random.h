#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace Engine {

// The one random source of the game. Every draw (board layouts, shuffles, explosion spreads, ...)
// goes through here so that a --seed on the command line replays a whole session.
//
// Draws are uniform: Range(int a, int b) never returns b, Range(float a, float b) may return
// either end. Unseeded, the generator starts from std::random_device, so two runs differ.
class Random {
public:
    static Random& Instance();

    Random();
    explicit Random(uint64_t seed);

    void Seed(uint64_t seed);

    // An integer in [a, b). An empty range (b <= a) gives a.
    int Range(int a, int b);
    // A float in [a, b], both ends possible. Swapped ends are accepted (b < a gives [b, a]).
    float Range(float a, float b);
    // A float in [0, 1], both ends possible.
    float Value();

    // Scripted integer results, taken in order by the next Range(int, int) calls before the
    // generator is asked again. Lets tests and replays walk one exact sequence of choices; a
    // scripted value outside the asked range throws std::out_of_range, because the script no longer
    // matches the code that draws.
    void QueueIntDraws(const std::vector<int>& values);
    void ClearQueuedDraws();
    std::size_t QueuedDrawCount() const { return queuedInts.size(); }

private:
    uint64_t NextBits();

    std::mt19937_64 engine;
    std::deque<int> queuedInts;
};

}  // namespace Engine
