/*
 * Loads, checks and writes the files that carry a player's balls, win counters, walls, settings,
 * play day and jackpot history between launches. Four of them are guarded: ReadGuardedFile hands
 * each data line to a loader's callback, then compares the closing check line with a count
 * computed from the values read. The save-file loaders parse into locals and copy to the members
 * only once everything is accepted; otherwise defaults apply. Writers build a text from the
 * members and pass it to WriteSaveFile, so field order and check formulas must change on both
 * sides together. Settings and day files rely on range checks instead.
 */
#include "data/UserDataManager.h"

#include <ctime>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/MainManager.h"
#include "core/Saturating.h"
#include "data/CsvField.h"
#include "data/TextFileManager.h"
#include "engine/Log.h"

namespace game {

namespace FN = Constants::FileName;
using eng::Log;

namespace {

using Fields = CsvField::Fields;

// Check arithmetic wraps like the two's complement 64-bit integers it is written as,
// so huge values give a defined (and reproducible) check instead of overflow.
int64_t Wrap(uint64_t v) { return static_cast<int64_t>(v); }
uint64_t U(int64_t v) { return static_cast<uint64_t>(v); }

// ---- guarded files ----

enum class GuardedRead { Accepted, Mismatch, Failed };

// A save file that is there but cannot be used goes aside before anything can be
// written in its place; a file that is not there is simply a first start.
void KeepAsideUnlessMissing(std::string_view fileName, const std::string& why) {
    if (TextFileManager::loadProblem != eng::BoundedFile::Problem::Missing) TextFileManager::KeepAside(fileName, why);
}

// Reads a guarded save file line by line up to its check line. `onData` takes each
// data line's fields (and throws on bad data); `checkCount` gives the count of what
// was read so far. The reader is closed on every path, and a file that was not
// accepted is kept aside.
template <class OnData, class CheckCount>
GuardedRead ReadGuardedFile(std::string_view fileName, std::string_view who, OnData&& onData,
                            CheckCount&& checkCount) {
    const std::string name(who);
    // No reader was opened on this path, so it returns without reaching the close call further
    // down.
    if (!TextFileManager::GetSaveFileReader(fileName)) {
        Log::Info(name + " GetSaveFileReader false: " + TextFileManager::strLoadError);
        KeepAsideUnlessMissing(fileName, TextFileManager::strLoadError);
        return GuardedRead::Failed;
    }
    // Starting from Failed lets the early breaks below leave the loop with only a reason set; just
    // a completed comparison of the check values changes the result.
    GuardedRead result = GuardedRead::Failed;
    std::string why;
    try {
        TextLineReader& reader = *TextFileManager::SaveFileReader;
        int dataLines = 0;
        for (;;) {
            if (reader.Peek() < 0) {
                why = "end of file before the check line";
                Log::Info(name + ": " + why);
                break;
            }
            const std::string line = reader.ReadLine().value_or(std::string());
            if (line.empty()) {
                why = "empty line before the check line";
                Log::Info(name + ": " + why);
                break;
            }
            const Fields fields = CsvField::Split(line);
            // The first field only has to contain "g1" to mark the check line. Everything before
            // it is data, and the loop ends here either way, so lines after the check line are not
            // read.
            if (fields[0].find("g1") == std::string_view::npos) {
                onData(fields);
                ++dataLines;
                continue;
            }
            const int64_t check1 = CsvField::Integer<int64_t>(CsvField::At(fields, 1));
            const int64_t check2 = CsvField::Integer<int64_t>(CsvField::At(fields, 2));
            // Needed because an empty count can match by itself: the win counter loader starts at
            // 0, so a file holding just "g1,0,0" would otherwise pass as valid data.
            if (dataLines == 0) {
                why = "check line without data";
                Log::Info(name + ": " + why);
                break;
            }
            const int64_t count = checkCount();
            // The count is multiplied by the same two rates as in CheckLine, with the same
            // wrapping, so very large counts still compare equal. Both products have to match.
            if (check1 == Wrap(U(count) * U(Constants::Value::SAVE_CHECK_CODE_RATE_1)) &&
                check2 == Wrap(U(count) * U(Constants::Value::SAVE_CHECK_CODE_RATE_2))) {
                Log::Info(name + ": check values match");
                result = GuardedRead::Accepted;
            } else {
                why = "check values do not match";
                Log::Info(name + ": " + why);
                result = GuardedRead::Mismatch;
            }
            break;
        }
    } catch (const std::exception& e) {
        why = std::string("Exception:") + e.what();
        Log::Info(name + " " + why);
        // Errors thrown by onData or by parsing the check numbers end up here, so a bad field
        // counts as Failed, not as Mismatch. LoadJPRanking treats the two differently.
        result = GuardedRead::Failed;
    }
    // The file is closed first and only then moved aside, and both happen before the caller can
    // write a replacement under the same name.
    TextFileManager::CloseSaveFileReader();
    if (result != GuardedRead::Accepted) KeepAsideUnlessMissing(fileName, why);
    return result;
}

// Writes a whole save file in one write; false when it could not be opened or put
// in place (the old file then stays).
bool WriteSaveFile(std::string_view fileName, const std::string& text, std::string_view failureLog) {
    // An empty failureLog means that a failed open or close is reported to the caller only through
    // the return value, with no log line from here.
    if (!TextFileManager::GetSaveFileWriter(fileName)) {
        if (!failureLog.empty()) Log::Info(std::string(failureLog));
        return false;
    }
    TextFileManager::SaveFileWriter->WriteLine(text);
    // The result of closing decides success, since a write that could not be completed shows up
    // here and not at WriteLine.
    if (!TextFileManager::CloseSaveFileWriter()) {
        if (!failureLog.empty()) Log::Info(std::string(failureLog));
        return false;
    }
    Log::Info(text);
    return true;
}

// Holding place for one play data line, so that the live members stay untouched until the check
// line has been accepted.
struct PlayRecord {
    int64_t ballPool = 0, inTotal = 0, getTotal = 0;
    std::array<int32_t, UserDataManager::DEF_BALL_COLOR_NUM> balls{};
    int32_t winJP = 0, winSJP = 0, winEXJP = 0;
};

// Positions follow PlayDataText: 0 to 2 are the totals, 3 to 7 the five colours in the order blue,
// red, purple, black, gold, and 8 to 10 the three win amounts. A bad field throws, which
// ReadGuardedFile turns into Failed.
PlayRecord ParsePlayRecord(const Fields& f) {
    PlayRecord r;
    r.ballPool = CsvField::NonNegative<int64_t>(f, 0, "ball pool");
    r.inTotal = CsvField::NonNegative<int64_t>(f, 1, "in-ball total");
    r.getTotal = CsvField::NonNegative<int64_t>(f, 2, "get-ball total");
    for (size_t c = 0; c < r.balls.size(); ++c) r.balls[c] = CsvField::NonNegative<int32_t>(f, 3 + c, "coloured balls");
    r.winJP = CsvField::NonNegative<int32_t>(f, 8, "JP");
    r.winSJP = CsvField::NonNegative<int32_t>(f, 9, "SJP");
    r.winEXJP = CsvField::NonNegative<int32_t>(f, 10, "EXJP");
    return r;
}

// Rebuilds local time from calendar parts. std::tm counts years from 1900 and months from 0, so
// tm_year 100 with tm_mon 2 becomes March 2000. A leap second, tm_sec 60, is held at 59 so that
// the result stays within its minute.
UserDataManager::LocalTime LocalTimeOf(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    using namespace std::chrono;
    const local_days day{year{t.tm_year + 1900} / month{static_cast<unsigned>(t.tm_mon + 1)} /
                         std::chrono::day{static_cast<unsigned>(t.tm_mday)}};
    return day + hours{t.tm_hour} + minutes{t.tm_min} + seconds{std::min(t.tm_sec, 59)};
}

// Rounding down to whole days drops the time of day, so 00:00 and 23:59 give the same date.
std::chrono::year_month_day DateOf(UserDataManager::LocalTime t) {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t)};
}

