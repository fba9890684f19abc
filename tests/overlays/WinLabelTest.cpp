/*
 * Builds a win label and a logo label out of bare scene objects, runs them frame by frame and
 * checks opacity, remaining life time and which objects are active. The fixture constructors fill
 * in the fields a label needs and then run one frame, so a test body starts with a label that has
 * already hidden itself. A test then calls ShowWin, advances time with Frames and reads the state
 * back. Frame counts assume 60 frames a second and leave a frame or more of slack for rounding.
 */
#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "core/Constants.h"
#include "engine/Log.h"
#include "overlays/PanelJPLabel.h"
#include "overlays/PanelWinLabel.h"

namespace {

using game::PanelJPLabel;
using game::PanelWinLabel;
using overlays_test::OverlayTest;

constexpr float kUnlimited = game::Constants::Value::JPCWinLabelShowTimeUnlimited;

class WinLabelTest : public OverlayTest {
protected:
    PanelWinLabel* label = nullptr;
    eng::CanvasGroup* group = nullptr;
    std::vector<eng::GameObject*> digitGroups;  // 2, 3, 4 and 5 digits

    // The CanvasGroup goes on before the label, and a later test checks that the label uses that
    // one. The references and digit images must be in place before initTex and the first frame.
    WinLabelTest() {
        eng::GameObject& panel = UiObject("PanelWinLabel");
        group = &panel.AddComponent<eng::CanvasGroup>();
        label = &panel.AddComponent<PanelWinLabel>();
        label->m_objPanelJPWinLabel = &UiObject("WinCaption", &panel);
        label->m_objPanelJPBlockLabel = &UiObject("BlockCaption", &panel);
        label->m_objPanelJPBlockLabel->SetActive(false);
        std::vector<eng::Image*>* slots[] = {&label->m_imgJPWIN_2, &label->m_imgJPWIN_3, &label->m_imgJPWIN_4,
                                             &label->m_imgJPWIN_5};
        eng::GameObject** objects[] = {&label->m_objPanelJPWin2, &label->m_objPanelJPWin3, &label->m_objPanelJPWin4,
                                       &label->m_objPanelJPWin5};
        // Group g holds g + 2 digit slots, so the four groups cover amounts of 2 to 5 digits. Slot
        // 0 is the ones digit, which is why Shown reads the slots backwards.
        for (int g = 0; g < 4; ++g) {
            const int digits = g + 2;
            eng::GameObject& o = UiObject("Win" + std::to_string(digits), &panel);
            *objects[g] = &o;
            digitGroups.push_back(&o);
            for (int k = 0; k < digits; ++k) slots[g]->push_back(&Picture("Digit" + std::to_string(k), &o));
        }
        // The capture has to be open before initTex runs, or the message about the missing sheet
        // is not seen.
        eng::LogCapture log;
        label->initTex();  // no sheet packaged here: blank stand-ins named after the digits
        EXPECT_TRUE(log.Contains("Image/Num0001"));
        Frames(1);  // Start: hidden, transparent
    }

