/*
 * Builds the reveal effect and plays its one flight. Build assembles a star and two emitters under
 * a root, and is registered as a template so that clones can be made by path. Awake finds the
 * parts and hides the star; Start flies the root to the board and destroys it at the end. The root
 * must be placed before Start, as the flight begins wherever it then is.
 */
#include "ui/footer/RevealParticleUi.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/storage/Templates.h"
#include "game/board/GameBoardUI.h"
#include "ui/footer/FooterSprites.h"

namespace GameSystem::UI::Footer {

using namespace Engine;

namespace {
ParticleEmitter* MakeSparkles(Node* parent, const std::string& name) {
    Node* node = parent->CreateChild(name);
    node->sizeDelta = {10, 10};
    auto* emitter = node->AddComponent<ParticleEmitter>();
    // In world space, particles already emitted stay where they are while the root flies on, which
    // draws the trail.
    emitter->simulationSpace = ParticleSpace::World;
    emitter->sprite = FooterSprites::kSparkle;
    emitter->angularVelocity = {-300.0f, 300.0f};
    return emitter;
}
}  // namespace

Node* RevealParticleUi::Build(Node* parent) {
    Node* root = Node::Create("RevealParticleEffect", parent);
    root->sizeDelta = {160, 160};

    ParticleEmitter* trail = MakeSparkles(root, "Trail");
    trail->looping = true;
    trail->rateOverTime = 70.0f;
    trail->startLifetime = {0.25f, 0.45f};
    trail->startSpeed = {20.0f, 80.0f};
    trail->startSize = {18.0f, 34.0f};
    trail->endSize = {4.0f, 8.0f};
    trail->startColor = Color::Hex(0xFFF3B0);
    trail->startColor2 = Color::Hex(0xFFC83D);
    trail->endColor = Color::Hex(0xFF9F1C, 0.0f);

    ParticleEmitter* burst = MakeSparkles(root, "Burst");
    burst->duration = 0.1f;
    burst->bursts = {ParticleBurst{0.0f, 18, 1, 0.1f}};
    burst->startLifetime = {0.35f, 0.6f};
    burst->startSpeed = {260.0f, 520.0f};
    burst->drag = 2.5f;
    burst->startSize = {22.0f, 40.0f};
    burst->endSize = {4.0f, 8.0f};
    burst->startColor = Color::Hex(0xFFFFFF);
    burst->startColor2 = Color::Hex(0xFFD84D);
    burst->endColor = Color::Hex(0xFFB020, 0.0f);

    Node* starNode = root->CreateChild("Star");
    starNode->Stretch();
    starNode->AddComponent<Image>(FooterSprites::kStar)->preserveAspect = true;

    // Added last, so the children exist by the time Awake looks them up by name.
    root->AddComponent<RevealParticleUi>();
    return root;
}

void RevealParticleUi::RegisterTemplate() {
    Templates::Register(kTemplatePath, &RevealParticleUi::Build);
}

void RevealParticleUi::Awake() {
    Node* node = GetNode();
    // Parts assigned beforehand are kept; only missing ones are looked up.
    if (!starImage)
        if (Node* star = node->Find("Star")) starImage = star->GetComponent<Image>();
    if (!trail)
        if (Node* t = node->Find("Trail")) trail = t->GetComponent<ParticleEmitter>();
    if (!burst)
        if (Node* b = node->Find("Burst")) burst = b->GetComponent<ParticleEmitter>();
    if (starImage) {
        starImage->SetAlpha(0.0f);
        starImage->GetNode()->SetActive(false);
    }
}

Vec2 RevealParticleUi::FlightTarget() const {
    if (auto* board = Board::GameBoardUI::Instance()) {
        Node* area = board->GetNode()->Parent() ? board->GetNode()->Parent() : board->GetNode();
        // The area's centre goes from local to canvas units, then is divided down to the world
        // units TweenMove is given.
        const Vec2 canvas = area->CanvasMatrix().Apply(area->LocalRect().Center());
        return canvas / kCanvasUnitsPerWorldUnit;
    }
    return GetNode()->WorldPosition() + Vec2{0.0f, 4.0f};
}

void RevealParticleUi::Start() {
    Node* node = GetNode();
    node->SetSortingOverride(DrawLayer::LetterBox, kSortingOrder);
    // Without a star there is nothing to animate, and no sequence would ever remove the node.
    if (!starImage) {
        node->Destroy();
        return;
    }
    Node* starNode = starImage->GetNode();
    starNode->SetActive(true);
    starNode->localScale = {0.4f, 0.4f};
    if (trail) trail->Play();

    // Taken once, so the star does not follow a board that moves during the flight.
    const Vec2 target = FlightTarget();
    flight = MakeSequence(node);
    // Joined tweens start together with this fade, so the longest, 0.45 s, sets when the burst
    // fires.
    flight.Append(TweenFade(starImage, 1.0f, 0.1f));
    flight.Join(TweenScale(starNode, 1.25f, 0.2f).SetEase(Ease::OutBack));
    flight.Join(TweenMove(node, target, kFlightDuration).SetEase(Ease::InOutSine));
    // Only the star child turns; the root and its emitters keep their orientation.
    flight.Join(TweenRotate(starNode, -360.0f, kFlightDuration).SetEase(Ease::OutQuad));
    flight.AppendCallback([this] {
        if (trail) trail->Stop();
        if (burst) burst->Play();
    });
    flight.Append(TweenScale(starNode, 1.8f, 0.2f));
    flight.Join(TweenFade(starImage, 0.0f, 0.2f));
    // The wait is 1.2 - 0.45 - 0.2 = 0.55 s. Burst particles live at most 0.6 s, so those emitted
    // at 0.45 are gone by 1.05, before the root is destroyed at 1.2.
    flight.AppendInterval(kLifetime - kFlightDuration - 0.2f);
    flight.AppendCallback([node] { node->Destroy(); });
}

}  // namespace GameSystem::UI::Footer
