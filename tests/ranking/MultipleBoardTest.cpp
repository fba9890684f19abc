// The multiple board's ranks, rows and own-rank line, on records put straight into
// the client's list; and the time the largest boards take (reported, not asserted).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "PanelTestScene.h"
#include "engine/components/ScrollRect.h"
#include "services/WebBrowser.h"

namespace rankingtest {
namespace {

using game::PanelWorldRankingMultiple;
using game::RankingData;

// Digit comes before base here, while RankingData's constructor takes base first. Name and object
// id are derived from the id: "a" gives "name-a" and "obj-a".
RankingData Record(const std::string& id, int32_t digit, float base, int32_t round = 1, int32_t collection = 0) {
    return RankingData(id, "name-" + id, 1, "2", base, digit, round, collection, "obj-" + id);
}

// Brings the panel to its menu without any fetch, so each test decides exactly which records the
// board sees.
class MultipleBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_.panel->Open();
        s_.Find("Menu")->SetActive(true);
        s_.menu->Init();
        // Not zero, because with 0 the own-rank line says that the mode was not played instead of
        // giving a rank.
        s_.mm->m_nDURoundUpNum = 1;
    }
    // Puts the records in place, then opens the board through its button, since that click is what
    // sorts, ranks and builds the rows. A board still open from an earlier call is left first, so
    // one test can show several lists.
    void Show(std::vector<RankingData> records, int32_t mode = PanelWorldRankingMultiple::DEF_MODE_SCORE) {
        s_.ranking->rankingDataList = std::move(records);
        s_.multiple->m_nMode = mode;
        if (s_.Shown("Menu/Multiple")) {
            ASSERT_TRUE(s_.Click("Menu/Multiple/Buttons/BtnBack"));
        }
        ASSERT_TRUE(s_.Click("Menu/Mode/BtnMultiple"));
    }
    // Follows the order of the children under the content transform, which is the order in which
    // the rows are listed.
    std::vector<game::RankMultipleItem*> Rows() const {
        std::vector<game::RankMultipleItem*> rows;
        for (eng::Transform* row : s_.multiple->m_RankingContentsTF->children())
            rows.push_back(row->gameObject().GetComponent<game::RankMultipleItem>());
        return rows;
    }
    std::vector<std::string> RankTexts() const {
        std::vector<std::string> out;
        for (const game::RankMultipleItem* row : Rows()) out.push_back(row->m_textRank->text);
        return out;
    }

    // Declared before the scene, so it is destroyed after it and the directory outlives the store
    // opened inside it.
    ScratchDir dir_;
    PanelScene s_{dir_.path};
};

// The digit is compared before the base: "c" has 9.9 but digit 1, so it comes after both records
// with digit 2 and base 5.0. Those two share rank 1 and "c" takes 3, not 2. "last", with digit 0
// and base 0, gets rank 4 but neither a row nor a place in the count of 3.
TEST_F(MultipleBoardTest, EqualScoresShareARankAndAZeroBaseIsRankedWithoutARow) {
    s_.mm->m_nMobileID = "last";
    Show({Record("a", 2, 5.0f), Record("last", 0, 0.0f), Record("b", 2, 5.0f), Record("c", 1, 9.9f)});
    EXPECT_EQ(RankTexts(), (std::vector<std::string>{"1位", "1位", "3位"}));
    EXPECT_EQ(s_.mm->m_nPlayerRank, 4);
    EXPECT_EQ(s_.mm->m_nPlayerNum, 3);
    EXPECT_EQ(s_.multiple->m_TextPlayerTotal->text, "　参加人数：3人");
    // The own-rank line writes its number in full-width digits, while the rows use ordinary ones.
    EXPECT_EQ(s_.multiple->m_TextOwnRank->text, "　あなたの順位：４位");
    EXPECT_EQ(s_.multiple->m_TextMode->text, "　マルチプル　スコア");
    const std::vector<game::RankMultipleItem*> rows = Rows();
    EXPECT_EQ(rows[0]->m_textName->text, "name-a") << "equal keys keep their list order";
    EXPECT_EQ(rows[2]->m_textScore->text, "9.9万");
    EXPECT_EQ(s_.multiple->m_TextMessage->text, "");
}

