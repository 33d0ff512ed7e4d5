/*
 * Runs the dialog that writes the player's progress to a file or replaces it from one. Open
 * registers the template when needed and has the dialog controller call Run, which exports at once
 * or, for an import, reads the file and shows both states side by side. Nothing is replaced until
 * ImportTapped applies the snapshot kept in pending. ShowInfo and ShowConfirm are pages that take
 * turns in the same content node, and each info page sets restartWhenClosed, which decides whether
 * CloseTapped merely closes the dialog or also restarts the game.
 */
#include "ui/records/ProgressTransferDialogUi.h"

#include <string>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/PersistentDataPath.h"
#include "core/localization/LanguageChanger.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Text.h"
#include "engine/storage/Templates.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;
using Core::Enums::StringKeys;
using Core::Localization::StringService;

namespace Core::Ui {

namespace {

constexpr Vec2 kCardSize{900, 1160};
const Color kMuted = Color::Hex(0x3B2F5C, 0.6f);
constexpr float kSettingsLift = 80.0f;

// Labels come stretched over their parent; these sit at a point with a box of their own.
Text* PlacedLabel(Node* parent, const std::string& name, const std::string& text, float size, Color color,
                  Vec2 position, Vec2 box, FontStyle style = FontStyle::Bold) {
    Text* label = UiKit::MakeLabel(parent, name, text, size, color, style);
    // With both anchors on one point, sizeDelta is the box's own size; on a stretched label it
    // would be added to the parent's size.
    label->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    label->GetNode()->sizeDelta = box;
    label->GetNode()->anchoredPosition = position;
    return label;
}

Text* WrappedLabel(Node* parent, const std::string& name, const std::string& text, float size, Color color,
                   Vec2 position, Vec2 box, FontStyle style = FontStyle::Bold) {
    Text* label = PlacedLabel(parent, name, text, size, color, position, box, style);
    label->wrap = true;
    label->bestFit = true;
    // The text may shrink to 60 percent before it runs out of room: size 50 goes down to 30.
    label->minFontSize = size * 0.6f;
    return label;
}

// The game's own preference for the language the incoming progress is played in.
std::optional<Enums::GameLanguage> LanguageOf(const Transfer::ProgressSnapshot& s) {
    // A snapshot without this preference yields no language, and CloseTapped then keeps the
    // present one. The key has to be tested before it is read.
    if (!s.preferences.contains("currentLanguage")) return std::nullopt;
    // Only 1 means Turkish; any other number is taken as English.
    return s.preferences["currentLanguage"].get<int>() == 1 ? Enums::GameLanguage::Turkish
                                                            : Enums::GameLanguage::English;
}

// The folder on one line, the file name on the next: a long path stays readable in the box.
std::string TwoLinePath(const std::filesystem::path& path) {
    if (path.parent_path().empty()) return path.string();
    return path.parent_path().string() + "/\n" + path.filename().string();
}

UiKit::ChunkyButton MakeIconButton(Node* parent, const std::string& name, const std::string& text,
                                   const std::string& sprite, Vec2 position, Vec2 size, Color face, Color lip) {
    UiKit::ChunkyButton b = UiKit::MakeChunkyButton(parent, name, text, position, size, face, lip, 40);
    // The label makes room for the icon in proportion to the height: on a button 128 high it loses
    // 115.2 of its width and moves 41 to the right, while the icon is 66.6 wide and placed 64 from
    // the left edge.
    b.label->GetNode()->sizeDelta = {-(size.y * 0.9f), -24};
    b.label->GetNode()->anchoredPosition = {size.y * 0.32f, 4};
    b.label->wrap = true;
    b.label->bestFit = true;
    b.label->minFontSize = 26;
    b.label->lineSpacing = 0.9f;
    // Two lines of text fill the face: the gloss band would sit under the first and wash it out.
    if (Node* shine = b.face->GetNode()->FindDeep("Shine")) shine->SetActive(false);
    Node* icon = Node::Create("Icon", b.face->GetNode());
    // Anchored to the middle of the left edge, so the icon keeps its distance from that edge
    // whatever the button's width.
    icon->SetAnchors({0, 0.5f}, {0, 0.5f});
    icon->sizeDelta = {size.y * 0.52f, size.y * 0.52f};
    icon->anchoredPosition = {size.y * 0.5f, 4};
    icon->AddComponent<Image>(sprite)->preserveAspect = true;
    return b;
}

}  // namespace

Node* ProgressTransferDialogUi::CreateTemplate(Node* parent) {
    DialogKit::Frame f = DialogKit::MakeDialog(parent, kTemplateName, kCardSize, "", false);
    auto* view = f.root->AddComponent<ProgressTransferDialogUi>();
    view->fader = f.fader;
    view->title = f.title->GetNode();
    // The pages live in a node of their own, so clearing one leaves the card and its title
    // untouched.
    view->content = UiKit::MakeStretched(f.body, "Content");
    return f.root;
}

Node* ProgressTransferDialogUi::Open(Mode mode, std::optional<std::filesystem::path> file) {
    const std::string path = DialogController::TemplatePath(kTemplateName);
    // The template is registered on the first opening only; later ones find it under the same
    // path.
    if (!Templates::Has(path)) Templates::Register(path, [](Node* parent) { return CreateTemplate(parent); });
    auto* dialogs = DialogController::Instance();
    // Without a controller nothing opens and the caller gets null.
    if (!dialogs) return nullptr;
    // The default path is settled here and the callback holds its own copy, so it doesn't depend
    // on the caller's argument staying alive.
    const std::filesystem::path target = file.value_or(Transfer::DefaultFilePath());
    return dialogs->OpenDialog(kTemplateName, [mode, target](Node* dialog) {
        if (auto* view = dialog->GetComponent<ProgressTransferDialogUi>()) view->Run(mode, target);
    });
}

void ProgressTransferDialogUi::AddSettingsButtons(Node* body, Vec2 position, DialogFadeInOutHandler* settingsFader) {
    // The settings card grew by a row for these buttons: what sits in its middle moves up by half
    // a row so the card stays balanced (the version line is pinned to the bottom and stays).
    for (size_t i = 0; i < body->ChildCount(); ++i) {
        Node* child = body->Child(i);
        // Only children anchored to the middle height move; stretched or edge-pinned ones stay.
        // This loop has to run before the new buttons are added, or they would be lifted too, and
        // a second call on the same body would lift everything again.
        if (child->anchorMin.y == 0.5f && child->anchorMax.y == 0.5f) child->anchoredPosition.y += kSettingsLift;
    }
    // Centres 180 to either side with a width of 340 leave a gap of 20: the buttons span -350 to
    // -10 and 10 to 350 around position.x.
    const Vec2 size{340, 128};
    auto exportButton = MakeIconButton(body, "ExportProgressButton",
                                       StringService::Get(StringKeys::ILERLEMEYI_DISA_AKTAR), "Sprites/Ui/Upload",
                                       {position.x - 180, position.y}, size, Palette::Indigo, Color::Hex(0x3451C7));
    auto importButton = MakeIconButton(body, "ImportProgressButton",
                                       StringService::Get(StringKeys::ILERLEMEYI_ICE_AKTAR), "Sprites/Ui/Transfer",
                                       {position.x + 180, position.y}, size, Palette::Violet, Color::Hex(0x5B3FD0));
    // Both buttons share this handler and differ only in the mode. The transfer dialog is opened
    // before the settings card is told to close; with a null fader the card stays open.
    auto open = [settingsFader](Mode mode) {
        UiSounds::PlayButtonClick();
        Open(mode);
        if (settingsFader) DialogKit::CloseDialog(settingsFader);
    };
    exportButton.button->onClick.AddListener([open] { open(Mode::Export); });
    importButton.button->onClick.AddListener([open] { open(Mode::Import); });
}

void ProgressTransferDialogUi::Start() {
    // The report uses the template's name, so renaming the template also renames the screen in
    // analytics.
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string(kTemplateName)}});
}

