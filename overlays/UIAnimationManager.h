#pragma once
// The odds picture of a coloured chance ball and the score-up effect that, after a
// delay, multiplies the shown win. Driven by the controller's fixed step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class MainManager;

class UIAnimationManager : public eng::ComponentOf<UIAnimationManager> {
public:
    static constexpr const char* kTypeName = "UIAnimationManager";
    static void Describe(eng::Fields<UIAnimationManager>& f);

    static constexpr float DEF_BASE_X = 0.0f;  // where the odds picture is placed
    static constexpr float DEF_BASE_Y = 100.0f;
    static constexpr float DEF_BASE_Z = 0.0f;
    static constexpr float kOddsShowTime = 2.0f;  // seconds
    static constexpr eng::Vec2 kOddsSize{220.0f, 60.0f};  // canvas units

    eng::GameObject* m_pObj = nullptr;  // the odds picture
    std::vector<std::shared_ptr<eng::Sprite>> m_pSpriteOdd;  // by ball type − 1
    float m_nTime = 0.0f;  // seconds the odds picture has been shown
    bool m_nNumStarted = false;
    float m_nScoreUpEffect = 0.0f;  // seconds to the score-up
    bool m_nEffStarted = false;
    eng::GameObject* m_objScoreUpEffect = nullptr;
    eng::ParticleSystem* m_ScoreUpEffect = nullptr;
    MainManager* mm = nullptr;

    void StartAni(int32_t nImgNo);
    void SetScoreUpEffect(float nStartTime);
    void MyUpdate();
};

}  // namespace game
