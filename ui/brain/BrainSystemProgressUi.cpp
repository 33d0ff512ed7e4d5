/*
 * Shows a brain picture that fills with the player's progress, with a title, a percentage and a
 * rank label around it. InitializeCheckpoint starts the animated run: word events reach
 * AnimateBrainImagesPopping, the first of them starts the fill and FillEnding, and that ends
 * either with a copy handed to the map dialog or with the view moving to its places on the finish
 * panel. InitializeBrainFill skips the run and appears at those places directly. Both entry points
 * stop the earlier routines and reset the shared flags, so each may follow the other.
 */
#include "ui/brain/BrainSystemProgressUi.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Mask.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"

using namespace Engine;

namespace Core::Ui {

namespace {

// Claimed by the first view to wake and released when that same view is destroyed; a second view
// leaves it alone.
BrainSystemProgressUi* instance = nullptr;

constexpr Color kHaloTint = Color::Hex(0xFFE9A8, 0.55f);
constexpr Color kLine = Color::Hex(0xFFFFFF, 0.9f);
constexpr Color kTextShadow = Color::Hex(0x1B1240, 0.55f);

// A label with a soft drop shadow under it: white text over the dark layer needs the edge.
Text* ShadowedLabel(Node* parent, const std::string& name, Vec2 position, Vec2 size, float fontSize, Color colour,
                    Node** shadowOut) {
    // Label and shadow share this holder. The view moves or hides both at once through the text's
    // GetNode()->Parent(), so the text has to stay a direct child of it.
    Node* holder = UiKit::MakeNode(parent, name, position, size);
    Node* shadowNode = UiKit::MakeNode(holder, "Shadow", {0.0f, -6.0f}, size);
    UiKit::MakeLabel(shadowNode, "Text", "", fontSize, kTextShadow);
    Text* text = UiKit::MakeLabel(holder, "Text", "", fontSize, colour);
    if (shadowOut) *shadowOut = shadowNode;
    return text;
}

// The shadow is a second text with its own string, so both must be written together or the old
// words show through behind the new ones.
void SetShadowText(Text* text, Node* shadow, const std::string& value) {
    text->text = value;
    if (shadow)
        if (auto* t = shadow->GetComponentInChildren<Text>()) t->text = value;
}

}  // namespace

// ---------------------------------------------------------------- the brain picture

BrainPicture BrainPicture::Build(Node* parent, const std::string& name) {
    // Stacks the picture from back to front: halo, dark brain, coloured brain, then the masked
    // line and shine. The dark picture shows wherever the coloured one is not filled yet. The
    // brain sprites stay empty until ShowRank sets them.
    BrainPicture b;
    const Vec2 size = BrainSystemProgressUi::kPictureSize;
    b.root = UiKit::MakeNode(parent, name, {0, 0}, size);
    b.group = b.root->AddComponent<FadeGroup>();
    b.halo = UiKit::MakeSprite(b.root, "Halo", "Sprites/BrainMap/Halo", {0, 0}, {760, 760});
    b.halo->color = kHaloTint;
    b.darkBrain = UiKit::MakeSprite(b.root, "DarkBrain", "", {0, 0}, size);
    // Both brains fill their rectangle exactly, so a fill fraction means the same height on the
    // picture, the mask and the line.
    b.darkBrain->preserveAspect = false;
    b.colouredBrain = UiKit::MakeSprite(b.root, "ColouredBrain", "", {0, 0}, size);
    b.colouredBrain->preserveAspect = false;
    b.colouredBrain->type = ImageType::Filled;
    b.colouredBrain->fillMethod = FillMethod::Vertical;
    b.colouredBrain->fillOrigin = 0;
    b.silhouette = UiKit::MakeNode(b.root, "Silhouette", {0, 0}, size);
    // Clips the fill line and the shine to the brain's outline. The mask only cuts; its own
    // picture is not drawn.
    auto* mask = b.silhouette->AddComponent<Mask>();
    mask->useImageShape = false;
    mask->showMaskGraphic = false;
    Node* lineNode = UiKit::MakeNode(b.silhouette, "FillLine", {0, 0}, {size.x, 10.0f});
    b.fillLine = lineNode->AddComponent<Image>();
    b.fillLine->color = kLine;
    b.fillLine->cornerRadius = 5.0f;
    b.shine = UiKit::MakeSprite(b.silhouette, "Shine", "Sprites/BrainMap/Shine", {-size.x, 0}, {170, size.y * 1.4f});
    b.shine->preserveAspect = false;
    b.shine->GetNode()->localRotation = -18.0f;
    b.shine->color = Color::White().WithAlpha(0.0f);

    Node* sparkNode = UiKit::MakeNode(b.root, "Particles", {0, 0}, size * 0.6f);
    b.particles = sparkNode->AddComponent<ParticleEmitter>();
    b.particles->sprite = "Sprites/BrainMap/Particle";
    b.particles->shape = EmitterShape::Circle;
    b.particles->startLifetime = {0.6f, 1.2f};
    b.particles->startSpeed = {260.0f, 720.0f};
    b.particles->startSize = {26.0f, 54.0f};
    b.particles->endSize = {4.0f, 10.0f};
    b.particles->startRotation = {0.0f, 360.0f};
    b.particles->angularVelocity = {-240.0f, 240.0f};
    b.particles->startColor = Color::White();
    b.particles->startColor2 = Palette::Sun;
    b.particles->endColor = Palette::Sun.WithAlpha(0.0f);
    b.particles->drag = 1.8f;
    return b;
}

// Sprites, mask, offsets and size have to change together, since the fill is worked out from all
// of them. A rank without offsets keeps the previous ones. Rank 1 is shown at 0.86 of
// kPictureSize, rank 19 at the full size.
void BrainPicture::ShowRank(int rank) {
    if (auto o = BrainArt::FillOffsetsFor(rank)) offsets = *o;
    darkBrain->sprite = BrainArt::GetBrainImage(rank, true);
    colouredBrain->sprite = BrainArt::GetBrainImage(rank, false);
    silhouette->GetComponent<Mask>()->sprite = BrainArt::GetBrainMaskSprite(rank);
    const Vec2 size = BrainSystemProgressUi::kPictureSize * BrainArt::PictureScale(rank);
    for (Node* n : {darkBrain->GetNode(), colouredBrain->GetNode(), silhouette}) n->sizeDelta = size;
    fillLine->GetNode()->sizeDelta = {size.x, 10.0f};
}

// Turns the fill amount, counted from the bottom, into a position counted from the centre: at a
// height of 500 and a fill of 0.6 the line sits at 300 - 250 = 50.
void BrainPicture::PlaceFillLine() {
    const float height = darkBrain->GetNode()->sizeDelta.y;
    const float fill = colouredBrain->fillAmount;
    fillLine->GetNode()->anchoredPosition = {0.0f, height * fill - height / 2.0f};
    constexpr float kEdgeFade = 0.04f;
    // The line fades out near both ends of the body, so an empty or a full brain has no line
    // across it. A fill 0.02 above the start is half of kEdgeFade and gives half the line's alpha.
    const float fromBottom = std::clamp((fill - offsets.start) / kEdgeFade, 0.0f, 1.0f);
    const float fromTop = std::clamp((offsets.end - fill) / kEdgeFade, 0.0f, 1.0f);
    fillLine->SetAlpha(kLine.a * fromBottom * fromTop);
}

void BrainPicture::Shine() {
    Node* band = shine->GetNode();
    const float width = darkBrain->GetNode()->sizeDelta.x;
    // The movement runs on the node and the fade on the image, so both targets must be cleared
    // before a new sweep starts from the left.
    KillTweens(band);
    KillTweens(shine);
    band->anchoredPosition = {-width * 0.7f, 0.0f};
    shine->color = Color::White().WithAlpha(0.0f);
    TweenAnchorPos(band, {width * 0.7f, 0.0f}, 0.6f).SetEase(Ease::InOutSine);
    // 0.15 + 0.3 + 0.15 matches the 0.6 seconds of the sweep, so the band is invisible again when
    // it reaches the right side.
    MakeSequence(shine)
        .Append(TweenFade(shine, 1.0f, 0.15f))
        .AppendInterval(0.3f)
        .Append(TweenFade(shine, 0.0f, 0.15f));
    MakeSequence(halo).Append(TweenFade(halo, 1.0f, 0.2f)).Append(TweenFade(halo, kHaloTint.a, 0.4f));
}

// Builds a new picture under parent instead of sharing nodes, so the original may fade or be
// destroyed on its own. The fill amount is copied as it stands, not worked out again for the given
// rank.
BrainPicture BrainPicture::CopyTo(Node* parent, int rank) const {
    BrainPicture copy = Build(parent, root->Name() + "Copy");
    copy.ShowRank(rank);
    copy.colouredBrain->fillAmount = colouredBrain->fillAmount;
    copy.PlaceFillLine();
    copy.root->SetCanvasPosition(root->CanvasPosition());
    // Divides out the new parent's scale so the copy looks as large as the original: 0.9 on screen
    // under a parent at 0.5 needs a local 1.8. The lower limit prevents a division by zero when
    // the parent is scaled to nothing.
    copy.root->localScale = root->LossyScale() / std::max(1e-4f, parent->LossyScale().x);
    return copy;
}

// ---------------------------------------------------------------- the view

BrainSystemProgressUi* BrainSystemProgressUi::Instance() {
    return instance;
}

BrainSystemProgressUi* BrainSystemProgressUi::Create(Node* parent, Vec2 home) {
    Node* root = UiKit::MakeStretched(parent, "BrainSystemProgress");
    auto* view = root->AddComponent<BrainSystemProgressUi>();
    view->brain = BrainPicture::Build(root, "BrainGroup");
    view->titleText = ShadowedLabel(root, "Title", kTitleCentre, {540, 110}, 78, Palette::Sun, &view->titleShadow);
    view->percentageText =
        ShadowedLabel(root, "Percentage", kPercentageCentre, {520, 120}, 92, Color::White(), &view->percentageShadow);
    view->levelTextNode = UiKit::MakeNode(root, "RankText", kRankCentre, {360, 96});
    auto* pill = view->levelTextNode->AddComponent<Image>();
    pill->color = Palette::Violet;
    pill->cornerRadius = 48.0f;
    view->levelTextNode->AddComponent<FadeGroup>();
    view->levelText = UiKit::MakeLabel(view->levelTextNode, "Text", "", 54, Color::White());

    // The finish panel's places: the brain between the header and the greeting, its title and
    // percentage beside it.
    view->groupHome = home + Vec2{-200.0f, 0.0f};
    view->titleHome = home + Vec2{190.0f, 55.0f};
    view->percentageHome = home + Vec2{190.0f, -50.0f};
    // Gives the picture its sprites, size and offsets before anyone asks for a fill; the entry
    // points set the real rank later.
    view->SetRank(1);
    root->SetActive(false);
    return view;
}

void BrainSystemProgressUi::Awake() {
    if (!instance) instance = this;
}

// The flag keeps a repeated enable from subscribing twice, which would count each word twice. When
// there is no publisher yet, it stays false and the next enable tries again.
void BrainSystemProgressUi::OnEnable() {
    auto* hub = Logic::GameEventPublisher::Instance();
    if (!hub || subscribed) return;
    hub->NotifyOnWordSlotReachedBrainObservers.Subscribe(this, &BrainSystemProgressUi::AnimateBrainImagesPopping);
    subscribed = true;
}

// Undoes OnEnable. The flag is cleared even when the publisher is already gone, so a later enable
// can subscribe to a new one.
void BrainSystemProgressUi::OnDisable() {
    ResetToCentre();
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Logic::GameEventPublisher::Instance())
        hub->NotifyOnWordSlotReachedBrainObservers.Unsubscribe(this, &BrainSystemProgressUi::AnimateBrainImagesPopping);
}

