#pragma once

#include <cstdint>

namespace Engine {

// The frame clock. Time is an input: the frame loop hands dt in; nothing here reads a clock,
// so headless runs and tests own time completely.
class Time {
public:
    static constexpr int kTargetFrameRate = 50;
    static constexpr float kFixedStep = 1.0f / static_cast<float>(kTargetFrameRate);

    void Advance(float dt);

    float DeltaTime() const { return deltaTime * timeScale; }
    float UnscaledDeltaTime() const { return deltaTime; }
    double RunningTime() const { return runningTime; }
    double UnscaledRunningTime() const { return unscaledRunningTime; }
    uint64_t FrameCount() const { return frameCount; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps > 0 ? fps : kTargetFrameRate; }

    // Static access to the current runtime's clock, for game code.
    static float Delta();
    static double Now();
    static uint64_t Frame();

private:
    float deltaTime = 0.0f;
    double runningTime = 0.0;
    double unscaledRunningTime = 0.0;
    uint64_t frameCount = 0;
    float timeScale = 1.0f;
    int targetFrameRate = kTargetFrameRate;
};

}  // namespace Engine
