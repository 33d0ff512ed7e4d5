#include "engine/core/Random.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device());
}

}  // namespace

Random& Random::Instance() {
    static Random instance;
    return instance;
}

Random::Random() : engine(FreshSeed()) {}

Random::Random(uint64_t seed) : engine(seed) {}

void Random::Seed(uint64_t seed) {
    engine.seed(seed);
}

uint64_t Random::NextBits() {
    return engine();
}

int Random::Range(int a, int b) {
    if (!queuedInts.empty()) {
        const int value = queuedInts.front();
        queuedInts.pop_front();
        if (value < a || (b > a && value >= b) || (b <= a && value != a)) {
            throw std::out_of_range("scripted draw " + std::to_string(value) + " is outside [" + std::to_string(a) +
                                    ", " + std::to_string(b) + ")");
        }
        return value;
    }
    if (b <= a) return a;
    // Rejection sampling keeps every value equally likely and gives the same sequence on every
    // standard library (std::uniform_int_distribution does not promise that).
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
    uint64_t bits = NextBits();
    while (bits >= limit) bits = NextBits();
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(bits % span));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: exactly representable, and 0 and 1 are both reachable.
    constexpr uint64_t steps = (uint64_t{1} << 24) - 1;
    const uint64_t bits = NextBits() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>(steps));
}

float Random::Range(float a, float b) {
    const float t = Value();
    const float value = a + (b - a) * t;
    // Rounding can step just outside the ends; clamp back inside.
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    return value < low ? low : (value > high ? high : value);
}

void Random::QueueIntDraws(const std::vector<int>& values) {
    queuedInts.insert(queuedInts.end(), values.begin(), values.end());
}

void Random::ClearQueuedDraws() {
    queuedInts.clear();
}

}  // namespace Engine