void ProgressTransferDialogUi::ClearContent() {
    // Going from the last child to the first keeps the remaining indices valid, whether a
    // destroyed child leaves the list at once or later.
    for (size_t i = content->ChildCount(); i > 0; --i) content->Child(i - 1)->Destroy();
}

// Each path through here ends in exactly one page. Export needs no confirmation because it leaves
// the running progress as it is; import stops at the first thing that fails and reaches
// ShowConfirm only with both snapshots in hand.
void ProgressTransferDialogUi::Run(Mode mode, const std::filesystem::path& fileIn) {
    file = fileIn;
    Text* titleText = title->GetComponent<Text>();
    if (mode == Mode::Export) {
        titleText->text = StringService::Get(StringKeys::ILERLEMEYI_DISA_AKTAR);
        std::string error;
        std::optional<Transfer::ProgressSnapshot> now = Transfer::CaptureCurrent(&error);
        // The capture is tested first, since a failed one leaves nothing to write. A failed
        // capture and a failed write end in the same message.
        if (now && Transfer::WriteFile(file, *now, &error))
            ShowInfo("Sprites/Ui/Upload", StringService::Get(StringKeys::DISA_AKTAR_KAYDEDILDI), TwoLinePath(file),
                     false);
        else
            ShowInfo("Sprites/Ui/Close", StringService::Get(StringKeys::DISA_AKTAR_YAZILAMADI), TwoLinePath(file),
                     false);
        return;
    }
    titleText->text = StringService::Get(StringKeys::ILERLEMEYI_ICE_AKTAR);
    std::error_code ec;
    // With an error code passed in, the check doesn't throw; a path that can't be examined returns
    // false and is reported as a missing file.
    if (!std::filesystem::exists(file, ec)) {
        ShowInfo("Sprites/Ui/Transfer", StringService::Get(StringKeys::ICE_AKTAR_DOSYA_YOK), TwoLinePath(file), false);
        return;
    }
    Transfer::ReadResult read = Transfer::ReadFile(file);
    std::string error;
    // The current progress is needed only for the comparison, so it is captured only once the file
    // has been read.
    std::optional<Transfer::ProgressSnapshot> now = read.snapshot ? Transfer::CaptureCurrent(&error) : std::nullopt;
    if (!read.snapshot || !now) {
        // If the file was readable, it was the capture that failed, and the message says so;
        // otherwise the read error picks the text.
        const StringKeys message =
            read.snapshot ? StringKeys::ICE_AKTAR_KAYDEDILEMEDI : Transfer::MessageFor(read.error);
        ShowInfo("Sprites/Ui/Close", StringService::Get(message), TwoLinePath(file), false);
        return;
    }
    // The snapshot must outlive this call because the import button uses it later. The current one
    // may stay local: ShowConfirm reads it only while building the rows.
    pending = std::move(read.snapshot);
    ShowConfirm(*now, *pending);
}

