/*
 * Shows the themes as a vertical path of numbered nodes, with the player's current one pulsing.
 * CreateTemplate builds the card and hands its parts to the view; OnEnable then passes the theme
 * data and the current level to Build, which lays out nodes and dots and scrolls to the current
 * theme. Update follows the scrolling and changes title and scenery when another node comes
 * nearest the middle. Build sets shownPosition to -1 so that the next Update refreshes both.
 */
#include "ui/progressmap/ProgressMapUi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "engine/storage/Resources.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;

namespace {
constexpr Vec2 kCardSize{900, 1500};
constexpr Vec2 kViewSize{820, 1060};
constexpr float kNodeSize = 150.0f;

// The path comes without an extension, and an .svg or a .png will do. The runtime's own Resources
// are preferred; the shared instance stands in when there is no runtime or it has none.
bool PictureExists(const std::string& path) {
    Runtime* runtime = Runtime::Current();
    Resources* resources = runtime && runtime->GetResources() ? runtime->GetResources() : &Resources::Instance();
    return resources->FindFile(path, {".svg", ".png"}).has_value();
}
}  // namespace

// ---------------------------------------------------------------- the pulse

void ProgressMapNodeWaveAnimation::OnEnable() {
    if (!wave) return;
    Node* node = wave->GetNode();
    // A pulse stopped midway leaves the picture enlarged and faint, so each start sets size and
    // opacity back first.
    node->localScale = {1, 1};
    wave->color = Color::White().WithAlpha(0.8f);
    // Both tweens share period and easing, so the wave reaches 1.8 times its size just as it turns
    // invisible, and they stay in step over the loops.
    grow = TweenScale(node, 1.8f, kPeriod).SetEase(Ease::OutQuad).SetLoops(-1);
    fade = TweenFade(wave, 0.0f, kPeriod).SetEase(Ease::OutQuad).SetLoops(-1);
}

void ProgressMapNodeWaveAnimation::OnDisable() {
    // The tweens loop without end, so they are stopped here; otherwise the next OnEnable would
    // start a second pair on the same picture.
    grow.Kill();
    fade.Kill();
}

// ---------------------------------------------------------------- a node

Color ProgressMapNodeUi::ColourFor(int position, bool reached) {
    static constexpr uint32_t kColours[kColourCount] = {0xFF6B7F, 0xFFB62E, 0x3DD68C, 0x4C9BF5, 0x9A7DFF, 0xFF8A3D,
                                                        0x2EC4B6, 0xE056C8, 0x7BC043, 0x5C6EF0, 0xF5C518};
    if (!reached) return Color::White().WithAlpha(0.6f);
    // The second modulo keeps the index in range for negative positions too: 13 gives 2, and -1
    // gives -1 + 11 = 10.
    return Color::Hex(kColours[((position % kColourCount) + kColourCount) % kColourCount]);
}

// ---------------------------------------------------------------- the path

int ProgressMapUi::DotCount(int previousRequirement, int requirement) {
    // One dot for every three levels, the remainder dropped: 10 to 25 gives 5. A requirement below
    // the previous one gives 0, not a negative count.
    return std::max(0, (requirement - previousRequirement) / 3);
}

// The last match in catalogue order wins: requirements 0, 10 and 25 at level 12 give 1. A level
// below every requirement gives 0.
int ProgressMapUi::CurrentPosition(const std::vector<Core::Data::Theme>& themes, int currentLevelId) {
    int position = 0;
    for (size_t i = 0; i < themes.size(); ++i)
        if (currentLevelId >= themes[i].levelRequirement) position = static_cast<int>(i);
    return position;
}

Node* ProgressMapUi::CreateTemplate(Node* parent) {
    Core::Ui::DialogKit::Frame f = Core::Ui::DialogKit::MakeDialog(parent, "ProgressMapDialog", kCardSize, "", false);
    auto* view = f.root->AddComponent<ProgressMapUi>();
    view->fader = f.fader;
    view->title = f.title;
    view->title->bestFit = true;
    view->title->minFontSize = 40;
    // Made before the scroll view and with the same size and offset, so the scenery lies exactly
    // behind the path.
    Image* blurred = UiKit::MakeSprite(f.panel, "BlurredTheme", "", {0, 20}, kViewSize);
    blurred->preserveAspect = false;
    blurred->color = Color::White().WithAlpha(0.55f);
    view->blurredTheme = blurred;
    ScrollView* scroll = ScrollView::Create(f.panel, "ThemePath", kViewSize, true);
    scroll->GetNode()->anchoredPosition = {0, 20};
    view->scroll = scroll;
    auto done = UiKit::MakeChunkyButton(f.panel, "DoneButton",
                                        Core::Localization::StringService::Get(Core::Enums::StringKeys::DEVAM_ET),
                                        {0, -620}, {520, 150}, Palette::Mint, Color::Hex(0x23A867), 60);
    Ref<ProgressMapUi> ref(view);
    done.button->onClick.AddListener([ref] {
        if (ref) ref->DoneButtonTapped();
    });
    return f.root;
}

void ProgressMapUi::OnEnable() {
    auto* data = Core::Data::DataManager::Instance();
    if (!data) return;
    Build(data->GetThemeData(), data->GetCurrentLevelId());
}

