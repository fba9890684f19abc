#pragma once
// The house banner on its canvas: keeps itself in the band of the screen that the
// layout leaves free for the banner (MainManager::g_AdmobHeight pixels at the
// bottom), across the whole width, whatever the screen size does meanwhile.
#include <cstdint>

#include "engine/Object.h"
#include "services/AdSize.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class HouseAdBanner : public eng::ComponentOf<HouseAdBanner> {
public:
    static constexpr const char* kTypeName = "HouseAdBanner";

    AdPosition position = AdPosition::Bottom;
    eng::Text* m_text = nullptr;
    uint64_t owner = 0;  // the banner advert now on show; 0: none

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // Places the banner in its band now.
    void Fit();
    // Height of the band in canvas units.
    float BandHeight() const;
};

}  // namespace game
