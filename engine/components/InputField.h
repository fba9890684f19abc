#pragma once
// A one-line (or multi-line) text entry. Text is UTF-8 and counted in code points;
// malformed input is replaced, control characters are dropped (line breaks only
// pass in a multi-line field) and a positive characterLimit caps the length. A
// password or PIN field shows one '*' per code point.
//
// The keyboard backend (or a test) types through InsertText, Backspace and Submit;
// typing focuses the field, and Submit or losing focus ends the edit.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/components/Event.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "engine/components/Text.h"

namespace eng {

enum class InputContentType : int32_t { Standard = 0, IntegerNumber = 2, Password = 7, Pin = 8 };
enum class InputLineType : int32_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

class InputField : public ComponentOf<InputField, Selectable> {
public:
    static constexpr const char* kTypeName = "InputField";
    static void Describe(Fields<InputField>& f);

    InputContentType contentType = InputContentType::Standard;
    InputLineType lineType = InputLineType::SingleLine;
    int32_t characterLimit = 0;  // code points; 0: no limit
    bool readOnly = false;
    Text* textComponent = nullptr;  // shows displayText()
    Graphic* placeholder = nullptr;  // shown while the field is empty

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Replaces the text (cleaned and cut to the limit); listeners hear of a change.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    // What the field shows: the text, or its mask for passwords and PINs.
    std::string displayText() const;
    bool isMasked() const;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit: onEndEdit hears the text if the field was focused.
    void DeactivateInputField();

    // Typing: appends what the field accepts of `utf8`; false when nothing was taken.
    bool InsertText(std::string_view utf8);
    // Deletes the last code point; false when nothing was deleted.
    bool Backspace();
    // Enter: ends the edit and tells onSubmit and onEndEdit.
    bool Submit();

    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override { focused_ = false; }

private:
    std::string Clean(std::string_view text, size_t existingCodePoints) const;
    bool Accepts(char32_t c, size_t position) const;
    void Changed(bool notify);
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
};

}  // namespace eng
