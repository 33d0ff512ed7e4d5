/*
 * Shows the current selection as text on a chip that is resized to fit it. The event hub calls
 * SetSelectedWordText with each change, and that method updates the text, then hides or restyles
 * the chip, and starts a short pop if the word grew. Create ends with a call to the same method
 * with an empty word, so a new label starts with its chip hidden.
 */
#include "game/slots/SelectedWordUI.h"

#include <algorithm>

#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/text/Utf8.h"
#include "game/slots/SlotServices.h"

namespace GameSystem::Slot::UI {

SelectedWordUI* SelectedWordUI::Create(Engine::Node* parent, Engine::Vec2 position) {
    Engine::Node* node = parent->CreateChild("SelectedWord");
    node->anchoredPosition = position;
    node->sizeDelta = {900.0f, ChipHeight};

    // A chunky chip like the found words' bars: a darker lip under a bright face.
    Engine::Node* chip = node->CreateChild("Chip");
    chip->sizeDelta = {ChipHeight, ChipHeight};
    auto* lipImage = chip->AddComponent<Engine::Image>();
    lipImage->cornerRadius = ChipHeight * 0.5f;
    Engine::Node* face = chip->CreateChild("Face");
    // The face takes the upper 90% of the chip: 82.8 of 92 units, with a radius of 41.4, half its
    // height. The text uses the same anchors on the 900-unit parent, so its box does not change
    // with the chip's width.
    face->SetAnchors({0.0f, LipShare}, {1.0f, 1.0f});
    face->sizeDelta = {0, 0};
    auto* chipImage = face->AddComponent<Engine::Image>();
    chipImage->cornerRadius = ChipHeight * (1.0f - LipShare) * 0.5f;
    chip->SetActive(false);

    Engine::Node* textNode = node->CreateChild("Text");
    textNode->SetAnchors({0.0f, LipShare}, {1.0f, 1.0f});
    textNode->sizeDelta = {0, 0};
    auto* text = textNode->AddComponent<Engine::Text>();
    text->font = Engine::FontStyle::Bold;
    text->fontSize = FontSize;

    auto* label = node->AddComponent<SelectedWordUI>();
    label->chipImage = chipImage;
    label->lipImage = lipImage;
    // Set last of the three: SetSelectedWordText tests only this pointer before it uses the two
    // images.
    label->selectedWordText = text;
    label->SetSelectedWordText("");
    return label;
}

void SelectedWordUI::Awake() {
    Subscribe();
}
void SelectedWordUI::Start() {
    // A second try, in case the hub did not exist yet in Awake; the flag prevents a double
    // subscription.
    Subscribe();
}

void SelectedWordUI::Subscribe() {
    if (subscribed) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnSelectedWordChangedObservers.Subscribe(this, &SelectedWordUI::SetSelectedWordText);
        subscribed = true;
    }
}

void SelectedWordUI::OnDestroy() {
    popTween.Kill();
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnSelectedWordChangedObservers.Unsubscribe(this, &SelectedWordUI::SetSelectedWordText);
}

void SelectedWordUI::SetSelectedWordText(const std::string& word) {
    if (!selectedWordText) return;
    // Has to be read before the text is replaced. Code points are counted, not bytes, so changing
    // "o" to "ö" is not growth.
    const bool grew = Engine::Utf8::CodePointCount(word) > Engine::Utf8::CodePointCount(selectedWordText->GetText());
    selectedWordText->SetText(word);
    Engine::Node* chip = lipImage->GetNode();
    if (word.empty()) {
        chip->SetActive(false);
        return;
    }
    // Ink letters on the theme's word-slot colour: the same pairing as a found word's bar.
    const auto theme = SlotServices::Current().currentLetterBoxTheme();
    selectedWordText->SetColor(theme.textColor);
    chipImage->SetColor(theme.wordSlotColor);
    lipImage->SetColor(theme.wordSlotColor * Engine::Color(0.84f, 0.70f, 0.52f, 1.0f));
    const float width = selectedWordText->PreferredSize().x + ChipPadding * 2.0f;
    // The chip is never narrower than it is high, which keeps its ends round: a text 200 wide
    // gives 276, one 10 wide gives 92 instead of 86.
    chip->sizeDelta = {std::max(width, ChipHeight), ChipHeight};
    chip->SetActive(true);
    if (grew) {
        // A small nudge for each letter the finger adds.
        popTween.Kill();
        Engine::Node* node = GetNode();
        // The scale is set and not multiplied, so quick letters restart the pop from 1.08 and do
        // not add up.
        node->localScale = {1.08f, 1.08f};
        popTween = Engine::TweenScale(node, 1.0f, 0.12f).SetEase(Engine::Ease::OutQuad);
    }
}

// Has no null test, so the label must have its text set, as Create does.
const std::string& SelectedWordUI::GetText() const {
    return selectedWordText->GetText();
}

}  // namespace GameSystem::Slot::UI
