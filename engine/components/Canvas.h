#pragma once
// Root of a user-interface tree. The canvas area is `referenceWidth` (720) units
// wide and as high as the screen's aspect asks: 720 × height / width, so one canvas
// unit is width / 720 pixels on every screen. A Canvas below another one is laid
// out as an ordinary element of its parent.
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace eng {

class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(Fields<Canvas>& f);

    static constexpr float kReferenceWidth = 720.0f;

    Canvas() = default;
    Canvas(const Canvas&) = default;
    ~Canvas() override;

    float referenceWidth = kReferenceWidth;  // canvas units across the screen
    int32_t sortingOrder = 0;                // canvases draw in this order, higher on top

    // Canvas area for a screen of `screenSize` pixels.
    static Vec2 AreaSize(const Vec2& screenSize, float referenceWidth = kReferenceWidth);
    // Canvas area on the current engine's screen.
    static Rect ScreenArea(float referenceWidth = kReferenceWidth);
    Vec2 areaSize() const;
    Rect area() const;
    float scaleFactor() const;  // pixels per canvas unit
    Vec2 ScreenToCanvasPoint(const Vec2& pixel) const;
    Vec2 CanvasToScreenPoint(const Vec2& canvasPoint) const;

    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Runs the layout pass of every root canvas of the current scene; the drawing
    // and hit-testing backends call it once per frame before reading rectangles.
    static void ForceUpdateCanvases();
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    static Vec2 CurrentScreen();
};

}  // namespace eng
