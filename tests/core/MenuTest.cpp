// Menu, option, share and record handlers, the controls bound to them by name, the
// daily bonus board and the main play panel.
#include <gtest/gtest.h>

#include "CoreTestScene.h"
#include "core/ControllerButton.h"
#include "core/JackpotRecords.h"
#include "core/ShareText.h"
#include "engine/components/Button.h"

namespace {

using coretest::CoreScene;
using coretest::GS;
using game::Ball;
using game::ShareText;
namespace WT = game::Constants::Value::WinType;

// Each test begins in a first launch that has already started, with the daily bonus board open. A
// test that changes what is read at start-up has to call Restart afterwards.
class MenuTest : public CoreScene {
protected:
    void SetUp() override {
        CoreScene::SetUp();
        StartGame();
    }
    // A control of the scene bound to a handler by name.
    template <class Control>
    Control& Bound(const std::string& handler) {
        // Makes a fresh object at each call, so one handler can be bound to several controls. The
        // handler name is set before the frame runs, because the ControllerButton looks it up and
        // hooks itself to the control during that frame.
        eng::GameObject& o = engine->scene().CreateObject("Control " + handler);
        Control& control = o.AddComponent<Control>();
        o.AddComponent<game::ControllerButton>().handler = handler;
        Frames(1);
        return control;
    }
    // The settings line holds the sound effect volume second, the music volume third and the
    // vibration switch last.
    std::string SettingsLine() const { return Line("temp0001.csv", 1); }
};

TEST(ShareTextTest, TextsAndLinksAreEscapedFromTheirUtf8Bytes) {
    // Letters and the marks ~ - _ . stay as they are. Everything else is escaped byte by byte, so
    // é, two bytes in UTF-8, becomes %C3%A9, and a space becomes %20 rather than a plus sign.
    EXPECT_EQ(ShareText::EscapeQueryValue("a b&c=d/é#~-_."), "a%20b%26c%3Dd%2F%C3%A9%23~-_.");
    EXPECT_EQ(ShareText::EscapeQueryValue("！"), "%EF%BC%81");
    EXPECT_EQ(ShareText::StoreLink(), "https://play.google.com/store/apps/details?id=com.Kestrune.Varnobix");
    EXPECT_EQ(ShareText::General(),
              "#Zendavia\nフィールドからJPまで継ぎ目なしのガチ抽選！https://play.google.com/store/apps/details?id=com.Kestrune.Varnobix");
    EXPECT_EQ(ShareText::JackpotWin(1234),
              "#Zendavia\nBIGWIN! 1234球獲得!\nhttps://play.google.com/store/apps/details?id=com.Kestrune.Varnobix");
    // The escaping covers the whole text: the # that would otherwise start a fragment becomes %23,
    // and each line break becomes %0A.
    const std::string link = ShareText::ShareLink("#Zendavia\nBIGWIN! 12球獲得!\n");
    EXPECT_EQ(link, "https://twitter.com/intent/tweet?text=%23Zendavia%0ABIGWIN%21%2012%E7%90%83%E7%8D%B2%E5%BE%97%21%0A");
}

TEST_F(MenuTest, ShareButtonsOpenTheShareLinkWithTheirText) {
    mm->JPWinGet = 1234;
    mm->OnTouchTweetJPScore();
    mm->OnTouchTweet();
    panel->OnTouchTweet();
    ASSERT_EQ(opened.size(), 3u);
    // The number in the text is the JPWinGet set above, read when the button is touched.
    EXPECT_EQ(opened[0], ShareText::ShareLink(ShareText::JackpotWin(1234)));
    EXPECT_NE(opened[0].find(ShareText::EscapeQueryValue("BIGWIN! 1234球獲得!")), std::string::npos);
    EXPECT_EQ(opened[1], ShareText::ShareLink(ShareText::General()));
    // The panel's own share text is shorter than the general one: the tag line and the store link,
    // without the sentence between them.
    EXPECT_EQ(opened[2], ShareText::ShareLink("#Zendavia\n" + ShareText::StoreLink()));
}

TEST_F(MenuTest, VibrationSwitchTogglesAndSavesEveryTime) {
    ASSERT_EQ(ud->m_nVib_JPC, 0);
    auto& button = Bound<eng::Button>("OnClickVibJPC");
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(ud->m_nVib_JPC, 1);
    EXPECT_EQ(vibeText->text, "ＯＮ");
    // The last field follows the switch. It is checked after each click because the file is
    // written at once, not at the next periodic save.
    EXPECT_EQ(SettingsLine(), "1,1,1,1");
    button.Click();
    EXPECT_EQ(vibeText->text, "ＯＦＦ");
    EXPECT_EQ(SettingsLine(), "1,1,1,0");
    button.Click();
    EXPECT_EQ(vibeText->text, "ＯＮ");

    ud->m_nVib_JPC = 2;  // any value but 0 counts as on for the switch, but only 1 vibrates
    button.Click();
    EXPECT_EQ(ud->m_nVib_JPC, 0);
    EXPECT_EQ(vibeText->text, "ＯＦＦ");
}

TEST_F(MenuTest, VolumeSlidersSetTheSoundAndSaveAtEveryChange) {
    auto& se = *mm->m_sliderSEVol;
    // The sliders belong to the scene already, so the ControllerButton is added to their own
    // objects instead of going through Bound, which would make new ones. The frame after that
    // hooks both up.
    se.gameObject().AddComponent<game::ControllerButton>().handler = "OnChangeSliderSEVol";
    auto& bgm = *mm->m_sliderBGMVol;
    bgm.gameObject().AddComponent<game::ControllerButton>().handler = "OnChangeSliderBGMVol";
    Frames(1);
    se.SetValue(0.25f);
    EXPECT_FLOAT_EQ(sound->MasVolSE, 0.25f);
    EXPECT_EQ(SettingsLine(), "1,0.25,1,0");
    bgm.SetValue(0.5f);
    EXPECT_FLOAT_EQ(sound->MasVolBGM, 0.5f);
    // The music volume has to reach the second audio source at once, not only the stored
    // MasVolBGM.
    EXPECT_FLOAT_EQ(sound->m_AudioSource[1]->volume(), 0.5f);
    EXPECT_EQ(SettingsLine(), "1,0.25,0.5,0");
}

TEST_F(MenuTest, PanelHandlersShowAndHideTheirPanels) {
    struct Case {
        const char* open;
        const char* close;
        eng::GameObject* panel;
    };
    // The second and third rows open the same option panel by different handlers and close it by
    // the same one.
    const Case cases[] = {
        {"OnClickMenu", "OnClickMenuBack", mm->m_objPanelMenu},
        {"OnClickMenuOption", "OnClickMenuOptionBack", mm->m_objPanelOption},
        {"OnClickMenuDevTwitter", "OnClickMenuOptionBack", mm->m_objPanelOption},
        {"ShowCameraBoardL", "CloseCameraBoardL", mm->m_objCameraBoardL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Bound<eng::Button>(c.open).Click();
        EXPECT_TRUE(Shown(c.panel));
        Bound<eng::Button>(c.close).Click();
        EXPECT_FALSE(Shown(c.panel));
    }
    // The panel is set active by hand, so the check of its back button does not depend on start-up
    // having shown the news.
    mm->m_objPanelUpdateMessage->SetActive(true);
    Bound<eng::Button>("OnClickUpdateMessageBack").Click();
    EXPECT_FALSE(Shown(mm->m_objPanelUpdateMessage));
}

TEST_F(MenuTest, ControlNamingNoHandlerIsReportedAndDoesNothing) {
    // The capture must stand before Bound, because the unknown name is reported while the control
    // is being hooked up, not when it is clicked.
    eng::LogCapture log;
    auto& button = Bound<eng::Button>("OnClickNothing");
    EXPECT_TRUE(log.Contains("OnClickNothing"));
    EXPECT_FALSE(button.gameObject().GetComponent<game::ControllerButton>()->Invoke());
}

TEST_F(MenuTest, CollectionPagesCycleBothWaysAndOpenAtTheFirstPage) {
    Bound<eng::Button>("OnTouchCollection").Click();
    EXPECT_TRUE(Shown(panel->m_objPanelCollection));
    EXPECT_FALSE(Shown(mm->m_objPanelMenu));
    // The page number is held in m_nMultipleLotState and runs from 2 to 5, so the first page is 2
    // and not 0 or 1.
    EXPECT_EQ(mm->m_nMultipleLotState, 2);
    auto& right = Bound<eng::Button>("OnTouchCollectionR");
    auto& left = Bound<eng::Button>("OnTouchCollectionL");
    std::vector<int32_t> pages;
    for (int i = 0; i < 4; ++i) {
        right.Click();
        pages.push_back(mm->m_nMultipleLotState);
    }
    // From page 2, four steps to the right give 3, 4, 5 and then 2 again. The step to the left
    // that follows wraps the other way, from 2 to 5.
    EXPECT_EQ(pages, (std::vector<int32_t>{3, 4, 5, 2}));
    left.Click();
    EXPECT_EQ(mm->m_nMultipleLotState, 5);
    left.Click();
    EXPECT_EQ(mm->m_nMultipleLotState, 4);
    Bound<eng::Button>("OnTouchCollectionBack").Click();
    EXPECT_TRUE(Shown(mm->m_objPanelMenu));
    // Going back leaves the page number where it was, so the reset to page 2 must come from
    // opening, as the next lines show.
    EXPECT_EQ(mm->m_nMultipleLotState, 4);
    panel->OnTouchCollection();
    EXPECT_EQ(mm->m_nMultipleLotState, 2) << "the collection always opens at its first page";
}

// ---- daily bonus -----------------------------------------------------------------

TEST_F(MenuTest, DailyBonusIsTakenOnceAfterItsCheckMarkAppears) {
    // The first launch counts play day 1 and opens the board as normal play begins.
    ASSERT_TRUE(Shown(bonus->m_objPanelDailyBonus));
    ASSERT_EQ(bonus->m_ListDailyBonusItem.size(), 30u);
    EXPECT_EQ(TextOf(bonus->m_textDay), "1");
    // Day 1 is entry 0 of both the item list and the bonus table. Its text is the ball count from
    // the table and its picture the first ball type.
    const game::DailyBonusItem& first = Need(bonus->m_ListDailyBonusItem[0]);
    EXPECT_EQ(TextOf(first.m_text), std::to_string(bonus->m_pListDailyBonusInfo[0].m_nNum));
    EXPECT_EQ(Need(first.m_spriteKind).sprite, mm->m_spriteBallType[0]);
    EXPECT_FALSE(Shown(first.m_spriteCheck));
    EXPECT_FALSE(Shown(mm->m_objBtnDayBonusBack));
    EXPECT_FALSE(Shown(mm->m_objBtnRewardCheckMark));

    // The balls still owed from start-up would mix with the bonus. With the field cleared the blue
    // count starts at 0, and later equals the bonus alone.
    ClearField();
    mm->OnClickDayBonusBack();
    EXPECT_TRUE(Shown(bonus->m_objPanelDailyBonus)) << "before the check mark the button does nothing";
    EXPECT_EQ(mm->g_nLeftBallCntBlue, 0);
    // The check mark comes about 2 seconds after the board opens and the back button about 1
    // second later. The waits stop just past each moment, so the state between them, mark shown
    // and button still hidden, is tested too.
    Seconds(2.05f);
    EXPECT_TRUE(Shown(first.m_spriteCheck));
    EXPECT_FALSE(Shown(mm->m_objBtnDayBonusBack));
    Seconds(1.0f);
    EXPECT_TRUE(Shown(mm->m_objBtnDayBonusBack));

    // Nothing is saved while the board is merely open. The file appears only when the bonus is
    // taken, so a game that quits earlier still offers it at the next launch.
    ASSERT_FALSE(Exists("temp0007.csv"));
    mm->OnClickDayBonusBack();
    EXPECT_FALSE(Shown(bonus->m_objPanelDailyBonus));
    EXPECT_EQ(mm->g_nLeftBallCntBlue, bonus->m_pListDailyBonusInfo[0].m_nNum);
    // The first line is the date the bonus was taken, by the scene's own clock, and the second is
    // the play day. The next launches compare against these.
    EXPECT_EQ(Line("temp0007.csv", 1), "2024,5,5");
    EXPECT_EQ(Line("temp0007.csv", 2), "1");
    mm->OnClickDayBonusBack();
    EXPECT_EQ(mm->g_nLeftBallCntBlue, bonus->m_pListDailyBonusInfo[0].m_nNum) << "granted once";

    // The same day again: no board.
    Restart();
    EXPECT_FALSE(Shown(bonus->m_objPanelDailyBonus));
    // The next day: day 2.
    now += std::chrono::hours{24};
    Restart();
    EXPECT_TRUE(Shown(bonus->m_objPanelDailyBonus));
    EXPECT_EQ(TextOf(bonus->m_textDay), "2");
}

TEST_F(MenuTest, ChanceBallBonusComesFromTheChanceBallSource) {
    // Replaces the packaged bonus table with a header line and 130 equal rows of kind 7, count 1,
    // so that the first day gives a chance ball.
    UseOwnResources("CSVData/DailyBonus.csv", [] {
        std::string text = "kind,count\n";
        for (int i = 0; i < 130; ++i) text += "7,1\n";
        return text;
    }());
    // The launch made in SetUp has read the packaged table, so a new one is needed. Its bonus was
    // never taken, which is why the board opens again on the same day.
    Restart();
    ASSERT_TRUE(Shown(bonus->m_objPanelDailyBonus));
    const game::DailyBonusItem& first = Need(bonus->m_ListDailyBonusItem[0]);
    EXPECT_EQ(TextOf(first.m_text), "JPC");
    EXPECT_EQ(Need(first.m_spriteKind).sprite, mm->m_spriteBallType[2]);
    ClearField();
    // The back button does nothing until about 3.05 seconds have passed, so the wait goes just
    // beyond that.
    Seconds(3.1f);
    mm->OnClickDayBonusBack();
    // A chance ball does not join the blue balls owed to the field: it appears as one active
    // purple ball.
    EXPECT_EQ(ActiveBallsOf(Ball::TYPE::Purple), 1);
}

// ---- jackpot history and statistics -------------------------------------------------

TEST_F(MenuTest, HighScoreButtonShowsTheHistoryAndItsBackButtonJustClosesIt) {
    // The last value of each record is the number of balls gained. The first record leads in the
    // value before it, 1500 against 600, yet must come second, as 40 is less than 900.
    ud->m_pListJPRankingData[0] = {WT::SJP, 3, 1500, 40};
    ud->m_pListJPRankingData[1] = {WT::JP, 1, 600, 900};
    Bound<eng::Button>("ShowJPRanking").Click();
    ASSERT_TRUE(Shown(mm->m_objPanelJPRanking));
    // sortList holds indexes into the saved records, so a 1 in front means that the second record
    // is shown first and the records themselves stay in place.
    EXPECT_EQ(mm->sortList[0], 1) << "most balls gained first";
    const game::JPRankingItem& top = Need(mm->m_ListJPRankingItem[0]);
    EXPECT_EQ(TextOf(top.m_textGet), "900");
    EXPECT_EQ(Need(top.m_spriteBallType).sprite, mm->m_spriteBallType[1]);
    EXPECT_EQ(TextOf(Need(mm->m_ListJPRankingItem[1]).m_textGet), "40");
    // The list has ten rows even though the test fills just two records.
    EXPECT_EQ(mm->m_JPRankingContents->transform().childCount(), 10u);
    mm->OnClickJPRankingBack();
    EXPECT_FALSE(Shown(mm->m_objPanelJPRanking));
    EXPECT_EQ(mm->m_nGameState, GS::Nomal);
}

TEST(JackpotRecordsTest, CounterTextShowsTwoDecimals) {
    // 3 of 40 is 7.5 percent, padded to two decimals. A total of 0 gives 0.00% instead of a
    // division by zero, and 1 of 3 is cut to 33.33%.
    EXPECT_EQ(game::JackpotRecords::CounterText(3, 40), "3/40(7.50%)");
    EXPECT_EQ(game::JackpotRecords::CounterText(0, 0), "0/0(0.00%)");
    EXPECT_EQ(game::JackpotRecords::CounterText(1, 3), "1/3(33.33%)");
}

TEST_F(MenuTest, StatisticsOpenAtTheSixthTapAndListEveryKindAndColour) {
    // The first index is the kind of win and the second the colour. The two entries add up to 40
    // wins, the total that each row below is measured against.
    ud->m_nPlayJPCnt[WT::WIN100][2] = 3;
    ud->m_nPlayJPCnt[WT::JP][0] = 37;
    auto& hidden = Bound<eng::Button>("OnClickJPCounterUP");
    // Five taps must leave the panel closed, so that the sixth is shown to be the one that opens
    // it.
    for (int i = 0; i < 5; ++i) hidden.Click();
    EXPECT_FALSE(Shown(mm->m_objPanelJPCounter));
    hidden.Click();
    ASSERT_TRUE(Shown(mm->m_objPanelJPCounter));
    const eng::Transform& rows = mm->m_JPCounterContents->transform();
    // The 11 kinds give one total row each, followed by 5 colour rows for each kind: 11 + 11 * 5 =
    // 66.
    ASSERT_EQ(rows.childCount(), 66u) << "11 totals and 55 kinds by colour";
    auto rowText = [&](size_t i) {
        return TextOf(Part<game::JPRankingItem>(&rows.GetChild(i)->gameObject()).m_textWin);
    };
    EXPECT_EQ(rowText(WT::WIN100), "3/40(7.50%)");
    EXPECT_EQ(rowText(WT::WIN50), "0/40(0.00%)");
    // The colour rows start after the 11 totals, 5 to a kind, so colour 2 of WIN100 is at 11 +
    // WIN100 * 5 + 2. Its share is of all 40 wins, not of the wins in its own kind or colour.
    EXPECT_EQ(rowText(11 + WT::WIN100 * 5 + 2), "3/40(7.50%)");
    EXPECT_EQ(Need(Part<game::JPRankingItem>(&rows.GetChild(0)->gameObject()).m_spriteBallType).sprite, mm->m_spriteAll);
    hidden.Click();
    EXPECT_EQ(rows.childCount(), 66u) << "a further tap rebuilds the list instead of adding to it";

    Bound<eng::Button>("OnClickJPCounterBack").Click();
    EXPECT_FALSE(Shown(mm->m_objPanelJPCounter));
    // Had the count gone on from the earlier taps, the first of these five would open the panel
    // again.
    for (int i = 0; i < 5; ++i) hidden.Click();
    EXPECT_FALSE(Shown(mm->m_objPanelJPCounter)) << "closing resets the count";
}

}  // namespace
