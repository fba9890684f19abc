#pragma once
// Keeps a full-screen panel inside the part of the screen a player can see and
// touch: below the notch or status bar, above the gesture bar and the banner advert
// at the bottom. A panel laid out for a taller screen than it gets is scaled down
// about its centre, whole, so that no control ends up under the banner.
#include "engine/Object.h"

namespace game {

class SafeAreaPanel : public eng::ComponentOf<SafeAreaPanel> {
public:
    static constexpr const char* kTypeName = "SafeAreaPanel";
    static void Describe(eng::Fields<SafeAreaPanel>& f);

    float designHeight = 0.0f;  // canvas units the panel's content needs; 0: whatever it gets
    bool aboveBanner = true;    // keep clear of the banner advert's band

    void OnEnable() override { Fit(); }
    void Update() override;
    // Places the panel for the current screen now.
    void Fit();

    // Canvas units at the bottom and the top that the panel keeps clear of on a
    // screen `width` pixels wide with `safeBottom`/`safeTop` pixels hidden.
    struct Insets {
        float bottom = 0.0f;
        float top = 0.0f;
    };
    static Insets InsetsFor(float width, float safeBottom, float safeTop, bool aboveBanner);

private:
    eng::Rect fittedFor_{};  // the screen and safe area of the last fit
    bool fitted_ = false;
};

}  // namespace game
