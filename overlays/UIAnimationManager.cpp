/*
 * Runs two independent timers from MyUpdate: one hides the odds picture after its showing time,
 * the other counts down to the multiplied win. StartAni and SetScoreUpEffect only set a timer and
 * its flag; nothing advances until MyUpdate is called. MyUpdate clears each flag when its timer
 * ends.
 */
#include "overlays/UIAnimationManager.h"

#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/components/Image.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RectTransform.h"

namespace game {

void UIAnimationManager::Describe(eng::Fields<UIAnimationManager>& f) {
    f("m_pObj", &UIAnimationManager::m_pObj)
     ("m_pSpriteOdd", &UIAnimationManager::m_pSpriteOdd)
     ("m_objScoreUpEffect", &UIAnimationManager::m_objScoreUpEffect)
     ("m_ScoreUpEffect", &UIAnimationManager::m_ScoreUpEffect);
}

void UIAnimationManager::StartAni(int32_t nImgNo) {
    if (!m_pObj) return;
    eng::Transform& t = m_pObj->transform();
    // A canvas object is placed relative to its anchors and gets a fixed size; an object without a
    // RectTransform takes the same numbers as a local position and keeps its size.
    if (auto* rect = m_pObj->GetComponent<eng::RectTransform>()) {
        rect->SetAnchoredPosition3D({DEF_BASE_X, DEF_BASE_Y, DEF_BASE_Z});
        rect->sizeDelta = kOddsSize;
    } else {
        t.SetLocalPosition({DEF_BASE_X, DEF_BASE_Y, DEF_BASE_Z});
    }
    t.SetLocalScale({1.0f, 1.0f, 0.0f});
    t.SetLocalRotation(eng::kQuatIdentity);
    if (auto* image = m_pObj->GetComponent<eng::Image>()) {
        // Odds pictures exist for red to gold only; anything else shows none.
        const bool known = nImgNo >= 0 && static_cast<size_t>(nImgNo) < m_pSpriteOdd.size();
        image->sprite = known ? m_pSpriteOdd[static_cast<size_t>(nImgNo)] : nullptr;
    }
    // A call while a picture is still showing restarts the clock, so the new picture gets its full
    // two seconds.
    m_nTime = 0.0f;
    m_pObj->SetActive(true);
    m_nNumStarted = true;
}

void UIAnimationManager::SetScoreUpEffect(float nStartTime) {
    // A second call during a countdown replaces the remaining time, so the two calls lead to one
    // multiplication, not two.
    m_nScoreUpEffect = nStartTime;
    m_nEffStarted = true;
}

void UIAnimationManager::MyUpdate() {
    const float dt = eng::Time::fixedDeltaTime();
    if (m_nNumStarted) {
        m_nTime += dt;
        if (m_nTime >= kOddsShowTime) {
            if (m_pObj) m_pObj->SetActive(false);
            m_nNumStarted = false;
        }
    }
    // The countdown runs only while positive: a start time of 0 never fires.
    if (m_nEffStarted && m_nScoreUpEffect > 0.0f) {
        m_nScoreUpEffect -= dt;
        if (m_nScoreUpEffect < 0.0f) {
            // The win is multiplied even when neither effect object is set.
            if (mm) mm->MultiplyWin();
            if (m_objScoreUpEffect) m_objScoreUpEffect->SetActive(true);
            if (m_ScoreUpEffect) m_ScoreUpEffect->Play();
            m_nEffStarted = false;
        }
    }
}

}  // namespace game