// "y" leads with 9 rounds, and "x" and "p" tie on 5, so both are second. "p" is listed first
// because its digit 3 beats 0, although its base of 1.5 is below 10.0.
TEST_F(MultipleBoardTest, RoundModeRanksByRoundsAndOrdersWithinARankByScore) {
    s_.mm->m_nMobileID = "p";
    Show({Record("x", 0, 10.0f, 5, 1), Record("p", 3, 1.5f, 5, 2), Record("y", 1, 1.0f, 9, 3), Record("z", 0, 2.0f, 0, 9)},
         PanelWorldRankingMultiple::DEF_MODE_ROUND);
    EXPECT_EQ(s_.multiple->m_TextMode->text, "　マルチプル　ラウンド");
    EXPECT_EQ(RankTexts(), (std::vector<std::string>{"1位", "2位", "2位"})) << "a round count of 0 takes no rank";
    const std::vector<game::RankMultipleItem*> rows = Rows();
    EXPECT_EQ(rows[1]->m_textName->text, "name-p") << "digit 3 goes before digit 0 within the rank";
    // The digit picks the unit after the number: 3 gives 兆 here, as 1 gives 万 in the test above.
    EXPECT_EQ(rows[1]->m_textScore->text, "1.5兆");
    EXPECT_EQ(rows[1]->m_textRound->text, "5R");
    EXPECT_EQ(rows[1]->m_textCollection->text, "2");
    EXPECT_EQ(s_.mm->m_nPlayerRank, 2);
    EXPECT_EQ(s_.mm->m_nPlayerNum, 4) << "the unranked record still takes part";

    // Switches the mode on the open board, without showing the list again. "z" has the largest
    // collection, 9, yet "y" with 3 comes first: the record with no rounds doesn't lead this mode
    // either.
    ASSERT_TRUE(s_.Click("Menu/Multiple/Buttons/BtnCollection"));
    EXPECT_EQ(s_.multiple->m_TextMode->text, "　マルチプル　コレクション");
    EXPECT_EQ(Rows()[0]->m_textName->text, "name-y");
}

// The player's record lies past the last row, so its rank has to come from the full list. Base 400
// - 321 = 79 has 321 records above it, which makes rank 322.
TEST_F(MultipleBoardTest, AtMost150RowsButEveryRecordIsRanked) {
    std::vector<RankingData> records;
    // Bases run from 400 down to 1. None is 0, as a zero base would get no row and blur what the
    // row limit does.
    for (int i = 0; i < 400; ++i) records.push_back(Record("r" + std::to_string(i), 0, 400.0f - static_cast<float>(i)));
    s_.mm->m_nMobileID = "r321";
    Show(std::move(records));
    EXPECT_EQ(Rows().size(), 150u);
    EXPECT_EQ(s_.mm->m_nPlayerRank, 322);
    EXPECT_EQ(s_.multiple->m_TextOwnRank->text, "　あなたの順位：３２２位");
    EXPECT_EQ(s_.multiple->m_RankingScroll->verticalNormalizedPosition(), 1.0f) << "the list starts at its top";

    Show({Record("a", 0, 1.0f)});
    EXPECT_EQ(Rows().size(), 1u) << "rows of the last showing are gone";
}

// Uses values at the far ends, such as the largest int32_t, digit 12 and both sides of ten
// million, to show that no stored number falls outside the ranking. Ranks are read in row order,
// not in the order of the records.
TEST_F(MultipleBoardTest, EveryStoredValueGetsARankFromOne) {
    struct Case {
        int32_t mode;
        std::vector<RankingData> records;
        std::vector<std::string> ranks;
    };
    const Case cases[] = {
        {PanelWorldRankingMultiple::DEF_MODE_ROUND,
         {Record("a", 1, 1.0f, 9999999), Record("b", 1, 1.0f, 5)}, {"1位", "2位"}},
        {PanelWorldRankingMultiple::DEF_MODE_ROUND,
         {Record("a", 1, 1.0f, 2147483647), Record("b", 1, 1.0f, 2147483647)}, {"1位", "1位"}},
        {PanelWorldRankingMultiple::DEF_MODE_COLLECTION,
         {Record("a", 1, 1.0f, 1, 9999999), Record("b", 1, 1.0f, 1, 10000000)}, {"1位", "2位"}},
        {PanelWorldRankingMultiple::DEF_MODE_SCORE,
         {Record("a", 12, 9999.9f), Record("b", 12, 9999.9f), Record("c", 0, 1.0f)}, {"1位", "1位", "3位"}},
    };
    for (const Case& c : cases) {
        Show(c.records, c.mode);
        EXPECT_EQ(RankTexts(), c.ranks);
    }
}

// Two records carry the device identifier, and the object id of the written one decides. By digits
// the order is 3, 2, 1, so the old record is first, "x" second and the written one third.
TEST_F(MultipleBoardTest, OwnRankIsThatOfTheRecordThisGameWrote) {
    s_.mm->m_nMobileID = "me";
    // An old record under the same device identifier ranks higher than the one written.
    s_.ranking->currentObjectid = "obj-written";
    RankingData old = Record("me", 3, 1.0f);
    RankingData written = Record("me", 1, 1.0f);
    // Record() gave both the id "obj-me"; this one must differ to match currentObjectid alone.
    written.objectid = "obj-written";
    Show({old, Record("x", 2, 1.0f), written});
    EXPECT_EQ(s_.mm->m_nPlayerRank, 3);
    EXPECT_EQ(s_.multiple->m_TextOwnRank->text, "　あなたの順位：３位");

    // Not among the ranked records (a round count of 0): no rank, never "0位".
    written.doubleupRoundNum = 0;
    // Only the old record is ranked now. It must not stand in for the written one, so the rank is
    // -1 and the line shows neither that number nor a zero.
    Show({old, written});
    EXPECT_EQ(s_.mm->m_nPlayerRank, -1);
    // Searches for the full-width zero, since that is how this line writes its digits.
    EXPECT_EQ(s_.multiple->m_TextOwnRank->text.find("０位"), std::string::npos);
    EXPECT_EQ(s_.multiple->m_TextOwnRank->text.find("-"), std::string::npos);
}

