/*
 * Builds and runs a full-screen sponsor card that pays out a reward after a short count-down.
 * Create assembles the node tree, adds the component and hands it the widgets that change later.
 * From then on Update drives the card: it looks for the back key, lowers the remaining time and
 * calls EarnReward at zero, which brings up the close button. The button and the back key both end
 * in Close. The static current and backKeyFrame let other code ask who owns the back key without
 * holding the card. Callbacks are set on the card that Create returns.
 */
#include "ui/ads/SponsorCardUI.h"

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogKit.h"

using namespace Engine;

namespace Core::Ui {

namespace {

constexpr Vec2 kCardSize{880.0f, 1240.0f};
constexpr float kCardRadius = 64.0f;
// The hero's gap to the panel edge. It is also taken off the corner radius, 64 - 24 = 40, so the
// inner and outer curves stay concentric.
constexpr float kHeroInset = 24.0f;
constexpr float kHeroHeight = 600.0f;
constexpr float kRingSize = 220.0f;
constexpr float kAppearSeconds = 0.25f;

Image* Fill(Node* node, Color color, float radius) {
    auto* image = node->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid for callers.
const std::vector<SponsorCard>& SponsorCardUI::Catalogue() {
    // Our own features first, then the made-up sponsors that make the card feel like an ad.
    static const std::vector<SponsorCard> cards = {
        {"DailyPuzzle", "Sprites/Sponsor/DailyPuzzle", Palette::Coral, Color::Hex(0xC23A43), "Günlük Bulmaca",
         "Daily Puzzle", "Her gün yeni bir bulmaca seni bekliyor. Takvimi doldur, ödülleri topla!",
         "A fresh puzzle waits for you every day. Fill the calendar and collect the prizes!"},
        {"Themes", "Sprites/Sponsor/Themes", Palette::Violet, Palette::Night, "Yeni Temalar", "New Themes",
         "İlerledikçe yeni arka planların kilidini aç, oyununu kendine göre süsle.",
         "Unlock new backgrounds as you advance and dress the game your way."},
        {"Friends", "Sprites/Sponsor/Friends", Palette::Indigo, Color::Hex(0x3452C9), "Arkadaşlarınla Oyna",
         "Play with Friends", "Kelime avını paylaş: birlikte bulmak iki kat eğlenceli!",
         "Share the word hunt: finding them together is twice the fun!"},
        {"TeaHouse", "Sprites/Sponsor/TeaHouse", Palette::Sun, Color::Hex(0xD9A21F), "Kuşburnu Çay Evi",
         "Rosehip Tea House", "Bir bulmaca, bir ince belli bardak çay. Afiyet olsun!",
         "One puzzle, one tulip glass of tea. Enjoy!"},
        {"Bookshop", "Sprites/Sponsor/Bookshop", Palette::Mint, Color::Hex(0x2BB673), "Yıldız Kitabevi",
         "Star Bookshop", "Her kitapta keşfedilecek yepyeni kelimeler var.",
         "Every book holds brand-new words to discover."},
    };
    return cards;
}

// Parent gets a root stretched over it, with its own sorting order so the card's place does not
// depend on its siblings. Texts are picked once here by language; only the caption is chosen again
// later, in EarnReward.
SponsorCardUI* SponsorCardUI::Create(Node* parent, const SponsorCard& sponsor, Enums::GameLanguage language) {
    const bool turkish = language == Enums::GameLanguage::Turkish;
    Node* root = Node::Create(kNodeName, parent);
    root->Stretch();
    root->SetSortingOverride(DrawLayer::Dialogs, kSortingOrder);
    auto* group = root->AddComponent<FadeGroup>();

    Node* dim = Node::Create("DimLayer", root);
    dim->Stretch(-400.0f);  // past the canvas edges, for windows wider than the canvas
    // Nothing under the card takes a touch while it is up.
    Fill(dim, Color::Hex(0x1B1240, 0.8f), 0.0f)->raycastTarget = true;

    Node* panel = UiKit::MakeNode(root, "Panel", {0, 30}, kCardSize);
    // Three faint layers from widest to narrowest: they grow by 36, 24 and 12 and drop by 29, 24
    // and 19. Where they overlap the tints add up, so the shadow is darkest close to the panel.
    // The radius grows with the layer to keep the corners even.
    for (int i = 3; i >= 1; --i) {
        const float grow = 12.0f * static_cast<float>(i);
        Node* shadow = Node::Create("Shadow" + std::to_string(i), panel);
        shadow->Stretch(-grow);
        shadow->anchoredPosition = {0, -14.0f - 5.0f * static_cast<float>(i)};
        Fill(shadow, Color::Hex(0x12082E, 0.12f), kCardRadius + grow);
    }
    Node* lip = Node::Create("Lip", panel);
    lip->Stretch();
    lip->anchoredPosition = {0, -16};
    Fill(lip, sponsor.accentDark, kCardRadius);
    Node* face = Node::Create("Face", panel);
    face->Stretch();
    Fill(face, Palette::Panel, kCardRadius)->raycastTarget = true;

    // ---- the sponsor's picture on its colour ----
    Node* hero = Node::Create("Hero", panel);
    // Anchored to the panel's whole top edge, so the width in sizeDelta is relative: 880 - 48 =
    // 832. With the pivot at the top, the height of 600 runs downwards from the inset.
    hero->SetAnchors({0, 1}, {1, 1});
    hero->pivot = {0.5f, 1.0f};
    hero->sizeDelta = {-2.0f * kHeroInset, kHeroHeight};
    hero->anchoredPosition = {0, -kHeroInset};
    Fill(hero, sponsor.accent, kCardRadius - kHeroInset);
    UiKit::MakePanel(hero, "Bubble1", {-250, 150}, {230, 230}, Color::Hex(0xFFFFFF, 0.14f), 115);
    UiKit::MakePanel(hero, "Bubble2", {276, -170}, {250, 250}, Color::Hex(0xFFFFFF, 0.12f), 125);
    UiKit::MakePanel(hero, "Bubble3", {300, 190}, {70, 70}, Color::Hex(0xFFFFFF, 0.2f), 35);
    UiKit::MakePanel(hero, "Glow", {0, -10}, {400, 400}, Color::Hex(0xFFFFFF, 0.18f), 200);
    UiKit::MakeSprite(hero, "Picture", sponsor.sprite, {0, -10}, {360, 360});

    const float heroHalfWidth = kCardSize.x * 0.5f - kHeroInset;
    // Places the tag by its centre: 40 in from the hero's left and top edges plus half its own 240
    // by 68. With a half width of 416 that gives x = -416 + 40 + 120 = -256 and y = 300 - 40 - 34
    // = 226.
    Node* tag =
        UiKit::MakeNode(hero, "SponsorTag", {-heroHalfWidth + 40 + 120, kHeroHeight * 0.5f - 40 - 34}, {240, 68});
    Node* tagLip = Node::Create("Lip", tag);
    tagLip->Stretch();
    tagLip->anchoredPosition = {0, -6};
    // Yellow stands out on every sponsor colour but yellow; there the tag turns white.
    const bool sunny = sponsor.accent.r > 0.9f && sponsor.accent.g > 0.7f && sponsor.accent.b < 0.4f;
    Fill(tagLip, sunny ? sponsor.accentDark : Color::Hex(0xD9A21F), 34);
    Node* tagFace = Node::Create("Face", tag);
    tagFace->Stretch();
    Fill(tagFace, sunny ? Palette::Panel : Palette::Sun, 34);
    UiKit::MakeLabel(tagFace, "Label", kSponsorTag, 34, Palette::Ink)->GetNode()->sizeDelta = {-24, -8};

    // ---- the sponsor's words ----
    const float heroBottom = kCardSize.y * 0.5f - kHeroInset - kHeroHeight;
    // Everything below the hero hangs from heroBottom, which is 620 - 24 - 600 = -4 from the
    // panel's centre. The title lands at -84, and the caption at -584 with its lower edge at -619,
    // just inside the panel's -620. A taller hero or a larger offset pushes the caption out.
    Node* titleNode = UiKit::MakeNode(panel, "Title", {0, heroBottom - 80}, {780, 100});
    UiKit::MakeLabel(titleNode, "Label", turkish ? sponsor.titleTurkish : sponsor.titleEnglish, 68, Palette::Ink);
    Node* lineNode = UiKit::MakeNode(panel, "Line", {0, heroBottom - 200}, {760, 150});
    Text* line = UiKit::MakeLabel(lineNode, "Label", turkish ? sponsor.lineTurkish : sponsor.lineEnglish, 42,
                                  Color::Hex(0x3B2F5C, 0.75f), FontStyle::Regular);
    line->wrap = true;

    // ---- the count-down ----
    Node* ringNode = UiKit::MakeNode(panel, "Countdown", {0, heroBottom - 420}, {kRingSize, kRingSize});
    Node* track = Node::Create("Track", ringNode);
    track->Stretch();
    track->AddComponent<Image>("Sprites/Sponsor/Ring", Palette::PanelShade);
    Node* progress = Node::Create("Progress", ringNode);
    progress->Stretch();
    auto* progressImage = progress->AddComponent<Image>("Sprites/Sponsor/Ring", sponsor.accent);
    progressImage->type = ImageType::Filled;
    progressImage->fillMethod = FillMethod::Radial360;
    progressImage->fillOrigin = 2;  // from the top
    progressImage->fillClockwise = true;
    Text* count = UiKit::MakeLabel(ringNode, "Count", "", 90, Palette::Ink);
    count->GetNode()->sizeDelta = {-60, -60};
    Image* check = UiKit::MakeSprite(ringNode, "Check", "Sprites/Ui/Check", {0, 0}, {110, 110});
    check->color = Palette::Mint;
    // The check and the close button stay hidden until EarnReward switches them on, so before that
    // only the back key closes the card.
    check->GetNode()->SetActive(false);
    Node* captionNode = UiKit::MakeNode(panel, "Caption", {0, heroBottom - 580}, {760, 70});
    Text* caption = UiKit::MakeLabel(captionNode, "Label", turkish ? kWaitTurkish : kWaitEnglish, 40,
                                     Color::Hex(0x3B2F5C, 0.6f), FontStyle::Regular);

    Button* close = DialogKit::MakeCloseButton(panel, {kCardSize.x * 0.5f - 34, kCardSize.y * 0.5f - 34}, 120);
    close->GetNode()->SetName(kCloseButtonName);
    close->GetNode()->SetActive(false);

    auto* card = root->AddComponent<SponsorCardUI>();
    card->sponsorId = sponsor.id;
    card->language = language;
    card->ring = progressImage;
    card->countText = count;
    card->captionText = caption;
    card->checkMark = check->GetNode();
    card->closeButton = close;
    // The listener keeps a Ref instead of the raw pointer, so a click that arrives once the card
    // is gone finds null and does nothing.
    Ref<SponsorCardUI> self(card);
    close->onClick.AddListener([self] {
        if (SponsorCardUI* c = self.Get()) c->Close();
    });
    // Shows a full ring and "5" at once, without waiting for the first Update.
    card->ShowRemaining();
    current = card;

    group->alpha = 0.0f;
    TweenFade(group, 1.0f, kAppearSeconds);
    panel->localScale = {0.9f, 0.9f};
    TweenScale(panel, 1.0f, kAppearSeconds).SetEase(Ease::OutBack);
    return card;
}

// Tests closed as well as the Ref, so the answer turns false as soon as Close begins, whether or
// not the node is already gone.
bool SponsorCardUI::IsShowing() {
    SponsorCardUI* card = current.Get();
    return card && !card->closed;
}

// Close makes IsShowing false at once, so a screen that updates later in the same frame would
// still see the press as its own. Comparing frame numbers covers that rest of the frame. The
// initial UINT64_MAX stands for no press yet.
bool SponsorCardUI::TakesBackKey() {
    if (IsShowing()) return true;
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->GetTime().FrameCount() == backKeyFrame;
}

// The back key is checked before the clock, so a press on the very frame the time would run out
// closes the card without the reward. It is still checked after the reward, when the count-down no
// longer runs.
void SponsorCardUI::Update(float dt) {
    if (closed) return;
    if (Runtime* runtime = Runtime::Current(); runtime && runtime->GetInput().BackPressed()) {
        // The key closed the card; nothing under it may act on the same press.
        backKeyFrame = runtime->GetTime().FrameCount();
        // The frame must be recorded before this call: Close runs onClosed, and code called from
        // there may already ask TakesBackKey.
        Close();
        return;
    }
    if (rewardEarned) return;
    // The widgets' clock: the card counts down even while the game is slowed or paused.
    remaining -= Selectable::UiDelta(dt);
    if (remaining <= 0.0f) {
        remaining = 0.0f;
        EarnReward();
    }
    ShowRemaining();
}

// The number is rounded up, so it reads "1" until the time is really over: at 2.5 seconds left the
// ring is half full and the text is "3". Once earned, the ring is full again instead of empty.
void SponsorCardUI::ShowRemaining() {
    if (ring) ring->SetFillAmount(rewardEarned ? 1.0f : remaining / kCountdownSeconds);
    if (countText) countText->SetText(std::to_string(static_cast<int>(std::ceil(remaining))));
}

// Runs once, since Update stops counting when rewardEarned is set. The flag goes first and the
// callback last, so a listener that closes the card from onRewardEarned already gets true in
// onClosed and finds the widgets switched over.
void SponsorCardUI::EarnReward() {
    rewardEarned = true;
    if (ring) ring->color = Palette::Mint;
    if (countText) countText->GetNode()->SetActive(false);
    if (checkMark) {
        checkMark->SetActive(true);
        checkMark->localScale = {0.4f, 0.4f};
        TweenScale(checkMark, 1.0f, 0.35f).SetEase(Ease::OutBack);
    }
    if (captionText) captionText->SetText(language == Enums::GameLanguage::Turkish ? kEarnedTurkish : kEarnedEnglish);
    if (closeButton) {
        Node* button = closeButton->GetNode();
        button->SetActive(true);
        button->localScale = {0.3f, 0.3f};
        TweenScale(button, 1.0f, 0.35f).SetEase(Ease::OutBack);
    }
    if (onRewardEarned) onRewardEarned();
}

// The flag is set before anything else, so a second call from the button, the key or onClosed
// itself returns at once and onClosed is told a single time.
void SponsorCardUI::Close() {
    if (closed) return;
    closed = true;
    GetNode()->Destroy();
    if (onClosed) onClosed(rewardEarned);
}

}  // namespace Core::Ui
