/*
 * Builds the number dialog and acts on what was typed into it. CreateTemplate wires the widgets
 * and both buttons; confirming parses the text and then follows the branch chosen by
 * CustomLevelSetter::lastTappedDebugButton, either storing a level through DataManager or writing
 * a variant string to Preferences. Both buttons end in Close, whose flag makes closing happen
 * once.
 */
#include "ui/dialogs/CustomLevelSetterUi.h"

#include <charconv>

#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "engine/core/Printer.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/CustomLevelSetter.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"

using namespace Engine;

namespace Core::Ui {

// Codes must be distinct, since FindVariant returns the first match, and the array size must equal
// the number of rows: a spare slot would be zero-filled, and typing 0 would then match it.
const std::array<CustomLevelSetterUi::VariantCode, 10> CustomLevelSetterUi::kVariantCodes = {{
    {4718301, Data::PrefKeys::PointSystemType, "A", "PointSystem variant A is set."},
    {4718302, Data::PrefKeys::PointSystemType, "B", "PointSystem variant B is set."},
    {5920411, Data::PrefKeys::PuzzleGenerationType, "A", "PuzzleGeneration variant A is set."},
    {5920412, Data::PrefKeys::PuzzleGenerationType, "B", "PuzzleGeneration variant B is set."},
    {6385521, Data::PrefKeys::ChestRewardType, "A", "ChestSystem variant A is set."},
    {6385522, Data::PrefKeys::ChestRewardType, "B", "ChestSystem variant B is set."},
    {7142631, Data::PrefKeys::TicketSystemExp, "A", "TicketSystemType variant A is set."},
    {7142632, Data::PrefKeys::TicketSystemExp, "B", "TicketSystemType variant B is set."},
    {7142633, Data::PrefKeys::TicketSystemExp, "C", "TicketSystemType variant C is set."},
    {7142634, Data::PrefKeys::TicketSystemExp, "D", "TicketSystemType variant D is set."},
}};

Node* CustomLevelSetterUi::CreateTemplate(Node* parent) {
    DialogKit::Frame f = DialogKit::MakeDialog(parent, "CustomLevelSetterDialog", {860, 620}, "");
    UiKit::MakeSprite(f.band, "Icon", "Sprites/Ui/Gear", {0, 0}, {96, 96});
    auto* view = f.root->AddComponent<CustomLevelSetterUi>();
    view->fader = f.fader;
    view->exitButton = f.closeButton;
    view->numberField = InputField::Create(f.body, "NumberField", {560, 140}, 72, "0");
    view->numberField->GetNode()->anchoredPosition = {0, 90};
    view->numberField->contentType = InputContentType::Integer;
    // Nine characters hold at most 999999999, which fits a 32-bit int, and leave room for the
    // seven-digit codes.
    view->numberField->characterLimit = 9;
    if (auto* box = view->numberField->GetNode()->GetComponent<Image>()) box->color = Palette::PanelShade;
    auto confirm =
        UiKit::MakeChunkyButton(f.body, "ConfirmButton", Localization::StringService::Get(Enums::StringKeys::TAMAM),
                                {0, -110}, {460, 150}, Palette::Mint, Color::Hex(0x23A867), 66);
    view->confirmButton = confirm.button;

    // The listeners hold a Ref and test it, so a click arriving after the view is gone does
    // nothing.
    Ref<CustomLevelSetterUi> ref(view);
    view->confirmButton->onClick.AddListener([ref] {
        if (ref) ref->LevelChangerButtonTapped();
    });
    view->exitButton->onClick.AddListener([ref] {
        if (ref) ref->ExitButtonTapped();
    });
    return f.root;
}

// Range is tested first because from_chars reports it separately from malformed text. Parsing must
// also reach the end of the text: "12a" stops at the a and is refused, as are an empty string, a
// leading space and a plus sign, while "-5" gives -5.
std::optional<int> CustomLevelSetterUi::ParseWholeNumber(std::string_view text, std::string* error) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (error) *error = std::string("\"") + std::string(text) + "\" is too large or too small for a whole number.";
        return std::nullopt;
    }
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        if (error) *error = std::string("\"") + std::string(text) + "\" is not a whole number.";
        return std::nullopt;
    }
    return value;
}

const CustomLevelSetterUi::VariantCode* CustomLevelSetterUi::FindVariant(int code) {
    for (const VariantCode& v : kVariantCodes)
        if (v.code == code) return &v;
    return nullptr;
}

void CustomLevelSetterUi::LevelChangerButtonTapped() {
    // After the first confirm or exit the dialog is already on its way out, so a second tap must
    // not store anything.
    if (closing) return;
    auto* controller = DialogController::Instance();
    auto toast = [controller](const std::string& text, float seconds) {
        if (controller) controller->ShowToast(text, seconds);
    };
    std::string error;
    std::optional<int> parsed = ParseWholeNumber(numberField->GetText(), &error);
    // Stays -1 when parsing fails, which is neither a positive level nor a listed code, so both
    // branches below store nothing.
    int number = -1;
    if (parsed) {
        number = *parsed;
    } else {
        toast("Lütfen geçerli bir numara girin.", 1.0f);
        Printer::Print("HATA: " + error, Color::Hex(0xFF5A5F));
    }

    // With the level button in a non-debug build neither branch runs, and the dialog just closes.
    if (Data::Constants::IsDebug && CustomLevelSetter::lastTappedDebugButton == DebugButtonType::Level) {
        if (number > 0) {
            // The stored id is one below the typed number: 5 is saved as 4, and 1 as 0.
            if (auto* data = Data::DataManager::Instance()) data->SetCustomCurrentLevelId(number - 1);
            toast("Sıradaki bölüm " + std::to_string(number) + " olarak kaydedildi.", 2.0f);
        }
    } else if (CustomLevelSetter::lastTappedDebugButton == DebugButtonType::Variant) {
        if (const VariantCode* variant = FindVariant(number)) {
            Preferences::Instance().SetString(variant->preferenceKey, variant->value);
            toast(std::string(variant->toast), 2.0f);
        } else {
            toast("Geçersiz kod.", 2.0f);
        }
    }
    Close();
}

void CustomLevelSetterUi::ExitButtonTapped() {
    Close();
}

void CustomLevelSetterUi::Close() {
    if (closing) return;
    // Set before CloseDialog, so a call that comes back here while closing returns at once.
    closing = true;
    DialogKit::CloseDialog(fader);
}

}  // namespace Core::Ui
