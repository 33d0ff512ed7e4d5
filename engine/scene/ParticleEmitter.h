#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Graphic.h"

namespace Engine {

// A value picked uniformly between two ends for each particle (equal ends: a constant).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads naturally
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    // Through the game's random source, so a seeded run replays the same sparks.
    float Pick() const;
    float At(float t) const { return min + (max - min) * t; }
};

// count particles at time seconds into each cycle, repeated cycles times interval apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

enum class ParticleSpace {
    Local,  // particles move with the emitter's node
    World,  // particles stay where they were born when the node moves (sparks left behind)
};

enum class ParticleLook { Circle, RoundedSquare, Square };
enum class EmitterShape { Point, Circle, Rect };

// Little sprites or shapes thrown out from a point: bursts and steady streams with lifetimes,
// speeds, spread, gravity, size and colour over life and spin. Simulated on the scaled frame
// clock in Update; drawn as one Geometry command per frame.
//
// Units are the node's local units in Local space and canvas units in World space. Vertex
// colours carry the graphic's colour times each particle's; fade-group opacity is in the
// command's colour, which the renderer multiplies in.
class ParticleEmitter : public Graphic {
public:
    // ---- emission ----
    float duration = 1.0f;  // one cycle; bursts and rate run inside it
    bool looping = false;
    bool playOnAwake = false;
    float rateOverTime = 0.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;
    EmitterShape shape = EmitterShape::Point;
    float shapeRadius = 0.0f;  // Circle: particles start anywhere inside it; Rect uses the node's rectangle

    // ---- each particle ----
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{300.0f};
    float angle = 90.0f;         // degrees, 0 = right, 90 = up (in the node's frame)
    float angleSpread = 360.0f;  // full width of the cone around angle
    // Start and end size are picked at the same point of their ranges: a big spark stays big.
    FloatRange startSize{24.0f};
    FloatRange endSize{24.0f};
    FloatRange startRotation{0.0f};    // degrees
    FloatRange angularVelocity{0.0f};  // degrees per second
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // each particle starts somewhere between the two
    Color endColor = Color::White().WithAlpha(0.0f);
    // Acceleration in canvas units per second squared ({0, -980} falls); in Local space it is turned
    // into the node's frame, so it pulls down the screen however the emitter is rotated.
    Vec2 gravity{0.0f, 0.0f};
    float drag = 0.0f;  // share of speed lost per second (0 none)

    // ---- looks ----
    ParticleSpace simulationSpace = ParticleSpace::Local;
    std::string sprite;  // resource path; empty draws shapes
    ParticleLook look = ParticleLook::Circle;
    float cornerRoundness = 0.3f;  // RoundedSquare: corner radius as a share of the size

    // Destroys the node once it has played and the last particle is gone.
    bool destroyOnFinish = false;

    // Restarts the cycle: time-0 bursts come out at once.
    void Play();
    // Stops emitting; the particles out there live on unless clear.
    void Stop(bool clear = false);
    void Clear();
    // count particles now, whether playing or not.
    void Emit(int count);

    bool IsEmitting() const { return emitting; }
    // Emitting, or particles still in the air.
    bool IsAlive() const { return emitting || !particles.empty(); }
    size_t ParticleCount() const { return particles.size(); }

    void Awake() override;
    void Update(float dt) override;
    void Draw(const DrawContext& context) override;

private:
    struct Particle {
        Vec2 position;  // local or canvas, by simulation space
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float sizeStart = 0.0f;
        float sizeEnd = 0.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
        Color color;
    };
    void Spawn();
    void FireDueBursts();
    void Advance(float dt);

    std::vector<Particle> particles;
    std::vector<int> burstCyclesFired;
    bool emitting = false;
    bool played = false;
    float playTime = 0.0f;
    float rateCarry = 0.0f;
};

}  // namespace Engine
