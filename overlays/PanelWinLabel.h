#pragma once
// The win label over the playfield: the amount of a jackpot chance result in large
// picture digits, optionally with a "block" caption. It fades in, holds for its
// life time (or until a caller sets lifeTime to 0) and fades out.
#include <array>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {
class CanvasGroup;
class Image;
}  // namespace eng

namespace game {

class PanelWinLabel : public eng::ComponentOf<PanelWinLabel> {
public:
    static constexpr const char* kTypeName = "PanelWinLabel";
    static void Describe(eng::Fields<PanelWinLabel>& f);

    static constexpr int32_t kMaxShownWin = 99999;
    static constexpr const char* kNumberSheet = "Image/Num0001";

    eng::CanvasGroup* cg = nullptr;
    eng::GameObject* m_objPanelJPBlockLabel = nullptr;
    eng::GameObject* m_objPanelJPWinLabel = nullptr;
    eng::GameObject* m_objPanelJPWin2 = nullptr;
    eng::GameObject* m_objPanelJPWin3 = nullptr;
    eng::GameObject* m_objPanelJPWin4 = nullptr;
    eng::GameObject* m_objPanelJPWin5 = nullptr;
    // Digit pictures of each group; slot k shows the digit of 10^k.
    std::vector<eng::Image*> m_imgJPWIN_2;
    std::vector<eng::Image*> m_imgJPWIN_3;
    std::vector<eng::Image*> m_imgJPWIN_4;
    std::vector<eng::Image*> m_imgJPWIN_5;
    // Digit pictures 0 to 9, shared by every label.
    static std::array<std::shared_ptr<eng::Sprite>, 10> m_imgNumbers;

    bool isBlock = false;  // show the block caption with the next amount
    bool exist = false;    // fading in, holding or fading out
    float lifeTime = 0.0f;  // seconds of hold left; below −9999 unlimited
    float fade = 0.0f;      // opacity
    float FadeInSpd = 1.0f / 6.0f;  // opacity per sixtieth of a second

    void Start() override;
    void Update() override;

    // Fills m_imgNumbers from the packaged sprite sheet.
    void initTex();
    void CloseWin();
    void ShowWin(int32_t nWin, float nLifeTime);
    // Replaces the shown amount; opacity, life time and captions stay.
    void ChangeShowWin(int32_t nWin);

private:
    void HideDigitGroups();
    void LayoutDigits(int32_t nWin);
};

}  // namespace game