void BrainSystemProgressUi::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The fill tween changes only fillAmount, so the line has to be brought along every frame.
void BrainSystemProgressUi::Update(float) {
    brain.PlaceFillLine();
}

Node* BrainSystemProgressUi::BrainGroup() const {
    return brain.root;
}
float BrainSystemProgressUi::MaskFill() const {
    return brain.colouredBrain->fillAmount;
}
const std::string& BrainSystemProgressUi::PercentageShown() const {
    return percentageText->text;
}
const std::string& BrainSystemProgressUi::TitleShown() const {
    return titleText->text;
}
const std::string& BrainSystemProgressUi::RankShown() const {
    return levelText->text;
}

void BrainSystemProgressUi::Show() {
    GetNode()->SetActive(true);
}
bool BrainSystemProgressUi::IsShown() const {
    return GetNode()->ActiveSelf();
}

// Stops the run before anything is taken away. The handed copy is destroyed only while it still
// hangs under this view; once it has been moved elsewhere it belongs to its new parent. Clearing
// the listener ensures that no callback follows, and switching the node off last leads to
// OnDisable, which recentres the layout.
void BrainSystemProgressUi::Hide() {
    StopAll();
    // A copy the map never came for goes with the finish.
    if (Node* copy = handedCopy.Get(); copy && copy->IsChildOf(GetNode())) copy->Destroy();
    handedCopy = {};
    checkpointRunning = false;
    listener = nullptr;
    GetNode()->SetActive(false);
}