    // The digits shown, most significant first, and which group shows them.
    std::string Shown(int* groupDigits = nullptr) const {
        std::string text;
        int active = 0;
        for (size_t g = 0; g < digitGroups.size(); ++g) {
            if (!digitGroups[g]->activeSelf()) continue;
            ++active;
            if (groupDigits) *groupDigits = static_cast<int>(g) + 2;
            const auto& slots = g == 0 ? label->m_imgJPWIN_2 : g == 1 ? label->m_imgJPWIN_3
                              : g == 2 ? label->m_imgJPWIN_4 : label->m_imgJPWIN_5;
            // Walks from the highest slot down and drops the three letters of "Num". For 250 the
            // slots hold Num0, Num5, Num2, which reads "250". A slot without a sprite gives "?".
            for (auto it = slots.rbegin(); it != slots.rend(); ++it)
                text += (*it)->sprite ? (*it)->sprite->name.substr(3) : "?";
        }
        // With no group active, or more than one, the result is a message that cannot equal an
        // amount, so a leftover group fails the comparison. In the none case groupDigits is left
        // as the caller set it.
        return active == 1 ? text : "groups active: " + std::to_string(active);
    }
    bool captionShown() const { return label->m_objPanelJPWinLabel->activeSelf(); }
    bool blockShown() const { return label->m_objPanelJPBlockLabel->activeSelf(); }
};

TEST_F(WinLabelTest, StartsHiddenAndTransparent) {
    EXPECT_EQ(label->cg, group);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(label->exist);
    EXPECT_FALSE(captionShown());
    for (eng::GameObject* g : digitGroups) EXPECT_FALSE(g->activeSelf());
    // The digit sprites are static, so they belong to the class and not to this label.
    for (size_t d = 0; d < 10; ++d) EXPECT_EQ(PanelWinLabel::m_imgNumbers[d]->name, "Num" + std::to_string(d));
}

TEST_F(WinLabelTest, AmountPicksTheSmallestGroupThatHoldsIt) {
    struct Case {
        int win;
        int group;
        std::string digits;
    };
    // The cases sit on both sides of each change of group: 99 and 100, 999 and 1000, 9999 and
    // 10000. Amounts below 10 are padded to two digits, and 123456 does not fit five slots, so it
    // shows as 99999.
    const Case cases[] = {
        {0, 2, "00"},       {5, 2, "05"},       {99, 2, "99"},       {100, 3, "100"},
        {999, 3, "999"},    {1000, 4, "1000"},  {9999, 4, "9999"},   {10000, 5, "10000"},
        {99999, 5, "99999"}, {123456, 5, "99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win);
        label->ShowWin(c.win, 2.0f);
        int groupDigits = 0;
        EXPECT_EQ(Shown(&groupDigits), c.digits);
        EXPECT_EQ(groupDigits, c.group);
        label->CloseWin();
    }
}

TEST_F(WinLabelTest, TimedLabelFadesInHoldsAndFadesOut) {
    label->ShowWin(5, game::Constants::Value::JPCWinLabelShowTime);
    EXPECT_TRUE(label->exist);
    EXPECT_TRUE(captionShown());
    EXPECT_FALSE(blockShown());
    EXPECT_EQ(Shown(), "05");
    Frames(7);  // 0.1 s of fade-in, give or take a frame's rounding
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_NEAR(label->lifeTime, 2.0f, 1.5f / 60.0f) << "the hold starts once fully shown";
    // 7 + 118 frames is about 2.08 s, just short of the 0.1 s fade-in plus the 2 s hold. The next
    // 3 frames carry it past the end.
    Frames(118);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_GT(label->lifeTime, 0.0f);
    Frames(3);
    EXPECT_LE(label->lifeTime, 0.0f);
    Frames(30);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f) << "fading out at 1 per second";
    EXPECT_TRUE(label->exist);
    // With the 30 frames before, this makes 62 frames of fade-out, a little over the one second it
    // takes. Only then do exist and the captions go.
    Frames(32);
    EXPECT_FALSE(label->exist);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(captionShown());
    EXPECT_EQ(Shown(), "groups active: 0");
}

TEST_F(WinLabelTest, UnlimitedBlockedLabelHoldsUntilLifeTimeIsSetToZero) {
    label->isBlock = true;
    label->ShowWin(50, kUnlimited);
    EXPECT_TRUE(blockShown());
    Frames(60 * 100);
    // An exact comparison: even one frame's worth subtracted over these 100 seconds would show.
    EXPECT_EQ(label->lifeTime, kUnlimited) << "never counts down";
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(Shown(), "50");
    EXPECT_TRUE(blockShown());

    label->lifeTime = 0.0f;  // the controller closes it
    // Half way through the fade-out the block caption must still be up. isBlock and the caption
    // are cleared when the label is gone, not when the fade begins.
    Frames(30);
    EXPECT_TRUE(label->isBlock);
    EXPECT_TRUE(blockShown());
    Frames(40);
    EXPECT_FALSE(label->exist);
    EXPECT_FALSE(label->isBlock);
    EXPECT_FALSE(blockShown());
    EXPECT_FALSE(captionShown());
}

TEST_F(WinLabelTest, LifeTimesFromMinus9999ToZeroEndTheLabelAtOnce) {
    for (float life : {0.0f, -1.0f, -9999.0f}) {
        SCOPED_TRACE(life);
        // The label starts at opacity 0 and these life times allow no hold, so it goes straight to
        // fading out and ends within two frames.
        label->ShowWin(7, life);
        Frames(2);
        EXPECT_FALSE(label->exist) << "already at opacity 0: gone as soon as it drops below";
        EXPECT_EQ(group->alpha, 0.0f);
    }
    // A positive life time given during an unlimited hold makes it a timed one.
    label->ShowWin(7, kUnlimited);
    Frames(10);
    label->lifeTime = 0.5f;
    // 31 frames is one more than the 0.5 s hold. The fade-out takes about a second, so the label
    // still exists here.
    Frames(31);
    EXPECT_LE(label->lifeTime, 0.0f);
    EXPECT_TRUE(label->exist);
}

TEST_F(WinLabelTest, ChangeShowWinSwapsTheAmountInPlace) {
    label->isBlock = true;
    label->ShowWin(50, 5.0f);
    Frames(10);
    // No frame runs between this reading and the checks, so the life time must match exactly. Any
    // difference would come from ChangeShowWin itself.
    const float life = label->lifeTime;
    label->ChangeShowWin(250);
    int groupDigits = 0;
    EXPECT_EQ(Shown(&groupDigits), "250");
    EXPECT_EQ(groupDigits, 3);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(label->lifeTime, life);
    EXPECT_TRUE(captionShown());
    EXPECT_TRUE(blockShown());
    // Going from three digits to two must also switch the larger group off, since Shown accepts
    // only one active group.
    label->ChangeShowWin(4);
    EXPECT_EQ(Shown(), "04");
}

TEST_F(WinLabelTest, ShowingAgainRestartsFromTransparent) {
    label->ShowWin(300, 1.0f);
    // 40 frames is about 0.67 s, inside the 1 s hold, so the second ShowWin meets a fully visible
    // label.
    Frames(40);
    label->ShowWin(1200, 1.0f);
    EXPECT_EQ(label->fade, 0.0f);
    EXPECT_EQ(label->lifeTime, 1.0f);
    Frames(1);
    // One frame of a 0.1 s fade-in adds about 0.17. An opacity carried over from the first showing
    // would be near 1.
    EXPECT_LT(group->alpha, 0.2f);
    EXPECT_EQ(Shown(), "1200") << "the old amount's group does not stay up";
}

class JPLabelTest : public OverlayTest {
protected:
    PanelJPLabel* label = nullptr;
    eng::CanvasGroup* group = nullptr;

