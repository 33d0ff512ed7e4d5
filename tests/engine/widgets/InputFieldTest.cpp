/*
 * Drives a number field with queued text, backspaces and submits, and checks which characters it
 * keeps, what ends an edit and when the caret shows. Input waits in a queue shared through static
 * calls and reaches the field on the next frame, so the tests queue first and step after. A tap
 * has to give the field focus before text counts, and each finished edit lands in `ended`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/InputField.h"
#include "engine/scene/Text.h"
#include "tests/engine/widgets/WidgetFixture.h"

using namespace Engine;

namespace {

class InputFieldTest : public WidgetTests::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The queue is static, so input left by an earlier test could otherwise reach this field.
        InputField::ClearQueuedInput();
        field = InputField::Create(Scene(), "Number", {500, 120}, 64.0f, "Level");
        field->contentType = InputContentType::Integer;
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        Box("Elsewhere", Scene(), {0, 500}, {200, 100});
        // Touch areas come from the last drawn frame, so the first tap needs one.
        Step();
    }
    // Each call is a frame of its own, so the strings of one case arrive as separate pieces.
    void Type(const std::string& utf8) {
        InputField::QueueTextInput(utf8);
        Step();
    }

    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TapFocusesAndTypedDigitsLandWithinTheLimit) {
    struct Case {
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    // Limit 0 means no limit. With limit 2, "1" and then "ğ2" fill the field, so the "3" is
    // dropped.
    const Case cases[] = {
        {0, {"12", "a", "3"}, "123"}, {0, {"4-5", "x", " 6"}, "456"},  // a minus only in front
        {0, {"-", "-", "7"}, "-7"},   {3, {"98765"}, "987"},
        {2, {"1", "ğ2", "3"}, "12"},  // letters outside ASCII are no digits either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        field->characterLimit = c.limit;
        field->SetText("");
        Type("5");  // not focused yet: dropped
        // The 5 must not stay queued either, or it would come in front of the case's text after
        // the tap.
        EXPECT_EQ(field->GetText(), "");
        Tap({0, 0});
        ASSERT_TRUE(field->IsFocused());
        for (const std::string& s : c.typed) Type(s);
        EXPECT_EQ(field->GetText(), c.expected);
        EXPECT_EQ(field->textComponent->text, c.expected);
        InputField::QueueSubmit();
        Step();
        EXPECT_FALSE(field->IsFocused());
        ASSERT_FALSE(ended.empty());
        EXPECT_EQ(ended.back(), c.expected);
    }
    // One report per submit: clearing the text and typing without focus add none.
    EXPECT_EQ(ended.size(), std::size(cases));
}

TEST_F(InputFieldTest, BackspaceAndPressElsewhereEndTheEdit) {
    Tap({0, 0});
    Type("2024");
    InputField::QueueBackspace();
    InputField::QueueBackspace();
    // Both backspaces are handled in this single frame.
    Step();
    EXPECT_EQ(field->GetText(), "20");
    EXPECT_FALSE(field->placeholder->Enabled());
    Tap({0, 500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"20"}));
    Type("9");  // no one is listening any more
    EXPECT_EQ(field->GetText(), "20");

    field->SetText("");
    // The placeholder follows the text even when code sets it and the field has no focus.
    EXPECT_TRUE(field->placeholder->Enabled());
    // Standard text takes letters, but no line breaks.
    field->contentType = InputContentType::Standard;
    Tap({0, 0});
    Type("kış\n");
    EXPECT_EQ(field->GetText(), "kış");
}

TEST_F(InputFieldTest, CaretBlinksOnlyWhileFocused) {
    EXPECT_FALSE(field->CaretVisible());
    Tap({0, 0});
    EXPECT_TRUE(field->CaretVisible());
    Node* caret = field->textComponent->GetNode()->Find("Caret");
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->ActiveInHierarchy());
    StepSeconds(0.6f);
    EXPECT_FALSE(field->CaretVisible());
    StepSeconds(0.5f);
    EXPECT_TRUE(field->CaretVisible());
    // Typing shows it at once, after the text.
    StepSeconds(0.5f);
    // Hidden at 0.6 s and shown at 1.1 s, the caret is due to be hidden again by now, so seeing it
    // after typing means the typing brought it back.
    float before = caret->CanvasPosition().x;
    Type("77");
    EXPECT_TRUE(field->CaretVisible());
    EXPECT_GT(caret->CanvasPosition().x, before);
    field->DeactivateInputField();
    Step();
    EXPECT_FALSE(field->CaretVisible());
    EXPECT_FALSE(caret->ActiveSelf());
}

}  // namespace