void ProgressTransferDialogUi::ShowInfo(const char* sprite, const std::string& message, const std::string& detail,
                                        bool restartOnOk) {
    ClearContent();
    // Set by every info page, so the page shown last decides what closing does.
    restartWhenClosed = restartOnOk;
    // The sprite path doubles as the failure mark: exactly this path turns the tile coral, any
    // other leaves it mint. Renaming the picture means changing it here as well.
    const bool bad = std::string(sprite) == "Sprites/Ui/Close";
    DialogKit::MakeIconTile(content, "Picture", sprite, {0, 300}, 170, bad ? Palette::Coral : Palette::Mint);
    WrappedLabel(content, "Message", message, 50, Palette::Ink, {0, 110}, {760, 170});
    // An empty detail leaves out the whole box, not just its text.
    if (!detail.empty()) {
        Image* box = UiKit::MakePanel(content, "FileBox", {0, -90}, {760, 170}, Palette::PanelShade, 30);
        WrappedLabel(box->GetNode(), "File", detail, 34, kMuted, {0, 0}, {700, 140}, FontStyle::Medium);
    }
    UiKit::ChunkyButton ok = UiKit::MakeChunkyButton(content, "OkButton", StringService::Get(StringKeys::TAMAM),
                                                     {0, -340}, {420, 140}, Palette::Mint, Color::Hex(0x23A867), 60);
    // The handler tests its reference first, so a click that arrives after the dialog is gone does
    // nothing.
    Ref<ProgressTransferDialogUi> ref(this);
    ok.button->onClick.AddListener([ref] {
        if (ref) ref->CloseTapped();
    });
}

