// The standard board's ranks, rows and own-rank line, on records put straight into
// the client's list, as the menu opens it.
#include <gtest/gtest.h>

#include "PanelTestScene.h"
#include "engine/components/ScrollRect.h"
#include "ranking/RankStandardItem.h"

namespace rankingtest {
namespace {

using game::PanelWorldRankingStandard;
using game::RankingData;

// A record as the client leaves it after a page: its score text already converted.
RankingData Record(const std::string& id, const std::string& score) {
    // The id also goes into the name and the object key: "a" gives "name-a" and "obj-a", so the
    // text of a row tells which record it was built from.
    RankingData r(id, "name-" + id, 1, score, 1.0f, 0, 1, 0, "obj-" + id);
    r.ConvStandardScore();
    return r;
}

class StandardBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_.panel->Open();
        s_.Find("Menu")->SetActive(true);
        s_.menu->Init();
    }
    // Puts the records in place of the client's list and enters the board through its button, so
    // the rows come from the new list. A board still showing from an earlier call is left first;
    // on the first call that step is skipped. A failed assertion ends only this helper, not the
    // test that called it.
    void Show(std::vector<RankingData> records) {
        s_.ranking->rankingDataList = std::move(records);
        if (s_.Shown("Menu/Standard")) {
            ASSERT_TRUE(s_.Click("Menu/Standard/Buttons/BtnBack"));
        }
        ASSERT_TRUE(s_.Click("Menu/Mode/BtnStandard"));
    }
    std::vector<game::RankStandardItem*> Rows() const {
        std::vector<game::RankStandardItem*> rows;
        for (eng::Transform* row : s_.standard->m_RankingContentsTF->children())
            rows.push_back(row->gameObject().GetComponent<game::RankStandardItem>());
        return rows;
    }
    // "rank name cell" per row, to compare a whole board at once.
    std::vector<std::string> Board() const {
        std::vector<std::string> out;
        for (const game::RankStandardItem* row : Rows())
            out.push_back(row->m_textRank->text + " " + row->m_textName->text + " " + row->m_textRound->text);
        return out;
    }

    // Declared before s_, which takes its path: members are built in this order and destroyed in
    // reverse, so the directory outlasts the scene.
    ScratchDir dir_;
    PanelScene s_{dir_.path};
};

TEST_F(StandardBoardTest, HighestCellFirstEqualCellsShareARankAndOnlyPositiveCellsTakePart) {
    s_.mm->m_nMobileID = "me";
    // Read before the board opens, to prove at the end that opening it left this rank alone.
    const int32_t multipleRank = s_.mm->m_nPlayerRank;
    // The part before the comma is what counts: "3,9" ranks as 3 and "7,0" ties with "7". The two
    // sevens share rank 1, so the 5 is third and the 3 fourth. Three of the seven records drop
    // out, which leaves four participants.
    Show({Record("low", "3,9"), Record("none", "0,50"), Record("a", "7,0"), Record("me", "5"), Record("b", "7"),
          Record("text", "abc,99"), Record("minus", "-4")});
    EXPECT_EQ(Board(), (std::vector<std::string>{"1位 name-a 7R", "1位 name-b 7R", "3位 name-me 5R", "4位 name-low 3R"}))
        << "equal cells keep their list order; 0, negative and non-numeric scores are left out";
    EXPECT_EQ(s_.standard->m_nOwnRank, 3);
    // This line writes its digit full-width, while the row ranks and the participant total use
    // ASCII digits.
    EXPECT_EQ(s_.TextOf("Menu/Standard/TextOwnRank"), "　あなたの順位：３位");
    EXPECT_EQ(s_.TextOf("Menu/Standard/TextPlayerTotal"), "　参加人数：4人");
    EXPECT_EQ(s_.TextOf("Menu/Standard/TextMode"), "　スタンダード");
    EXPECT_EQ(s_.TextOf("Menu/Standard/Choice/TextHoleNum"), "2");
    EXPECT_EQ(s_.TextOf("Menu/Standard/Choice/TextWinNum"), "1");
    EXPECT_EQ(s_.TextOf("Menu/Standard/Ranking/Message"), "");
    EXPECT_EQ(s_.mm->m_nPlayerRank, multipleRank) << "the controller's own rank belongs to the multiple board";
    EXPECT_EQ(s_.ranking->rankingDataList[0].mobileID, "low") << "the client's list keeps its order";
}

TEST_F(StandardBoardTest, OwnRankLineWhenThePlayerTakesNoPartAndTheEmptyBoard) {
    s_.mm->m_nMobileID = "me";
    // The player has a record here, yet "x5" is not read as 5, so only the row of "a" remains.
    Show({Record("a", "1"), Record("me", "x5")});
    EXPECT_EQ(s_.TextOf("Menu/Standard/TextOwnRank"), "　プレイしていないモードです。")
        << "a score text that does not begin with a number counts as 0";
    EXPECT_EQ(Rows().size(), 1u);

    Show({});
    EXPECT_EQ(s_.TextOf("Menu/Standard/TextPlayerTotal"), "　参加人数：0人");
    EXPECT_EQ(s_.TextOf("Menu/Standard/Ranking/Message"), "現在このモードに参加者はいません。\n");
    EXPECT_EQ(s_.TextOf("Menu/Standard/TextOwnRank"), "　プレイしていないモードです。");
    EXPECT_TRUE(Rows().empty()) << "rows of the last opening are gone";
}

TEST_F(StandardBoardTest, AtMost150RowsButEveryRecordIsRanked) {
    std::vector<RankingData> records;
    // Scores run from 400 down to 1 without ties, so record i has rank i + 1: r0 scores 400 and is
    // first, r321 scores 79 and is 322nd.
    for (int i = 0; i < 400; ++i) records.push_back(Record("r" + std::to_string(i), std::to_string(400 - i)));
    // A player far below the last row shown, so the own rank cannot be taken from the rows.
    s_.mm->m_nMobileID = "r321";
    Show(std::move(records));
    const std::vector<game::RankStandardItem*> rows = Rows();
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_EQ(rows.size(), 150u);
    EXPECT_EQ(rows.back()->m_textRank->text, "150位");
    EXPECT_EQ(s_.standard->m_nOwnRank, 322);
    EXPECT_EQ(s_.TextOf("Menu/Standard/TextOwnRank"), "　あなたの順位：３２２位");
    EXPECT_EQ(s_.TextOf("Menu/Standard/TextPlayerTotal"), "　参加人数：400人");
    EXPECT_EQ(s_.standard->m_RankingScroll->verticalNormalizedPosition(), 1.0f) << "the list starts at its top";
}

}  // namespace
}  // namespace rankingtest
