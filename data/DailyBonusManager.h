#pragma once
// The daily bonus: a packaged calendar of bonuses, the 30-cell board of the current
// play day (today's bonus first), and the grant of today's bonus. The calendar
// repeats every 100 days; the board previews the 29 days after today.
//
// What the cells show is decided in m_ListDailyBonusCell; the board's cells
// (DailyBonusItem copies of a template under the container) are drawn from it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DailyBonusCell.h"
#include "data/DailyBonusInfo.h"
#include "engine/Object.h"

namespace eng {
class Text;
}

namespace game {

class BallSource;
class DailyBonusItem;
class MainManager;
class TextLineReader;

class DailyBonusManager : public eng::ComponentOf<DailyBonusManager> {
public:
    static constexpr const char* kTypeName = "DailyBonusManager";
    static void Describe(eng::Fields<DailyBonusManager>& f);

    // Bonus kinds: a number of coloured balls, or one chance ball of a colour.
    enum KIND : int32_t {
        Blue = 0,
        Red = 1,
        Purple = 2,
        Black = 3,
        Gold = 4,
        BlueJPC = 5,
        RedJPC = 6,
        PurpleJPC = 7,
        BlackJPC = 8,
        GoldJPC = 9,
    };
    static constexpr int32_t DEF_DAILY_BONUS_NUM = 30;     // cells on the board
    static constexpr int32_t DEF_DAILY_BONUS_CYCLE = 100;  // days after which the rows repeat
    // Rows the calendar needs so that every board of the cycle is full.
    static constexpr int32_t DEF_CALENDAR_MIN_ROWS = DEF_DAILY_BONUS_CYCLE + DEF_DAILY_BONUS_NUM - 1;

    MainManager* mm = nullptr;
    eng::GameObject* m_objPanelDailyBonus = nullptr;  // shown by ShowDailyBonusBoard when set
    std::vector<DailyBonusInfo> m_pListDailyBonusInfo;  // calendar rows in file order
    std::array<DailyBonusCell, DEF_DAILY_BONUS_NUM> m_ListDailyBonusCell{};  // board order
    std::string m_strDay;  // the day count shown on the board
    int32_t GetBonusID = 0;  // calendar row of today's bonus
    BallSource* GoJPCBallSource = nullptr;  // releases the chance balls of kinds 5 to 9

    // ---- the board on screen ----
    eng::Text* m_textDay = nullptr;                      // shows the day count
    eng::GameObject* m_prefabDailyBonusItem = nullptr;   // template of one cell
    eng::GameObject* m_DailyBonusContents = nullptr;     // container of the cells
    eng::Transform* m_DailyBonusContentsTF = nullptr;    // taken from the container at start
    std::vector<DailyBonusItem*> m_ListDailyBonusItem;   // the 30 cells in board order

    void Start() override;
    // Replaces whatever is under the container by 30 fresh cells.
    void InitDailyBonusBoard();
    // Puts m_strDay and the cells of m_ListDailyBonusCell on the screen.
    void DrawBoard();

    // Reads "CSVData/DailyBonus"; on a missing resource the rows stay as they are.
    void LoadDailyBonusInfo();
    void Load() { LoadDailyBonusInfo(); }
    // Fills the board for the saved data's play day and shows the panel.
    void ShowDailyBonusBoard();
    // Fills the board for play day nDayCnt (1 or more).
    void FillBoard(int32_t nDayCnt);
    // Grants the bonus of row GetBonusID.
    void GetBonus();

    // Header line dropped, then one row per line; reading stops at the first bad line
    // (throwing), keeping the rows before it.
    static void ReadCalendar(TextLineReader& reader, std::vector<DailyBonusInfo>& rows);
    // Today's calendar row for a play day: (d − 1) mod 100.
    static int32_t BonusIdOfDay(int32_t nDayCnt);
    static bool IsColourKind(int32_t kind) { return kind >= Blue && kind <= Gold; }
    static bool IsChanceKind(int32_t kind) { return kind >= BlueJPC && kind <= GoldJPC; }
    // Ball type of a kind's picture and grant; -1 for an unknown kind.
    static int32_t BallTypeOfKind(int32_t kind);
    static DailyBonusCell CellOf(const DailyBonusInfo& info);
};

}  // namespace game