    JPLabelTest() {
        eng::GameObject& panel = UiObject("PanelJPLabel");
        label = &panel.AddComponent<PanelJPLabel>();  // takes a group of its own
        // Fifteen logos are five colours for each of three types, stored type by type.
        for (int i = 0; i < 15; ++i) label->m_objJPLogoPanel.push_back(&Picture("Logo" + std::to_string(i), &panel).gameObject());
        Frames(1);
        group = panel.GetComponent<eng::CanvasGroup>();
    }
    // Returns the index of the one active logo, -1 if none is active and -2 if several are, so a
    // logo left on from an earlier showing cannot pass for the right one.
    int OnlyLogoShown() const {
        int shown = -1;
        for (size_t i = 0; i < label->m_objJPLogoPanel.size(); ++i) {
            if (!label->m_objJPLogoPanel[i]->activeSelf()) continue;
            if (shown >= 0) return -2;
            shown = static_cast<int>(i);
        }
        return shown;
    }
};

TEST_F(JPLabelTest, LogoIsChosenByColourAndType) {
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(OnlyLogoShown(), -1) << "every logo hidden at start";
    struct Case {
        int color, type, logo;
    };
    // The index is colour + 5 × type: colour 3 of type 1 is 3 + 5 = 8, and colour 4 of type 2 is
    // 14. The label is not closed between cases, so ShowWin has to hide the previous logo itself.
    for (const Case& c : {Case{3, 1, 8}, Case{0, 0, 0}, Case{4, 2, 14}, Case{1, 0, 1}}) {
        label->ShowWin(c.color, c.type, 2.0f);
        EXPECT_EQ(label->color, c.color);
        EXPECT_EQ(OnlyLogoShown(), c.logo);
    }
    eng::LogCapture log;
    label->ShowWin(5, 2, kUnlimited);  // no logo 15: none shown, nothing breaks
    EXPECT_EQ(OnlyLogoShown(), -1);
    EXPECT_TRUE(log.Contains("no logo"));
}

TEST_F(JPLabelTest, LogoFadesLikeTheWinLabelAndStaysInPlaceInvisible) {
    label->ShowWin(2, 0, kUnlimited);
    Frames(600);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(label->exist);
    label->lifeTime = 0.0f;
    Frames(70);
    EXPECT_FALSE(label->exist);
    EXPECT_EQ(group->alpha, 0.0f);
    // Unlike the win label's captions, the logo object stays active after the fade. Only the
    // group's opacity hides it.
    EXPECT_EQ(OnlyLogoShown(), 2);

    label->ShowWin(3, 1, 2.0f);
    // 7 frames of fade-in, then one frame more than the 2 s hold.
    Frames(7 + 121);
    EXPECT_LE(label->lifeTime, 0.0f);
    EXPECT_TRUE(label->exist);
}

}  // namespace
