#include "engine/web/WebPointer.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/Engine.h"

namespace eng {
namespace {

WebPointer& Self(void* p) { return *static_cast<WebPointer*>(p); }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* p) {
    WebPointer& w = Self(p);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            w.mouseHeld = true;
            w.Press(e->targetX, e->targetY);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (w.mouseHeld) w.Release(e->targetX, e->targetY);
            w.mouseHeld = false;
            break;
        default:
            if (w.mouseHeld) w.Move(e->targetX, e->targetY);
            break;
    }
    return EM_TRUE;
}

// The page's document keeps a release outside the canvas from leaving the pointer held.
EM_BOOL OnMouseUpAnywhere(int, const EmscriptenMouseEvent* e, void* p) {
    WebPointer& w = Self(p);
    if (e->button == 0 && w.mouseHeld) {
        w.mouseHeld = false;
        w.Release(-1.0, -1.0);
    }
    return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* p) {
    WebPointer& w = Self(p);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (w.touch != WebPointer::kNoTouch) continue;  // another finger is the pointer
            w.touch = t.identifier;
            w.Press(t.targetX, t.targetY);
        } else if (t.identifier == w.touch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                w.Move(t.targetX, t.targetY);
            } else {
                w.touch = WebPointer::kNoTouch;
                w.Release(t.targetX, t.targetY);
            }
        }
    }
    // No scrolling, zooming or copied mouse events; a cancel cannot be prevented (and
    // trying says so in the console).
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

}  // namespace

void WebPointer::Listen(const char* canvasSelector) {
    selector_ = canvasSelector;
    emscripten_set_mousedown_callback(selector_, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(selector_, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(selector_, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnMouseUpAnywhere);
    emscripten_set_touchstart_callback(selector_, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(selector_, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(selector_, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(selector_, this, EM_TRUE, OnTouch);
}

void WebPointer::SetScreen(int width, int height) {
    width_ = width;
    height_ = height;
}

Vec2 WebPointer::ToScreen(double x, double y) const {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(selector_, &cssWidth, &cssHeight);
    if (cssWidth <= 0.0 || cssHeight <= 0.0) return position_;
    return Vec2(static_cast<float>(x / cssWidth * width_), static_cast<float>((1.0 - y / cssHeight) * height_));
}

void WebPointer::Press(double x, double y) {
    position_ = ToScreen(x, y);
    pressed_ = true;
    held_ = true;
    WakeAudio();
}

// Within the input's own handler, as the browsers' autoplay rules ask. A press by
// mouse lets the page start its sound; a finger only as it lifts.
void WebPointer::WakeAudio() {
    if (audioWoken_) return;
    audioWoken_ = EM_ASM_INT({
        if (typeof AL === 'undefined' || !AL.currentCtx) return 0;
        var ctx = AL.currentCtx.audioCtx;
        if (ctx.state === 'suspended') ctx.resume();
        return ctx.state === 'running' ? 1 : 0;
    }) != 0;
}

void WebPointer::Move(double x, double y) { position_ = ToScreen(x, y); }

void WebPointer::Release(double x, double y) {
    held_ = false;
    released_ = true;
    WakeAudio();
    if (x < 0.0 || y < 0.0) return;  // let go of, not lifted
    position_ = ToScreen(x, y);
    if (releaseHook_) releaseHook_(position_);
}

void WebPointer::Cancel() {
    if (!held_ && touch == kNoTouch && !mouseHeld) return;
    touch = kNoTouch;
    mouseHeld = false;
    Release(-1.0, -1.0);
}

// A quick tap comes down and up between two frames: the press is this frame's, the
// release the next one's, so that the buttons see a press and then its release.
bool WebPointer::Take(PointerState& pointer) {
    const bool pressed = pressed_;
    pointer.position = position_;
    if (pressed_) {
        pointer.downThisFrame = true;
        pointer.held = true;
        pressed_ = false;
        return pressed;
    }
    if (released_) pointer.upThisFrame = true;
    pointer.held = held_;
    released_ = false;
    return pressed;
}

}  // namespace eng
