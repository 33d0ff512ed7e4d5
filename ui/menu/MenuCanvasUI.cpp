/*
 * Builds the menu's node tree in code, then keeps it in step with the game. Screen events from the
 * hub refresh the buttons and start or stop the idle motion, and taps pass a row of guards before
 * they load a level or open a dialog or another canvas. Create fills the stored button and label
 * pointers, and the later methods use them without null checks. The idle motion has three parts
 * that start and stop with the menu: an animator wave on the logo, a looping routine for the
 * shines and an endless scale tween on the play button.
 */
#include "ui/menu/MenuCanvasUI.h"

#include <string>

#include "core/data/DataManager.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Mask.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/records/StatisticsDialogUi.h"

using namespace Engine;
using Core::Enums::ScreenType;
using Core::Enums::StringKeys;
using Core::Localization::StringService;

namespace MenuSystem::Ui {

namespace {

constexpr const char* kLogoLetters[] = {"V", "O", "K", "A", "R", "I", "N"};
// The letter, lift and tilt tables need this many entries. The 3.0f in the tile positions is the
// middle index, (7 - 1) / 2, and is repeated in MakeLogoTile, LogoWave and LogoRest, so a new
// count must change all three.
constexpr int kLogoTileCount = 7;
constexpr float kTileSize = 124.0f;
constexpr float kTileStep = 132.0f;
constexpr float kTileLift[kLogoTileCount] = {0, 12, -2, 14, 0, 10, -2};
constexpr float kTileTilt[kLogoTileCount] = {-6, 4, -3, 5, -4, 3, -6};
// The last tile starts its hop at 0.12 * 6 = 0.72 s and lands at 1.34 s, so the logo rests for
// about 1.26 s before the wave comes round again.
constexpr float kWaveLoop = 2.6f;

// One letter tile of the logo, in the board's own letter style, with a shine that sweeps it.
Node* MakeLogoTile(Node* logo, int index, Node*& shine) {
    // Tile 0 sits at x = -396, tile 3 at 0 and tile 6 at 396, with 8 units between neighbours. The
    // animation clips find the tiles by the names given here.
    Node* tile =
        UiKit::MakeNode(logo, "Tile" + std::to_string(index),
                        {(static_cast<float>(index) - 3.0f) * kTileStep, kTileLift[index]}, {kTileSize, kTileSize});
    tile->localRotation = kTileTilt[index];
    Node* shadow = Node::Create("Shadow", tile);
    shadow->Stretch(-14);
    shadow->anchoredPosition = {0, -16};
    shadow->AddComponent<Image>("Sprites/LetterBox/Shadow");
    Node* lip = Node::Create("Lip", tile);
    lip->Stretch();
    lip->AddComponent<Image>("Sprites/LetterBox/Lip");
    Node* face = Node::Create("Face", tile);
    face->Stretch();
    face->AddComponent<Image>("Sprites/LetterBox/Face");
    // The shine is a child of the face, so this mask cuts it off at the tile's edge and hides it
    // while it is parked beside the tile.
    face->AddComponent<Mask>();
    Node* letter = Node::Create("Letter", face);
    letter->Stretch();
    letter->anchoredPosition = {0, 6};
    auto* text = letter->AddComponent<Text>(kLogoLetters[index], 84.0f, FontStyle::Bold);
    text->color = Palette::Ink;
    shine = Node::Create("Shine", face);
    shine->Stretch();
    // Parked at x = -148.8, wholly left of the 124 wide face. RunShines sweeps from here to the
    // mirrored point on the right.
    shine->anchoredPosition = {-kTileSize * 1.2f, 0};
    // White would vanish on the pale tile: the glint is warm.
    shine->AddComponent<Image>("Sprites/Ui/LogoShine", Color::Hex(0xFFB020, 0.6f));
    return tile;
}

// The logo's idle wave: the tiles hop one after the other.
AnimationClip LogoWave() {
    // Each tile holds its home until its turn, peaks 16 units up after 0.28 s and is back at 0.62
    // s. The first and last keys are both the home position, so the loop has no jump.
    AnimationClip clip;
    for (int i = 0; i < kLogoTileCount; ++i) {
        Vec2 home{(static_cast<float>(i) - 3.0f) * kTileStep, kTileLift[i]};
        float start = 0.12f * static_cast<float>(i);
        clip.Position("Tile" + std::to_string(i),
                      {{0.0f, home},
                       {start, home},
                       {start + 0.28f, home + Vec2{0, 16}},
                       {start + 0.62f, home},
                       {kWaveLoop, home}},
                      Ease::InOutSine);
    }
    clip.SetLength(kWaveLoop);
    return clip;
}

// One key per tile at the same home the wave starts from, so that going back to this state returns
// a tile caught in mid-hop to its place.
AnimationClip LogoRest() {
    AnimationClip clip;
    for (int i = 0; i < kLogoTileCount; ++i) {
        Vec2 home{(static_cast<float>(i) - 3.0f) * kTileStep, kTileLift[i]};
        clip.Position("Tile" + std::to_string(i), {{0.0f, home}});
    }
    return clip;
}

// A square chunky button with a picture over a two-line label.
UiKit::ChunkyButton MakeTileButton(Node* parent, const std::string& name, const std::string& sprite,
                                   const std::string& label, Vec2 position, Color face, Color lip) {
    UiKit::ChunkyButton b = UiKit::MakeChunkyButton(parent, name, label, position, {300, 250}, face, lip, 46);
    Node* labelNode = b.label->GetNode();
    // The label keeps to the lower 48 percent, which leaves the upper part free for the picture.
    labelNode->SetAnchors({0, 0}, {1, 0.48f});
    labelNode->sizeDelta = {-30, -10};
    labelNode->anchoredPosition = {0, 6};
    b.label->lineSpacing = 0.9f;
    // The picture takes the place of the face's top highlight.
    if (Node* highlight = b.face->GetNode()->Find("Shine")) highlight->SetActive(false);
    // Anchor and pivot are both the top centre, so the picture hangs 18 units below the face's top
    // edge and ends at 130, whatever the face's height.
    Node* icon = Node::Create("Icon", b.face->GetNode());
    icon->SetAnchors({0.5f, 1}, {0.5f, 1});
    icon->pivot = {0.5f, 1};
    icon->sizeDelta = {112, 112};
    icon->anchoredPosition = {0, -18};
    icon->AddComponent<Image>(sprite)->preserveAspect = true;
    return b;
}

}  // namespace

MenuCanvasUI* MenuCanvasUI::Create(Node* menuCanvas, Node* safeArea) {
    auto* view = menuCanvas->AddComponent<MenuCanvasUI>();

    view->logo = UiKit::MakeNode(safeArea, "Logo", {0, 390}, {kTileStep * kLogoTileCount, 220});
    for (int i = 0; i < kLogoTileCount; ++i) {
        Node* shine = nullptr;
        MakeLogoTile(view->logo, i, shine);
        // Kept in tile order, because RunShines takes each shine's delay from its index.
        view->logoShines.push_back(shine);
    }
    view->logoAnimator = view->logo->AddComponent<Animator>();
    // The "ease" trigger leads only from Rest to the wave, while "stopEase" leads back to Rest
    // from whichever state is playing.
    view->logoAnimator->AddState("Rest", LogoRest(), true)
        .AddState("Ease", LogoWave(), true)
        .AddTransition("Rest", "Ease", "ease")
        .AddAnyStateTransition("Rest", "stopEase");

    // The label starts empty and is filled by RefreshPlayButton, or by Start if no screen event
    // has come by then.
    auto play = UiKit::MakeChunkyButton(safeArea, "PlayButton", "", {0, -110}, {660, 210}, Palette::Mint,
                                        Color::Hex(0x23A867), 84);
    play.face->GetNode()->AddComponent<Mask>();
    Node* playShine = Node::Create("Sweep", play.face->GetNode());
    // Anchored to the left edge over the full height, so the sweep's x is counted from that edge
    // and its height follows the button.
    playShine->SetAnchors({0, 0}, {0, 1});
    playShine->sizeDelta = {260, 0};
    playShine->anchoredPosition = {-200, 0};
    playShine->AddComponent<Image>("Sprites/Ui/LogoShine");
    view->playButton = play.button;
    view->playButtonText = play.label;
    view->playButtonShine = playShine;
    play.label->lineSpacing = 0.9f;

    // The x offsets of this button and the themes button, -170 and 170, are written again by
    // RefreshDailyPuzzleButton; change them in both places.
    auto daily = MakeTileButton(safeArea, "DailyPuzzleButton", "Sprites/Ui/Calendar",
                                StringService::Get(StringKeys::GUNLUK_BULMACA_2LINES), {-170, -420}, Palette::Sun,
                                Color::Hex(0xE39A12));
    // Dark brown on the yellow face: white there reads at barely 1.6:1.
    daily.label->color = Color::Hex(0x4A2A00);
    view->dailyPuzzleButton = daily.button;
    auto themes =
        MakeTileButton(safeArea, "ThemesButton", "Sprites/Ui/Palette", StringService::Get(StringKeys::TEMALAR),
                       {170, -420}, Palette::Orchid, Color::Hex(0x8E3FBE));
    view->themesButton = themes.button;
    Core::Ui::StatisticsDialogUi::AddMenuButton(safeArea);

    // The listeners sit on buttons under safeArea while the view sits on menuCanvas, so each one
    // tests this reference before calling the view.
    Ref<MenuCanvasUI> ref(view);
    play.button->onClick.AddListener([ref] {
        if (ref) ref->PlayButtonTapped();
    });
    daily.button->onClick.AddListener([ref] {
        if (ref) ref->DailyPuzzleButtonTapped();
    });
    themes.button->onClick.AddListener([ref] {
        if (ref) ref->ThemesButtonTapped();
    });
    return view;
}

// Without a hub nothing is marked as subscribed, so a later call can try again. With the flag set,
// a second call does nothing, which keeps each event from reaching the view twice.
void MenuCanvasUI::OnEnable() {
    auto* hub = Core::Logic::GameEventPublisher::Instance();
    if (!hub || subscribed) return;
    hub->NotifyOnScreenWillAppearObservers.Subscribe(this, &MenuCanvasUI::ScreenWillAppear);
    hub->NotifyOnScreenWillDisappearObservers.Subscribe(this, &MenuCanvasUI::ScreenWillDisappear);
    subscribed = true;
}

void MenuCanvasUI::OnDisable() {
    if (!subscribed) return;
    // Cleared even if the hub is already gone, so that the next OnEnable subscribes afresh.
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnScreenWillAppearObservers.Unsubscribe(this, &MenuCanvasUI::ScreenWillAppear);
        hub->NotifyOnScreenWillDisappearObservers.Unsubscribe(this, &MenuCanvasUI::ScreenWillDisappear);
    }
}

