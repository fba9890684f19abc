#pragma once
// The page's canvas with its WebGL 2 context. The page lays the canvas out (the whole
// of a portrait phone's screen, a portrait strip of a wider window); the drawing
// buffer follows the canvas's size on the device's own pixels.
#include <string>

namespace eng {

class WebCanvas {
public:
    struct Size {
        int width = 0;       // device pixels
        int height = 0;
        int safeTop = 0;     // device pixels hidden under a notch or status bar
        int safeBottom = 0;  // device pixels under a gesture bar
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
    // True once after the page's size or the device's pixel ratio changed.
    bool Changed();
    const char* selector() const { return "#canvas"; }
    const std::string& description() const { return description_; }

private:
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::string description_;
    bool changed_ = false;
};

}  // namespace eng
