/*
 * Simulates particles on the CPU and draws them as one batch of triangles. Update first ages and
 * moves the living particles, then adds new ones from the steady rate and from timed bursts, both
 * of which end in Spawn. Spawn fixes a particle's random values and its coordinate space at birth,
 * and Draw has to read positions in that same space. playTime, rateCarry and burstCyclesFired hold
 * the progress of the current cycle, and Play resets them together.
 */
#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// Frame steps never add up to a lifetime exactly (fifty 0.02 s steps make 0.99999994 s); a
// particle this close to its end is done.
constexpr float kLifeEpsilon = 1e-4f;

Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kPi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void AddQuad(DrawCommand& cmd, Vec2 centre, float half, float rotation, Color color, bool textured) {
    // The command holds many shapes in one vertex list, so indices are offset by what is already
    // there: the second quad starts at 4 and adds 4, 5, 6 and 4, 6, 7.
    int base = static_cast<int>(cmd.vertices.size());
    // Top-left, top-right, bottom-right, bottom-left; uv (0, 0) is the picture's top-left.
    const Vec2 corners[4] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        cmd.vertices.push_back({centre + Rotate(corners[i], rotation), color, textured ? uvs[i] : Vec2{}});
    cmd.indices.insert(cmd.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A filled outline around centre: the unit outline scaled by scale and turned by rotation.
void AddFan(DrawCommand& cmd, Vec2 centre, const std::vector<Vec2>& unitOutline, float scale, float rotation,
            Color color) {
    int base = static_cast<int>(cmd.vertices.size());
    cmd.vertices.push_back({centre, color, {}});
    for (Vec2 p : unitOutline) cmd.vertices.push_back({centre + Rotate(p * scale, rotation), color, {}});
    int n = static_cast<int>(unitOutline.size());
    // The modulo joins the last outline point back to the first: with 16 points the final triangle
    // is base, base + 16, base + 1.
    for (int i = 0; i < n; ++i) cmd.indices.insert(cmd.indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
}

std::vector<Vec2> UnitCircle() {
    constexpr int kSegments = 16;
    std::vector<Vec2> out;
    out.reserve(kSegments);
    for (int i = 0; i < kSegments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kSegments);
        out.push_back({std::cos(a), std::sin(a)});
    }
    return out;
}

// Half-size 1; radius as a share of that half-size.
std::vector<Vec2> UnitRoundedSquare(float radius) {
    // At 1 the four centres meet and the outline is a circle; at 0 the five points of a corner
    // coincide and the shape is a plain square.
    radius = std::clamp(radius, 0.0f, 1.0f);
    std::vector<Vec2> out;
    float inner = 1.0f - radius;
    const Vec2 centres[4] = {{inner, inner}, {-inner, inner}, {-inner, -inner}, {inner, -inner}};
    constexpr int kSteps = 4;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kSteps; ++i) {
            // A corner covers a quarter turn including both ends, so it gives 5 points and the
            // outline 20; the straight sides are the gaps between corners.
            float a = (static_cast<float>(corner) + static_cast<float>(i) / kSteps) * kPi * 0.5f;
            out.push_back(centres[corner] + Vec2{std::cos(a) * radius, std::sin(a) * radius});
        }
    }
    return out;
}

}  // namespace

float FloatRange::Pick() const {
    // A constant range draws no random number, so turning a constant into a real range shifts the
    // later draws of a seeded run.
    return min == max ? min : Random::Instance().Range(min, max);
}

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    emitting = true;
    played = true;
    playTime = 0.0f;
    rateCarry = 0.0f;
    // The counters have to be zeroed before FireDueBursts, or bursts spent in an earlier run would
    // not fire again. Particles still flying from that run stay.
    burstCyclesFired.assign(bursts.size(), 0);
    FireDueBursts();
}

void ParticleEmitter::Stop(bool clear) {
    emitting = false;
    if (clear) particles.clear();
}

void ParticleEmitter::Clear() {
    particles.clear();
}

void ParticleEmitter::Emit(int count) {
    played = true;
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Node* node = GetNode();
    if (!node) return;
    Random& random = Random::Instance();

    Vec2 start;
    if (shape == EmitterShape::Circle && shapeRadius > 0.0f) {
        float a = random.Range(0.0f, 2.0f * kPi);
        // The square root evens out the spread over the area: a plain Value() would put half the
        // particles inside half the radius, which is a quarter of the disc.
        float r = shapeRadius * std::sqrt(random.Value());
        start = {std::cos(a) * r, std::sin(a) * r};
    } else if (shape == EmitterShape::Rect) {
        Rect rect = node->LocalRect();
        start = {random.Range(rect.x, rect.x + rect.w), random.Range(rect.y, rect.y + rect.h)};
    }
    float direction = angle + random.Range(-0.5f, 0.5f) * angleSpread;
    float radians = direction * kPi / 180.0f;
    Vec2 velocity = Vec2{std::cos(radians), std::sin(radians)} * startSpeed.Pick();

    Particle p;
    if (simulationSpace == ParticleSpace::World) {
        Affine m = node->CanvasMatrix();
        p.position = m.Apply(start);
        Vec2 turned = m.ApplyVector(velocity);
        float length = turned.Length();
        // Turned with the node, but the speed stays in canvas units.
        p.velocity = length > 0.0f ? turned * (velocity.Length() / length) : Vec2{};
    } else {
        p.position = start;
        p.velocity = velocity;
    }
    p.lifetime = std::max(0.0f, startLifetime.Pick());
    float sizePoint = random.Value();
    p.sizeStart = startSize.At(sizePoint);
    p.sizeEnd = endSize.At(sizePoint);
    p.rotation = startRotation.Pick();
    p.spin = angularVelocity.Pick();
    p.color = startColor == startColor2 ? startColor : Color::Lerp(startColor, startColor2, random.Value());
    particles.push_back(p);
}

