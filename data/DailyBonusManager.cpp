/*
 * Turns a calendar text and a play day into a drawn board and a grant. LoadDailyBonusInfo fills
 * the rows, FillBoard picks today's row and works out the cell data, and DrawBoard copies that
 * data onto the cell objects made by InitDailyBonusBoard. Rows have to be loaded before FillBoard
 * and cells made before DrawBoard, otherwise cells come out blank or nothing is drawn in them.
 * GetBonus uses the row that FillBoard left in GetBonusID, so the board must have been filled for
 * the current day before a grant.
 */
#include "data/DailyBonusManager.h"

#include <exception>
#include <limits>

#include "core/Constants.h"
#include "core/MainManager.h"
#include "core/Saturating.h"
#include "data/CsvField.h"
#include "data/DailyBonusItem.h"
#include "data/TextFileManager.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "playfield/Ball.h"
#include "playfield/BallSource.h"

namespace game {

using eng::Log;

namespace {

// The controller's pending counts by ball type.
constexpr std::array<int32_t MainManager::*, 5> kPendingBalls = {
    &MainManager::g_nLeftBallCntBlue, &MainManager::g_nLeftBallCntRed, &MainManager::g_nLeftBallCntPurple,
    &MainManager::g_nLeftBallCntBlack, &MainManager::g_nLeftBallCntGold};

}  // namespace

void DailyBonusManager::Describe(eng::Fields<DailyBonusManager>& f) {
    f("mm", &DailyBonusManager::mm)
     ("m_objPanelDailyBonus", &DailyBonusManager::m_objPanelDailyBonus)
     ("GoJPCBallSource", &DailyBonusManager::GoJPCBallSource)
     ("m_textDay", &DailyBonusManager::m_textDay)
     ("m_prefabDailyBonusItem", &DailyBonusManager::m_prefabDailyBonusItem)
     ("m_DailyBonusContents", &DailyBonusManager::m_DailyBonusContents);
}

void DailyBonusManager::Start() {
    if (m_DailyBonusContents) m_DailyBonusContentsTF = &m_DailyBonusContents->transform();
}

void DailyBonusManager::InitDailyBonusBoard() {
    // Cleared before the early returns below, because the pointers in it belong to cells that are
    // about to be destroyed.
    m_ListDailyBonusItem.clear();
    if (!m_DailyBonusContents) {
        Log::Info("InitDailyBonusBoard: no cell container");
        return;
    }
    // Taken again here, so the board can be built even when Start has not run yet.
    m_DailyBonusContentsTF = &m_DailyBonusContents->transform();
    eng::Scene& scene = m_DailyBonusContents->scene();
    // Taken out of the container at once, so the layout never counts a dying cell.
    const std::vector<eng::Transform*> old = m_DailyBonusContentsTF->children();
    // Walks the copy, since SetParent takes each child out of the container's own list.
    for (eng::Transform* child : old) {
        child->SetParent(nullptr);
        scene.Destroy(child->gameObject());
    }
    if (!m_prefabDailyBonusItem) {
        Log::Info("InitDailyBonusBoard: no cell template");
        return;
    }
    const eng::Transform& tpl = m_prefabDailyBonusItem->transform();
    m_ListDailyBonusItem.reserve(DEF_DAILY_BONUS_NUM);
    for (int32_t i = 0; i < DEF_DAILY_BONUS_NUM; ++i) {
        eng::GameObject& cell = scene.Instantiate(*m_prefabDailyBonusItem, m_DailyBonusContents);
        // The template's local position, rotation and scale are set explicitly, so the cell's
        // place does not depend on what parenting did to them.
        cell.transform().SetLocalPosition(tpl.localPosition());
        cell.transform().SetLocalRotation(tpl.localRotation());
        cell.transform().SetLocalScale(tpl.localScale());
        // A null is stored too, which keeps the list index equal to the board place; DrawBoard
        // skips such an entry.
        m_ListDailyBonusItem.push_back(cell.GetComponent<DailyBonusItem>());
    }
}

void DailyBonusManager::DrawBoard() {
    if (m_textDay) m_textDay->text = m_strDay;
    const auto* pictures = mm ? &mm->m_spriteBallType : nullptr;
    // Stops at the shorter list: before InitDailyBonusBoard there are no items, and only the day
    // text changes.
    for (size_t i = 0; i < m_ListDailyBonusItem.size() && i < m_ListDailyBonusCell.size(); ++i) {
        DailyBonusItem* item = m_ListDailyBonusItem[i];
        if (!item) continue;
        const DailyBonusCell& cell = m_ListDailyBonusCell[i];
        if (item->m_spriteCheck) item->m_spriteCheck->SetActive(false);
        if (item->m_spriteKind) {
            // The sign is tested before the cast, as -1 would turn into a huge size_t. Without a
            // controller, or with an index past the pictures, the old picture is removed.
            const bool known = pictures && cell.m_nSpriteIndex >= 0 &&
                               static_cast<size_t>(cell.m_nSpriteIndex) < pictures->size();
            item->m_spriteKind->sprite = known ? (*pictures)[static_cast<size_t>(cell.m_nSpriteIndex)] : nullptr;
        }
        if (item->m_text) item->m_text->text = cell.m_strText;
    }
}

int32_t DailyBonusManager::BonusIdOfDay(int32_t nDayCnt) {
    // Floored, so that a day count of 0 or less still names a row.
    const int32_t r = static_cast<int32_t>((int64_t{nDayCnt} - 1) % DEF_DAILY_BONUS_CYCLE);
    // The C++ remainder takes the sign of the dividend: day 0 gives -1 and becomes 99, while days
    // 1 and 101 both give 0. Widening to 64 bits above keeps the subtraction from overflowing at
    // the lowest int32_t.
    return r < 0 ? r + DEF_DAILY_BONUS_CYCLE : r;
}

int32_t DailyBonusManager::BallTypeOfKind(int32_t kind) {
    if (IsColourKind(kind)) return kind;
    // PurpleJPC, for example, gives 7 - 5 = 2, the same ball type as Purple.
    if (IsChanceKind(kind)) return kind - BlueJPC;
    return -1;
}

DailyBonusCell DailyBonusManager::CellOf(const DailyBonusInfo& info) {
    DailyBonusCell cell;
    // An unknown kind gets index -1 and matches neither branch below, so its cell is blank.
    cell.m_nSpriteIndex = BallTypeOfKind(info.m_nType);
    if (IsColourKind(info.m_nType)) cell.m_strText = std::to_string(info.m_nNum);
    else if (IsChanceKind(info.m_nType)) cell.m_strText = "JPC";
    return cell;
}

void DailyBonusManager::ReadCalendar(TextLineReader& reader, std::vector<DailyBonusInfo>& rows) {
    reader.ReadLine();  // header
    while (reader.Peek() >= 0) {
        // Peek has just shown that text is left, so the empty fallback is not reached.
        const std::string line = reader.ReadLine().value_or(std::string());
        const CsvField::Fields f = CsvField::Split(line);
        DailyBonusInfo row;
        row.m_nType = CsvField::Integer<int32_t>(CsvField::At(f, 0));
        row.m_nNum = CsvField::Integer<int32_t>(CsvField::At(f, 1));
        // A negative count would take pending balls away.
        if (IsColourKind(row.m_nType) && row.m_nNum < 0)
            throw std::out_of_range("row " + std::to_string(rows.size()) + ": negative count");
        rows.push_back(row);
    }
}

void DailyBonusManager::LoadDailyBonusInfo() {
    if (!TextFileManager::GetAssetFileReader(Constants::FileName::DEF_FILENAME_DAILY_BONUS)) {
        Log::Info("LoadDailyBonusInfo GetAssetFileReader false");
        return;
    }
    m_pListDailyBonusInfo.clear();
    try {
        ReadCalendar(*TextFileManager::AssetFileReader, m_pListDailyBonusInfo);
    } catch (const std::exception& e) {
        Log::Info(std::string("LoadDailyBonusInfo Exception:") + e.what());
    }
    // Reached after a full read and after a caught exception alike, so the shared reader slot is
    // not left open.
    TextFileManager::CloseAssetFileReader();
    // The minimum is 100 + 30 - 1 = 129 rows: day 100 starts at row 99 and its last cell needs row
    // 128.
    if (static_cast<int32_t>(m_pListDailyBonusInfo.size()) < DEF_CALENDAR_MIN_ROWS)
        Log::Info("LoadDailyBonusInfo: " + std::to_string(m_pListDailyBonusInfo.size()) + " rows, the board needs " +
                  std::to_string(DEF_CALENDAR_MIN_ROWS) + "; missing days show blank and grant nothing");
}

void DailyBonusManager::FillBoard(int32_t nDayCnt) {
    GetBonusID = BonusIdOfDay(nDayCnt);
    m_strDay = std::to_string(nDayCnt);
    for (size_t i = 0; i < m_ListDailyBonusCell.size(); ++i) {
        const size_t row = static_cast<size_t>(GetBonusID) + i;
        // The row does not wrap at 100, so the file itself has to repeat the first 29 rows after
        // the cycle. A row past the end gives a blank cell, which also wipes what an earlier day
        // left there.
        m_ListDailyBonusCell[i] = row < m_pListDailyBonusInfo.size() ? CellOf(m_pListDailyBonusInfo[row]) : DailyBonusCell{};
    }
}

void DailyBonusManager::ShowDailyBonusBoard() {
    const UserDataManager* saved = mm && mm->m_UserDataManager ? mm->m_UserDataManager : UserDataManager::inst;
    if (!saved) {
        Log::Info("ShowDailyBonusBoard: no saved data");
        return;
    }
    // This also moves GetBonusID, so a following GetBonus grants the first cell of the board just
    // shown.
    FillBoard(saved->m_nDayCnt);
    DrawBoard();
    if (m_objPanelDailyBonus) m_objPanelDailyBonus->SetActive(true);
}

// Nothing here remembers that a row was granted: each successful call grants again, so the caller
// decides how often it runs.
void DailyBonusManager::GetBonus() {
    // Also catches an empty calendar, where even the initial row 0 does not exist.
    if (GetBonusID < 0 || static_cast<size_t>(GetBonusID) >= m_pListDailyBonusInfo.size()) {
        Log::Info("GetBonus: no calendar row " + std::to_string(GetBonusID));
        return;
    }
    const DailyBonusInfo& row = m_pListDailyBonusInfo[static_cast<size_t>(GetBonusID)];
    const int32_t ballType = BallTypeOfKind(row.m_nType);
    if (IsColourKind(row.m_nType)) {
        if (!mm) {
            Log::Info("GetBonus: no controller for the pending balls");
            return;
        }
        // A colour kind is 0 to 4, exactly the indexes of kPendingBalls; kind 3 picks
        // g_nLeftBallCntBlack. The order of that table must therefore follow KIND.
        int32_t& pending = mm->*kPendingBalls[static_cast<size_t>(ballType)];
        pending = Saturating::Add(pending, row.m_nNum);
    } else if (IsChanceKind(row.m_nType)) {
        if (!GoJPCBallSource) {
            Log::Info("GetBonus: no chance ball source");
            return;
        }
        GoJPCBallSource->ballType = static_cast<Ball::TYPE>(ballType);
        GoJPCBallSource->InstBall();
    }
}

}  // namespace game
