/*
 * Filters and edits the text of an entry field and tells listeners about it. Text set or typed
 * goes through Clean, which asks Accepts about each code point; the result lands in text_, and
 * UpdateLabel then refreshes the label and placeholder. Events are sent last and carry a copy of
 * the text, so a listener may change the field while it runs.
 */
#include "engine/components/InputField.h"

#include "engine/components/Utf8.h"

namespace eng {

void InputField::Describe(Fields<InputField>& f) {
    f("text", &InputField::text_)("contentType", &InputField::contentType)("lineType", &InputField::lineType)(
        "characterLimit", &InputField::characterLimit)("readOnly", &InputField::readOnly)(
        "textComponent", &InputField::textComponent)("placeholder", &InputField::placeholder);
}

bool InputField::isMasked() const {
    return contentType == InputContentType::Password || contentType == InputContentType::Pin;
}

bool InputField::Accepts(char32_t c, size_t position) const {
    if (c == U'\n') return lineType == InputLineType::MultiLineNewline;
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        // A minus sign passes only as the first character of the whole text.
        case InputContentType::IntegerNumber: return (c >= U'0' && c <= U'9') || (c == U'-' && position == 0);
        case InputContentType::Pin: return c >= U'0' && c <= U'9';
        default: return true;
    }
}

// The accepted part of `text`, as if typed after `existing` code points.
std::string InputField::Clean(std::string_view text, size_t existing) const {
    // A limit of zero or less means no limit.
    const size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    std::string out;
    size_t count = existing;
    for (size_t pos = 0; pos < text.size() && count < limit;) {
        const char32_t c = Utf8::Next(text, pos);
        // Rejected code points do not advance count: "a-5" put into an empty integer field gives
        // "-5", as the minus still has position 0.
        if (!Accepts(c, count)) continue;
        Utf8::Append(out, c);
        ++count;
    }
    return out;
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    text_ = Clean(text, 0);
    UpdateLabel();
}

void InputField::SetText(std::string_view text) {
    std::string next = Clean(text, 0);
    // The cleaned text is compared, so input that differs only in rejected characters raises no
    // event.
    if (next == text_) return;
    text_ = std::move(next);
    Changed(true);
}

std::string InputField::displayText() const { return isMasked() ? Utf8::Mask(text_) : text_; }

void InputField::ActivateInputField() {
    if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Focus goes first, so a listener that calls this again returns early and onEndEdit is not
    // sent twice.
    focused_ = false;
    const std::string value = text_;  // a listener may edit the field
    onEndEdit.Invoke(value);
}

bool InputField::InsertText(std::string_view utf8) {
    if (!IsInteractable() || readOnly) return false;
    focused_ = true;
    // Counting from the present length makes the limit cover old and new text: with a limit of 5
    // and "abc" held, "defg" adds "de".
    const std::string accepted = Clean(utf8, Utf8::CodePointCount(text_));
    if (accepted.empty()) return false;
    text_ += accepted;
    Changed(true);
    return true;
}

bool InputField::Backspace() {
    if (!IsInteractable() || readOnly) return false;
    focused_ = true;
    if (!Utf8::PopBack(text_)) return false;
    Changed(true);
    return true;
}

bool InputField::Submit() {
    if (!IsInteractable()) return false;
    const std::string value = text_;
    focused_ = false;
    const auto field = onEndEdit.watch();  // a submit handler may destroy the field
    onSubmit.Invoke(value);
    // onEndEdit is a member of the field, so it must not be touched once a submit handler has
    // destroyed it.
    if (field.alive()) onEndEdit.Invoke(value);
    return true;
}

void InputField::Changed(bool notify) {
    UpdateLabel();
    if (!notify) return;
    const std::string value = text_;
    onValueChanged.Invoke(value);
}

void InputField::UpdateLabel() {
    if (textComponent) textComponent->text = displayText();
    // This tests the real text, not the mask.
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

}  // namespace eng