void ParticleEmitter::FireDueBursts() {
    if (burstCyclesFired.size() != bursts.size()) burstCyclesFired.resize(bursts.size(), 0);
    for (size_t i = 0; i < bursts.size(); ++i) {
        const ParticleBurst& b = bursts[i];
        int cycles = std::max(1, b.cycles);
        // A loop, so a long frame catches up: with time 0, cycles 3 and interval 0.1, a step from
        // 0 to 0.25 fires the repeats due at 0.1 and 0.2 together.
        while (burstCyclesFired[i] < cycles &&
               b.time + static_cast<float>(burstCyclesFired[i]) * b.interval <= playTime + kLifeEpsilon) {
            ++burstCyclesFired[i];
            for (int k = 0; k < b.count; ++k) Spawn();
        }
    }
}

void ParticleEmitter::Advance(float dt) {
    Vec2 pull = gravity;
    if (simulationSpace == ParticleSpace::Local && GetNode() && gravity != Vec2{})
        pull = GetNode()->CanvasMatrix().Inverse().ApplyVector(gravity);
    // Raising to dt makes drag independent of the frame rate: at 0.5, one 1 s step keeps 0.5 of
    // the speed and two 0.5 s steps keep 0.707 each, again 0.5.
    float keep = drag > 0.0f ? std::pow(std::max(0.0f, 1.0f - std::min(drag, 1.0f)), dt) : 1.0f;
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity += pull * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime - kLifeEpsilon; });
}

void ParticleEmitter::Update(float dt) {
    if (dt > 0.0f) Advance(dt);

    if (emitting) {
        playTime += dt;
        if (rateOverTime > 0.0f) {
            // Only the part of this frame inside the cycle counts for a one-shot emitter.
            float live = looping ? dt : std::max(0.0f, dt - std::max(0.0f, playTime - duration));
            // Fractions carry over: 30 per second at 0.016 s adds 0.48 a frame, so two frames give
            // none and the third reaches 1.44, spawning 1 and keeping 0.44.
            rateCarry += rateOverTime * live;
            int count = static_cast<int>(rateCarry);
            rateCarry -= static_cast<float>(count);
            for (int i = 0; i < count; ++i) Spawn();
        }
        FireDueBursts();
        if (playTime >= duration - kLifeEpsilon) {
            if (looping && duration > 0.0f) {
                // The overshoot is kept so loops do not drift: 1.03 in a 1 s cycle restarts at
                // 0.03. The max covers a cycle that ended just short of duration, within the
                // epsilon.
                playTime = std::max(0.0f, playTime - duration);
                burstCyclesFired.assign(bursts.size(), 0);
                FireDueBursts();
            } else {
                emitting = false;
            }
        }
    }

    // played keeps an emitter that has not emitted yet from destroying its node, and clearing it
    // makes the request happen once.
    if (played && destroyOnFinish && !IsAlive() && GetNode()) {
        played = false;
        GetNode()->Destroy();
    }
}

void ParticleEmitter::Draw(const DrawContext& context) {
    if (particles.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawKind::Geometry;
    cmd.color = Color::White();
    cmd.texture = sprite;
    bool local = simulationSpace == ParticleSpace::Local;
    const Affine& m = context.transform;
    Vec2 axis = m.AxisScale();
    // A particle has a single size, so uneven scale is averaged: axes 2 and 4 give 3. World
    // particles are already in canvas units and take neither scale nor turn.
    float scale = local ? (axis.x + axis.y) * 0.5f : 1.0f;
    float turn = local ? m.RotationDegrees() : 0.0f;
    static const std::vector<Vec2> circle = UnitCircle();
    std::vector<Vec2> rounded;
    // cornerRoundness is a share of the full size but the outline has half-size 1, hence the
    // doubling: 0.3 becomes 0.6.
    if (sprite.empty() && look == ParticleLook::RoundedSquare) rounded = UnitRoundedSquare(cornerRoundness * 2.0f);
    cmd.vertices.reserve(particles.size() * (sprite.empty() ? 21 : 4));

    for (const Particle& p : particles) {
        float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
        float size = Lerp(p.sizeStart, p.sizeEnd, t) * scale;
        if (size <= 0.0f) continue;
        Color c = color * Color::Lerp(p.color, endColor, t);
        if (c.a <= 0.0f) continue;
        Vec2 centre = local ? m.Apply(p.position) : p.position;
        float rotation = p.rotation + turn;
        float half = size * 0.5f;
        if (!sprite.empty() || look == ParticleLook::Square) {
            AddQuad(cmd, centre, half, rotation, c, !sprite.empty());
        } else if (look == ParticleLook::RoundedSquare) {
            AddFan(cmd, centre, rounded, half, rotation, c);
        } else {
            AddFan(cmd, centre, circle, half, 0.0f, c);
        }
    }
    if (cmd.indices.empty()) return;
    if (GetNode()) cmd.localRect = GetNode()->LocalRect();
    context.Emit(std::move(cmd));
}

}  // namespace Engine
