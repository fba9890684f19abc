#pragma once
// The page's own text box standing in for the game's focused text field: a phone
// shows its keyboard only for a real input element, and only when it is focused
// within the touch that asks for it. The box follows the field each frame (its text,
// a password's mask, its limit); what the player types goes into the field, Enter or
// closing the keyboard ends the edit.
#include "engine/Math.h"

namespace eng {

class InputField;
class UiInput;
class UiTree;

class WebTextEntry {
public:
    void Install();
    // From the touch's or click's own handler, with where it lifted (game pixels):
    // over a text field, the box takes the field's text and the focus there and then,
    // and what is typed before the game's next frames focus the field is kept.
    void FocusIfOverField(const UiTree& tree, const Vec2& pixel);
    // Once a frame, after the interface took the pointer.
    void Sync(UiInput& input);

private:
    static constexpr int kFocusFrames = 4;  // frames the game may take to focus the field
    InputField* shown_ = nullptr;
    int waitFrames_ = 0;  // frames left for the game to focus the field shown early
};

}  // namespace eng