// Routines go first, because one left running could start new tweens after the old ones were
// killed. The target this is in the list for the percentage count-up, which is tied to the view
// itself. The state flags are not touched; each caller sets those it needs.
void BrainSystemProgressUi::StopAll() {
    ending.Stop();
    returning.Stop();
    watchdog.Stop();
    brainScalePopTween.Kill();
    for (Object* target : std::initializer_list<Object*>{
             brain.root, brain.group, brain.colouredBrain, percentageText->GetNode()->Parent(),
             titleText->GetNode()->Parent(), levelTextNode, levelTextNode->GetComponent<FadeGroup>(), this})
        KillTweens(target);
}

void BrainSystemProgressUi::ResetToCentre() {
    brain.root->anchoredPosition = {0.0f, 0.0f};
    percentageText->GetNode()->Parent()->anchoredPosition = kPercentageCentre;
    titleText->GetNode()->Parent()->anchoredPosition = kTitleCentre;
}

// Must come before SetFillFor, which uses the offsets chosen here. The rank is also kept for the
// copy that FillEnding makes. A rank below 1 changes the label but leaves the picture as it was.
void BrainSystemProgressUi::SetRank(int rank) {
    nextBrainRankId = rank;
    // A rank without offsets (none is left) keeps the ones it had.
    if (auto o = BrainArt::FillOffsetsFor(rank)) offsets = *o;
    if (rank >= 1) brain.ShowRank(rank);
    levelText->text = Localization::StringService::Get(Enums::StringKeys::SEVIYE_X, rank);
}

