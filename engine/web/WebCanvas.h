#pragma once
// The page's canvas with its WebGL 2 context. The page lays the canvas out (a portrait
// phone's screen less its notch and gesture bar, a portrait strip of a wider window);
// the drawing buffer follows the canvas's size on the device's own pixels.
#include <string>

namespace eng {

class WebCanvas {
public:
    struct Size {
        int width = 0;       // device pixels
        int height = 0;
        float dpi = 96.0f;
    };

    WebCanvas() = default;
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // False with the reason when the browser gives no WebGL 2.
    bool Open(std::string& error);
    // Sizes the drawing buffer to the canvas as laid out now.
    Size Fit();
    // True once after the page's size or the device's pixel ratio changed, or the
    // canvas's own size (the safe area's insets may change without resizing the page,
    // so the canvas is measured again every so many frames).
    bool Changed();
    const char* selector() const { return "#canvas"; }
    const std::string& description() const { return description_; }

private:
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::string description_;
    bool changed_ = false;
    double cssWidth_ = 0.0;  // the canvas's CSS size as of the last Fit
    double cssHeight_ = 0.0;
    int sinceMeasure_ = 0;  // calls of Changed since the canvas was measured
};

}  // namespace eng
