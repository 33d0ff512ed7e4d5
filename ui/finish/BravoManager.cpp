/*
 * Runs a short celebration from a published event to a callback. Bravo() picks a random cheer
 * word, writes it on the cube row that fits and starts two routines, one for the word and one for
 * the greeting and haptics. The end of the word or a tap on skip leads to EndCelebration, which
 * fades and hides the view and tells the listener. Create has to build the view and both rows
 * first, and the listener pointer doubles as the playing flag.
 */
#include "ui/finish/BravoManager.h"

#include "core/audio/AudioManager.h"
#include "core/data/Constants.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/core/Random.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

using namespace Engine;

namespace {
// Set by the first manager enabled and cleared when that same one is destroyed; disabling it does
// not empty Instance().
BravoManager* instance = nullptr;
constexpr float kCell = 150.0f;
constexpr float kGap = 12.0f;

// Cube faces per colour set, so every theme gets a cheer in its own tone.
Color CubeColour(int n) {
    // 21 entries for the indices 0 to 20, the range CubeColourIndex returns. Six tones repeat in
    // order, so index 14 gives 14 % 6 = 2, Mint.
    static const Color colours[] = {Palette::Sun,    Palette::Coral,  Palette::Mint,   Palette::Indigo, Palette::Violet,
                                    Palette::Orchid, Palette::Sun,    Palette::Coral,  Palette::Mint,   Palette::Indigo,
                                    Palette::Violet, Palette::Orchid, Palette::Sun,    Palette::Coral,  Palette::Mint,
                                    Palette::Indigo, Palette::Violet, Palette::Orchid, Palette::Sun,    Palette::Coral,
                                    Palette::Mint};
    return colours[n % (sizeof(colours) / sizeof(colours[0]))];
}
}  // namespace

// Themes 1 to 5 and 7 to 16 use their own id. The table's first entry belongs to theme 17, so
// theme 22 reads table[5] and gets 10.
int BravoStringHandler::CubeColourIndex(int themeId) {
    if (themeId < 1 || themeId > 31) return 0;
    if (themeId <= 5 || (themeId >= 7 && themeId <= 16)) return themeId;
    static const int table[] = {/*17*/ 14, 15, 13, 20, 14, 10, 8, 10, 11, 14, 12, 13, 2, 12, /*31*/ 14};
    // Has to return before the table is read, since 6 - 17 would index in front of it.
    if (themeId == 6) return 15;
    return table[themeId - 17];
}

std::string BravoStringHandler::CubeSprite(int themeId) {
    return "BRAVO/Sprites/ThemeCubeColour/theme" + std::to_string(CubeColourIndex(themeId));
}

// Takes each character's byte count from its lead byte. HARİKA is 7 bytes but gives 6 letters,
// because İ takes two.
std::vector<std::string> BravoStringHandler::Letters(const std::string& word) {
    std::vector<std::string> out;
    for (size_t i = 0; i < word.size();) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        out.push_back(word.substr(i, len));
        i += len;
    }
    return out;
}

BravoManager* BravoManager::Instance() {
    return instance;
}

BravoManager* BravoManager::Create(Node* parent) {
    Node* root = UiKit::MakeStretched(parent, "Bravo");
    auto* manager = root->AddComponent<BravoManager>();
    Node* view = UiKit::MakeStretched(root, "BravoCelebration");
    manager->view = view;
    manager->group = view->AddComponent<FadeGroup>();
    manager->dark = view->AddComponent<Image>();
    manager->dark->color = Color::Hex(0x000000, 0.0f);
    manager->dark->raycastTarget = true;

    Node* sparks = UiKit::MakeNode(view, "Fireworks", {0, 120}, {900, 400});
    auto* fw = sparks->AddComponent<ParticleEmitter>();
    fw->looping = true;
    fw->duration = 0.8f;
    fw->bursts.push_back({0.0f, 60});
    fw->shape = EmitterShape::Rect;
    fw->startLifetime = {0.8f, 1.4f};
    fw->startSpeed = {250.0f, 650.0f};
    fw->startSize = {18.0f, 34.0f};
    fw->endSize = {6.0f, 10.0f};
    fw->startColor = Palette::Sun;
    fw->startColor2 = Palette::Coral;
    fw->endColor = Palette::Orchid.WithAlpha(0.0f);
    fw->gravity = {0, -500};
    fw->drag = 0.6f;
    fw->look = ParticleLook::RoundedSquare;
    manager->fireworks = fw;

    // BuildRow hangs its nodes on manager->view, so view must be set by now.
    manager->BuildRow(manager->five, 5);
    manager->BuildRow(manager->six, 6);

    // Top right under the header: the level feedback buttons come up at the bottom during the celebration.
    auto skip = UiKit::MakeChunkyButton(view, "BravoSkipButton", "»", {400, 690}, {180, 120}, Palette::Violet,
                                        Palette::Night, 70);
    skip.button->onClick.AddListener([manager] { manager->SkipButtonTapped(); });
    manager->skipButton = skip.node;
    view->SetActive(false);
    return manager;
}

void BravoManager::BuildRow(CubeRow& row, int cells) {
    row.root = UiKit::MakeNode(view, cells == 5 ? "Letters5" : "Letters6", {0, 120}, {cells * (kCell + kGap), kCell});
    for (int i = 0; i < cells; ++i) {
        // Centres the row on x = 0 in steps of 162: of five cubes the first sits at (0.5 - 2.5) *
        // 162 = -324 and the last at 324.
        const float x = (i + 0.5f - cells / 2.0f) * (kCell + kGap);
        Node* cube = UiKit::MakeNode(row.root, "Cube" + std::to_string(i), {x, 0}, {kCell, kCell});
        UiKit::MakePanel(cube, "Lip", {0, -12}, {kCell, kCell}, Palette::Night, 34);
        Image* face = UiKit::MakePanel(cube, "Face", {0, 0}, {kCell, kCell}, Palette::Sun, 34);
        Text* text = UiKit::MakeLabel(face->GetNode(), "Letter", "", 100, Color::White());
        row.cubes.push_back(cube);
        row.faces.push_back(face);
        row.texts.push_back(text);
    }
    row.root->SetActive(false);
}

