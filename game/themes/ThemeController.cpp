/*
 * Builds one theme's background as a node tree and runs it: a full-size picture, moving parts with
 * an animator each, and particle emitters, all taken from the theme's look. Starting fades the
 * whole group in, sends the animators from Idle to Ease and plays the emitters; stopping fades it
 * out first and halts them only afterwards. In themes 6, 18 and 21 a solved word also sets off a
 * short extra clip, after which the part goes back to Ease. Animators and emitters are kept in
 * lists beside their field names, and the event handlers find them by those names.
 */
#include "game/themes/ThemeController.h"

#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/time/Tween.h"
#include "game/themes/ThemeLooks.h"

using namespace Engine;

namespace GameSystem::Themes {

namespace {

constexpr float kCanvasW = 1080.0f;
constexpr float kCanvasH = 1920.0f;

// Canvas point of the art tool (y down from the top-left) -> anchored position from the centre.
Vec2 FromArt(float x, float y) {
    // The centre (540, 960) becomes (0, 0), and (940, 420) becomes (400, 540): y changes sign
    // because anchored positions grow upwards.
    return {x - kCanvasW * 0.5f, kCanvasH * 0.5f - y};
}

// The looping clip of one motion around the rest pose p. Every clip starts and ends at rest, so
// "stopEase" never makes a part jump.
AnimationClip EaseClip(const std::string& motion, Vec2 p) {
    AnimationClip c;
    if (motion == "drift") {
        // Each key is a time and a value; the empty path means the animator's own node, while a
        // name means a child of it.
        c.Position("", {{0, p}, {9, p + Vec2{130, 0}}, {18, p}}, Ease::InOutSine);
    } else if (motion == "bob" || motion == "owl" || motion == "parrot") {
        const float lift = motion == "bob" ? 26.0f : 10.0f;
        c.Position("", {{0, p}, {2, p + Vec2{0, lift}}, {4, p}}, Ease::InOutSine);
    } else if (motion == "sway") {
        // The swing from 3.5 to -3.5 degrees gets 3 seconds and each half swing 1.5, so the part
        // rocks evenly to both sides.
        c.Rotation("", {{0, 0}, {1.5f, 3.5f}, {4.5f, -3.5f}, {6, 0}}, Ease::InOutSine);
    } else if (motion == "swim") {
        // From off the right edge to off the left, facing the way it goes.
        c.Position("", {{0, {850, p.y}}, {9, {0, p.y + 40}}, {18, {-850, p.y}}}, Ease::Linear);
    } else if (motion == "walk") {
        // Only the height of the rest pose counts here. Both ends lie beyond the canvas's half
        // width of 540, so the loop's jump back to the right is out of sight for a part up to 420
        // units wide.
        c.Position("", {{0, {750, p.y}}, {40, {-750, p.y}}}, Ease::Linear);
    } else if (motion == "fly") {
        // Crosses the other way from swim and walk, left to right, 60 units higher in the middle.
        c.Position("", {{0, {-700, p.y}}, {7, {0, p.y + 60}}, {14, {700, p.y}}}, Ease::Linear);
    } else if (motion.rfind("flap:", 0) == 0) {
        // Two frames shown by turns: the bird's wings up, then its wings-down child.
        const std::string down = motion.substr(5);
        // The two tints use the same key times with opposite values, so one frame shows while the
        // other is hidden. The change takes only 0.01 seconds, which makes it a switch and not a
        // fade.
        const Color on = Color::White(), off = Color::White().WithAlpha(0);
        c.Tint("", {{0, on}, {0.17f, on}, {0.18f, off}, {0.35f, off}, {0.36f, on}})
            .Tint(down, {{0, off}, {0.17f, off}, {0.18f, on}, {0.35f, on}, {0.36f, off}});
    } else if (motion == "spin") {
        // One full turn ends looking just as it began, so the loop has no visible seam.
        c.Rotation("", {{0, 0}, {12, -360}}, Ease::Linear);
    } else if (motion == "spinbeam") {
        c.Rotation("", {{0, -16}, {3, 14}, {6, -16}}, Ease::InOutSine);
    } else if (motion == "pulse") {
        c.Scale("", {{0, {1, 1}}, {1.5f, {1.08f, 1.08f}}, {3, {1, 1}}}, Ease::InOutSine)
            .Tint("",
                  {{0, Color::White().WithAlpha(0.75f)}, {1.5f, Color::White()}, {3, Color::White().WithAlpha(0.75f)}});
    } else if (motion == "blink") {
        c.Tint("", {{0, Color::White()}, {1.2f, Color::White().WithAlpha(0.45f)}, {2.4f, Color::White()}},
               Ease::InOutSine);
    } else if (motion == "aurora") {
        c.Position("", {{0, p}, {6, p + Vec2{90, 10}}, {12, p}}, Ease::InOutSine)
            .Tint("",
                  {{0, Color::White().WithAlpha(0.65f)}, {6, Color::White()}, {12, Color::White().WithAlpha(0.65f)}});
    } else if (motion == "rise") {
        c.Position("", {{0, p}, {2.5f, p + Vec2{10, 30}}, {5, p}}, Ease::InOutSine)
            .Scale("", {{0, {0.92f, 0.92f}}, {2.5f, {1.08f, 1.08f}}, {5, {0.92f, 0.92f}}}, Ease::InOutSine);
    } else if (motion == "wave") {
        c.Scale("", {{0, {1, 1}}, {0.6f, {0.82f, 1.04f}}, {1.2f, {1, 1}}}, Ease::InOutSine);
    } else {
        // A motion not named above gets a clip without any tracks, so the part simply keeps its
        // pose in Ease.
        c.SetLength(1.0f);
    }
    return c;
}

// Where a part turns: swaying things rock on their foot, the lighthouse beam on its lamp.
Vec2 PivotOf(const std::string& motion) {
    // AddPart shifts the node by half its size for these two pivots; a new pivot here needs a
    // matching shift there.
    if (motion == "sway") return {0.5f, 0.0f};
    if (motion == "spinbeam") return {0.0f, 0.5f};
    return {0.5f, 0.5f};
}

}  // namespace

ThemeController* ThemeController::Create(Node* parent, int themeId) {
    Node* root = Node::Create("Theme" + std::to_string(themeId), parent);
    root->Stretch();
    auto* controller = root->AddComponent<ThemeController>();
    // Set before Build, which picks the back picture by the id, and before AddPart, which tests it
    // for the orb.
    controller->themeId = themeId;
    controller->Build(ThemeLooks::Instance().Find(themeId));
    return controller;
}

void ThemeController::Awake() {
    group = GetNode()->GetComponent<FadeGroup>();
    if (!group) group = GetNode()->AddComponent<FadeGroup>();
    // The background covers its whole parent, so it must not catch touches meant for the game.
    group->blocksRaycasts = false;
    group->interactable = false;
    // A background is born invisible and shows itself when started.
    group->alpha = 0.0f;
}

void ThemeController::Build(const ThemeLook* look) {
    Node* back = Node::Create("Back", GetNode());
    back->Stretch();
    back->AddComponent<Image>(ThemeLooks::BackgroundSprite(themeId));
    // A theme without a look still gets its still picture, with no parts or emitters.
    if (!look) return;
    for (const ThemePart& part : look->parts) AddPart(GetNode(), part);
    for (const std::string& entry : look->emitters) {
        // An entry is a field name, a colon and a kind: "a:snow" gives field "a" with snow, and a
        // bare "a" gives field "a" with stars.
        const size_t colon = entry.find(':');
        AddEmitter(entry.substr(0, colon), colon == std::string::npos ? "stars" : entry.substr(colon + 1));
    }
}

void ThemeController::AddPart(Node* parent, const ThemePart& part) {
    // The node takes the last piece of the sprite path. Without a slash, rfind gives npos, and
    // npos + 1 wraps to 0, so the whole string is the name.
    const std::string name = part.sprite.substr(part.sprite.rfind('/') + 1);
    if (part.motion == "flap") {
        // The wings-down frame rides on the bird that flies; the bird's own second animator
        // shows the two frames by turns.
        Node* bird = nullptr;
        // Finds the bird by node name among the animators made so far. The look must therefore
        // list a part whose sprite ends in "/Bird" before its flap part, or the wings are left
        // out.
        for (Animator* a : animators)
            if (a->GetNode()->Name() == "Bird") bird = a->GetNode();
        if (!bird) return;
        Node* wings = Node::Create(name, bird);
        wings->Stretch();
        wings->AddComponent<Image>(part.sprite)->color = Color::White().WithAlpha(0);
        auto* flapper = bird->AddComponent<Animator>();
        AnimationClip rest;
        // At rest the wings-up picture shows and the child is hidden, the same state the flap clip
        // begins with.
        rest.Tint("", {{0, Color::White()}}).Tint(name, {{0, Color::White().WithAlpha(0)}}).SetLength(0.1f);
        flapper->AddState("Idle", rest, true).AddState("Ease", EaseClip("flap:" + name, {}), true);
        flapper->AddTransition("Idle", "Ease", kEase).AddAnyStateTransition("Idle", kStopEase);
        // Recorded like any other animator, so the start and stop triggers reach it together with
        // the one that moves the bird.
        animatorNames.push_back(part.field);
        animators.push_back(flapper);
        return;
    }
    Vec2 rest = FromArt(part.x, part.y);
    Node* node = Node::Create(name, parent);
    node->pivot = PivotOf(part.motion);
    // The pivot is at the foot, so the node goes down half its height to leave the picture where
    // the art tool had it: a part 200 high with its centre at y 50 gets its foot at -50.
    if (part.motion == "sway") rest.y -= part.height * 0.5f;
    // The same for a pivot on the left edge: a beam 300 wide moves 150 to the left.
    if (part.motion == "spinbeam") rest.x -= part.width * 0.5f;
    node->anchoredPosition = rest;
    node->sizeDelta = {part.width, part.height};
    node->AddComponent<Image>(part.sprite);

    auto* animator = node->AddComponent<Animator>();
    AnimationClip idle;
    // Idle sets position, rotation and scale to the rest pose, so going back to it undoes whatever
    // the Ease clip had moved, turned or resized.
    idle.Position("", {{0, rest}}).Rotation("", {{0, 0}}).Scale("", {{0, {1, 1}}}).SetLength(0.1f);
    animator->AddState("Idle", idle, true).AddState("Ease", EaseClip(part.motion, rest), true);
    // Ease can only be entered from Idle here, but the stop trigger works from any state, also in
    // the middle of a blink, hop or flare.
    animator->AddTransition("Idle", "Ease", kEase).AddAnyStateTransition("Idle", kStopEase);
    if (part.motion == "owl") {
        // The blink: lids close over the eyes for a moment.
        Node* lids = Node::Create("Lids", node);
        lids->Stretch();
        // The lids' picture is looked up in the same folder as the owl's own.
        auto* lidImage = lids->AddComponent<Image>(part.sprite.substr(0, part.sprite.rfind('/') + 1) + "OwlLids");
        lidImage->color = Color::White().WithAlpha(0);
        AnimationClip blink;
        blink
            .Tint("Lids", {{0, Color::White().WithAlpha(0)},
                           {0.06f, Color::White()},
                           {0.3f, Color::White()},
                           {0.36f, Color::White().WithAlpha(0)}})
            .SetLength(0.45f);
        // Added without the loop flag that Idle and Ease have. When it ends, the listener below
        // calls OwlBlinkFinished, which sets the trigger for the way back to Ease.
        animator->AddState("Blink", blink)
            .AddTransition("Ease", "Blink", "blink")
            .AddTransition("Blink", "Ease", kEase);
        animator->onStateFinished.AddListener([this](const std::string& state) {
            if (state == "Blink") OwlBlinkFinished();
        });
    } else if (part.motion == "parrot") {
        AnimationClip hop;
        // All keys are offsets from the rest position, with a high hop of 70 and a lower one of
        // 30, and the last key is back at rest.
        hop.Position("",
                     {{0, rest}, {0.2f, rest + Vec2{0, 70}}, {0.45f, rest}, {0.6f, rest + Vec2{0, 30}}, {0.8f, rest}},
                     Ease::OutQuad)
            .Rotation("", {{0, 0}, {0.2f, 12}, {0.45f, -10}, {0.8f, 0}});
        animator->AddState("Parrot", hop)
            .AddTransition("Ease", "Parrot", "parrot")
            .AddTransition("Parrot", "Ease", kEase);
        // The same round trip as the owl's: the end of the hop is reported, and
        // ParrotAnimationFinished sends the bird back to Ease.
        animator->onStateFinished.AddListener([this](const std::string& state) {
            if (state == "Parrot") ParrotAnimationFinished();
        });
    } else if (themeId == 21 && part.field == "animator") {
        // The wishing orb flares at every found word and then breathes on as before.
        AnimationClip flare;
        flare.Scale("", {{0, {1, 1}}, {0.25f, {1.6f, 1.6f}}, {0.7f, {1, 1}}}, Ease::OutQuad);
        // The way back names no trigger, and no finish listener is attached, unlike for the owl
        // and the parrot.
        animator->AddState("Correct", flare)
            .AddTransition("Ease", "Correct", "correct")
            .AddTransition("Correct", "Ease");
    }
    // Both lists must grow together, since FindAnimator uses the index of the name to pick the
    // animator.
    animatorNames.push_back(part.field);
    animators.push_back(animator);
}

// Sets the common values first, then lets the kind override them. An unknown kind keeps the common
// values and is still registered, so it plays with the others.
void ThemeController::AddEmitter(const std::string& field, const std::string& kind) {
    Node* node = Node::Create(field, GetNode());
    auto* e = node->AddComponent<ParticleEmitter>();
    e->looping = true;
    e->duration = 5.0f;
    e->shape = EmitterShape::Rect;
    const Color white = Color::White();
    // Takes the centre of the birth area in art coordinates, y down, and then its width and
    // height.
    auto place = [node](float x, float y, float w, float h) {
        node->anchoredPosition = FromArt(x, y);
        node->sizeDelta = {w, h};
    };
    if (kind == "stars" || kind == "twinkle") {
        // Twinkles over the sky below the topic's band.
        place(540, 900, 1080, 1100);
        // At 9 a second and at most 3.2 seconds of life about 29 twinkles are alive at once, well
        // under the cap of 60.
        e->rateOverTime = kind == "stars" ? 5.0f : 9.0f;
        e->startLifetime = {1.6f, 3.2f};
        e->startSpeed = {0, 8};
        e->startSize = {7, 16};
        e->endSize = {1, 3};
        e->startColor = white;
        e->startColor2 = Color::Hex(0xFFF1B8);
        e->endColor = white.WithAlpha(0);
        e->look = ParticleLook::Circle;
        e->maxParticles = 60;
    } else if (kind == "meteor" || kind == "meteorRight") {
        // A field name ending in 2 also flies to the right, so a second plain "meteor" emitter
        // crosses the first.
        const bool right = kind == "meteorRight" || field.back() == '2';
        place(right ? 140 : 940, 420, 160, 60);
        e->shape = EmitterShape::Rect;
        // About one meteor every 2.2 seconds.
        e->rateOverTime = 0.45f;
        e->startLifetime = {1.0f, 1.4f};
        e->startSpeed = {700, 950};
        // The two directions mirror each other: -35 points down to the right from the left side,
        // and 215, which is 180 + 35, down to the left from the right side.
        e->angle = right ? -35.0f : 215.0f;
        e->angleSpread = 8.0f;
        e->startSize = {14, 18};
        e->endSize = {2, 3};
        e->startColor = white;
        e->startColor2 = Color::Hex(0xBDF4FF);
        e->endColor = Color::Hex(0x7CF3FF, 0);
        e->maxParticles = 10;
    } else if (kind == "bubbles") {
        // Born between y 1100 and 1900, the lower part of the canvas, and sent upwards by the
        // angle of 90.
        place(540, 1500, 1080, 800);
        e->rateOverTime = 4.0f;
        e->startLifetime = {6, 9};
        e->startSpeed = {90, 150};
        e->angle = 90;
        e->angleSpread = 20;
        e->startSize = {10, 26};
        // Larger than the start size, so bubbles swell as they rise.
        e->endSize = {14, 30};
        e->startColor = white.WithAlpha(0.55f);
        e->startColor2 = Color::Hex(0xBDF4FF, 0.4f);
        e->endColor = white.WithAlpha(0);
        e->maxParticles = 60;
    } else if (kind == "fireflies") {
        place(540, 1450, 1080, 700);
        e->rateOverTime = 6.0f;
        e->startLifetime = {3, 5};
        e->startSpeed = {15, 45};
        e->startSize = {12, 22};
        e->endSize = {4, 8};
        e->startColor = Color::Hex(0xE9FF7A);
        e->startColor2 = Color::Hex(0xFFF3A0);
        e->endColor = Color::Hex(0xB6FF5A, 0);
        e->maxParticles = 50;
    } else if (kind == "leaves") {
        // A strip only 40 high, from y 310 to 350; the leaves fall out of it at angle 270,
        // straight down give or take the spread.
        place(540, 330, 1080, 40);
        e->rateOverTime = 2.2f;
        e->startLifetime = {9, 12};
        e->startSpeed = {90, 150};
        e->angle = 270;
        e->angleSpread = 50;
        e->startSize = {26, 40};
        e->endSize = {24, 36};
        e->startRotation = {0, 360};
        e->angularVelocity = {-120, 120};
        e->look = ParticleLook::RoundedSquare;
        e->cornerRoundness = 0.5f;
        e->startColor = Color::Hex(0xF28C28);
        e->startColor2 = Color::Hex(0xC0392B);
        e->endColor = Color::Hex(0xE67E22, 0);
        e->maxParticles = 40;
    } else if (kind == "snow") {
        place(540, 320, 1080, 40);
        // 5.5 a second for up to 16 seconds makes 88 flakes, just under the cap of 90. Raising the
        // rate or the lifetime needs a higher cap, or the cap will hold the snow back.
        e->rateOverTime = 5.5f;
        e->startLifetime = {12, 16};
        e->startSpeed = {70, 120};
        e->angle = 270;
        e->angleSpread = 30;
        e->startSize = {8, 18};
        e->endSize = {8, 18};
        e->startColor = white;
        e->startColor2 = Color::Hex(0xDDEBFF);
        e->endColor = white.WithAlpha(0.2f);
        e->maxParticles = 90;
    } else if (kind == "balloons") {
        // Born all over the lower sky, so the first ones are up and about at once.
        place(540, 1450, 1080, 900);
        // 0.6 a second for up to 20 seconds keeps at most about 12 balloons in the air, under the
        // cap of 14.
        e->rateOverTime = 0.6f;
        e->startLifetime = {16, 20};
        e->startSpeed = {80, 120};
        e->angle = 90;
        e->angleSpread = 16;
        e->startSize = {90, 130};
        e->endSize = {90, 130};
        e->sprite = "Sprites/ThemeBackgrounds/Common/Balloon";
        e->startColor = Color::Hex(0xFF4D6D);
        e->startColor2 = Color::Hex(0xFFC43D);
        e->endColor = Color::Hex(0xFF7AA2);
        e->maxParticles = 14;
    }
    emitterNames.push_back(field);
    emitters.push_back(e);
}

void ThemeController::StartAnimation(bool animated) {
    // Cancels a stop that is still waiting for its fade; otherwise it would switch the node off
    // shortly after this start.
    stopping.Stop();
    GetNode()->SetActive(true);
    // A fade-out still running would pull the alpha down against the new value.
    KillTweens(group);
    if (animated) {
        TweenFade(group, 1.0f, kFadeDuration);
    } else {
        group->alpha = 1.0f;
    }
    for (Animator* a : animators) a->SetTrigger(kEase);
    for (ParticleEmitter* e : emitters) e->Play();
    // Can be called on every start: the subscribed flag keeps a second start from subscribing
    // twice.
    Subscribe();
}

void ThemeController::StopAnimation() {
    KillTweens(group);
    TweenFade(group, 0.0f, kFadeDuration);
    // A second stop during the fade begins the wait anew, in step with the new fade, so only one
    // routine is ever pending.
    stopping.Stop();
    stopping = StartRoutine(StopAfterFade());
}

// Runs once the fade is over. Until then parts and particles keep moving and solved words still
// get their reaction, so nothing freezes while it can be seen. The node is switched off last,
// after the animators have their stop trigger and the emitters are stopped.
Routine ThemeController::StopAfterFade() {
    co_await Wait(kFadeDuration);
    for (Animator* a : animators) a->SetTrigger(kStopEase);
    for (ParticleEmitter* e : emitters) e->Stop();
    Unsubscribe();
    GetNode()->SetActive(false);
}

void ThemeController::OwlBlinkFinished() {
    // The look must give the owl this field name; without a match nothing sets the trigger that
    // leads out of Blink.
    if (Animator* owl = FindAnimator("owlAnimator")) owl->SetTrigger(kEase);
}

void ThemeController::ParrotAnimationFinished() {
    if (Animator* parrot = FindAnimator("animator")) parrot->SetTrigger(kEase);
}

// Sends the trigger that AddPart wired from Ease to the extra clip. The trigger names and field
// names here must match the ones used there and in the look.
void ThemeController::WordSolved() {
    if (themeId == 6) {
        if (Animator* owl = FindAnimator("owlAnimator")) owl->SetTrigger("blink");
    } else if (themeId == 18) {
        if (Animator* parrot = FindAnimator("animator")) parrot->SetTrigger("parrot");
    } else if (themeId == 21) {
        if (Animator* orb = FindAnimator("animator")) orb->SetTrigger("correct");
    }
}

void ThemeController::Subscribe() {
    // Only the themes that WordSolved handles listen, so a new reaction needs its id in both
    // places.
    if (subscribed || (themeId != 6 && themeId != 18 && themeId != 21)) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnWordSolvedObservers.Subscribe(this, &ThemeController::WordSolved);
        // Set only when there was a publisher to subscribe to; without one, the next start tries
        // again.
        subscribed = true;
    }
}

void ThemeController::Unsubscribe() {
    if (!subscribed) return;
    // Cleared even if the publisher is already gone, for then there is nothing left to unsubscribe
    // from.
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnWordSolvedObservers.Unsubscribe(this, &ThemeController::WordSolved);
}

void ThemeController::OnDestroy() {
    // A background destroyed while on show never reached the end of StopAfterFade, so its
    // subscription is ended here.
    Unsubscribe();
}

Animator* ThemeController::FindAnimator(const std::string& field) const {
    // The first entry with the name wins if a look uses a field twice; a name not in the list
    // gives null, which the callers check for.
    for (size_t i = 0; i < animatorNames.size(); ++i)
        if (animatorNames[i] == field) return animators[i];
    return nullptr;
}

ParticleEmitter* ThemeController::FindEmitter(const std::string& field) const {
    // Works like FindAnimator, on the pair of lists that AddEmitter fills.
    for (size_t i = 0; i < emitterNames.size(); ++i)
        if (emitterNames[i] == field) return emitters[i];
    return nullptr;
}

}  // namespace GameSystem::Themes