void MenuCanvasUI::Start() {
    // The hub may have come up after this view; and the label must never show empty.
    OnEnable();
    if (playButtonText->text.empty()) {
        auto* data = Core::Data::DataManager::Instance();
        // The level id counts from 0 and the label from 1: id 0 reads as 1. A negative id means
        // there is no level left to play, and a missing data manager counts as id 0.
        int index = data ? data->GetCurrentLevelId() : 0;
        playButtonText->text = index < 0 ? StringService::Get(StringKeys::NEW_LEVELS_ON_THE_WAY_2LINES)
                                         : StringService::Get(StringKeys::BULMACA) + " " + std::to_string(index + 1);
    }
}

void MenuCanvasUI::ScreenWillAppear(ScreenType screen) {
    if (screen != ScreenType::Menu) return;
    RefreshPlayButton();
    RefreshDailyPuzzleButton();
    StartShines();
    if (logoAnimator) logoAnimator->SetTrigger("ease");
}

void MenuCanvasUI::ScreenWillDisappear(ScreenType screen) {
    if (screen != ScreenType::Menu) return;
    StopShines();
    if (logoAnimator) {
        // An "ease" trigger not yet consumed has to go first, or it could send the animator from
        // Rest straight back into the wave.
        logoAnimator->ResetTrigger("ease");
        logoAnimator->SetTrigger("stopEase");
    }
}

