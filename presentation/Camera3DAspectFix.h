#pragma once
// Letterboxes a camera to a fixed aspect ratio: the largest centred area of that
// ratio, with bars on the other sides. Acts once, when the component is created.
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Camera;
}

namespace game {

class Camera3DAspectFix : public eng::ComponentOf<Camera3DAspectFix> {
public:
    static constexpr const char* kTypeName = "Camera3DAspectFix";
    static void Describe(eng::Fields<Camera3DAspectFix>& f);

    eng::Camera* camera = nullptr;  // the camera to fit; its own when left empty
    float baseWidth = 9.0f;
    float baseHeight = 16.0f;
    // Fraction of the screen's height kept clear under the picture when the screen is
    // wider than the base (bars at the sides anyway): the picture shrinks a little and
    // stands above the play buttons there. 0: centred, as on any other screen.
    float raiseWhenWide = 0.0f;

    void Awake() override;
    // LetterboxRect, raised by `raise` of the height when it has bars at the sides.
    static eng::Rect FitRect(float width, float height, float baseWidth, float baseHeight, float raise);

    // Viewport, in fractions of a width × height screen, of the largest centred
    // area with the base aspect ratio.
    static eng::Rect LetterboxRect(float width, float height, float baseWidth, float baseHeight);
};

}  // namespace game