void ProgressMapUi::Build(const std::vector<Core::Data::Theme>& themes, int currentLevelId) {
    Node* content = scroll->Content();
    for (ProgressMapNodeUi* n : nodes) n->GetNode()->Destroy();
    nodes.clear();
    // An empty catalogue still gets one node, with requirement 0.
    const int count = std::max<int>(1, static_cast<int>(themes.size()));
    // The extra view height lets the end nodes reach the middle of the view. Four themes give 1200
    // + 1060 = 2260, and the first node stands at -2260 + 530 = -1730. With that theme current the
    // content moves by 1200, which puts the node at -530, half the view's height.
    const float length = kNodeSpacing * static_cast<float>(count) + kViewSize.y;
    content->sizeDelta = {0, length};
    const int current = CurrentPosition(themes, currentLevelId);
    // From the bottom up: the first theme at the foot of the path.
    for (int i = 0; i < count; ++i) {
        const int requirement = i < static_cast<int>(themes.size()) ? themes[i].levelRequirement : 0;
        const bool reached = currentLevelId >= requirement;
        const float y = -length + kViewSize.y / 2 + kNodeSpacing * static_cast<float>(i);
        if (i > 0) {
            const int previous = themes[i - 1].levelRequirement;
            const int dots = std::min(6, DotCount(previous, requirement));
            for (int d = 1; d <= dots; ++d) {
                // Dividing by dots + 1 keeps t strictly between 0 and 1, so no dot lands on a
                // node: five dots stand at 1/6 to 5/6. The same t places the dot on the sine curve
                // the nodes follow and blends the two node colours.
                const float t = static_cast<float>(d) / static_cast<float>(dots + 1);
                Image* dot = UiKit::MakeSprite(
                    content, "Dot", "Sprites/ProgressMap/PathDot",
                    {static_cast<float>(std::sin((i - 1 + t) * 1.3) * 160.0), y - kNodeSpacing + t * kNodeSpacing},
                    {24, 24});
                // The y values are negative distances from the content's top edge, so dots and
                // nodes must both be anchored there.
                dot->GetNode()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
                dot->color = Color::Lerp(ProgressMapNodeUi::ColourFor(i - 1, currentLevelId >= previous),
                                         ProgressMapNodeUi::ColourFor(i, reached), t);
            }
        }
        Node* nodeRoot = UiKit::MakeNode(content, "ThemeNode", {static_cast<float>(std::sin(i * 1.3) * 160.0), y},
                                         {kNodeSize, kNodeSize});
        nodeRoot->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        auto* node = nodeRoot->AddComponent<ProgressMapNodeUi>();
        node->position = i;
        if (i == current) {
            // The wave is created ahead of the disc, so it spreads out from behind it.
            Image* wave =
                UiKit::MakeSprite(nodeRoot, "Wave", "Sprites/ProgressMap/Wave", {0, 0}, {kNodeSize, kNodeSize});
            auto* pulse = nodeRoot->AddComponent<ProgressMapNodeWaveAnimation>();
            pulse->wave = wave;
        }
        node->disc = UiKit::MakePanel(nodeRoot, "Disc", {0, 0}, {kNodeSize, kNodeSize},
                                      ProgressMapNodeUi::ColourFor(i, reached), kNodeSize / 2);
        node->label =
            UiKit::MakeLabel(nodeRoot, "Number", std::to_string(i + 1), 64, reached ? Color::White() : Palette::Ink);
        if (!reached) UiKit::MakeSprite(nodeRoot, "Lock", "Sprites/ProgressMap/Lock", {48, -48}, {56, 68});
        nodes.push_back(node);
    }
    shownPosition = -1;
    // The current theme in the middle of the view.
    content->anchoredPosition = {0, std::max(0.0f, length - kViewSize.y - kNodeSpacing * static_cast<float>(current))};
}

void ProgressMapUi::Update(float) {
    if (nodes.empty()) return;
    // The node nearest the middle of the view names the title and the scenery behind.
    const float middle = scroll->GetNode()->CanvasPosition().y;
    int nearest = 0;
    float best = 1e9f;
    for (ProgressMapNodeUi* n : nodes) {
        const float d = std::abs(n->GetNode()->CanvasPosition().y - middle);
        if (d < best) {
            best = d;
            nearest = n->position;
        }
    }
    // Everything below runs only when the nearest node changes, which spares a text lookup and a
    // file search on each frame.
    if (nearest == shownPosition) return;
    shownPosition = nearest;
    title->text = Core::Localization::StringService::Get(Core::Enums::StringKeys::X_BOLUM, nearest + 1);
    auto* data = Core::Data::DataManager::Instance();
    const auto* themes = data ? &data->GetThemeData() : nullptr;
    const int id = themes && nearest < static_cast<int>(themes->size()) ? (*themes)[nearest].themeId : 0;
    // The blurred picture goes by themeId but the fallback by catalogue position, so the two file
    // numbers can differ for the same theme.
    const std::string blurred = "Sprites/ThemesBlurred/theme" + std::to_string(id);
    // Without a blurred picture of its own the theme's stretch of the progress map stands in.
    blurredTheme->SetSprite(PictureExists(blurred) ? blurred
                                                   : "Sprites/ProgressMap/Backgrounds/theme" + std::to_string(nearest));
}

void ProgressMapUi::DoneButtonTapped() {
    // A second tap while the dialog fades would close it again and could load another level.
    if (closing) return;
    closing = true;
    Core::Ui::UiSounds::PlayButtonClick();
    Core::Ui::DialogKit::CloseDialog(fader);
    // Only a finished game leads on to the next level; in other states the dialog just closes.
    if (auto* gm = Core::Logic::GameManager::Instance(); gm && gm->gameState == Core::Enums::GameState::End)
        gm->LoadNextLevel(true);
}
