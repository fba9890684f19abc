/*
 * Creates the canvas's WebGL 2 context, loads the GL functions through it and keeps the drawing
 * buffer in step with the canvas's layout. Open must succeed before GL is used. Fit measures the
 * canvas in CSS pixels, remembers that size and sets the buffer in device pixels. Changed joins
 * two signals, the window's resize event and a periodic measurement against the remembered size,
 * into one flag that reading clears; the game loop answers true by calling Fit again.
 */
#include "engine/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/GlApi.h"

namespace eng {
namespace {

void* ProcAddress(const char* name) { return emscripten_webgl_get_proc_address(name); }

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* changed) {
    *static_cast<bool*>(changed) = true;
    return EM_FALSE;
}

}  // namespace

WebCanvas::~WebCanvas() {
    if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;  // the frame is drawn offscreen with its own depth
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(selector(), &attrs);
    if (context_ <= 0) {
        error = "this browser gives no WebGL 2 context";
        context_ = 0;
        return false;
    }
    // GL functions are looked up and called on the current context, so this comes before Load.
    emscripten_webgl_make_context_current(context_);
    std::string missing;
    if (!gl::Load(ProcAddress, missing)) {
        error = "WebGL 2 lacks " + missing;
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    description_ = std::string(version ? version : "WebGL 2") + " (" + (renderer ? renderer : "?") + ")";
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &changed_, EM_FALSE, &OnResize);
    return true;
}

WebCanvas::Size WebCanvas::Fit() {
    emscripten_get_element_css_size(selector(), &cssWidth_, &cssHeight_);
    // A ratio below 1, as on a zoomed-out page, counts as 1. A 360 by 640 canvas at ratio 3 gives
    // 1080 by 1920 pixels and 288 dpi.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    Size s;
    s.width = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    s.height = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    s.dpi = static_cast<float>(96.0 * ratio);
    emscripten_set_canvas_element_size(selector(), s.width, s.height);
    return s;
}

bool WebCanvas::Changed() {
    constexpr int kMeasureFrames = 30;
    if (++sinceMeasure_ >= kMeasureFrames) {
        sinceMeasure_ = 0;
        double width = 0.0, height = 0.0;
        emscripten_get_element_css_size(selector(), &width, &height);
        // Until Fit stores the new size, each later measurement raises the flag again.
        if (width != cssWidth_ || height != cssHeight_) changed_ = true;
    }
    const bool was = changed_;
    changed_ = false;
    return was;
}

}  // namespace eng
