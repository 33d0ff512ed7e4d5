/*
 * Shows the ranks as one tall scrolling column and closes back to the finish screen.
 * CreateTemplate builds the dialog, SetArguments stores the listener and the brain copy, and Start
 * builds the nodes and picks a path. With a copy, the celebration pauses the music, fades the copy
 * into the new rank's node and waits for that node to finish; without one, the nodes just fade in.
 * Both paths end at the continue button, which tells the listener and decides what follows.
 */
#include "ui/brain/NewBrainMapUi.h"

#include <algorithm>
#include <memory>

#include "core/analytics/AnalyticsSink.h"
#include "core/audio/AudioManager.h"
#include "core/data/BrainSystem.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/storage/Templates.h"
#include "engine/time/Tween.h"
#include "ui/FinishCanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/brain/BrainArt.h"
#include "ui/brain/NewBrainMapNodeUi.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"

using namespace Engine;

namespace Core::Ui {

namespace {

NewBrainMapUi* openMap = nullptr;

Data::BrainSystem* Brains() {
    auto* data = Data::DataManager::Instance();
    return data ? data->brainSystem.get() : nullptr;
}

}  // namespace

void NewBrainMapUi::RegisterTemplate() {
    Templates::Register(DialogController::TemplatePath(kTemplateName),
                        [](Engine::Node* parent) { return CreateTemplate(parent); });
}

Engine::Node* NewBrainMapUi::CreateTemplate(Engine::Node* parent) {
    Engine::Node* root = UiKit::MakeStretched(parent, kTemplateName);
    root->AddComponent<FadeGroup>();
    auto* fader = root->AddComponent<DialogFadeInOutHandler>();
    fader->fadeInDuration = 0.35f;
    fader->shouldDestroy = true;

    // A deep night sky with a soft glow in the middle, where the new rank stands.
    Image* sky = UiKit::MakeStretched(root, "Background")->AddComponent<Image>();
    sky->color = Color::Hex(0x20185A);
    sky->raycastTarget = true;
    Image* glow = UiKit::MakeSprite(root, "Glow", "Sprites/BrainMap/Halo", {0, 80}, {1500, 1500});
    glow->color = Color::Hex(0x5B46D6, 0.55f);

    auto* scroll = ScrollView::Create(root, "Scroll", {1080, 1920});
    scroll->GetNode()->Stretch();
    scroll->movementType = ScrollMovement::Clamped;

    auto button =
        UiKit::MakeChunkyButton(root, "ContinueButton", Localization::StringService::Get(Enums::StringKeys::DEVAM_ET),
                                {0, -800}, {560, 170}, Palette::Mint, Color::Hex(0x23A867), 70);
    button.node->AddComponent<FadeGroup>();

    // Made after the button, so it lies over it: fully transparent, yet it catches taps while the
    // guard is up.
    Image* block = UiKit::MakeStretched(root, "BlockButton")->AddComponent<Image>();
    block->color = Color::Hex(0x000000, 0.0f);
    block->raycastTarget = true;

    auto* map = root->AddComponent<NewBrainMapUi>();
    map->fader = fader;
    map->scroll = scroll;
    map->continueButton = button.node;
    map->blockButton = block->GetNode();
    button.button->onClick.AddListener([map] { map->ContinueButtonTapped(); });
    return root;
}

// Has to run before Start, which chooses between the celebration and the plain view by whether
// there is a target.
void NewBrainMapUi::SetArguments(Interfaces::IBrainAnimationCallback* l, Engine::Node* targetTransform) {
    Initialize(l, targetTransform);
}

void NewBrainMapUi::Initialize(Interfaces::IBrainAnimationCallback* l, Engine::Node* t) {
    listener = l;
    target = Ref<Engine::Node>(t);
}

// The top rank has nothing to lead up to and gets no bar. Below it, k = 4 gives green for ranks 1
// to 3, orange for 4 and gray from 5 up.
std::string NewBrainMapUi::BarSpriteFor(int i, int k) {
    if (i >= kRanks) return {};
    if (i < k) return kBarGreenSprite;
    return i == k ? kBarOrangeSprite : kBarGraySprite;
}

// Null before Start has built the nodes or for a rank off the map. This method's name hides the
// type inside the class, hence Engine::Node elsewhere.
NewBrainMapNodeUi* NewBrainMapUi::Node(int rank) const {
    for (NewBrainMapNodeUi* n : nodes)
        if (n->Index() == rank) return n;
    return nullptr;
}

bool NewBrainMapUi::IsGuardUp() const {
    return blockButton->ActiveSelf();
}
bool NewBrainMapUi::IsContinueShown() const {
    return continueButton->ActiveSelf() && continueButton->GetComponent<FadeGroup>()->alpha > 0.99f;
}

void NewBrainMapUi::BuildNodes(int k) {
    Engine::Node* content = scroll->Content();
    content->SetSize({1080.0f, NewBrainMapNodeUi::kHeight * kRanks});
    // Rank 1 at the bottom: later ranks come later in the tree, so each bar runs under the next
    // rank's brain and counter.
    for (int i = 1; i <= kRanks; ++i) {
        auto* node = NewBrainMapNodeUi::Create(content, NewBrainMapNodeUi::kHeight * static_cast<float>(i - 1));
        node->Initialize(i, i == k, BrainArt::GetBrainImage(i, i > k), BarSpriteFor(i, k));
        nodes.push_back(node);
    }
    // Node k fills the view.
    scroll->SetVerticalNormalizedPosition(static_cast<float>(k - 1) / static_cast<float>(kRanks - 1));
}

// An open map takes the key even when it does nothing with it, so back cannot cut the celebration
// short.
bool NewBrainMapUi::TakesBackKey() {
    if (!openMap) return false;
    if (openMap->IsContinueShown()) openMap->ContinueButtonTapped();
    return true;
}

void NewBrainMapUi::OnDestroy() {
    if (openMap == this) openMap = nullptr;
}

void NewBrainMapUi::Start() {
    openMap = this;
    auto* brains = Brains();
    const int r = brains ? brains->GetCurrentBrainRank() : 0;
    // The rank being reached, held at the top one: rank 0 gives 1, and a player at kRanks stays
    // there.
    const int k = std::min(r + 1, kRanks);
    BuildNodes(k);
    continueButton->SetActive(false);
    if (target) {
        if (listener) listener->BrainAnimationStarted(Enums::BrainAnimationType::BrainUnlock);
        StartRoutine(Celebration(k));
        Analytics::AnalyticsSink::Instance().Report("CurrentScreen", {{"screen", std::string("BrainMap")}});
        // Runs beside the celebration on its own clock; ContinueButtonTapped refuses taps until it
        // ends.
        StartRoutine(Guard(kGuardTime));
    } else {
        blockButton->SetActive(false);
        for (NewBrainMapNodeUi* n : nodes) n->FadeIn();
        continueButton->SetActive(true);
    }
}

Routine NewBrainMapUi::Guard(float seconds) {
    blockButton->SetActive(true);
    co_await Wait(seconds);
    blockButton->SetActive(false);
}

Routine NewBrainMapUi::Celebration(int k) {
    Analytics::AnalyticsSink::Instance().Report("BrainRankAchieved", {{"rank", static_cast<int64_t>(k)}});
    if (auto* audio = Audio::AudioManager::Instance()) audio->PauseMusic();
    continueButton->SetActive(false);
    // The brain the words flew into, over the map, in the middle; it fades as the new rank appears.
    Engine::Node* copy = target.Get();
    if (copy) {
        copy->SetParent(GetNode(), true);
        copy->SetSortingOverride(DrawLayer::Dialogs, kCopyOrder);
        TweenAnchorPos(copy, {0.0f, 40.0f}, 0.4f).SetEase(Ease::OutCubic);
    }
    co_await NextFrame();
    // The copy is fetched again because it may have been destroyed during the frame just waited.
    // It grows to kBrainScale while fading, to match the node's brain beneath it.
    if (Engine::Node* c = target.Get()) {
        if (auto* group = c->GetComponent<FadeGroup>()) TweenFade(group, 0.0f, kCopyFade);
        TweenScale(c, NewBrainMapNodeUi::kBrainScale, kCopyFade).SetEase(Ease::OutQuad);
        Ref<Engine::Node> doomed(c);
        MakeSequence(this).AppendInterval(kCopyFade).AppendCallback([doomed] {
            if (Engine::Node* n = doomed.Get()) n->Destroy();
        });
    }
    // Cleared before the node starts, since its callback sets the flag the wait below polls. k
    // lies within 1 to kRanks, so one node does match and the wait can end.
    celebrationDone = false;
    for (NewBrainMapNodeUi* n : nodes) {
        if (n->Index() == k)
            n->AnimateCelebration([this] { celebrationDone = true; });
        else
            n->FadeIn();
    }
    // Only trivially destructible captures in an awaited expression: GCC 12 destroys them twice.
    co_await WaitUntil([this] { return celebrationDone; });
    if (auto* audio = Audio::AudioManager::Instance()) audio->ResumeMusic();
    continueButton->SetActive(true);
    auto* group = continueButton->GetComponent<FadeGroup>();
    group->alpha = 0.0f;
    TweenFade(group, 1.0f, kContinueFade);
}

void NewBrainMapUi::ContinueButtonTapped() {
    // A tap under the guard is dropped without using up continued. After that, continued makes
    // this run once, so a second tap during closing cannot report the brain again.
    if (continued || IsGuardUp()) return;
    continued = true;
    if (listener) listener->BrainAnimationCompleted(Enums::BrainAnimationType::BrainUnlock);
    auto* gm = Logic::GameManager::Instance();
    auto* finish = FinishCanvasManager::Instance();
    // A level that also unlocks a theme shows its celebration next; it goes on from there.
    const bool themeOpened = gm && gm->IsNormalPuzzle() && finish && finish->OpenThemeCelebrationAfterBrainUnlock();
    // A player who went back to the menu meanwhile has no finish screen to go on with.
    const bool finishing = gm && gm->gameState == Enums::GameState::End;
    // The claim goes out here just when no theme celebration has taken over and the game is still
    // at its end state.
    if (!themeOpened && finishing)
        if (auto* hub = Logic::GameEventPublisher::Instance()) hub->BrainClaimed(true);
    Analytics::AnalyticsSink::Instance().Report("CurrentScreen", {{"screen", std::string("LevelFinish")}});
    if (auto* audio = Audio::AudioManager::Instance()) audio->PlaySound("ButtonClick");
    DialogKit::CloseDialog(fader);
}

}  // namespace Core::Ui
