/*
 * Shows the logo and a loading bar while the game scene loads behind them. Create builds the view,
 * Start records the time and begins the load with activation held back, and Update fills the bar
 * and releases the scene once. Until Start has run there is no load, and Update just moves the
 * bar.
 */
#include "ui/SplashCanvasUI.h"

#include <chrono>
#include <string>

#include "engine/core/Printer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "ui/Palette.h"

using namespace Engine;

SplashCanvasUI* SplashCanvasUI::Create(Node* parent) {
    Node* root = Node::Create("SplashCanvas", parent);
    root->Stretch();
    Node* bg = Node::Create("Background", root);
    bg->Stretch();
    bg->AddComponent<Image>("Sprites/Backgrounds/Splash");

    // The same word 14 units lower, created before the logo so that it lies behind it as a shadow.
    Node* logoShadow = Node::Create("LogoShadow", root);
    logoShadow->anchoredPosition = {0, 206};
    logoShadow->sizeDelta = {1000, 260};
    auto* shadowText = logoShadow->AddComponent<Text>();
    shadowText->text = "Vokarin";
    shadowText->font = FontStyle::Bold;
    shadowText->fontSize = 190;
    shadowText->color = Color::Hex(0x2B1B7A, 0.35f);

    Node* logo = Node::Create("Logo", root);
    logo->anchoredPosition = {0, 220};
    logo->sizeDelta = {1000, 260};
    auto* logoText = logo->AddComponent<Text>();
    logoText->text = "Vokarin";
    logoText->font = FontStyle::Bold;
    logoText->fontSize = 190;
    logoText->color = Color::White();

    Node* track = Node::Create("LoadingBar", root);
    track->anchoredPosition = {0, -520};
    track->sizeDelta = {620, 44};
    auto* trackImage = track->AddComponent<Image>();
    trackImage->cornerRadius = 22;
    trackImage->color = Color::Hex(0xFFFFFF, 0.25f);

    Node* fillNode = Node::Create("Fill", track);
    fillNode->Stretch(6);
    auto* fillImage = fillNode->AddComponent<Image>();
    // The fill sits 6 units inside the track, so its radius is 22 - 6 = 16 to keep the two curves
    // parallel.
    fillImage->cornerRadius = 16;
    fillImage->color = Palette::Sun;
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillAmount = 0;

    auto* view = root->AddComponent<SplashCanvasUI>();
    view->loadingBarFill = fillImage;
    return view;
}

void SplashCanvasUI::Start() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    Preferences::Instance().SetString("gameLoadInitialTime", std::to_string(ms));
    Printer::Print("EVENT Game load initial time: " + std::to_string(ms), Color::White());
    load = Runtime::Current()->Scenes().LoadSceneAsync("Game");
    load->allowSceneActivation = false;
}

void SplashCanvasUI::Update(float dt) {
    // A frame of 0.02 s adds 0.02 / 2 = 0.01, so the bar follows time, not the progress of the
    // load.
    fill = fill + dt / kFillSeconds;
    if (fill > 1.0f) fill = 1.0f;
    if (loadingBarFill) loadingBarFill->SetFillAmount(fill);
    if (activated || !load) return;
    // The load counts as ready from 0.9, not 1. remoteConfigReady is called last, once the other
    // two hold, and must not be empty: calling an empty std::function throws.
    if (fill >= 1.0f && load->Progress() >= 0.9f && remoteConfigReady()) {
        activated = true;
        load->allowSceneActivation = true;
    }
}