void ProgressTransferDialogUi::ShowConfirm(const Transfer::ProgressSnapshot& now,
                                           const Transfer::ProgressSnapshot& incoming) {
    ClearContent();
    WrappedLabel(content, "Question", StringService::Get(StringKeys::ICE_AKTAR_SORU), 46, Palette::Ink, {0, 375},
                 {780, 130});
    // The column positions serve headers and rows alike. That works because each stripe is centred
    // in the content, so the same x means the same place in both.
    constexpr float kLabelX = -190, kNowX = 150, kFileX = 320, kTop = 270, kStep = 84;
    Text* nowHead = UiKit::MakeLabel(content, "NowHeader", StringService::Get(StringKeys::SIMDI), 36, kMuted);
    nowHead->GetNode()->sizeDelta = {170, 60};
    nowHead->GetNode()->anchoredPosition = {kNowX, kTop};
    Text* fileHead =
        UiKit::MakeLabel(content, "FileHeader", StringService::Get(StringKeys::DOSYADA), 36, Palette::Violet);
    fileHead->GetNode()->sizeDelta = {170, 60};
    fileHead->GetNode()->anchoredPosition = {kFileX, kTop};
    int row = 0;
    for (const Transfer::ReplacedValue& value :
         Transfer::DescribeReplacement(now, incoming, Localization::LanguageManager::GetLanguage())) {
        // Row 0 sits at 270 - 84 = 186 and row 1 at 102; stripes 72 high leave 12 between them.
        // Six rows end at -270, above the buttons' top edge at -310, while a seventh would run
        // into them.
        const float y = kTop - kStep * static_cast<float>(row + 1);
        Image* stripe = UiKit::MakePanel(content, "Row" + std::to_string(row), {0, y}, {800, 72},
                                         row % 2 == 0 ? Palette::PanelShade : Color::Hex(0xF5F2FF), 24);
        Node* s = stripe->GetNode();
        std::string labelText = StringService::Get(value.label);
        // Line breaks in the label text become spaces, so that it doesn't split into two lines
        // inside the low stripe.
        for (char& c : labelText)
            if (c == '\n') c = ' ';
        Text* label = UiKit::MakeLabel(s, "Label", labelText, 36, Palette::Ink, FontStyle::Medium);
        label->GetNode()->sizeDelta = {420, 60};
        label->GetNode()->anchoredPosition = {kLabelX, 0};
        label->bestFit = true;
        label->minFontSize = 24;
        Text* nowText = UiKit::MakeLabel(s, "Now", value.now, 38, kMuted);
        nowText->GetNode()->sizeDelta = {170, 60};
        nowText->GetNode()->anchoredPosition = {kNowX, 0};
        nowText->bestFit = true;
        // Violet marks a value the import would change; one that is equal on both sides stays
        // muted.
        Text* fileText =
            UiKit::MakeLabel(s, "InFile", value.inFile, 38, value.now == value.inFile ? kMuted : Palette::Violet);
        fileText->GetNode()->sizeDelta = {170, 60};
        fileText->GetNode()->anchoredPosition = {kFileX, 0};
        fileText->bestFit = true;
        ++row;
    }
    UiKit::ChunkyButton cancel =
        UiKit::MakeChunkyButton(content, "CancelButton", StringService::Get(StringKeys::VAZGEC), {-200, -380},
                                {360, 140}, Palette::Coral, Color::Hex(0xD63D42), 54);
    UiKit::ChunkyButton accept =
        UiKit::MakeChunkyButton(content, "ImportButton", StringService::Get(StringKeys::ICE_AKTAR), {200, -380},
                                {360, 140}, Palette::Mint, Color::Hex(0x23A867), 54);
    Ref<ProgressTransferDialogUi> ref(this);
    cancel.button->onClick.AddListener([ref] {
        if (ref) ref->CloseTapped();
    });
    accept.button->onClick.AddListener([ref] {
        if (ref) ref->ImportTapped();
    });
}

void ProgressTransferDialogUi::ImportTapped() {
    // pending is empty after a failed import and closing is set once the dialog is on its way out;
    // in both cases there is nothing left to apply.
    if (!pending || closing) return;
    UiSounds::PlayButtonClick();
    std::filesystem::path backup;
    std::string error;
    // Apply fills backup or error through the pointers. A failure shows the error text in the
    // detail box, a success the path of the backup.
    if (!Transfer::Apply(*pending, Data::PersistentDataPath::Get(), &backup, &error)) {
        ShowInfo("Sprites/Ui/Close", StringService::Get(StringKeys::ICE_AKTAR_KAYDEDILEMEDI), error, false);
        // Dropping the snapshot means another try has to start with a fresh read of the file.
        // After a success it is kept, because CloseTapped still takes the language from it.
        pending.reset();
        return;
    }
    ShowInfo("Sprites/Ui/Check", StringService::Get(StringKeys::ICE_AKTAR_TAMAM), TwoLinePath(backup), true);
}

void ProgressTransferDialogUi::CloseTapped() {
    // The first tap wins, so neither the closing nor the restart can be started twice.
    if (closing) return;
    closing = true;
    UiSounds::PlayButtonClick();
    if (auto* screens = CanvasManager::Instance()) screens->SendCurrentScreenLog();
    // Cancelling, a finished export and a failed import all leave here, with the game running on
    // as before.
    if (!restartWhenClosed) {
        DialogKit::CloseDialog(fader);
        return;
    }
    // The imported progress may be in the other language: switching restarts the game anyway.
    const std::optional<Enums::GameLanguage> language = pending ? LanguageOf(*pending) : std::nullopt;
    // The language was copied out of pending beforehand, and from here on no member is touched, so
    // the rest works even if closing destroys this view.
    DialogKit::CloseDialog(fader);
    if (language && *language != Localization::LanguageManager::GetLanguage()) {
        // The return keeps the startup scene from being loaded a second time on top of the restart
        // that the language change brings.
        Localization::LanguageChanger::ChangeLanguage(*language);
        return;
    }
    // In the same language the restart is done by loading the startup scene. Without a runtime, or
    // where that scene isn't registered, only the dialog closes.
    Runtime* runtime = Runtime::Current();
    if (runtime && runtime->Scenes().Has(Localization::LanguageChanger::kStartupScene))
        runtime->Scenes().LoadScene(Localization::LanguageChanger::kStartupScene);
}

}  // namespace Core::Ui
