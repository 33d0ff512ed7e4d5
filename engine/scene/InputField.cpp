/*
 * Runs text entry around one focused field and one queue of typed events, both shared by all
 * fields. The platform queues text, backspace and submit while a field has focus; in its Update
 * that field drains the queue, filters the characters and passes the result to its label,
 * placeholder and listeners. Submit, a press outside, lost interactability, disabling or another
 * field's activation ends the focus and empties the queue, so input meant for one field does not
 * reach the next. The caret is a child node made when it is first needed.
 */
#include "engine/scene/InputField.h"

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Text.h"

namespace Engine {

namespace {

struct PendingInput {
    enum class Kind { Text, Backspace, Submit } kind;
    std::string text;
};

std::vector<PendingInput>& Pending() {
    static std::vector<PendingInput> queue;
    return queue;
}

Ref<InputField>& FocusedField() {
    static Ref<InputField> field;
    return field;
}

// Byte length of the UTF-8 sequence that starts with lead (1 for stray continuation bytes).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<std::string> Characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        // A sequence cut short by the end of the string is kept as the bytes that remain.
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

void DropLastCharacter(std::string& utf8) {
    if (utf8.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes at once: in
    // 61 C3 A9 the index moves from 2 to 1 and only 61 is left.
    size_t i = utf8.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) --i;
    utf8.erase(i);
}

}  // namespace

// ---- platform feed ----

void InputField::QueueTextInput(const std::string& utf8) {
    if (!FocusedField()) return;  // nobody is listening: typing into nothing must not pile up
    Pending().push_back({PendingInput::Kind::Text, utf8});
}
void InputField::QueueBackspace() {
    if (FocusedField()) Pending().push_back({PendingInput::Kind::Backspace, {}});
}
void InputField::QueueSubmit() {
    if (FocusedField()) Pending().push_back({PendingInput::Kind::Submit, {}});
}
void InputField::ClearQueuedInput() {
    Pending().clear();
}
InputField* InputField::Focused() {
    return FocusedField().Get();
}

// ---- building ----

InputField* InputField::Create(Node* parent, std::string name, Vec2 size, float fontSize, std::string placeholderText) {
    Node* node = Node::Create(std::move(name), parent);
    node->sizeDelta = size;
    auto* box = node->AddComponent<Image>();
    box->color = Color::White();
    box->cornerRadius = std::min(size.y * 0.25f, 32.0f);
    box->raycastTarget = true;

    Node* hintNode = node->CreateChild("Placeholder");
    hintNode->Stretch(24.0f);
    auto* hint = hintNode->AddComponent<Text>(std::move(placeholderText), fontSize);
    hint->color = Color::Hex(0x9AA0AC);
    hint->richText = false;

    Node* textNode = node->CreateChild("Text");
    textNode->Stretch(24.0f);
    auto* label = textNode->AddComponent<Text>(std::string(), fontSize);
    label->color = Color::Hex(0x3A3F4B);
    label->richText = false;

    auto* field = node->AddComponent<InputField>();
    // The links must be set before RefreshLabel below, which fills the label and switches the
    // placeholder through them.
    field->textComponent = label;
    field->placeholder = hint;
    field->targetGraphic = box;
    field->RefreshLabel();
    return field;
}

// ---- text ----

std::string InputField::Accept(const std::string& current, const std::string& typed) const {
    std::string out = current;
    size_t count = Characters(out).size();
    for (const std::string& ch : Characters(typed)) {
        // Checked before each character, and skipped ones do not count. With Integer, a limit of 3
        // and "12" present, typing "-3a" drops the minus, adds the 3 and stops before the a.
        if (characterLimit > 0 && static_cast<int>(count) >= characterLimit) break;
        unsigned char first = static_cast<unsigned char>(ch[0]);
        if (first < 0x20 || first == 0x7F) continue;  // control characters, line breaks
        if (contentType == InputContentType::Integer) {
            bool digit = ch.size() == 1 && first >= '0' && first <= '9';
            // Tests the whole text so far, not just the typed part, so a minus is taken only as
            // the very first character.
            bool sign = ch == "-" && out.empty();
            if (!digit && !sign) continue;
        }
        out += ch;
        ++count;
    }
    return out;
}

// Unchanged text returns early, so listeners hear only real changes. The blink restarts to keep
// the caret lit while typing, and the label is refreshed before listeners run.
void InputField::Assign(std::string value, bool notify) {
    if (value == text) return;
    text = std::move(value);
    blinkTime = 0.0f;
    RefreshLabel();
    if (notify) onValueChanged.Invoke(text);
}

void InputField::SetText(std::string value) {
    Assign(Accept({}, value), true);
}
void InputField::SetTextWithoutNotify(std::string value) {
    Assign(Accept({}, value), false);
}

void InputField::RefreshLabel() {
    if (Text* label = textComponent.Get()) label->text = text;
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

// ---- focus ----

bool InputField::IsFocused() const {
    return FocusedField().Get() == this;
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || IsFocused()) return;
    // The other field ends first, so its onEndEdit runs before this one holds the focus.
    if (InputField* other = FocusedField().Get()) other->DeactivateInputField();
    FocusedField() = this;
    Pending().clear();
    blinkTime = 0.0f;
    UpdateCaret(0.0f);
}

// Does nothing without focus, so one edit reports its end once. Focus is released before onEndEdit
// runs, which lets a listener activate a field without that being undone here.
void InputField::DeactivateInputField() {
    if (!IsFocused()) return;
    FocusedField().Reset();
    Pending().clear();
    UpdateCaret(0.0f);
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable() && !PressCancelled()) ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    RefreshLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Hidden with its dialog: let go of the keyboard quietly, nothing was confirmed.
    if (IsFocused()) {
        FocusedField().Reset();
        Pending().clear();
    }
    // Focus is already gone at this point, so this call can only hide the caret.
    UpdateCaret(0.0f);
}