// Progress 0.5 on rank 2 becomes 0.04 + 0.9 * 0.5 = 0.49 of the picture's height. The line is
// placed right away so it does not lag behind until the next Update.
void BrainSystemProgressUi::SetFillFor(float progress) {
    brain.colouredBrain->fillAmount = std::clamp(BrainArt::ShownFill(offsets, progress), 0.0f, 1.0f);
    brain.PlaceFillLine();
}

void BrainSystemProgressUi::SetPercentageText(float progress) {
    SetShadowText(percentageText, percentageShadow, BrainArt::PercentageText(progress));
}

// Prepares a run but does not start the fill: from and to are progress values kept until the first
// word arrives. Show comes first because enabling the view subscribes it to the word events.
// SetRank precedes SetFillFor so that the starting fill uses this rank's offsets.
void BrainSystemProgressUi::InitializeCheckpoint(Interfaces::IBrainAnimationCallback* l, bool unlocked, int rank,
                                                 float from, float to) {
    Show();
    StopAll();
    listener = l;
    brainUnlocked = unlocked;
    // Remembered beyond this run, because InitializeBrainFill uses it to choose its title.
    lastFillWasUnlock = unlocked;
    percentageFrom = from;
    percentageTo = to;
    numberOfWordsThatHaveFlown = 0;
    totalNumberOfWordsToFly = 0;
    brainFillStarted = false;
    barFillCompleted = false;
    checkpointRunning = true;
    brain.root->localScale = {1.0f, 1.0f};

    SetRank(rank);
    SetFillFor(from);
    SetPercentageText(from);
    SetShadowText(titleText, titleShadow, BrainArt::TitleText(false));
    levelTextNode->GetComponent<FadeGroup>()->alpha = 1.0f;
    levelTextNode->SetActive(true);

    if (auto* audio = Audio::AudioManager::Instance())
        audio->PlaySound("BrainAppearance", -1.0f, kAppearanceSoundDelay);
    // An earlier run may have left the parts at the finish panel's places and faded out, so
    // positions, visibility and alphas are all put back here.
    ResetToCentre();
    percentageText->GetNode()->Parent()->SetActive(true);
    titleText->GetNode()->Parent()->SetActive(true);
    brain.group->alpha = 1.0f;
    brain.darkBrain->SetAlpha(1.0f);
    brain.colouredBrain->SetAlpha(1.0f);
    brain.halo->SetAlpha(kHaloTint.a);
    percentageText->SetAlpha(1.0f);
    titleText->SetAlpha(1.0f);
    // The whole view comes up from below and fades in together.
    auto* viewGroup = GetNode()->GetComponent<FadeGroup>();
    // Added on the first checkpoint and reused afterwards. It fades the view as a whole, apart
    // from the brain's own group.
    if (!viewGroup) viewGroup = GetNode()->AddComponent<FadeGroup>();
    viewGroup->alpha = 0.0f;
    TweenFade(viewGroup, 1.0f, kEntranceFade);
    GetNode()->anchoredPosition = {0.0f, -kEntranceRise};
    TweenAnchorPos(GetNode(), {0.0f, 0.0f}, kEntranceMove).SetEase(Ease::OutQuint);

    // Called once the view is fully set up, so the listener can rely on its state.
    if (listener) listener->BrainAnimationStarted(Enums::BrainAnimationType::BrainCheckpoint);
    if (auto* audio = Audio::AudioManager::Instance()) audio->FadeOutMusic(kMusicDipVolume, kMusicDipTime);
    watchdog = StartRoutine(ArrivalWatchdog());
}