void BravoManager::OnEnable() {
    if (!instance) instance = this;
    auto* hub = Core::Logic::GameEventPublisher::Instance();
    // Without a publisher the flag stays false, so a later enable tries again; once set, it
    // prevents a second subscription.
    if (!hub || subscribed) return;
    hub->NotifyOnBravoTriggeredListeners.Subscribe(this, &BravoManager::Bravo);
    subscribed = true;
}

void BravoManager::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnBravoTriggeredListeners.Unsubscribe(this, &BravoManager::Bravo);
}

void BravoManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BravoManager::Bravo(Core::Interfaces::IBravoCelebrationCallback* newListener) {
    timed.Stop();
    word.Stop();
    listener = newListener;
    ending = false;
    view->SetActive(true);
    group->alpha = 1.0f;
    dark->color = Color::Hex(0x000000, 0.25f);
    skipButton->SetActive(true);
    fireworks->Play();

    currentWord =
        BravoStringHandler::words[Random::Instance().Range(0, static_cast<int>(BravoStringHandler::words.size()))];
    const auto letters = BravoStringHandler::Letters(currentWord);
    // Goes by letters, not bytes: SÜPER has 6 bytes but 5 letters. The words have 5 or 6 letters,
    // so whatever is not 5 fits the six-cube row.
    CubeRow* row = letters.size() == 5 ? &five : &six;
    (row == &five ? six : five).root->SetActive(false);
    const int theme = Preferences::Instance().GetInt(Core::Data::PrefKeys::CurrentThemeId, 1);
    const Color face = CubeColour(BravoStringHandler::CubeColourIndex(theme));
    for (size_t i = 0; i < row->texts.size(); ++i) {
        row->texts[i]->text = i < letters.size() ? letters[i] : "";
        row->faces[i]->color = face;
    }
    row->root->SetActive(true);
    if (listener) listener->BravoAnimationStarted();
    timed = StartRoutine(TimedPart());
    word = StartRoutine(PlayWord(row));
}

// Pulses start at 0.18 s and the ninth comes at 0.18 + 8 * 0.3 = 2.58 s, after the 2.4 s word but
// still within its 0.25 s fade.
Routine BravoManager::TimedPart() {
    co_await Wait(kGreetingDelay);
    if (auto* audio = Core::Audio::AudioManager::Instance()) audio->PlayBravoGreeting();
    for (int i = 0; i < kHapticPulses; ++i) {
        Core::Audio::AudioManager::Vibrate(Core::Audio::HapticType::Selection);
        co_await Wait(kHapticInterval);
    }
}

// Each cube drops in with a pop, one after another, then the row breathes until the end.
Routine BravoManager::PlayWord(CubeRow* row) {
    for (size_t i = 0; i < row->cubes.size(); ++i) {
        Node* cube = row->cubes[i];
        cube->localScale = {0.0f, 0.0f};
    }
    for (size_t i = 0; i < row->cubes.size(); ++i) {
        TweenScale(row->cubes[i], 1.0f, 0.35f).SetEase(Ease::OutBack);
        co_await Wait(0.09f);
    }
    co_await Wait(0.5f);
    for (size_t i = 0; i < row->cubes.size(); ++i) {
        TweenScale(row->cubes[i], 1.12f, 0.16f).SetEase(Ease::OutSine).OnComplete([cube = row->cubes[i]] {
            TweenScale(cube, 1.0f, 0.16f).SetEase(Ease::InSine);
        });
        co_await Wait(0.06f);
    }
    // Fills the run up to kAnimationLength, where 0.15 is the 0.09 and 0.06 s already spent per
    // cube. Five cubes use 0.45 + 0.5 + 0.3 s and wait 1.15 s here, 2.4 s in all. Changing either
    // step means changing 0.15 too.
    co_await Wait(kAnimationLength - 0.5f - row->cubes.size() * 0.15f);
    AnimationEnded();
}

void BravoManager::SkipButtonTapped() {
    if (!listener || ending) return;
    timed.Stop();
    word.Stop();
    // The handle is not kept in timed or word, because TurnOff stops both and this routine must
    // live on to reach the listener.
    StartRoutine(EndCelebration());
}

void BravoManager::AnimationEnded() {
    if (!listener || ending) return;
    StartRoutine(EndCelebration());
}

Routine BravoManager::EndCelebration() {
    ending = true;
    skipButton->SetActive(false);
    TweenFade(group, 0.0f, kDarkFadeOut).SetEase(Ease::InSine);
    co_await Wait(kDarkFadeOut);
    TurnOff();
    if (auto* audio = Core::Audio::AudioManager::Instance()) audio->StopBravoGreeting();
    // Cleared before the call, so a listener that starts another Bravo() from
    // BravoAnimationFinished keeps its new registration, and IsPlaying() is already false there.
    auto* done = listener;
    listener = nullptr;
    ending = false;
    if (done) done->BravoAnimationFinished();
}

void BravoManager::TurnOff() {
    timed.Stop();
    word.Stop();
    fireworks->Stop(true);
    five.root->SetActive(false);
    six.root->SetActive(false);
    view->SetActive(false);
}
