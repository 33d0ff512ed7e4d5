#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"

namespace TestSupport {

// A fresh engine for every test: new tree, fixed random seed, fixed-step clock.
class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>();
        Engine::Random::Instance().Seed(12345);
    }
    void TearDown() override { runtime.reset(); }

    void Step(int frames = 1, float dt = Engine::Time::kFixedStep) {
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }
    // Steps until seconds of frame time have passed.
    void StepSeconds(float seconds, float dt = Engine::Time::kFixedStep) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }
    Engine::Node* Scene() { return runtime->SceneRoot(); }

    std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace TestSupport