void MenuCanvasUI::RefreshPlayButton() {
    auto* data = Core::Data::DataManager::Instance();
    int index = data ? data->GetCurrentLevelId() : 0;
    if (index < 0) {
        playButtonText->text = StringService::Get(StringKeys::NEW_LEVELS_ON_THE_WAY_2LINES);
        // Asked here and not in Start, so the request goes out only when the label is refreshed
        // with no level left.
        if (auto* gm = Core::Logic::GameManager::Instance()) gm->ShowReviewDialogIfLastLevelSolved();
    } else {
        playButtonText->text = StringService::Get(StringKeys::BULMACA) + " " + std::to_string(index + 1);
    }
}

bool MenuCanvasUI::CanPlayDailyPuzzleNow() {
    auto* data = Core::Data::DataManager::Instance();
    return data && data->GetNextDailyPuzzle().has_value();
}

void MenuCanvasUI::RefreshDailyPuzzleButton() {
    // The daily puzzle needs a language other than English, a puzzle still to play and a canvas to
    // show it on. If one of them is missing, the button is hidden.
    bool show = Core::Localization::LanguageManager::GetLanguage() != Core::Enums::GameLanguage::English &&
                CanPlayDailyPuzzleNow() && Core::Ui::CanvasManager::HasScreen("DailyPuzzleMapCanvas");
    dailyPuzzleButton->GetNode()->SetActive(show);
    // A button that would lead to a screen this build does not have is not offered.
    const bool themes = Core::Ui::CanvasManager::HasScreen("ThemeStoreCanvas");
    themesButton->GetNode()->SetActive(themes);
    // Alone, either button takes the middle.
    themesButton->GetNode()->anchoredPosition = {show ? 170.0f : 0.0f, themesButton->GetNode()->anchoredPosition.y};
    // With both buttons shown they stand at -170 and 170. The y set in Create is read back and
    // kept.
    dailyPuzzleButton->GetNode()->anchoredPosition = {themes ? -170.0f : 0.0f,
                                                      dailyPuzzleButton->GetNode()->anchoredPosition.y};
}