// Stands in for a missing word event. If no word has arrived by the timeout, it acts as if a
// single one had, so the fill and its ending still run and the listener is not left waiting. Once
// a fill has begun it does nothing.
Routine BrainSystemProgressUi::ArrivalWatchdog() {
    co_await Wait(kArrivalTimeout);
    if (checkpointRunning && !brainFillStarted) AnimateBrainImagesPopping(1);
}

// Called once for each word that lands, with the total as wordCount. Every accepted call plays the
// sound, the vibration and usually a pop; only the first also starts the fill, the count-up and
// the ending. Calls outside a running checkpoint or on an inactive view are ignored.
void BrainSystemProgressUi::AnimateBrainImagesPopping(int wordCount) {
    if (!checkpointRunning || !GetNode()->ActiveInHierarchy()) return;
    const int n = ++numberOfWordsThatHaveFlown;
    totalNumberOfWordsToFly = wordCount;
    if (auto* audio = Audio::AudioManager::Instance()) audio->PlayBrainCheckpointPop(n);
    Audio::AudioManager::Vibrate(Audio::HapticType::MediumImpact);
    // A pop still running is cut short back to rest.
    brainScalePopTween.Kill();
    Node* group = brain.root;
    group->localScale = {1.0f, 1.0f};
    // The last word of an unlock does not pop: the brain is about to be handed to the map.
    if (!(brainUnlocked && n == wordCount)) {
        brainScalePopTween = MakeSequence(group)
                                 .Append(TweenScale(group, kPopScale, kPopHalf))
                                 .Append(TweenScale(group, 1.0f, kPopHalf))
                                 .AsTween();
    }
    if (brainFillStarted) return;
    brainFillStarted = true;
    // The length covers all the words from the start, so the fill rises in one even movement while
    // the later words land.
    const float fillTime = kFillPerWord * static_cast<float>(wordCount);
    const float fromFill = BrainArt::ShownFill(offsets, percentageFrom);
    const float toFill = BrainArt::ShownFill(offsets, percentageTo);
    // Runs between two fill amounts, not between progress values. Since ShownFill is linear,
    // converting the two ends is enough.
    TweenValue(brain.colouredBrain, fromFill, toFill, fillTime,
               [this](float v) { brain.colouredBrain->fillAmount = std::clamp(v, 0.0f, 1.0f); })
        .SetEase(Ease::Linear)
        .OnComplete([this] { barFillCompleted = true; });
    const float from = percentageFrom, to = percentageTo;
    // The number climbs on its own time, kCountUp, independent of the fill. The last call writes
    // the exact target whatever the final step was.
    TweenValue(this, from, to, kCountUp, [this](float v) { SetPercentageText(v); })
        .SetEase(Ease::Linear)
        .OnComplete([this, to] { SetPercentageText(to); });
    ending.Stop();
    ending = StartRoutine(FillEnding(fillTime));
}

