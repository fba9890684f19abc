#pragma once
// Everything the game remembers between launches, and the save files that keep it.
// The controller loads it once at start, reads and changes the fields directly, and
// calls the save operations when a file should be written. Every loader falls back
// to its file's defaults on a missing or damaged file and never throws.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Constants.h"
#include "data/JPRankingInfo.h"
#include "engine/Object.h"

namespace game {

class MainManager;

class UserDataManager : public eng::ComponentOf<UserDataManager> {
public:
    static constexpr const char* kTypeName = "UserDataManager";
    static void Describe(eng::Fields<UserDataManager>& f);

    static constexpr int32_t DEF_BALL_COLOR_NUM = 5;  // Blue, Red, Purple, Black, Gold
    static constexpr int32_t DEF_WALL_NUM = 18;       // chance walls
    static constexpr int64_t DEF_BALL_POOL = 1000;
    static constexpr int32_t DEF_BALL_BLUE = 150;

    // Weights of the check counts. Like the multipliers in Constants::Value they are
    // fixed for good: other values reject every existing file.
    static constexpr int64_t CHECK_WEIGHT_BALL_POOL = 3;
    static constexpr int64_t CHECK_WEIGHT_IN_BALL_TOTAL = 5;
    static constexpr int64_t CHECK_WEIGHT_GET_BALL_TOTAL = 7;
    static constexpr int64_t CHECK_WEIGHT_WIN_JP = 11;
    static constexpr int64_t CHECK_WEIGHT_WIN_SJP = 13;
    static constexpr int64_t CHECK_WEIGHT_WIN_EXJP = 17;
    static constexpr int64_t CHECK_ADDEND = 1009;  // play data and wall data
    static constexpr int64_t CHECK_WEIGHT_JP_PLAY_CNT = 31;
    static constexpr int64_t CHECK_WEIGHT_RANKING_WIN_TYPE = 100003;
    static constexpr int64_t CHECK_WEIGHT_RANKING_BALL_TYPE = 10007;
    static constexpr int64_t CHECK_WEIGHT_RANKING_WIN = 101;
    static constexpr int64_t CHECK_WEIGHT_RANKING_GET = 3;

    using JPPlayCounts = std::array<std::array<int32_t, DEF_BALL_COLOR_NUM>, Constants::Value::WinType::Count>;
    using JPRanking = std::array<JPRankingInfo, Constants::Value::JP_RANKING_MAX>;
    using WallFlags = std::array<bool, DEF_WALL_NUM>;
    // Local wall-clock time; the play day is a local calendar date.
    using LocalTime = std::chrono::local_seconds;
    using Clock = std::function<LocalTime()>;
    static constexpr LocalTime kNoDay =
        std::chrono::local_days{std::chrono::year{1900} / std::chrono::January / 1};

    static inline UserDataManager* inst = nullptr;

    int32_t m_nVer = 0;         // version of the packaged news text
    std::string m_nStrNews;     // news text shown when the version rises
    int32_t m_nSavedVer = 0;    // news version the player has been shown
    float m_nMasVolSE = 1.0f;   // 0 to 1
    float m_nMasVolBGM = 1.0f;  // 0 to 1
    int32_t m_nVib_JPC = 1;     // 1: vibrate on chance events
    int64_t m_nBallPool = DEF_BALL_POOL;
    int64_t m_nInBallTotal = 0;
    int64_t m_nGetBallTotal = 0;
    JPPlayCounts m_nPlayJPCnt{};  // [win type][ball colour]
    int32_t m_nBallBlue = DEF_BALL_BLUE;
    int32_t m_nBallRed = 0;
    int32_t m_nBallPurple = 0;
    int32_t m_nBallBlack = 0;
    int32_t m_nBallGold = 0;
    MainManager* mm = nullptr;
    int32_t m_nWinJP = Constants::Value::JP::DefaultWin;
    int32_t m_nWinJPUpCnt = 0;  // hundredths of a ball; not saved
    int32_t m_nWinSJP = Constants::Value::SJP::DefaultWin;
    int32_t m_nWinSJPUpCnt = 0;
    int32_t m_nWinEXJP = Constants::Value::EXJP::DefaultWin;
    int32_t m_nWinEXJPUpCnt = 0;
    WallFlags m_nJPCBlocking{};  // true while that wall is raised
    JPRanking m_pListJPRankingData{};  // best first
    int32_t m_nDayCnt = 0;  // play days counted
    int32_t m_nGift = 0;    // 1: the daily advert gift is still available
    LocalTime m_DT = kNoDay;  // moment the current play day was counted

    // ---- play data ----
    void Load();
    void Save();
    void SavePlayData();
    void SaveJPPlayData();
    void SaveWallData();
    void LoadPlayData();
    void LoadJPPlayData();
    void LoadWallData();
    void InitPlayData();
    void InitJPPlayData();
    void InitWall();
    void GetBall(int32_t nGet);

    // ---- settings, news, day, jackpot history ----
    void LoadSettings();
    void SaveSettings();
    void LoadNews();
    bool CheckVersion();
    bool CheckDay();
    void LoadDay();
    void SaveDay();
    static void SaveDayStatic();
    bool SaveJPRanking(int32_t nWinType, int32_t nBallType, int32_t nWin, int32_t nGet);
    void LoadJPRanking();
    void SaveDafaultJPRanking();
    void LoadMission() {}
    void SaveMission() {}
    // What the player is told once when save files were kept aside at start: that
    // the game goes on from fresh data and where the old files are. Empty for none.
    static std::string KeptAsideNotice(const std::vector<std::string>& keptNames);
    // Japanese unit for ten to the power 4 × n (1 "万" to 12 "極"); "　" otherwise.
    static std::string GetDigit(int32_t n);

    // The clock CheckDay reads; defaults to the device's local time.
    void SetClock(Clock clock) { m_Clock = std::move(clock); }
    LocalTime Now() const;
    static LocalTime LocalNow();

    // ---- check values, shared by writers and loaders ----
    int64_t PlayDataCheckCount() const;
    int64_t JPPlayDataCheckCount() const;
    int64_t WallDataCheckCount() const;
    int64_t JPRankingCheckCount() const;
    static int64_t PlayDataCheckCount(int64_t ballPool, int64_t inTotal, int64_t getTotal, int32_t winJP,
                                      int32_t winSJP, int32_t winEXJP);
    static int64_t JPPlayDataCheckCount(const JPPlayCounts& counts);
    static int64_t WallDataCheckCount(const WallFlags& flags);
    static int64_t JPRankingCheckCount(const JPRanking& ranking);
    static std::string CheckLine(int64_t checkCount);  // "g1,{0},{1}\n"

    // ---- file texts, exactly as written after the byte-order mark ----
    std::string PlayDataText() const;
    std::string JPPlayDataText() const;
    std::string WallDataText() const;
    std::string JPRankingText() const;
    std::string SettingsText() const;
    std::string DayText() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Clock m_Clock;
};

}  // namespace game
