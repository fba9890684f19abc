#pragma once
// Pointer and keyboard input of the user interface. The interface sees the pointer
// before the game: a press that lands on a control (a button, toggle, slider, text
// field or scroll view, as the topmost element hit that takes rays says) belongs to
// the interface, and the game does not see it go down. Buttons and toggles act on
// release over them; sliders follow the pointer; scroll views follow a drag, which
// also takes over a press that started on a control inside them; a text field takes
// the keyboard when tapped and gives it up on a tap elsewhere.
#include <string_view>

#include "engine/Engine.h"
#include "engine/ui/UiTree.h"

namespace eng {

class InputField;
class ScrollRect;
class Selectable;
class Slider;

class UiInput {
public:
    // Handles this frame's pointer over the elements of `tree` (collected this
    // frame). Clears pointer.downThisFrame when the interface took the press; returns
    // whether it did.
    bool Process(const UiTree& tree, PointerState& pointer);
    // A wheel turn over a scroll view (positive: away from the user).
    void Scroll(const UiTree& tree, const Vec2& pixel, float amount);

    // Keyboard, for the focused text field.
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();
    InputField* focusedField() const;
    bool wantsTextInput() const { return focusedField() != nullptr; }

    // For the drawing: the control held down under the pointer now.
    bool IsPressed(const GameObject& object) const { return pressed_ && &object == pressed_ && pressInside_; }

    // The topmost element at `pixel` that takes rays, or none.
    static const UiNode* HitTest(const UiTree& tree, const Vec2& pixel);

    static constexpr float kDragThreshold = 12.0f;  // canvas units before a press becomes a drag

private:
    void Press(const UiTree& tree, const Vec2& pixel, bool& consumed);
    void Hold(const UiTree& tree, const Vec2& pixel);
    void Release(const UiTree& tree, const Vec2& pixel);
    void SetSliderFrom(const UiTree& tree, Slider& slider, const Vec2& pixel);
    void Unfocus();

    GameObject* pressed_ = nullptr;       // object of the pressed control
    GameObject* dragObject_ = nullptr;    // object of the scroll view that may take the drag
    GameObject* focused_ = nullptr;       // object of the focused text field
    bool pressInside_ = false;
    bool dragging_ = false;
    Vec2 pressCanvas_{0.0f};
    Vec2 lastCanvas_{0.0f};
};

}  // namespace eng
