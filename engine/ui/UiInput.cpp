/*
 * Turns each frame's pointer into presses, drags, clicks and focus on the elements listed in a
 * UiTree. Process first drops a held press or drag whose object has left the tree, then runs
 * Press, Hold or Release. Press records what lies under the pointer, Hold moves a slider or hands
 * the press to a scroll view, and Release clicks or focuses whatever is still pressed. Keyboard
 * calls go through focusedField, so they do nothing without a focused field.
 */
#include "engine/ui/UiInput.h"

#include <cmath>

#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/Graphic.h"
#include "engine/components/InputField.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Slider.h"
#include "engine/components/Toggle.h"

namespace eng {
namespace {

Vec2 ToCanvas(const UiNode& node, const Vec2& pixel) { return node.canvas->ScreenToCanvasPoint(pixel); }

// The nearest interactable control at or above `object` (stopping at the canvas).
Selectable* ControlOf(GameObject* object) {
    for (Transform* t = &object->transform(); t; t = t->parent()) {
        // The first enabled control ends the search even when it is not interactable, so a
        // switched-off button does not pass its press to a control around it. Disabled controls
        // are passed over.
        for (const auto& c : t->gameObject().components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) return s->IsInteractable() ? s : nullptr;
        // Tested after the object's own components, so a control sitting on the canvas object
        // itself is still found.
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

ScrollRect* ScrollOf(GameObject* object) {
    for (Transform* t = &object->transform(); t; t = t->parent()) {
        if (auto* s = t->gameObject().GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Find only compares addresses, so the object is not dereferenced until this frame's tree is known
// to list it. Keep the tests in this order.
bool Alive(const UiTree& tree, GameObject* object) { return object && tree.Find(object) != nullptr && !object->isDestroyed(); }

}  // namespace

const UiNode* UiInput::HitTest(const UiTree& tree, const Vec2& pixel) {
    const auto& nodes = tree.nodes();
    // The test runs before the decrement: an empty list ends at once and index 0 is still visited.
    for (size_t i = nodes.size(); i-- > 0;) {
        const UiNode& n = nodes[i];
        const Graphic* graphic = n.object->GetComponent<Graphic>();
        if (!graphic || !graphic->raycastTarget || !graphic->enabled()) continue;
        const Vec2 p = ToCanvas(n, pixel);
        // Content scrolled out of its viewport keeps its full rectangle, so the clip has to be
        // tested as well.
        if (!UiTree::Contains(n.canvasRect, p) || (n.clipped && !UiTree::Contains(n.clip, p))) continue;
        if (!CanvasGroup::AllowsRaycasts(*n.object)) continue;
        return &n;
    }
    return nullptr;
}

InputField* UiInput::focusedField() const {
    if (!focused_ || focused_->isDestroyed() || !focused_->activeInHierarchy()) return nullptr;
    InputField* field = focused_->GetComponent<InputField>();
    // The field's own flag counts too: one that has given up focus by itself is no longer
    // reported, even while focused_ still points at it.
    return field && field->isFocused() ? field : nullptr;
}

void UiInput::Unfocus() {
    if (InputField* field = focusedField()) field->DeactivateInputField();
    focused_ = nullptr;
}

bool UiInput::Process(const UiTree& tree, PointerState& pointer) {
    bool consumed = false;
    if (pressed_ && !Alive(tree, pressed_)) pressed_ = nullptr;
    if (dragObject_ && !Alive(tree, dragObject_)) dragObject_ = nullptr;
    // Press comes before the release test, so a tap that goes down and up within one frame still
    // clicks.
    if (pointer.downThisFrame) Press(tree, pointer.position, consumed);
    else if (pointer.held && (pressed_ || dragObject_)) Hold(tree, pointer.position);
    // A pointer that is no longer held ends the press even if no up event was seen.
    if (pointer.upThisFrame || (!pointer.held && (pressed_ || dragObject_) && !pointer.downThisFrame))
        Release(tree, pointer.position);
    // Cleared last, because the release test above still reads it.
    if (consumed) pointer.downThisFrame = false;
    return consumed;
}

void UiInput::Press(const UiTree& tree, const Vec2& pixel, bool& consumed) {
    pressed_ = dragObject_ = nullptr;
    dragging_ = false;
    const UiNode* hit = HitTest(tree, pixel);
    GameObject* previousFocus = focused_;
    if (!hit) {
        Unfocus();
        return;
    }
    Selectable* control = ControlOf(hit->object);
    ScrollRect* scroll = ScrollOf(hit->object);
    // A hit on a plain graphic outside any control or scroll view drops the focus but leaves the
    // press to the game.
    if (!control && !scroll) {
        Unfocus();
        return;
    }
    consumed = true;
    pressCanvas_ = lastCanvas_ = ToCanvas(*hit, pixel);
    if (control) {
        pressed_ = &control->gameObject();
        pressInside_ = true;
        if (auto* slider = dynamic_cast<Slider*>(control)) SetSliderFrom(tree, *slider, pixel);
    }
    if (scroll) dragObject_ = &scroll->gameObject();
    // Pressing the focused field again keeps its focus. A press on a scroll view alone leaves
    // pressed_ null, so it drops the focus.
    if (previousFocus && previousFocus != pressed_) Unfocus();
}

void UiInput::Hold(const UiTree& tree, const Vec2& pixel) {
    const UiNode* node = tree.Find(pressed_ ? pressed_ : dragObject_);
    if (!node) return;
    const Vec2 p = ToCanvas(*node, pixel);
    Slider* slider = pressed_ ? pressed_->GetComponent<Slider>() : nullptr;
    // Returning here keeps a slider inside a scroll view from ever losing its press to the drag
    // test below.
    if (slider && slider->IsInteractable()) {
        SetSliderFrom(tree, *slider, pixel);
        lastCanvas_ = p;
        return;
    }
    if (pressed_) {
        const UiNode* own = tree.Find(pressed_);
        pressInside_ = own && UiTree::Contains(own->canvasRect, p);
    }
    // The distance must exceed the threshold: with 12 units, a move of exactly 12 is still a press
    // and 13 is a drag.
    if (dragObject_ && !dragging_ && glm::length(p - pressCanvas_) > kDragThreshold) {
        // The scroll view takes the press over from the control inside it.
        dragging_ = true;
        // With no pressed control left, the coming Release clicks nothing.
        pressed_ = nullptr;
        // Measuring from the press point makes the first scroll cover the whole distance moved,
        // not just the part past the threshold.
        lastCanvas_ = pressCanvas_;
    }
    if (dragging_) {
        if (auto* scroll = dragObject_->GetComponent<ScrollRect>()) scroll->ScrollBy(p - lastCanvas_);
        lastCanvas_ = p;
    }
}

void UiInput::Release(const UiTree& tree, const Vec2& pixel) {
    GameObject* pressed = pressed_;
    // The state is reset before any click runs, so every early return below leaves nothing held.
    pressed_ = nullptr;
    dragObject_ = nullptr;
    dragging_ = false;
    if (!pressed) return;
    const UiNode* node = tree.Find(pressed);
    if (!node || !UiTree::Contains(node->canvasRect, ToCanvas(*node, pixel))) return;
    if (auto* field = pressed->GetComponent<InputField>()) {
        // A read-only or switched-off field takes no focus, and the return below keeps the tap
        // from reaching the other kinds.
        if (field->IsInteractable() && !field->readOnly) {
            field->ActivateInputField();
            focused_ = pressed;
        }
        return;
    }
    if (auto* toggle = pressed->GetComponent<Toggle>()) {
        toggle->Click();
        return;
    }
    if (auto* button = pressed->GetComponent<Button>()) button->Click();
}

void UiInput::SetSliderFrom(const UiTree& tree, Slider& slider, const Vec2& pixel) {
    // The track is the area the handle (or the fill) moves in.
    const RectTransform* track = slider.handleRect ? slider.handleRect->parentRectTransform()
                                                   : slider.fillRect ? slider.fillRect->parentRectTransform() : nullptr;
    const UiNode* node = tree.Find(track ? &track->gameObject() : &slider.gameObject());
    // The track may be missing from the tree, for instance when inactive; the slider's own
    // rectangle then stands in.
    if (!node) node = tree.Find(&slider.gameObject());
    if (!node) return;
    const Rect r = node->canvasRect;
    const Vec2 p = ToCanvas(*node, pixel);
    const bool vertical = slider.direction == SliderDirection::BottomToTop || slider.direction == SliderDirection::TopToBottom;
    const bool reversed = slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom;
    const float extent = vertical ? r.height : r.width;
    if (extent <= 0.0f) return;
    // On a track starting at x 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 when the
    // direction is reversed.
    float f = vertical ? (p.y - r.y) / r.height : (p.x - r.x) / r.width;
    if (reversed) f = 1.0f - f;
    slider.SetNormalizedValue(f);
}

void UiInput::Scroll(const UiTree& tree, const Vec2& pixel, float amount) {
    const UiNode* hit = HitTest(tree, pixel);
    if (!hit) return;
    // One wheel unit moves 60 canvas units with the sign flipped: an amount of 2 scrolls by (0,
    // -120).
    if (ScrollRect* scroll = ScrollOf(hit->object)) scroll->ScrollBy(Vec2(0.0f, -amount * 60.0f));
}

void UiInput::TypeText(std::string_view utf8) {
    if (InputField* field = focusedField()) field->InsertText(utf8);
}

void UiInput::Backspace() {
    if (InputField* field = focusedField()) field->Backspace();
}

void UiInput::Submit() {
    if (InputField* field = focusedField()) field->Submit();
    focused_ = nullptr;
}

}  // namespace eng