// Ordered by powers of ten thousand, starting at ten to the power 4; GetDigit depends on this
// order.
constexpr std::array<const char*, 12> kLargeNumberUnits = {"万", "億", "兆", "京", "垓", "杼",
                                                           "穣", "溝", "潤", "正", "載", "極"};

}  // namespace

// =============================== lifecycle ===============================

void UserDataManager::Describe(eng::Fields<UserDataManager>& f) { f("mm", &UserDataManager::mm); }

void UserDataManager::Awake() {
    // Set here rather than in Start: the controller loads the data from its own Start,
    // which may run first, and nothing set at start may overwrite loaded values.
    inst = this;
}

// Clears inst only while it still points here. If another instance has run Awake since, that one
// stays registered.
void UserDataManager::OnDestroy() {
    if (inst == this) inst = nullptr;
}

UserDataManager::LocalTime UserDataManager::LocalNow() {
    return LocalTimeOf(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

// A clock given through SetClock replaces the device time, which lets CheckDay run against any
// chosen moment.
UserDataManager::LocalTime UserDataManager::Now() const { return m_Clock ? m_Clock() : LocalNow(); }

// Blanks the history first because LoadJPRanking starts from the current list, and a file with
// fewer entries would otherwise keep old ones in the remaining places. The controller's loaded
// flag is raised last, once every loader has run. The news text is not part of this; CheckVersion
// reads it.
void UserDataManager::Load() {
    m_pListJPRankingData.fill(JPRankingInfo{});
    m_nWinJP = Constants::Value::JP::DefaultWin;
    m_nWinSJP = Constants::Value::SJP::DefaultWin;
    m_nWinEXJP = Constants::Value::EXJP::DefaultWin;
    LoadSettings();
    LoadPlayData();
    LoadJPPlayData();
    LoadWallData();
    LoadJPRanking();
    LoadDay();
    if (mm) mm->m_nIsLoaded = true;
    else Log::Info("UserDataManager.Load: no controller to tell");
}

// Covers just the three files of running play. Settings, day and jackpot history are written by
// their own save calls.
void UserDataManager::Save() {
    SavePlayData();
    SaveJPPlayData();
    SaveWallData();
}

// The same amount goes to the spendable pool and to the running total, so the two rise together
// here.
void UserDataManager::GetBall(int32_t nGet) {
    m_nBallPool = Saturating::Add(m_nBallPool, nGet);
    m_nGetBallTotal = Saturating::Add(m_nGetBallTotal, nGet);
}

// =============================== defaults ===============================

void UserDataManager::InitPlayData() {
    // Used when the play data file is missing or not accepted. The counters per win type and the
    // walls have their own files and their own Init methods, so they are left alone.
    m_nBallPool = DEF_BALL_POOL;
    m_nInBallTotal = 0;
    m_nGetBallTotal = 0;
    m_nBallBlue = DEF_BALL_BLUE;
    m_nBallRed = m_nBallPurple = m_nBallBlack = m_nBallGold = 0;
    m_nWinJP = Constants::Value::JP::DefaultWin;
    m_nWinSJP = Constants::Value::SJP::DefaultWin;
    m_nWinEXJP = Constants::Value::EXJP::DefaultWin;
}

void UserDataManager::InitJPPlayData() {
    for (auto& row : m_nPlayJPCnt) row.fill(0);
}

void UserDataManager::InitWall() { m_nJPCBlocking.fill(false); }

// =============================== check values ===============================

int64_t UserDataManager::PlayDataCheckCount(int64_t ballPool, int64_t inTotal, int64_t getTotal, int32_t winJP,
                                            int32_t winSJP, int32_t winEXJP) {
    // Weighted sum in unsigned arithmetic. With a pool of 1000, 10 balls in, 4 balls won, a JP of
    // 100 and the other two at 0, it is 3000 + 50 + 28 + 1100 + 1009 = 5187.
    return Wrap(U(ballPool) * U(CHECK_WEIGHT_BALL_POOL) + U(inTotal) * U(CHECK_WEIGHT_IN_BALL_TOTAL) +
                U(getTotal) * U(CHECK_WEIGHT_GET_BALL_TOTAL) + U(winJP) * U(CHECK_WEIGHT_WIN_JP) +
                U(winSJP) * U(CHECK_WEIGHT_WIN_SJP) + U(winEXJP) * U(CHECK_WEIGHT_WIN_EXJP) + U(CHECK_ADDEND));
}

// Every counter has the same weight, so the result is 31 times the sum of all counters: a total of
// 10 gives 310.
int64_t UserDataManager::JPPlayDataCheckCount(const JPPlayCounts& counts) {
    uint64_t sum = 0;
    for (const auto& row : counts)
        for (int32_t n : row) sum += U(n) * U(CHECK_WEIGHT_JP_PLAY_CNT);
    return Wrap(sum);
}

// Counts the raised walls and adds the fixed addend, so two raised walls give 1011 and none gives
// 1009.
int64_t UserDataManager::WallDataCheckCount(const WallFlags& flags) {
    int64_t raised = 0;
    for (bool f : flags) raised += f ? 1 : 0;
    return raised + CHECK_ADDEND;
}

// Sums over all places, empty ones included. An entry with win type 1, ball type 2, win 300 and
// get 45 adds 100003 + 20014 + 30300 + 135 = 150452.
int64_t UserDataManager::JPRankingCheckCount(const JPRanking& ranking) {
    uint64_t sum = 0;
    for (const JPRankingInfo& e : ranking)
        sum += U(e.m_nWinType) * U(CHECK_WEIGHT_RANKING_WIN_TYPE) + U(e.m_nBallType) * U(CHECK_WEIGHT_RANKING_BALL_TYPE) +
               U(e.m_nWin) * U(CHECK_WEIGHT_RANKING_WIN) + U(e.m_nGet) * U(CHECK_WEIGHT_RANKING_GET);
    return Wrap(sum);
}

// The overloads without arguments take the current members and serve the writers. The loaders call
// the static ones with values not yet accepted, so one formula covers both directions.
int64_t UserDataManager::PlayDataCheckCount() const {
    return PlayDataCheckCount(m_nBallPool, m_nInBallTotal, m_nGetBallTotal, m_nWinJP, m_nWinSJP, m_nWinEXJP);
}
int64_t UserDataManager::JPPlayDataCheckCount() const { return JPPlayDataCheckCount(m_nPlayJPCnt); }
int64_t UserDataManager::WallDataCheckCount() const { return WallDataCheckCount(m_nJPCBlocking); }
int64_t UserDataManager::JPRankingCheckCount() const { return JPRankingCheckCount(m_pListJPRankingData); }

// Produces the line that ReadGuardedFile looks for: the marker, then the count times each rate.
// After wrapping, a product can be negative and is then written with its minus sign.
std::string UserDataManager::CheckLine(int64_t checkCount) {
    const int64_t check1 = Wrap(U(checkCount) * U(Constants::Value::SAVE_CHECK_CODE_RATE_1));
    const int64_t check2 = Wrap(U(checkCount) * U(Constants::Value::SAVE_CHECK_CODE_RATE_2));
    return "g1," + std::to_string(check1) + "," + std::to_string(check2) + "\n";
}

// =============================== file texts ===============================

std::string UserDataManager::PlayDataText() const {
    // Eleven fields on one line, in the order ParsePlayRecord reads them. The last one is added
    // separately so that no comma follows it. A fresh record begins "1000,0,0,150,0,0,0,0".
    std::string t;
    for (int64_t v : {m_nBallPool, m_nInBallTotal, m_nGetBallTotal}) t += std::to_string(v) + ",";
    for (int32_t v : {m_nBallBlue, m_nBallRed, m_nBallPurple, m_nBallBlack, m_nBallGold, m_nWinJP, m_nWinSJP})
        t += std::to_string(v) + ",";
    t += std::to_string(m_nWinEXJP) + "\n";
    return t + CheckLine(PlayDataCheckCount());
}

std::string UserDataManager::JPPlayDataText() const {
    // All counters go on a single line, one win type after the other. Each is followed by a comma,
    // the last one too; LoadJPPlayData picks fields by position and does not look past the final
    // counter.
    std::string t;
    for (const auto& row : m_nPlayJPCnt)
        for (int32_t n : row) t += std::to_string(n) + ",";
    return t + "\n" + CheckLine(JPPlayDataCheckCount());
}

std::string UserDataManager::WallDataText() const {
    // The filler lines carry nothing; they stay so that files stay interchangeable.
    std::string flags;
    // One field per wall, with a comma before each except the first: walls 1 and 3 raised give
    // "1,0,1,0" and so on. This has to remain the fourth line, since LoadWallData finds it by
    // counting.
    for (size_t i = 0; i < m_nJPCBlocking.size(); ++i) flags += (i ? "," : "") + std::string(m_nJPCBlocking[i] ? "1" : "0");
    return "1,0,0,0,1,1,0,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
           "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
           "1,1,0,0,1,1,0,1,1,1,0,0,0,0,0\n" +
           flags +
           "\n"
           "0,0,1,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,1,0,0,0,0,0,0\n"
           "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n" +
           CheckLine(WallDataCheckCount());
}

std::string UserDataManager::JPRankingText() const {
    // Writes every place in the list, best first, even those without a result, so the file has a
    // fixed number of data lines.
    std::string t;
    for (const JPRankingInfo& e : m_pListJPRankingData)
        t += std::to_string(e.m_nWinType) + "," + std::to_string(e.m_nBallType) + "," + std::to_string(e.m_nWin) +
             "," + std::to_string(e.m_nGet) + "\n";
    return t + CheckLine(JPRankingCheckCount());
}

std::string UserDataManager::SettingsText() const {
    // The first field is m_nVer, which LoadSettings reads back into m_nSavedVer. CheckVersion
    // therefore loads the news before it saves.
    return std::to_string(m_nVer) + "," + CsvField::Format(m_nMasVolSE) + "," + CsvField::Format(m_nMasVolBGM) + "," +
           std::to_string(m_nVib_JPC);
}

std::string UserDataManager::DayText() const {
    // Three lines: date, day count, gift flag. Month and day are not padded, and the time of day
    // is left out because CheckDay compares dates only.
    const auto date = DateOf(m_DT);
    return std::to_string(static_cast<int>(date.year())) + "," + std::to_string(static_cast<unsigned>(date.month())) +
           "," + std::to_string(static_cast<unsigned>(date.day())) + "\n" + std::to_string(m_nDayCnt) + "\n" +
           std::to_string(m_nGift) + "\n";
}

// =============================== play data files ===============================

void UserDataManager::SavePlayData() { WriteSaveFile(FN::DEF_FILENAME_PLAY_DATA, PlayDataText(), {}); }
void UserDataManager::SaveJPPlayData() { WriteSaveFile(FN::DEF_FILENAME_JP_PLAY_DATA, JPPlayDataText(), {}); }
void UserDataManager::SaveWallData() { WriteSaveFile(FN::DEF_FILENAME_WALL, WallDataText(), {}); }

void UserDataManager::LoadPlayData() {
    // Filled by the first callback and read by the second, which runs at the check line. If there
    // were several data lines, the last would replace the earlier ones.
    PlayRecord record;
    const GuardedRead result = ReadGuardedFile(
        FN::DEF_FILENAME_PLAY_DATA, "LoadPlayData", [&](const Fields& f) { record = ParsePlayRecord(f); },
        [&] {
            return PlayDataCheckCount(record.ballPool, record.inTotal, record.getTotal, record.winJP, record.winSJP,
                                      record.winEXJP);
        });
    // A missing file, a damaged line and a wrong check value all lead to the same fresh start
    // here.
    if (result != GuardedRead::Accepted) {
        InitPlayData();
        return;
    }
    m_nBallPool = record.ballPool;
    m_nInBallTotal = record.inTotal;
    m_nGetBallTotal = record.getTotal;
    m_nBallBlue = record.balls[0];
    m_nBallRed = record.balls[1];
    m_nBallPurple = record.balls[2];
    m_nBallBlack = record.balls[3];
    m_nBallGold = record.balls[4];
    m_nWinJP = record.winJP;
    m_nWinSJP = record.winSJP;
    m_nWinEXJP = record.winEXJP;
}

void UserDataManager::LoadJPPlayData() {
    JPPlayCounts counts{};
    int64_t checkCount = 0;
    const GuardedRead result = ReadGuardedFile(
        FN::DEF_FILENAME_JP_PLAY_DATA, "LoadJPPlayData",
        [&](const Fields& f) {
            // The position is row times row length plus column: with five colours, win type 1 and
            // colour 2 are read from field 7.
            for (size_t row = 0; row < counts.size(); ++row)
                for (size_t col = 0; col < counts[row].size(); ++col)
                    counts[row][col] = CsvField::NonNegative<int32_t>(f, row * counts[row].size() + col, "win counter");
            // Each data line adds to the count while replacing the counters.
            checkCount = Wrap(U(checkCount) + U(JPPlayDataCheckCount(counts)));
        },
        [&] { return checkCount; });
    if (result != GuardedRead::Accepted) {
        InitJPPlayData();
        return;
    }
    m_nPlayJPCnt = counts;
}

void UserDataManager::LoadWallData() {
    // Only the fourth non-check line describes the walls; the others are filler.
    constexpr int kFlagLine = 4;
    WallFlags flags{};
    int lines = 0;
    const GuardedRead result = ReadGuardedFile(
        FN::DEF_FILENAME_WALL, "LoadWallData",
        [&](const Fields& f) {
            if (++lines != kFlagLine) return;
            for (size_t i = 0; i < f.size(); ++i) {
                // Values below 1 are skipped before the range test, so surplus zeros at the end do
                // no harm. A raised flag at index 18 throws "wall 19 does not exist", and the
                // whole file is refused.
                if (CsvField::Integer<int32_t>(f[i]) < 1) continue;
                if (i >= flags.size()) throw std::out_of_range("wall " + std::to_string(i + 1) + " does not exist");
                flags[i] = true;
            }
        },
        [&] { return WallDataCheckCount(flags); });
    if (result != GuardedRead::Accepted) {
        InitWall();
        return;
    }
    m_nJPCBlocking = flags;
}

// =============================== settings and news ===============================

void UserDataManager::LoadSettings() {
    if (TextFileManager::GetSaveFileReader(FN::DEF_FILENAME_SETTINGS)) {
        try {
            const std::optional<std::string> line = TextFileManager::SaveFileReader->ReadLine();
            // Thrown on purpose into the handler below, so an empty file takes the same route to
            // the defaults as a bad field.
            if (!line || line->empty()) throw std::runtime_error("no settings line");
            const Fields f = CsvField::Split(*line);
            // Taken whole or not at all, so a damaged field cannot leave a mixture.
            const int32_t savedVer = CsvField::NonNegative<int32_t>(f, 0, "news version");
            const float se = CsvField::FloatIn(CsvField::At(f, 1), 0.0f, 1.0f, "effect volume");
            const float bgm = CsvField::FloatIn(CsvField::At(f, 2), 0.0f, 1.0f, "music volume");
            const int32_t vib = CsvField::IntegerIn<int32_t>(CsvField::At(f, 3), 0, 1, "vibration");
            m_nSavedVer = savedVer;
            m_nMasVolSE = se;
            m_nMasVolBGM = bgm;
            m_nVib_JPC = vib;
        } catch (const std::exception& e) {
            Log::Info(std::string("LoadSettings Exception:") + e.what());
            m_nSavedVer = 0;
            m_nMasVolSE = m_nMasVolBGM = 1.0f;
            m_nVib_JPC = 0;
            // This path returns early and needs its own close, which comes before the file is
            // moved aside.
            TextFileManager::CloseSaveFileReader();
            KeepAsideUnlessMissing(FN::DEF_FILENAME_SETTINGS, e.what());
            return;
        }
        TextFileManager::CloseSaveFileReader();
        return;
    }
    // Reached when the file could not be opened. An unusable file is set aside before the write
    // below puts a new one in its place.
    KeepAsideUnlessMissing(FN::DEF_FILENAME_SETTINGS, TextFileManager::strLoadError);
    // First launch: vibration starts off, whether or not the file can be created.
    m_nSavedVer = 0;
    m_nVib_JPC = 0;
    m_nMasVolSE = m_nMasVolBGM = 1.0f;
    WriteSaveFile(FN::DEF_FILENAME_SETTINGS, SettingsText(), "LoadSettings GetSaveFileWriter false");
}

void UserDataManager::SaveSettings() {
    WriteSaveFile(FN::DEF_FILENAME_SETTINGS, SettingsText(), "SaveSettings GetSaveFileWriter false");
}

void UserDataManager::LoadNews() {
    // Without the packaged file, the version and text keep their current values, and CheckVersion
    // then compares against those.
    if (!TextFileManager::GetAssetFileReader(FN::DEF_FILENAME_NEWS)) return;
    try {
        TextLineReader& reader = *TextFileManager::AssetFileReader;
        // The first line is the version and all the rest is the text. The number is parsed before
        // either member is assigned, so an unreadable version leaves both as they were.
        const int32_t version = CsvField::Integer<int32_t>(reader.ReadLine().value_or(std::string()));
        m_nVer = version;
        m_nStrNews = reader.ReadToEnd();
    } catch (const std::exception& e) {
        Log::Info(std::string("LoadNews Exception:") + e.what());
    }
    TextFileManager::CloseAssetFileReader();
}

// True when the packaged news is newer than what the player has seen. Saved 3 against packaged 4
// returns true and stores 4, so once that write succeeds the next call returns false. LoadSettings
// also reloads the volumes and vibration, so unsaved changes to them do not survive this call.
bool UserDataManager::CheckVersion() {
    LoadSettings();
    LoadNews();
    if (m_nSavedVer >= m_nVer) return false;
    m_nSavedVer = m_nVer;
    SaveSettings();
    return true;
}

// =============================== play day ===============================

bool UserDataManager::CheckDay() {
    // A new play day is a later calendar date than the counted one. A clock set back
    // before m_DT gives no new day until the date has passed m_DT's again.
    const LocalTime now = Now();
    // Whole dates are compared, not elapsed hours: a day counted at 23:50 is followed by a new one
    // at 00:10. From kNoDay any present date is later, so the first check takes the count from 0
    // to 1.
    if (std::chrono::floor<std::chrono::days>(m_DT) >= std::chrono::floor<std::chrono::days>(now)) return false;
    m_DT = now;
    // Stops at the largest value, since a signed overflow would be undefined. Nothing is written
    // here; the new day is kept only once SaveDay runs.
    if (m_nDayCnt < std::numeric_limits<int32_t>::max()) ++m_nDayCnt;
    m_nGift = 1;
    return true;
}

void UserDataManager::LoadDay() {
    using namespace std::chrono;
    if (!TextFileManager::GetSaveFileReader(FN::DEF_FILENAME_DAY)) {
        KeepAsideUnlessMissing(FN::DEF_FILENAME_DAY, TextFileManager::strLoadError);
        // With kNoDay as the date, the next CheckDay counts the first play day.
        m_nDayCnt = 0;
        m_nGift = 1;
        m_DT = kNoDay;
        return;
    }
    try {
        TextLineReader& reader = *TextFileManager::SaveFileReader;
        const std::string dateLine = reader.ReadLine().value_or(std::string());
        const Fields date = CsvField::Split(dateLine);
        const year_month_day ymd{year{CsvField::IntegerIn<int32_t>(CsvField::At(date, 0), 1900, 9999, "year")},
                                 month{CsvField::IntegerIn<uint32_t>(CsvField::At(date, 1), 1, 12, "month")},
                                 day{CsvField::IntegerIn<uint32_t>(CsvField::At(date, 2), 1, 31, "day")}};
        // The range checks look at each part alone and would let 31 April through; only the
        // combined date shows that it does not exist.
        if (!ymd.ok()) throw std::out_of_range("impossible date");
        const int32_t dayCnt = CsvField::IntegerIn<int32_t>(reader.ReadLine().value_or(std::string()), 0,
                                                       std::numeric_limits<int32_t>::max(), "day count");
        const int32_t gift = CsvField::IntegerIn<int32_t>(reader.ReadLine().value_or(std::string()), 0, 1, "gift");
        // Assigned after all three lines have been read, so a bad later line cannot leave a mixed
        // state. The moment becomes midnight of the saved date.
        m_DT = local_days{ymd};
        m_nDayCnt = dayCnt;
        m_nGift = gift;
    } catch (const std::exception& e) {
        Log::Info(std::string("LoadDay Exception:") + e.what());
        m_nDayCnt = 0;
        m_nGift = 1;
        m_DT = kNoDay;
        TextFileManager::CloseSaveFileReader();
        KeepAsideUnlessMissing(FN::DEF_FILENAME_DAY, e.what());
        return;
    }
    TextFileManager::CloseSaveFileReader();
}

void UserDataManager::SaveDay() { WriteSaveFile(FN::DEF_FILENAME_DAY, DayText(), "SaveDay GetSaveFileWriter false"); }

// Lets callers without a pointer save the day; it does nothing while no instance is registered.
void UserDataManager::SaveDayStatic() {
    if (inst) inst->SaveDay();
}

// =============================== jackpot history ===============================

bool UserDataManager::SaveJPRanking(int32_t nWinType, int32_t nBallType, int32_t nWin, int32_t nGet) {
    auto& list = m_pListJPRankingData;
    // Finds the first place with a smaller get value. Equal values keep their rank above the
    // newcomer: with 500, 300, 300, 100 a new 300 lands at index 3. If no place is smaller,
    // nothing is changed or written.
    size_t p = 0;
    while (p < list.size() && list[p].m_nGet >= nGet) ++p;
    if (p == list.size()) return false;
    // Moves entries down starting from the end, so each is copied before it is overwritten. The
    // last one drops out of the list.
    for (size_t i = list.size() - 1; i > p; --i) list[i] = list[i - 1];
    list[p] = JPRankingInfo{nWinType, nBallType, nWin, nGet};
    WriteSaveFile(FN::DEF_FILENAME_JP_RANKING, JPRankingText(), "SaveJPRanking GetSaveFileWriter false");
    return true;
}

// Resets the list and writes it straight away. When LoadJPRanking calls it, an unusable old file
// has already been set aside.
void UserDataManager::SaveDafaultJPRanking() {
    m_pListJPRankingData.fill(JPRankingInfo{Constants::Value::WinType::JP, 0, 0, 0});
    WriteSaveFile(FN::DEF_FILENAME_JP_RANKING, JPRankingText(), {});
}

void UserDataManager::LoadJPRanking() {
    JPRanking entries = m_pListJPRankingData;
    size_t read = 0;
    const GuardedRead result = ReadGuardedFile(
        FN::DEF_FILENAME_JP_RANKING, "LoadJPRanking",
        [&](const Fields& f) {
            // More lines than places would write past the array; the exception makes the result
            // Failed instead.
            if (read >= entries.size()) throw std::out_of_range("more than " + std::to_string(entries.size()) + " entries");
            JPRankingInfo& e = entries[read++];
            e.m_nWinType = CsvField::IntegerIn<int32_t>(CsvField::At(f, 0), 0, Constants::Value::WinType::Count - 1, "win type");
            e.m_nBallType = CsvField::IntegerIn<int32_t>(CsvField::At(f, 1), 0, DEF_BALL_COLOR_NUM - 1, "ball type");
            e.m_nWin = CsvField::NonNegative<int32_t>(f, 2, "win");
            e.m_nGet = CsvField::NonNegative<int32_t>(f, 3, "get");
        },
        [&] { return JPRankingCheckCount(entries); });
    switch (result) {
        case GuardedRead::Accepted:
            m_pListJPRankingData = entries;
            break;
        case GuardedRead::Mismatch:
            // Ten empty places; the file was kept aside, the next result writes a new one.
            m_pListJPRankingData.fill(JPRankingInfo{});
            break;
        case GuardedRead::Failed:
            // A missing file also counts as Failed, so a first start creates the history file
            // here.
            SaveDafaultJPRanking();
            break;
    }
}

// Lists the names in the order given, one per line, and ends with a blank line so that other text
// can follow.
std::string UserDataManager::KeptAsideNotice(const std::vector<std::string>& keptNames) {
    if (keptNames.empty()) return {};
    std::string text = "保存データの一部が読めなかったため、\n"
                       "その部分は新しいデータで始めます。\n"
                       "元のファイルはこの名前で残しました：\n";
    for (const std::string& name : keptNames) text += name + "\n";
    return text + "\n";
}

std::string UserDataManager::GetDigit(int32_t n) {
    // Limits n before it becomes an index: 1 maps to index 0 and 12 to index 11, while anything
    // else gives a full-width space.
    if (n < 1 || n > static_cast<int32_t>(kLargeNumberUnits.size())) return "　";
    return kLargeNumberUnits[static_cast<size_t>(n - 1)];
}

}  // namespace game
