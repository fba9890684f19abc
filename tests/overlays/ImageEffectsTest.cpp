/*
 * Checks how pictures grow and fade, how a touch places a particle effect, and how a ranking row
 * is filled and cleared. The tests set the components' public fields, step frames by hand and
 * compare with values worked out at 60 frames a second. The fade tests go through a fixture that
 * configures the picture while it is hidden, because the fade begins when it is shown.
 */
#include <memory>
#include <string>

#include "OverlayTestSupport.h"
#include "engine/Log.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Text.h"
#include "overlays/ImageControl.h"
#include "overlays/ImageFadeIO.h"
#include "overlays/JPRankingItem.h"
#include "overlays/TouchEffect.h"

namespace {

using game::ImageControl;
using game::ImageFadeIO;
using overlays_test::OverlayTest;

using ImageEffectsTest = OverlayTest;

// At speed 10 and 1/60 s a frame, each frame covers 1/6 of what is left and leaves 5/6. After
// three frames 125/216 is left, so the rate is about 0.421 and the y scale, from 4, about 1.69.
TEST_F(ImageEffectsTest, ImageControlGrowsTowardsItsTargetEachTimeItIsShown) {
    eng::Image& picture = Picture("Pop");
    // Unequal axes show that the growth multiplies the object's own scale instead of setting a
    // uniform one.
    picture.transform().SetLocalScale({2.0f, 4.0f, 1.0f});
    auto& grow = picture.gameObject().AddComponent<ImageControl>();
    grow.startRate = 0.0f;
    grow.targetRate = 1.0f;
    grow.spd = 10.0f;
    Frames(3);  // start, then three frames of growth at a sixth of the rest each
    const float expected = 1.0f - std::pow(5.0f / 6.0f, 3.0f);
    EXPECT_NEAR(grow.rate, expected, 1e-5f);
    EXPECT_NEAR(expected, 0.42f, 0.005f);
    EXPECT_EQ(grow.sourceSize, eng::Vec3(2.0f, 4.0f, 1.0f));
    EXPECT_NEAR(picture.transform().localScale().y, 4.0f * expected, 1e-5f);

    // No frame is stepped between hiding and checking, so the reset must happen in the activation
    // itself.
    picture.gameObject().SetActive(false);
    picture.gameObject().SetActive(true);
    EXPECT_EQ(grow.rate, 0.0f) << "restarts when shown";
    EXPECT_EQ(picture.transform().localScale(), eng::Vec3(0.0f));

    // Above its target it never shrinks.
    grow.rate = 1.5f;
    Frames(10);
    EXPECT_EQ(grow.rate, 1.5f);
}

class FadeIOTest : public OverlayTest {
protected:
    eng::Image* picture = nullptr;
    ImageFadeIO* fader = nullptr;

