/*
 * Tests the daily bonus from calendar file to granted balls. Loading fills a list of rows,
 * FillBoard turns the day into a first row and copies the cells from there, and GetBonus grants
 * the row whose index is in GetBonusID. That field links the steps: tests either let FillBoard set
 * it or write it directly before a grant. Damaged, short and missing calendars must leave a usable
 * board.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "core/MainManager.h"
#include "data/DailyBonusManager.h"
#include "data/TextLineReader.h"
#include "data/UserDataManager.h"
#include "playfield/BallSource.h"

namespace {

using game::DailyBonusCell;
using game::DailyBonusInfo;
using game::DailyBonusManager;

class DailyBonusTest : public datatest::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        // Grants add to the ball counts of this controller. It is declared before the bonus
        // manager, so it is destroyed after it.
        bonus.mm = &controller;
    }
    // Row n has kind n mod 10 and count 1000 + n, so every cell names its row.
    static std::string NumberedCalendar(int rows) {
        std::string text = "kind,count\n";
        for (int n = 0; n < rows; ++n) text += std::to_string(n % 10) + "," + std::to_string(1000 + n) + "\n";
        return text;
    }
    game::MainManager controller;
    DailyBonusManager bonus;
};

TEST_F(DailyBonusTest, PackagedCalendarCoversEveryBoardAndPreviewsTruthfully) {
    // No resource folder of its own is set here, so the calendar read is the packaged one.
    bonus.LoadDailyBonusInfo();
    const auto& rows = bonus.m_pListDailyBonusInfo;
    ASSERT_GE(static_cast<int>(rows.size()), DailyBonusManager::DEF_CALENDAR_MIN_ROWS);
    std::set<int32_t> kinds;
    for (const DailyBonusInfo& row : rows) {
        kinds.insert(row.m_nType);
        EXPECT_TRUE(DailyBonusManager::IsColourKind(row.m_nType) || DailyBonusManager::IsChanceKind(row.m_nType));
        // Only colour rows need a positive count, since a chance row ignores its count.
        if (DailyBonusManager::IsColourKind(row.m_nType)) {
            EXPECT_GT(row.m_nNum, 0);
        }
    }
    EXPECT_EQ(kinds.size(), 10u) << "every kind of bonus appears";
    // The board of day 100 previews rows 100 on for days 101 on, which grant rows 0 on.
    for (size_t i = 100; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 100]) << "row " << i;
}

TEST_F(DailyBonusTest, BoardOfADayStartsAtItsRowAndRepeatsEvery100Days) {
    // The latest first row is 99, so 129 rows are enough for a board of up to 30 cells.
    UseOwnResources("CSVData/DailyBonus.csv", NumberedCalendar(129));
    bonus.LoadDailyBonusInfo();
    ASSERT_EQ(bonus.m_pListDailyBonusInfo.size(), 129u);
    struct Case {
        int32_t day, firstRow;
    };
    // The first row is (day - 1) mod 100: day 130 gives 129 mod 100 = 29, and day 200 gives 99.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{100, 99}, Case{101, 0}, Case{130, 29}, Case{200, 99}}) {
        SCOPED_TRACE(c.day);
        bonus.FillBoard(c.day);
        EXPECT_EQ(bonus.GetBonusID, c.firstRow);
        EXPECT_EQ(bonus.m_strDay, std::to_string(c.day));
        for (int i = 0; i < DailyBonusManager::DEF_DAILY_BONUS_NUM; ++i) {
            const int row = c.firstRow + i;
            EXPECT_EQ(bonus.m_ListDailyBonusCell[static_cast<size_t>(i)],
                      DailyBonusManager::CellOf(bonus.m_pListDailyBonusInfo[static_cast<size_t>(row)]))
                << "cell " << i;
        }
    }
    // In C++ (0 - 1) % 100 is -1, so day 0 needs its own handling to land on row 99.
    EXPECT_EQ(DailyBonusManager::BonusIdOfDay(0), 99) << "never a negative row";
}

TEST_F(DailyBonusTest, CellsShowCountOrJPCWithTheBallPicture) {
    // A cell holds the ball picture and the text. Chance kinds use the picture five below their
    // own number: 7 shows 2, and 9 shows 4.
    EXPECT_EQ(DailyBonusManager::CellOf({2, 20}), (DailyBonusCell{2, "20"}));
    EXPECT_EQ(DailyBonusManager::CellOf({7, 55}), (DailyBonusCell{2, "JPC"})) << "count ignored";
    EXPECT_EQ(DailyBonusManager::CellOf({9, 1}), (DailyBonusCell{4, "JPC"}));
    EXPECT_EQ(DailyBonusManager::CellOf({12, 5}), DailyBonusCell{}) << "unknown kind shows blank";
    EXPECT_EQ(DailyBonusInfo{}, (DailyBonusInfo{0, 100}));
}

TEST_F(DailyBonusTest, GrantsAddPendingBallsOrReleaseAChanceBall) {
    game::BallSource source;  // without a controller it releases nothing, but takes the colour
    bonus.GoJPCBallSource = &source;
    // Rows are set directly, in the order the grants below pick them: a colour, a chance, another
    // colour and an unknown kind.
    bonus.m_pListDailyBonusInfo = {{2, 20}, {7, 99}, {4, 5}, {42, 1}};
    controller.g_nLeftBallCntPurple = 3;

    bonus.GetBonusID = 0;
    bonus.GetBonus();
    EXPECT_EQ(controller.g_nLeftBallCntPurple, 23);

    bonus.GetBonusID = 1;
    bonus.GetBonus();
    EXPECT_EQ(source.ballType, game::Ball::TYPE::Purple);
    EXPECT_EQ(controller.g_nLeftBallCntPurple, 23) << "a chance ball is not a pending ball";

    bonus.GetBonusID = 2;
    bonus.GetBonus();
    // GetBonus does not remember that it has already granted: two calls on a row of 5 give 10.
    // Granting once a day is up to the caller.
    bonus.GetBonus();
    EXPECT_EQ(controller.g_nLeftBallCntGold, 10);

    bonus.GetBonusID = 3;  // unknown kind: nothing at all
    bonus.GetBonus();
    bonus.GetBonusID = 9;  // no such row
    bonus.GetBonus();
    EXPECT_EQ(controller.g_nLeftBallCntBlue + controller.g_nLeftBallCntRed + controller.g_nLeftBallCntBlack, 0);
    EXPECT_TRUE(log_.Contains("GetBonus: no calendar row 9"));
}

TEST_F(DailyBonusTest, ShowUsesTheSavedPlayDay) {
    UseOwnResources("CSVData/DailyBonus.csv", NumberedCalendar(129));
    bonus.LoadDailyBonusInfo();
    // ShowDailyBonusBoard takes no argument, so this object has to be awake before the call and is
    // taken down again before it goes out of scope.
    game::UserDataManager data;
    data.Awake();
    data.m_nDayCnt = 101;
    bonus.ShowDailyBonusBoard();
    EXPECT_EQ(bonus.GetBonusID, 0);
    EXPECT_EQ(bonus.m_strDay, "101");
    data.OnDestroy();
}

TEST_F(DailyBonusTest, DamagedCalendarsKeepTheRowsBeforeTheDamage) {
    struct Case {
        const char* what;
        std::string text;
        size_t rows;
    };
    // Reading stops at the first bad line: in the malformed case the good row "2,20" after it is
    // lost too, which leaves 1 row. Fields past the second are ignored.
    const std::vector<Case> cases = {
        {"empty last line", "kind,count\n0,100\n1,30\n\n", 2},
        {"Windows line ends", "kind,count\r\n0,100\r\n1,30\r\n", 2},
        {"extra fields", "kind,count,note\n0,100,first day\n5,1,chance\n", 2},
        {"malformed line", "kind,count\n0,100\nred,30\n2,20\n", 1},
        {"negative count", "kind,count\n0,100\n1,-30\n", 1},
        {"header only", "kind,count\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseOwnResources("CSVData/DailyBonus.csv", c.text);
        // A leftover row shows whether loading clears the list; with a header only, the count must
        // drop to 0.
        bonus.m_pListDailyBonusInfo = {{9, 9}};
        bonus.LoadDailyBonusInfo();
        EXPECT_EQ(bonus.m_pListDailyBonusInfo.size(), c.rows);
        // The reader is a static shared by the loaders, so it has to be closed on the failure
        // paths as well.
        EXPECT_FALSE(game::TextFileManager::AssetFileReader) << "reader left open";
    }
    EXPECT_TRUE(log_.Contains("LoadDailyBonusInfo Exception:"));
}

TEST_F(DailyBonusTest, MissingCalendarKeepsRowsAndShortOneShowsBlankCells) {
    // The new resource root holds only this other file, so the calendar cannot be found.
    UseOwnResources("CSVData/Other.csv", "x\n");
    bonus.m_pListDailyBonusInfo = {{1, 30}, {2, 20}};
    bonus.LoadDailyBonusInfo();
    EXPECT_TRUE(log_.Contains("LoadDailyBonusInfo GetAssetFileReader false"));
    // A missing file leaves the old rows alone, while a file that opens replaces them.
    ASSERT_EQ(bonus.m_pListDailyBonusInfo.size(), 2u);

    // Day 2 starts at row 1, the last of the two rows, so the second cell already has no row.
    bonus.FillBoard(2);
    EXPECT_EQ(bonus.m_ListDailyBonusCell[0], (DailyBonusCell{2, "20"}));
    EXPECT_EQ(bonus.m_ListDailyBonusCell[1], DailyBonusCell{}) << "past the calendar's end";
    // Day 3 points at row 2, which does not exist.
    bonus.FillBoard(3);
    bonus.GetBonus();  // no row: grants nothing and does not fail
    EXPECT_EQ(controller.g_nLeftBallCntPurple, 0);
}

}  // namespace
