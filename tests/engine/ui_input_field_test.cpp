/*
 * Checks how an input field edits its text and reports the edits, both through the event system's
 * Type call and through the field's own methods. SetUp builds a field with a text child and a
 * placeholder child and hooks both of its events to one list of strings, so a test can compare the
 * order of changes and ends as well as their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class InputFieldTest : public UiFixture {
  protected:
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> calls;

    void SetUp() override {
        Image* box = Picture("NameField", root(), {540, 900}, {600, 100});
        field = box->gameObject()->AddComponent<InputField>();
        shown = Panel("Text", box->gameObject(), {300, 50}, {580, 90})
                    ->gameObject()
                    ->AddComponent<Text>();
        placeholder = Panel("Placeholder", box->gameObject(), {300, 50}, {580, 90})
                          ->gameObject()
                          ->AddComponent<Text>();
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener(
            "SettingsPanel.NameChanged",
            [this](const std::string& s) { calls.push_back("change:" + s); });
        field->onEndEdit.AddListener("SettingsPanel.NameEntered",
                                     [this](const std::string& s) { calls.push_back("end:" + s); });
    }
};

TEST_F(InputFieldTest, TypeFiresChangeThenEndEdit) {
    ASSERT_TRUE(events().Type(field->gameObject(), "Driver").ok);
    ASSERT_TRUE(events().Type(field->gameObject(), "Driver").ok);  // same text: only the edit ends
    EXPECT_EQ(calls, (std::vector<std::string>{"change:Driver", "end:Driver", "end:Driver"}));
    EXPECT_EQ(shown->text, "Driver");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, TypeTakesTheSameChecksAsATap) {
    field->interactable = false;
    UiResult r = events().Type(field->gameObject(), "x");
    EXPECT_NE(r.error.find("is not interactable"), std::string::npos) << r.error;
    UiResult notField =
        events().Type(MakeButton("Submit", root(), {540, 300}, {100, 100})->gameObject(), "x");
    EXPECT_NE(notField.error.find("'Canvas/Submit' is not an input field"), std::string::npos)
        << notField.error;
    // A refused Type must leave the field alone: neither a change nor an end is reported.
    EXPECT_TRUE(calls.empty());
}

TEST_F(InputFieldTest, TheLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    field->SetText("İzmir");  // the dotted capital is two bytes
    EXPECT_EQ(field->text(), "İzmi");
    field->Backspace();
    field->Backspace();
    field->Backspace();
    EXPECT_EQ(field->text(), "İ");
    // Five characters are offered with room for three, and the insert is cut to fit instead of
    // being refused.
    field->InsertText("ğüşöç");
    EXPECT_EQ(field->text(), "İğüş");
    field->InsertText("x");  // full: nothing changes, nothing fires
    // One change from SetText, one from each of the three Backspace calls and one from the
    // shortened insert.
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back(), "change:İğüş");
}

TEST_F(InputFieldTest, TypingIntoTheFocusedFieldEndsOnDeactivate) {
    field->ActivateInputField();
    field->InsertText("ab\nc");  // Enter is the front end's deactivate, never text
    field->Backspace();
    field->DeactivateInputField();
    field->DeactivateInputField();  // not focused any more: nothing
    // The insert reports a single change for the whole string, with the line break dropped, and
    // the second deactivate adds no second end.
    EXPECT_EQ(calls, (std::vector<std::string>{"change:abc", "change:ab", "end:ab"}));
    // Comes after the comparison because SetText reports a change of its own.
    field->SetText("");
    EXPECT_TRUE(placeholder->enabled());
}

}  // namespace