// A player picks the name freely, so markup in it has to appear as typed instead of changing the
// size or colour of the row.
TEST_F(MultipleBoardTest, NamesAreDrawnAsPlainText) {
    RankingData marked = Record("a", 1, 1.0f);
    marked.name = "<size=400><color=red>WINNER</color></size>";
    Show({marked});
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_FALSE(Rows()[0]->m_textName->richText);
    EXPECT_EQ(Rows()[0]->m_textName->text, marked.name);
}

// The zero round count wins even though a record is on the board: the line says the mode was not
// played. An empty list gives a count of 0 and a message instead of rows.
TEST_F(MultipleBoardTest, OwnRankLineAndEmptyBoard) {
    s_.mm->m_nDURoundUpNum = 0;
    Show({Record("a", 0, 1.0f)});
    EXPECT_EQ(s_.multiple->m_TextOwnRank->text, "　プレイしていないモードです。");
    Show({});
    EXPECT_EQ(s_.multiple->m_TextPlayerTotal->text, "　参加人数：0人");
    EXPECT_EQ(s_.multiple->m_TextMessage->text, "現在このモードに参加者はいません。\n");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(MultipleBoardTest, ScoreTextHasOneDecimalWithHalvesAwayFromZero) {
    struct Case {
        float base;
        const char* text;
    };
    // 2.25 and 0.25 are exact in binary, so they are true halves; rounding to even would give 2.2
    // and 0.2. 9.96 checks that the carry reaches the whole part.
    const Case cases[] = {{2.25f, "2.3"}, {0.0f, "0.0"}, {9.96f, "10.0"}, {0.25f, "0.3"}, {-0.25f, "-0.3"}, {1.04f, "1.0"}};
    for (const Case& c : cases) EXPECT_EQ(PanelWorldRankingMultiple::OneDecimal(c.base), c.text) << c.base;
}

TEST_F(MultipleBoardTest, TweetOpensTheShareLinkWithTheStorePage) {
    std::vector<std::string> opened;
    // Catches the link, so no browser opens during the test.
    game::WebBrowser::SetOpener([&](const std::string& url) { opened.push_back(url); });
    Show({});
    ASSERT_TRUE(s_.Click("Menu/Multiple/Buttons/BtnTweet"));
    // Taken back before the assertions, because the lambda refers to a local vector and a failed
    // ASSERT leaves the function at once.
    game::WebBrowser::SetOpener({});
    ASSERT_EQ(opened.size(), 1u);
    // %23 is the encoded "#" and %0A the encoded line break; sent raw, "#" would end the query
    // part of the link.
    EXPECT_NE(opened[0].find("/intent/tweet?text=%23Zendavia%0A"), std::string::npos) << opened[0];
    EXPECT_NE(opened[0].find("com.Kestrune.Varnobix"), std::string::npos);
}

// 10 000 records fetched through the embedded store and ranked. The figures go to
// the test's output; the frame budget is 16.7 ms.
TEST_F(MultipleBoardTest, LoadOfTenThousandRecords) {
    // 9999 records, as pressing Enter adds the player's own and makes it 10000.
    s_.Seed(Records(9999, "load-"));
    s_.panel->Open();
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    double worstFrameMs = 0.0;
    int frames = 0;
    bool done = false;
    // Bounded, so a fetch that never ends fails the assertion after the loop instead of hanging
    // the run.
    for (int i = 0; i < 2000 && !done; ++i) {
        // Waits outside the timed part. The figure then covers what the main thread does with the
        // answers, not the time the store takes.
        BackendClient::Instance().WaitIdle(std::chrono::seconds(60));
        const auto start = std::chrono::steady_clock::now();
        s_.engine.StepFrame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstFrameMs = std::max(worstFrameMs, ms);
        ++frames;
        // A changed waiting text also ends the loop, because a failed fetch never reaches the
        // menu.
        done = s_.Shown("Menu") || s_.TextOf("Wait/Text") != game::PanelWorldRanking::kTextWaiting;
    }
    ASSERT_TRUE(s_.Shown("Menu"));
    ASSERT_EQ(s_.ranking->rankingDataList.size(), 10000u);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(s_.Click("Menu/Mode/BtnMultiple"));
    const double showMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Rows().size(), 150u);
    std::printf("[ figures  ] 10000 records: worst fetch frame %.2f ms over %d frames; "
                "sort, rank and 150 rows %.2f ms\n",
                worstFrameMs, frames, showMs);
    // Also put into the test report, so the figures can be compared between runs without reading
    // the printed output.
    RecordProperty("worst_fetch_frame_ms", std::to_string(worstFrameMs));
    RecordProperty("show_ranking_ms", std::to_string(showMs));
}

}  // namespace
}  // namespace rankingtest