    // The picture is switched off before the fader is added and on again only after the fields are
    // set, so the fader first becomes active with this test's times and speeds.
    void Make(float life, float in, float out) {
        picture = &Picture("Caution");
        // Alpha starts at 1, so a later 0 can only come from the fader, and the uneven colour
        // shows whether the other channels are left alone.
        picture->color = {1.0f, 0.4f, 0.4f, 1.0f};
        picture->gameObject().SetActive(false);
        fader = &picture->gameObject().AddComponent<ImageFadeIO>();
        fader->lifeTime = life;
        fader->fadeInSpd = in;
        fader->fadeOutSpd = out;
        picture->gameObject().SetActive(true);
    }
    bool shown() const { return picture->gameObject().activeSelf(); }
};

// A life time of 0 skips the fade in altogether: one frame is enough to hide the object and leave
// alpha at 0.
TEST_F(FadeIOTest, NoLifeTimeHidesOnTheFirstFrameWithoutShowing) {
    Make(0.0f, 2.0f, 2.0f);
    Frames(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(picture->color.a, 0.0f);
}

// A speed of 2 changes alpha by 1/30 a frame, so 30 frames bring it to 1. The hold of 1 s takes
// about 60 frames, of which 58 pass before the second check. Of the next 18, two or three finish
// the hold and about 15 fade to 0.5; the tolerance of 0.07 allows two frames either way. The last
// 20 are more than the 15 still needed.
TEST_F(FadeIOTest, FadesInHoldsFadesOutAndHidesItself) {
    Make(1.0f, 2.0f, 2.0f);
    Frames(30);
    EXPECT_NEAR(picture->color.a, 1.0f, 1e-4f);
    EXPECT_EQ(picture->color.r, 1.0f);
    EXPECT_EQ(picture->color.g, 0.4f) << "colour kept";
    Frames(58);  // most of the hold: a second of frames
    EXPECT_NEAR(picture->color.a, 1.0f, 1e-4f);
    EXPECT_TRUE(shown());
    Frames(18);  // the rest of the hold, then a quarter second of fading out
    EXPECT_NEAR(picture->color.a, 0.5f, 0.07f);
    Frames(20);
    EXPECT_FALSE(shown());
    EXPECT_EQ(picture->color.a, 0.0f);

    picture->gameObject().SetActive(true);  // shown again: starts over
    EXPECT_EQ(picture->color.a, 0.0f);
    EXPECT_EQ(fader->workLifeTime, 1.0f);
    // 15 frames at 1/30 each give 0.5; the tolerance covers one frame of difference.
    Frames(15);
    EXPECT_NEAR(picture->color.a, 0.5f, 0.05f);
}

TEST_F(ImageEffectsTest, TouchPlaysTheEffectWhereThePointerWentDown) {
    eng::GameObject& camObject = engine.scene().CreateObject("Main Camera");
    auto& camera = camObject.AddComponent<eng::Camera>();
    camObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    eng::GameObject& effectObject = engine.scene().CreateObject("TapEffect");
    auto& effect = effectObject.AddComponent<eng::ParticleSystem>();
    effect.playOnAwake = false;
    auto& touch = engine.scene().CreateObject("TouchEffect").AddComponent<game::TouchEffect>();
    touch.tapEffect = &effect;
    touch._camera = &camera;
    // Lets the components start before the press, so that the count taken next is a settled
    // baseline.
    Frames(2);
    const int before = effect.playCount();  // the engine's own play when it was created

    const eng::Vec2 pointer{360.0f, 640.0f};  // the centre of a 720 × 1280 screen
    // The pointer state is written straight into the engine and must be set before the step that
    // is to see it.
    engine.pointer().downThisFrame = true;
    engine.pointer().position = pointer;
    eng::LogCapture log;
    engine.StepFrame();
    EXPECT_EQ(effect.playCount(), before + 1);
    EXPECT_TRUE(log.Contains("TouchEffect "));
    // One unit in front of the camera, on its axis.
    const eng::Vec3 expected = camera.ScreenToWorldPoint(eng::Vec3(pointer, 0.0f) + eng::kForward);
    EXPECT_NEAR(effectObject.transform().position().x, expected.x, 1e-4f);
    // The camera stands at z = -10 and looks along +z, so one unit ahead is -9.
    EXPECT_NEAR(effectObject.transform().position().z, -9.0f, 1e-3f);
    // Equal positions show that the effect was moved first and played afterwards.
    EXPECT_EQ(effect.playPosition(), effectObject.transform().position());
    Frames(3);
    EXPECT_EQ(effect.playCount(), before + 1) << "only the frame the pointer went down";
}

TEST_F(ImageEffectsTest, RankingRowFillsAndClearsItsParts) {
    eng::GameObject& row = UiObject("JPRankingItem");
    auto& item = row.AddComponent<game::JPRankingItem>();
    item.m_textRank = &UiObject("Rank", &row).AddComponent<eng::Text>();
    item.m_textWin = &UiObject("Win", &row).AddComponent<eng::Text>();
    item.m_textGet = &UiObject("Get", &row).AddComponent<eng::Text>();
    item.m_spriteWinType = &Picture("WinType", &row);
    item.m_spriteBallType = &Picture("BallType", &row);
    // Two separate sprites, so that swapping the win type and the ball type would show.
    auto sjp = std::make_shared<eng::Sprite>();
    auto gold = std::make_shared<eng::Sprite>();
    // The numbers become plain decimal text: no thousands separator in 51234, and the minus sign
    // of -3 is kept.
    item.SetStr("1st", sjp, gold, 51234, -3);
    EXPECT_EQ(item.m_textRank->text, "1st");
    EXPECT_EQ(item.m_textWin->text, "51234");
    EXPECT_EQ(item.m_textGet->text, "-3");
    EXPECT_EQ(item.m_spriteWinType->sprite, sjp);
    EXPECT_EQ(item.m_spriteBallType->sprite, gold);
    // Clearing has to undo all five parts, or a reused row would keep showing an old entry.
    item.initStr();
    EXPECT_EQ(item.m_textRank->text, "");
    EXPECT_EQ(item.m_textWin->text, "");
    EXPECT_EQ(item.m_textGet->text, "");
    EXPECT_EQ(item.m_spriteWinType->sprite, nullptr);
    EXPECT_EQ(item.m_spriteBallType->sprite, nullptr);
}

}  // namespace
