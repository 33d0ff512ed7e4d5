#pragma once

#include <string>

#include "engine/scene/Button.h"

namespace Engine {

class Text;

enum class InputContentType {
    Standard,  // anything printable
    Integer,   // digits, with one minus sign allowed in front
};

// A one-line text entry. A tap focuses it; while focused it takes the characters the platform
// reports (QueueTextInput and friends, fed from the window's text events), shows a blinking caret
// after the text and ends on submit, on a press anywhere else, or when another field takes focus.
class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // enabled only while the text is empty
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // characters (not bytes); 0 = no limit
    Color caretColor = Color::Hex(0x3A3F4B);
    float caretWidth = 5.0f;
    float caretBlinkPeriod = 1.0f;  // seconds for one on-off cycle
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    InputField() { pressScale = 1.0f; }

    // A rounded white box with a centred text and a grey placeholder.
    static InputField* Create(Node* parent, std::string name, Vec2 size, float fontSize = 64.0f,
                              std::string placeholderText = "");

    const std::string& GetText() const { return text; }
    // Filtered by the content type and cut to the limit like typed text.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool IsFocused() const;
    void ActivateInputField();
    // Ends editing and reports onEndEdit.
    void DeactivateInputField();
    bool CaretVisible() const { return caretShown; }

    // ---- platform feed: the window's text events land here and go to the focused field ----
    // Typed text (UTF-8); dropped when no field is focused.
    static void QueueTextInput(const std::string& utf8);
    static void QueueBackspace();
    static void QueueSubmit();
    static void ClearQueuedInput();
    // The focused field, if any (the platform shows the on-screen keyboard while there is one).
    static InputField* Focused();

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

private:
    // value filtered and cut, as typing it character by character would leave it.
    std::string Accept(const std::string& current, const std::string& typed) const;
    void Assign(std::string value, bool notify);
    void RefreshLabel();
    void UpdateCaret(float dt);
    void HandlePlatformInput();

    std::string text;
    float blinkTime = 0.0f;
    bool caretShown = false;
    Ref<Node> caret;
};

}  // namespace Engine
