#pragma once
// The jackpot logo: one picture chosen by ball colour and jackpot type, faded in,
// held and faded out like the win label.
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace eng {
class CanvasGroup;
}

namespace game {

class PanelJPLabel : public eng::ComponentOf<PanelJPLabel> {
public:
    static constexpr const char* kTypeName = "PanelJPLabel";
    static void Describe(eng::Fields<PanelJPLabel>& f);

    static constexpr int32_t kColorCount = 5;  // logos per jackpot type

    std::vector<eng::GameObject*> m_objJPLogoPanel;  // colour c, type t at c + 5 × t
    eng::CanvasGroup* cg = nullptr;
    int32_t color = 0;  // ball type of the logo shown last
    bool exist = false;
    float lifeTime = 0.0f;  // seconds of hold left; below −9999 unlimited
    float fade = 0.0f;
    float FadeInSpd = 1.0f / 6.0f;  // opacity per sixtieth of a second

    void Start() override;
    void Update() override;

    void CloseWin();
    void ShowWin(int32_t nColor, int32_t nType, float nLifeTime);
};

}  // namespace game
