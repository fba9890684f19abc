/*
 * Checks the two animations of UIAnimationManager: the delayed multiplication of a win, and the
 * odds picture that hides itself. The fixture wires up by hand the controller, the win label, the
 * pictures and the particle effect, then calls MyUpdate directly to pass time. Results are read
 * from the controller's win, the label's digits, and which objects are active.
 */
#include <memory>
#include <string>

#include "OverlayTestSupport.h"
#include "core/MainManager.h"
#include "engine/components/ParticleSystem.h"
#include "overlays/PanelWinLabel.h"
#include "overlays/UIAnimationManager.h"
#include "playfield/Ball.h"

namespace {

using game::UIAnimationManager;
using overlays_test::OverlayTest;

class UIAnimationManagerTest : public OverlayTest {
protected:
    UIAnimationManager* anim = nullptr;
    game::MainManager* mm = nullptr;
    game::PanelWinLabel* label = nullptr;
    eng::Image* odds = nullptr;
    eng::ParticleSystem* burst = nullptr;

    UIAnimationManagerTest() {
        // A controller that never starts: the test owns the chance bookkeeping.
        eng::GameObject& holder = engine.scene().CreateObject("MainManager");
        // Must come before the component is added, so that the manager is never active.
        holder.SetActive(false);
        mm = &holder.AddComponent<game::MainManager>();

        eng::GameObject& panel = UiObject("PanelWinLabel");
        label = &panel.AddComponent<game::PanelWinLabel>();
        label->m_objPanelJPWin2 = &UiObject("Win2", &panel);
        label->m_objPanelJPWin3 = &UiObject("Win3", &panel);
        // The label has separate panels for two and three digits, each with its own pictures; a
        // win that grows from 50 to 250 moves from one to the other.
        for (int k = 0; k < 2; ++k) label->m_imgJPWIN_2.push_back(&Picture("d" + std::to_string(k), label->m_objPanelJPWin2));
        for (int k = 0; k < 3; ++k) label->m_imgJPWIN_3.push_back(&Picture("d" + std::to_string(k), label->m_objPanelJPWin3));
        // The resource folder is empty here, yet the digit sprites still carry their names, which
        // the score test reads.
        label->initTex();
        mm->m_PanelWinLabel = label;

        anim = &engine.scene().CreateObject("UIAnimationManager").AddComponent<UIAnimationManager>();
        anim->mm = mm;
        odds = &Picture("Odds");
        // Hidden beforehand, so that its appearance can be put down to StartAni.
        odds->gameObject().SetActive(false);
        anim->m_pObj = &odds->gameObject();
        // Index 0 holds odds2 and index 3 holds odds5: the name is the index plus 2.
        for (int i = 0; i < 4; ++i) {
            auto sprite = std::make_shared<eng::Sprite>();
            sprite->name = "odds" + std::to_string(i + 2);
            anim->m_pSpriteOdd.push_back(sprite);
        }
        eng::GameObject& effect = engine.scene().CreateObject("ScoreUpEffect");
        burst = &effect.AddComponent<eng::ParticleSystem>();
        burst->playOnAwake = false;
        effect.SetActive(false);
        anim->m_objScoreUpEffect = &effect;
        anim->m_ScoreUpEffect = burst;
        Frames(1);
    }
    // The controller drives the animation from its fixed step.
    void Steps(int n) {
        // Only the animation moves on; no engine frame is stepped, and 60 calls stand for one
        // second.
        for (int i = 0; i < n; ++i) anim->MyUpdate();
    }
};

// Gold multiplies by 5, so 50 becomes 250. After 60 steps exactly one second has passed, which is
// not yet past the time; step 61 fires. Firing also clears m_nEffStarted, so the 300 steps that
// follow do not multiply again.
TEST_F(UIAnimationManagerTest, ScoreUpMultipliesTheWinOnceOnTheStepAfterItsTime) {
    mm->g_nJPCWin = 50;
    mm->WinBallType = static_cast<int32_t>(game::Ball::TYPE::Gold);
    label->ShowWin(mm->g_nJPCWin, 5.0f);
    anim->SetScoreUpEffect(1.0f);
    EXPECT_TRUE(anim->m_nEffStarted);
    Steps(60);
    EXPECT_EQ(mm->g_nJPCWin, 50) << "one second of steps is not yet past the time";
    EXPECT_FALSE(burst->isPlaying());
    Steps(1);
    EXPECT_EQ(mm->g_nJPCWin, 250);
    EXPECT_TRUE(label->m_objPanelJPWin3->activeSelf());
    // Picture 0 is the ones digit, so picture 2 shows the hundreds of 250.
    EXPECT_EQ(label->m_imgJPWIN_3[2]->sprite->name, "Num2");
    EXPECT_TRUE(anim->m_objScoreUpEffect->activeSelf());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(anim->m_nEffStarted);
    Steps(300);
    EXPECT_EQ(mm->g_nJPCWin, 250) << "fires once";
}

// A time of 0 means no effect rather than an immediate one: ten seconds of steps leave the win at
// 100, and the flag stays set.
TEST_F(UIAnimationManagerTest, ScoreUpWithNoTimeNeverFires) {
    mm->g_nJPCWin = 100;
    mm->WinBallType = static_cast<int32_t>(game::Ball::TYPE::Red);
    anim->SetScoreUpEffect(0.0f);
    Steps(600);
    EXPECT_EQ(mm->g_nJPCWin, 100);
    EXPECT_TRUE(anim->m_nEffStarted) << "left pending";
    EXPECT_FALSE(anim->m_objScoreUpEffect->activeSelf());
}

TEST_F(UIAnimationManagerTest, OddsPictureShowsAtItsPlaceForTwoSeconds) {
    auto* rectPtr = odds->gameObject().GetComponent<eng::RectTransform>();
    ASSERT_NE(rectPtr, nullptr);
    eng::RectTransform& rect = *rectPtr;
    // Position, rotation and scale are all set to something else first, so the checks below show
    // that StartAni resets each of them.
    rect.anchoredPosition = {30.0f, -40.0f};
    odds->transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    odds->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    anim->StartAni(3);  // gold: ball type 4 − 1
    EXPECT_TRUE(odds->gameObject().activeSelf());
    EXPECT_EQ(odds->sprite->name, "odds5");
    EXPECT_EQ(rect.anchoredPosition3D(), eng::Vec3(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(rect.sizeDelta, eng::Vec2(220.0f, 60.0f));
    EXPECT_EQ(odds->transform().localScale(), eng::Vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(odds->transform().localRotation(), eng::kQuatIdentity);
    EXPECT_TRUE(anim->m_nNumStarted);
    // After 119 steps the picture is still up and after 121 it is gone; step 120, exactly two
    // seconds, is left unchecked.
    Steps(119);
    EXPECT_TRUE(odds->gameObject().activeSelf());
    Steps(2);
    EXPECT_FALSE(odds->gameObject().activeSelf());
    EXPECT_FALSE(anim->m_nNumStarted);

    // Only indices 0 to 3 exist. The picture is shown again even so, and its earlier sprite is
    // replaced by null.
    anim->StartAni(7);  // no such picture: shown empty rather than out of bounds
    EXPECT_EQ(odds->sprite, nullptr);
    EXPECT_TRUE(odds->gameObject().activeSelf());
}

}  // namespace