void InputField::HandlePlatformInput() {
    std::vector<PendingInput> events;
    // Takes the whole batch and leaves the shared queue empty, so no event is handled twice.
    events.swap(Pending());
    std::string value = text;
    bool submit = false;
    for (const PendingInput& e : events) {
        if (e.kind == PendingInput::Kind::Text)
            value = Accept(value, e.text);
        else if (e.kind == PendingInput::Kind::Backspace)
            DropLastCharacter(value);
        else
            submit = true;
        // Events queued after a submit are dropped with the batch.
        if (submit) break;
    }
    if (Runtime* rt = Runtime::Current(); rt && rt->GetInput().KeyPressed(Key::Enter)) submit = true;
    // The batch is applied as one change, so three characters in a frame raise onValueChanged
    // once. It must come before the deactivation, which hands the text to onEndEdit.
    Assign(std::move(value), true);
    if (submit) DeactivateInputField();
}

void InputField::Update(float dt) {
    Selectable::Update(dt);
    if (IsFocused()) {
        Runtime* rt = Runtime::Current();
        if (!IsInteractable()) {
            DeactivateInputField();
        } else if (rt && rt->GetInput().PointerPressed()) {
            // A press anywhere else ends the edit, as on a phone.
            Vec2 canvas = rt->GetCamera().ScreenToCanvas(rt->GetInput().PointerScreen());
            Node* top = rt->Events().RaycastTop(canvas);
            if (!top || (top != GetNode() && !top->IsChildOf(GetNode()))) DeactivateInputField();
        }
        // Asked again because the checks above may have ended the edit; in that case the queued
        // input was discarded with the focus.
        if (IsFocused()) HandlePlatformInput();
    }
    UpdateCaret(UiDelta(dt));
}

// ---- caret ----

void InputField::UpdateCaret(float dt) {
    bool focused = IsFocused() && IsActiveAndEnabled();
    blinkTime += dt;
    float period = caretBlinkPeriod > 0.0f ? caretBlinkPeriod : 1.0f;
    // Lit for the first half of each period: with a period of 1 second, a blink time of 1.3 shows
    // the caret and 1.7 hides it.
    caretShown = focused && std::fmod(blinkTime, period) < period * 0.5f;

    Node* c = caret.Get();
    if (!focused) {
        if (c && !c->IsDestroying()) c->SetActive(false);
        return;
    }
    if (GetNode()->IsDestroying()) return;
    Text* label = textComponent.Get();
    // The caret lives under the label's node when there is one, because the text layout's
    // coordinates are used as that node's local space.
    Node* host = label ? label->GetNode() : GetNode();
    if (!c) {
        c = host->CreateChild("Caret");
        c->AddComponent<Image>();
        caret = c;
    }
    c->SetActive(true);
    auto* bar = c->GetComponent<Image>();
    // The dark half of the blink only clears the alpha; the node stays active, so blinking raises
    // no activation changes.
    bar->color = caretColor.WithAlpha(caretShown ? caretColor.a : 0.0f);

    // Just after the last character, over the height of a line.
    Rect rect = host->LocalRect();
    // Without a label the size is taken from the box: a height of 100 gives a font size of 60 and
    // a caret 63 high.
    float fontSize = label ? label->fontSize : rect.h * 0.6f;
    float height = fontSize * 1.05f;
    Vec2 at = rect.Center();
    if (label) {
        const TextLayout& layout = label->Layout();
        float lineHeight = layout.lineHeight > 0.0f ? layout.lineHeight : fontSize * 1.25f;
        if (!layout.lines.empty() && !text.empty()) {
            const TextLine& line = layout.lines.back();
            // Baseline plus ascent is the top of the line, as y points up; half a line height
            // below that is its middle.
            at = {line.x + line.width + caretWidth, line.baseline + layout.ascent - lineHeight * 0.5f};
        } else {
            // With no text to follow, the label's alignment tells where the first character would
            // appear.
            switch (label->alignment.horizontal) {
                case HorizontalAlignment::Left:
                    at.x = rect.x + caretWidth;
                    break;
                case HorizontalAlignment::Center:
                    at.x = rect.Center().x;
                    break;
                case HorizontalAlignment::Right:
                    at.x = rect.x + rect.w - caretWidth;
                    break;
            }
            switch (label->alignment.vertical) {
                case VerticalAlignment::Top:
                    at.y = rect.y + rect.h - lineHeight * 0.5f;
                    break;
                case VerticalAlignment::Middle:
                    at.y = rect.Center().y;
                    break;
                case VerticalAlignment::Bottom:
                    at.y = rect.y + lineHeight * 0.5f;
                    break;
            }
        }
        height = std::min(height, lineHeight);
    }
    c->sizeDelta = {caretWidth, height};
    c->SetLocalPosition(at);
}

}  // namespace Engine
