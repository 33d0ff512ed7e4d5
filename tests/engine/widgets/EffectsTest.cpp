#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Trail.h"
#include "tests/engine/widgets/WidgetFixture.h"

using namespace Engine;

namespace {

class EffectsTest : public WidgetTests::WidgetFixture {
protected:
    ParticleEmitter* MakeEmitter(Vec2 position = {}) {
        Node* n = Node::Create("Sparks", Scene());
        n->anchoredPosition = position;
        return n->AddComponent<ParticleEmitter>();
    }
    const DrawCommand* CommandOf(const std::string& nodeName) {
        for (const DrawCommand& cmd : runtime->LastDrawList().commands)
            if (cmd.nodeName == nodeName) return &cmd;
        return nullptr;
    }
};

TEST_F(EffectsTest, BurstLivesExactlyItsLifetimeThenTheNodeGoes) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->bursts = {{0.0f, 10}};
    emitter->startLifetime = 1.0f;
    emitter->destroyOnFinish = true;
    Ref<Node> node = emitter->GetNode();
    emitter->Play();
    EXPECT_EQ(emitter->ParticleCount(), 10u);  // time-0 bursts come out at once
    Step(49);
    EXPECT_EQ(emitter->ParticleCount(), 10u);
    EXPECT_TRUE(emitter->IsAlive());
    ASSERT_NE(CommandOf("Sparks"), nullptr);
    Step();  // 1 s: the last particle is gone and the node with it, at the end of that frame
    EXPECT_FALSE(node);
}

TEST_F(EffectsTest, RateAndRepeatedBurstsOverACycle) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->rateOverTime = 50.0f;  // one a frame
    emitter->startLifetime = 10.0f;
    emitter->duration = 1.0f;
    emitter->bursts = {{0.5f, 5, 3, 0.1f}};  // 5 at 0.5, 0.6 and 0.7 s
    emitter->Play();
    StepSeconds(0.4f);
    EXPECT_NEAR(static_cast<int>(emitter->ParticleCount()), 20, 1);
    StepSeconds(0.6f);
    EXPECT_FALSE(emitter->IsEmitting());
    EXPECT_NEAR(static_cast<int>(emitter->ParticleCount()), 50 + 15, 1);
    StepSeconds(1.0f);  // not looping: nothing more
    EXPECT_NEAR(static_cast<int>(emitter->ParticleCount()), 65, 1);
    emitter->Stop(true);
    EXPECT_FALSE(emitter->IsAlive());

    // Looping starts the cycle again, bursts included.
    emitter->looping = true;
    emitter->rateOverTime = 0.0f;
    emitter->Play();
    StepSeconds(2.0f);
    EXPECT_EQ(emitter->ParticleCount(), 30u);
    EXPECT_TRUE(emitter->IsEmitting());
}

TEST_F(EffectsTest, ParticlesFlyFallAndKeepToTheirSpace) {
    // Straight up at 500 with gravity -1000: after 0.5 s at the top, 125 up, then it falls.
    ParticleEmitter* emitter = MakeEmitter();
    emitter->startSpeed = 500.0f;
    emitter->angle = 90.0f;
    emitter->angleSpread = 0.0f;
    emitter->gravity = {0.0f, -1000.0f};
    emitter->startLifetime = 5.0f;
    emitter->look = ParticleLook::Square;
    emitter->Emit(1);
    StepSeconds(0.5f);
    const DrawCommand* cmd = CommandOf("Sparks");
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->kind, DrawKind::Geometry);
    ASSERT_EQ(cmd->vertices.size(), 4u);
    EXPECT_EQ(cmd->indices.size(), 6u);
    float top = (cmd->vertices[0].position.y + cmd->vertices[2].position.y) * 0.5f;
    EXPECT_NEAR(top, 125.0f, 6.0f);  // frame steps, not the exact curve

    // Local particles ride along with the node; world ones stay where they were born.
    struct Case {
        ParticleSpace space;
        float expectedX;
    };
    for (Case c : {Case{ParticleSpace::Local, 300.0f}, Case{ParticleSpace::World, 0.0f}}) {
        Node* n = Node::Create("Space", Scene());
        auto* e = n->AddComponent<ParticleEmitter>();
        e->simulationSpace = c.space;
        e->startSpeed = 0.0f;
        e->Emit(1);
        Step();
        n->anchoredPosition = {300.0f, 0.0f};
        Step();
        const DrawCommand* drawn = CommandOf("Space");
        ASSERT_NE(drawn, nullptr);
        EXPECT_NEAR(drawn->vertices[0].position.x, c.expectedX, 1e-3f);  // a circle's first vertex is its centre
        runtime->DestroyImmediate(n);
    }
}

TEST_F(EffectsTest, SameSeedSameSparks) {
    auto run = [&] {
        Random::Instance().Seed(77);
        ParticleEmitter* e = MakeEmitter();
        e->startSpeed = {100.0f, 400.0f};
        e->startSize = {10.0f, 40.0f};
        e->startLifetime = {0.5f, 2.0f};
        e->Emit(20);
        Step(10);
        std::vector<Vec2> out;
        for (const Vertex& v : CommandOf("Sparks")->vertices) out.push_back(v.position);
        runtime->DestroyImmediate(e->GetNode());
        return out;
    };
    std::vector<Vec2> first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST_F(EffectsTest, TrailRecordsTheNodeAndFadesToItsTail) {
    Node* n = Node::Create("Comet", Scene());
    auto* trail = n->AddComponent<Trail>();
    trail->time = 0.4f;
    trail->minVertexDistance = 10.0f;
    trail->startWidth = 40.0f;
    trail->endWidth = 0.0f;
    for (int i = 0; i < 10; ++i) {
        n->anchoredPosition = {20.0f * i, 0.0f};
        Step();
    }
    EXPECT_EQ(trail->PointCount(), 10u);
    const DrawCommand* cmd = CommandOf("Comet");
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->vertices.size(), 20u);
    EXPECT_EQ(cmd->indices.size(), 9u * 6u);
    // Full width and colour at the node, thinner and fainter toward the tail.
    const Vertex& headTop = cmd->vertices[18];
    const Vertex& headBottom = cmd->vertices[19];
    EXPECT_NEAR(headTop.position.x, 180.0f, 1e-3f);
    EXPECT_NEAR(headTop.position.y - headBottom.position.y, 40.0f, 1e-3f);
    EXPECT_GT(headTop.color.a, cmd->vertices[2].color.a);
    EXPECT_LT(cmd->vertices[2].position.y - cmd->vertices[3].position.y, 40.0f);

    // Standing still, and small moves under the vertex distance, add nothing; old points expire.
    n->anchoredPosition = {184.0f, 0.0f};
    StepSeconds(0.5f);
    EXPECT_LE(trail->PointCount(), 1u);
    trail->emitting = false;
    n->anchoredPosition = {400.0f, 0.0f};
    StepSeconds(0.5f);
    EXPECT_EQ(trail->PointCount(), 0u);
    EXPECT_EQ(CommandOf("Comet"), nullptr);

    trail->emitting = true;
    Step();
    n->anchoredPosition = {500.0f, 0.0f};
    Step();
    EXPECT_EQ(trail->PointCount(), 2u);
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0u);
}

}  // namespace
