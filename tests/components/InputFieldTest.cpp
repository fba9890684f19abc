/*
 * Drives one input field through its public calls and checks the stored text, what the label shows
 * and which listeners were told. The fixture ties the field to a label and a placeholder and
 * records change and end-edit notices in two vectors that the tests read back. Multi-byte text is
 * used to show that masking, deletion and the character limit work on code points and not on
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/components/InputField.h"
#include "engine/components/Text.h"
#include "engine/components/Utf8.h"

namespace {

class InputFieldTest : public ::testing::Test {
protected:
    InputFieldTest() {
        field.textComponent = &label;
        field.placeholder = &hint;
        field.onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field.onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    }
    // The engine comes first because members are built in declaration order: the references below
    // are created from its scene, and the constructor body then wires them together.
    eng::Engine engine;
    eng::GameObject& object = engine.scene().CreateObject("PassWord");
    eng::InputField& field = object.AddComponent<eng::InputField>();
    eng::Text& label = engine.scene().CreateObject("Text", &object).AddComponent<eng::Text>();
    eng::Text& hint = engine.scene().CreateObject("Placeholder", &object).AddComponent<eng::Text>();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, PasswordShowsOneStarPerCharacterOfJapaneseText) {
    field.contentType = eng::InputContentType::Password;
    EXPECT_TRUE(field.InsertText("パスワード"));  // five characters, fifteen bytes
    EXPECT_TRUE(field.InsertText("1a"));
    EXPECT_EQ(field.text(), "パスワード1a");
    EXPECT_EQ(field.displayText(), "*******");
    EXPECT_EQ(label.text, "*******") << "the shown text never carries the password";
    EXPECT_FALSE(hint.enabled());

    EXPECT_TRUE(field.Backspace());
    EXPECT_TRUE(field.Backspace());
    EXPECT_TRUE(field.Backspace());  // removes "ド" whole, not one of its bytes
    EXPECT_EQ(field.text(), "パスワー");
    EXPECT_EQ(label.text, "****");
    EXPECT_EQ(changes.back(), "パスワー");

    field.contentType = eng::InputContentType::Standard;
    // The same text is set again so that the label is refreshed under the new content type; this
    // variant does so without a change notice.
    field.SetTextWithoutNotify(field.text());
    EXPECT_EQ(label.text, "パスワー");
}

TEST_F(InputFieldTest, TypingRespectsTheLimitAndDropsWhatDoesNotBelong) {
    field.characterLimit = 4;
    EXPECT_TRUE(field.InsertText("名前\x01\n"));  // control characters and a line break in a one-line field
    EXPECT_EQ(field.text(), "名前");
    // Two characters are already in, so only two of these three fit. The call still returns true
    // because something was inserted.
    EXPECT_TRUE(field.InsertText("テスト"));
    EXPECT_EQ(field.text(), "名前テス") << "cut at four characters, not four bytes";
    EXPECT_FALSE(field.InsertText("x"));
    // One notice for each insert that changed the text; the refused "x" adds none.
    EXPECT_EQ(changes.size(), 2u);

    // Zero lifts the limit; it does not mean that nothing fits.
    field.characterLimit = 0;
    field.SetText("ab\xE3\x81");  // a character cut off in the middle
    // Each of the two stray bytes becomes its own replacement character, so two letters and two
    // replacements make four code points.
    EXPECT_EQ(field.text(), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(eng::Utf8::CodePointCount(field.text()), 4u);

    field.contentType = eng::InputContentType::IntegerNumber;
    // A minus sign is kept only at the front, so the letter and the trailing minus are dropped.
    field.SetText("-12a3-");
    EXPECT_EQ(field.text(), "-123");
}

TEST_F(InputFieldTest, SubmitEndsTheEditAndEmptyFieldShowsThePlaceholder) {
    field.InsertText("user");
    EXPECT_TRUE(field.isFocused());
    std::vector<std::string> submitted;
    field.onSubmit.AddListener([&submitted](const std::string& s) { submitted.push_back(s); });
    EXPECT_TRUE(field.Submit());
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(submitted, (std::vector<std::string>{"user"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"user"}));

    field.SetText("");
    EXPECT_TRUE(hint.enabled());
    EXPECT_FALSE(field.Backspace()) << "nothing to delete";
    field.DeactivateInputField();
    // Submit ended the first edit, so a second entry needs focus regained since then.
    EXPECT_EQ(ends.size(), 2u) << "typing focused the field again; losing focus ends that edit";

    field.interactable = false;
    EXPECT_FALSE(field.InsertText("x"));
    EXPECT_EQ(field.text(), "");
}

}  // namespace
