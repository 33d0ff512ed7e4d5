/*
 * Shows a band under the header bar for as long as the data manager reports unsaved changes.
 * Update asks on every frame and passes the answer to Show, which touches the label and the active
 * flag only when something has changed.
 */
#include "ui/header/SaveStatusMark.h"

#include "core/data/DataManager.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

namespace Core::Ui {

namespace {

constexpr Engine::Vec2 kBandSize{640, 68};
constexpr float kGapUnderBar = 12.0f;

}  // namespace

SaveStatusMark* SaveStatusMark::Create(Engine::Node* headerBar) {
    Engine::Node* band = Engine::Node::Create("SaveStatusMark", headerBar);
    band->SetAnchors({0.5f, 0}, {0.5f, 0});
    band->pivot = {0.5f, 1.0f};
    band->sizeDelta = kBandSize;
    // The band hangs by its top edge from the bottom of the bar, so the negative offset leaves a
    // gap of 12 below it.
    band->anchoredPosition = {0, -kGapUnderBar};
    Engine::Image* face = UiKit::MakePanel(band, "Face", {0, 0}, {0, 0}, Palette::Coral, kBandSize.y * 0.5f);
    face->GetNode()->Stretch();
    Engine::Text* label = UiKit::MakeLabel(band, "SaveStatusText", "", 34, Engine::Color::White());
    label->GetNode()->Stretch(12);

    // The component sits on the bar, not on the band, so hiding the band does not deactivate the
    // node whose Update has to show it again.
    auto* mark = headerBar->AddComponent<SaveStatusMark>();
    mark->band = band;
    mark->label = label;
    band->SetActive(false);
    return mark;
}

bool SaveStatusMark::IsShown() const {
    return band && band->ActiveSelf();
}

void SaveStatusMark::Update(float) {
    const Data::DataManager* data = Data::DataManager::Instance();
    // A missing data manager counts as nothing unsaved.
    Show(data && data->HasUnsavedChanges());
}

void SaveStatusMark::Show(bool shown) {
    if (!band) return;
    if (shown) {
        const Enums::GameLanguage language = Localization::LanguageManager::PeekLanguage();
        // The string is looked up on the first showing and after a language change, not on every
        // frame; labelSet marks whether labelLanguage holds a real value yet.
        if (!labelSet || language != labelLanguage) {
            label->SetText(Localization::StringService::Get(Enums::StringKeys::ILERLEME_KAYDEDILEMIYOR));
            labelLanguage = language;
            labelSet = true;
        }
    }
    if (band->ActiveSelf() != shown) band->SetActive(shown);
}

}  // namespace Core::Ui