// Chooses between two endings. An unlock waits for the fill and hands a copy to the map; otherwise
// the brain shines and then flies to the finish panel. Both clear checkpointRunning, after which
// further words no longer make the brain pop.
Routine BrainSystemProgressUi::FillEnding(float fillTime) {
    if (brainUnlocked) {
        co_await Wait(fillTime);
        checkpointRunning = false;
        // The map opens on a copy of the brain; the brain here makes way for it.
        BrainPicture copy = brain.CopyTo(GetNode(), nextBrainRankId);
        // Kept as a Ref so that Hide can tell whether the copy still exists and still hangs under
        // this view.
        handedCopy = Ref<Node>(copy.root);
        copy.particles->Emit(80);
        // The listener goes along to the dialog, because this branch never calls
        // BrainAnimationCompleted itself.
        if (auto* dialogs = DialogController::Instance()) dialogs->OpenNewBrainMapDialog(listener, copy.root);
        // The copy sits exactly over the original, so the original can fade beneath it unnoticed.
        // The next Initialize call restores these alphas.
        for (Graphic* g : std::initializer_list<Graphic*>{brain.darkBrain, brain.colouredBrain, brain.halo,
                                                          percentageText, titleText})
            TweenFade(g, 0.0f, kCopyFade);
        TweenFade(levelTextNode->GetComponent<FadeGroup>(), 0.0f, kCopyFade);
        co_return;
    }
    co_await Wait(kShineWait);
    brain.Shine();
    co_await Wait(kReturnWait);
    checkpointRunning = false;
    returning.Stop();
    // The two waits above already ran while the brain was filling. Adding the whole fillTime on
    // top means the move cannot begin before the fill is done.
    returning = StartRoutine(MoveBrainImagesToTheirOriginalPositions(kReturnMove, fillTime + kReturnExtraDelay));
}

// Announces the flight before the wait, so subscribers hear of it ahead of the actual movement.
// Brain, percentage and title then travel for the same time, and the listener is told only after
// they have arrived.
Routine BrainSystemProgressUi::MoveBrainImagesToTheirOriginalPositions(float movement, float wait) {
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->BrainStartedFlying();
    co_await Wait(wait);
    TweenFade(levelTextNode->GetComponent<FadeGroup>(), 0.0f, kRankTextFade);
    TweenAnchorPos(brain.root, groupHome, movement).SetEase(Ease::InOutBack);
    TweenScale(brain.root, kDialogBrainContainerScale, movement).SetEase(Ease::InOutBack);
    TweenAnchorPos(percentageText->GetNode()->Parent(), percentageHome, movement).SetEase(Ease::InOutBack);
    TweenAnchorPos(titleText->GetNode()->Parent(), titleHome, movement).SetEase(Ease::InOutBack);
    co_await Wait(movement);
    if (listener) listener->BrainAnimationCompleted(Enums::BrainAnimationType::BrainCheckpoint);
}

// Shows the finished state without words or flight, with fillPercentage as a progress value from 0
// to 1. Clearing checkpointRunning makes late word events harmless to the layout.
void BrainSystemProgressUi::InitializeBrainFill(Interfaces::IBrainAnimationCallback* l, bool unlocked, int rank,
                                                float fillPercentage) {
    Show();
    StopAll();
    checkpointRunning = false;
    listener = l;
    brainUnlocked = unlocked;
    numberOfWordsThatHaveFlown = 0;
    totalNumberOfWordsToFly = 0;
    brainFillStarted = false;
    barFillCompleted = false;
    SetRank(rank);
    SetFillFor(fillPercentage);
    SetPercentageText(fillPercentage);
    // The new-rank title needs both flags: the last checkpoint must have been an unlock and this
    // call must report one too. Otherwise the usual title stays.
    SetShadowText(titleText, titleShadow, BrainArt::TitleText(lastFillWasUnlock && unlocked));
    levelTextNode->SetActive(false);

    GetNode()->anchoredPosition = {0.0f, 0.0f};
    if (auto* viewGroup = GetNode()->GetComponent<FadeGroup>()) viewGroup->alpha = 1.0f;
    // Uses the same places that the flight ends at, so the finish panel looks alike whichever way
    // the view got there. The scale tween below ends at the flight's final scale for the same
    // reason.
    brain.root->anchoredPosition = groupHome;
    percentageText->GetNode()->Parent()->anchoredPosition = percentageHome;
    titleText->GetNode()->Parent()->anchoredPosition = titleHome;
    for (Graphic* g : std::initializer_list<Graphic*>{brain.darkBrain, brain.colouredBrain, percentageText, titleText})
        g->SetAlpha(1.0f);
    brain.halo->SetAlpha(kHaloTint.a);
    brain.root->localScale = {kStaticStartScale, kStaticStartScale};
    TweenScale(brain.root, kDialogBrainContainerScale, kStaticAppear).SetEase(Ease::OutBack);
    brain.group->alpha = 0.0f;
    TweenFade(brain.group, 1.0f, kStaticAppear);
}

}  // namespace Core::Ui