// ---------------------------------------------------------------- buttons

void MenuCanvasUI::PlayButtonTapped() {
    auto* screens = Core::Ui::CanvasManager::Instance();
    auto* gm = Core::Logic::GameManager::Instance();
    auto* data = Core::Data::DataManager::Instance();
    // A missing canvas manager does not stop the tap here, since the level is loaded through the
    // game manager. The other two buttons need the canvas manager to open their screens.
    if (!gm || !data || (screens && screens->isAnimating)) return;
    if (gm->gameState == Core::Enums::GameState::Animating) return;
    // With no level left the button only carries its message.
    if (data->GetCurrentLevelId() < 0) return;
    // The ticket check is a callable that may be unset, so it is tested before it is called. Unset
    // counts as switched off.
    bool ticketsActive =
        Core::Logic::GameManager::isTicketSystemActive && Core::Logic::GameManager::isTicketSystemActive();
    if (ticketsActive && !data->HasTickets()) {
        if (auto* dialogs = Core::Ui::DialogController::Instance()) dialogs->OpenNoTicketsDialogDialog(true);
        return;
    }
    Core::Ui::UiSounds::PlayButtonClick();
    gm->LoadNextLevel(false);
}

void MenuCanvasUI::DailyPuzzleButtonTapped() {
    auto* screens = Core::Ui::CanvasManager::Instance();
    auto* gm = Core::Logic::GameManager::Instance();
    if (!screens || screens->isAnimating) return;
    if (gm && gm->gameState == Core::Enums::GameState::Animating) return;
    // Checked again at the tap, because the button's visibility dates from the last refresh and
    // the puzzle may have run out since.
    if (!CanPlayDailyPuzzleNow()) return;
    Core::Ui::UiSounds::PlayButtonClick();
    screens->OpenDailyPuzzleMapCanvas();
}

void MenuCanvasUI::ThemesButtonTapped() {
    auto* screens = Core::Ui::CanvasManager::Instance();
    if (!screens || screens->isAnimating) return;
    screens->OpenThemeStoreCanvas();
    Core::Ui::UiSounds::PlayButtonClick();
}

// ---------------------------------------------------------------- shines

void MenuCanvasUI::StartShines() {
    // A second appear event while the routine runs must not start another one, or two routines
    // would move the same shines.
    if (shines.IsRunning()) return;
    shines = StartRoutine(RunShines());
    // The old tween is killed and the scale put back to 1 before the new one starts, so the
    // breathing runs between 1 and 1.035 and does not start from a half-grown size. One breath in
    // and out takes 1.8 s.
    breathing.Kill();
    Node* play = playButton->GetNode();
    play->localScale = {1.0f, 1.0f};
    breathing = TweenScale(play, 1.035f, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

// The sweeps launched by the routine are tweens of their own, so each is killed before its shine
// is parked; a live one would move the shine away again.
void MenuCanvasUI::StopShines() {
    shines.Stop();
    breathing.Kill();
    playButton->GetNode()->localScale = {1.0f, 1.0f};
    for (Node* s : logoShines) {
        KillTweens(s);
        s->anchoredPosition = {-kTileSize * 1.2f, 0};
    }
    KillTweens(playButtonShine);
    playButtonShine->anchoredPosition = {-200, 0};
}

Routine MenuCanvasUI::RunShines() {
    co_await Wait(0.6f);
    for (;;) {
        for (size_t i = 0; i < logoShines.size(); ++i) {
            Node* s = logoShines[i];
            s->anchoredPosition = {-kTileSize * 1.2f, 0};
            // Each tile starts 0.07 s after the one before it, so the glint seems to cross the
            // whole logo. The last starts at 0.42 s and ends at 0.92 s.
            TweenAnchorPos(s, {kTileSize * 1.2f, 0}, 0.5f)
                .SetDelay(0.07f * static_cast<float>(i))
                .SetEase(Ease::InOutSine);
        }
        // Shorter than the full logo sweep, so the play button's shine sets off while the last
        // tiles still glint.
        co_await Wait(0.55f);
        // Read anew each round, so the sweep ends 200 units past the right edge at the button's
        // present width: 660 gives 860.
        float width = playButton->GetNode()->Size().x;
        playButtonShine->anchoredPosition = {-200, 0};
        TweenAnchorPos(playButtonShine, {width + 200, 0}, 0.7f).SetEase(Ease::InOutSine);
        // The play button's sweep takes 0.7 s of this pause, so the shines have come to rest
        // before the next round puts them back at the start.
        co_await Wait(kShinePause);
    }
}

}  // namespace MenuSystem::Ui
