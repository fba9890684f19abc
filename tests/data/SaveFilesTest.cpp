/*
 * Tests the save files for play data, JP counters, walls and ranking: exact bytes, round trips,
 * defaults, and what happens when a file is damaged. SaveFiles() describes each of the four by the
 * same set of functions, so that the damage test can combine every file with every kind of damage.
 * A file ends in a line starting with "g1," that holds two check values; a file that fails to load
 * is moved aside and defaults take its place. The log and the list of files kept aside carry over
 * between loads, so tests empty them before the load they judge.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "DataTestSupport.h"
#include "core/MainManager.h"
#include "data/TextFileManager.h"
#include "data/UserDataManager.h"

namespace {

using datatest::kBom;
using game::JPRankingInfo;
using game::UserDataManager;

class SaveFilesTest : public datatest::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        // Load reports its end through this link by setting m_nIsLoaded. The extra managers that
        // tests create to read files back are not given a controller.
        data.mm = &controller;
    }
    game::MainManager controller;
    UserDataManager data;
};

// ---- text surgery on a saved file ----

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Replaces the first match only. A pattern that is not there fails the test, because an edit
    // that changed nothing would otherwise pass for damage. ASSERT cannot be used here, as it
    // returns without a value.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "'" << from << "' not in " << text;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string InsertBeforeCheckLine(std::string text, const std::string& line) {
    // The line must bring its own newline. Without a check line, find gives npos and insert
    // throws, so callers make sure that it is there.
    text.insert(text.find("g1,"), line);
    return text;
}

// Replaces line `index` (0-based, after the byte-order mark) of the text.
std::string ReplaceLine(const std::string& text, size_t index, const std::string& line) {
    std::vector<std::string> lines;
    // Skips the three bytes of the byte-order mark, which is put back when the lines are joined.
    std::string body = text.substr(3);
    size_t start = 0;
    // Text after the last newline is dropped, so this suits only files that end in a newline, as
    // the saved ones do.
    for (size_t nl; (nl = body.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(body.substr(start, nl - start));
    // at() throws if the file has fewer lines than expected.
    lines.at(index) = line;
    std::string out = kBom;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// ---- non-default states and the defaults they must fall back to ----

void SetPlayData(UserDataManager& d) {
    // Each value differs from its default and from the others, so a load that resets nothing, or
    // that mixes up fields, shows. The damage edits search for the literals 12345 and 11.
    d.m_nBallPool = 12345;
    d.m_nInBallTotal = 678;
    d.m_nGetBallTotal = 910;
    d.m_nBallBlue = 11;
    d.m_nBallRed = 12;
    d.m_nBallPurple = 13;
    d.m_nBallBlack = 14;
    d.m_nBallGold = 15;
    d.m_nWinJP = 777;
    d.m_nWinSJP = 1888;
    d.m_nWinEXJP = 6001;
}

bool PlayDataIsDefault(const UserDataManager& d) {
    // The same values as the first line that a new manager writes: 1000 balls in the pool, 150
    // blue balls and the three wins of 500, 1500 and 5000.
    return d.m_nBallPool == 1000 && d.m_nInBallTotal == 0 && d.m_nGetBallTotal == 0 && d.m_nBallBlue == 150 &&
           d.m_nBallRed == 0 && d.m_nBallPurple == 0 && d.m_nBallBlack == 0 && d.m_nBallGold == 0 &&
           d.m_nWinJP == 500 && d.m_nWinSJP == 1500 && d.m_nWinEXJP == 5000;
}

void SetJPPlayData(UserDataManager& d) {
    // Counts 1 to 55 row by row: [0][0] is 1 and [10][4] is 10 * 5 + 4 + 1 = 55. Edits rely on 1
    // being first and 55 being last in the line.
    for (size_t r = 0; r < d.m_nPlayJPCnt.size(); ++r)
        for (size_t c = 0; c < d.m_nPlayJPCnt[r].size(); ++c) d.m_nPlayJPCnt[r][c] = static_cast<int32_t>(r * 5 + c + 1);
}

bool JPPlayDataIsDefault(const UserDataManager& d) {
    for (const auto& row : d.m_nPlayJPCnt)
        for (int32_t n : row)
            if (n != 0) return false;
    return true;
}

void SetWalls(UserDataManager& d) {
    // Clears first, since the manager may still hold walls from an earlier case. 0 and 17 are the
    // two ends of the 18 flags, where an index that is off by one would show.
    d.m_nJPCBlocking.fill(false);
    d.m_nJPCBlocking[0] = d.m_nJPCBlocking[4] = d.m_nJPCBlocking[17] = true;
}

bool WallsAreDown(const UserDataManager& d) {
    for (bool f : d.m_nJPCBlocking)
        if (f) return false;
    return true;
}

void SetRanking(UserDataManager& d) {
    // Entries stand in falling order of their last number, the get: 900, 800, 700, 90, then zeros.
    // A new result with a get of 1 therefore lands at index 4.
    d.m_pListJPRankingData.fill(JPRankingInfo{8, 0, 0, 0});
    d.m_pListJPRankingData[0] = {8, 1, 500, 900};
    d.m_pListJPRankingData[1] = {9, 2, 1500, 800};
    d.m_pListJPRankingData[2] = {10, 4, 5000, 700};
    d.m_pListJPRankingData[3] = {1, 0, 100, 90};
}

bool RankingIsEmpty(const UserDataManager& d) {
    // The win type is left out on purpose: depending on how loading failed, the entries are
    // JPRankingInfo{} or {8, 0, 0, 0}, and both count as empty.
    for (const auto& e : d.m_pListJPRankingData)
        if (e.m_nWin != 0 || e.m_nGet != 0) return false;
    return true;
}

// One entry describes one save file, so the tests can loop over files without knowing their
// fields. The damage functions take the whole good file, byte-order mark included, and return the
// whole damaged one.
struct SaveFile {
    const char* who;   // loader name in the log
    const char* name;  // file name
    std::function<void(UserDataManager&)> set;
    std::function<void(UserDataManager&)> save;
    std::function<void(UserDataManager&)> load;
    std::function<bool(const UserDataManager&)> isDefault;
    std::function<std::string(const UserDataManager&)> text;  // the file's text after the byte-order mark
    // File-specific damage: a one-digit edit, a non-numeric field, an extra line, and
    // a value out of range behind a valid check.
    std::function<std::string(const std::string&)> handEdit, nonNumeric, extraLine, outOfRange;
};

const std::vector<SaveFile>& SaveFiles() {
    // "\xBF" and "1," are separate literals because a hex escape swallows all hex digits that
    // follow it. The \xBF is the last byte of the byte-order mark and ties the edit to the first
    // number. In substr(3, find - 2) the length covers the first line with its newline. The extra
    // wall line goes in front, which pushes the flags out of the fourth place. SaveJPRanking adds
    // an entry in order to write the file, as the ranking is saved only when it changes.
    static const std::vector<SaveFile> files = {
        {"LoadPlayData", "temp0002.csv", SetPlayData, [](auto& d) { d.SavePlayData(); },
         [](auto& d) { d.LoadPlayData(); }, PlayDataIsDefault, [](const auto& d) { return d.PlayDataText(); },
         [](const std::string& t) { return Replace(t, "12345,", "12346,"); },
         [](const std::string& t) { return Replace(t, "12345,", "12x45,"); },
         [](const std::string& t) { return InsertBeforeCheckLine(t, "99999,678,910,11,12,13,14,15,777,1888,6001\n"); },
         // Coloured counts are outside the check, so the check stays valid.
         [](const std::string& t) { return Replace(t, ",11,", ",-11,"); }},
        {"LoadJPPlayData", "temp0008.csv", SetJPPlayData, [](auto& d) { d.SaveJPPlayData(); },
         [](auto& d) { d.LoadJPPlayData(); }, JPPlayDataIsDefault, [](const auto& d) { return d.JPPlayDataText(); },
         [](const std::string& t) { return Replace(t, "\xBF" "1,", "\xBF" "2,"); },
         [](const std::string& t) { return Replace(t, "\xBF" "1,", "\xBF" "one,"); },
         [](const std::string& t) { return InsertBeforeCheckLine(t, t.substr(3, t.find('\n') - 2)); },
         [](const std::string&) {
             // A negative counter, with the check made to match it.
             UserDataManager probe;
             // Same counters as the saved file apart from the first. The text is built after the
             // change, so its check line agrees with -1 and only the range check can refuse it.
             SetJPPlayData(probe);
             probe.m_nPlayJPCnt[0][0] = -1;
             return std::string(kBom) + probe.JPPlayDataText() + "\n";
         }},
        {"LoadWallData", "temp0005.csv", SetWalls, [](auto& d) { d.SaveWallData(); },
         [](auto& d) { d.LoadWallData(); }, WallsAreDown, [](const auto& d) { return d.WallDataText(); },
         [](const std::string& t) { return ReplaceLine(t, 3, "1,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1"); },
         [](const std::string& t) { return ReplaceLine(t, 3, "1,x,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1"); },
         [](const std::string& t) { return std::string(kBom) + "0,0\n" + t.substr(3); },
         [](const std::string& t) { return ReplaceLine(t, 3, "1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1,1"); }},
        {"LoadJPRanking", "temp0003.csv", SetRanking, [](auto& d) { d.SaveJPRanking(0, 0, 1, 1); },
         [](auto& d) { d.LoadJPRanking(); }, RankingIsEmpty, [](const auto& d) { return d.JPRankingText(); },
         [](const std::string& t) { return Replace(t, ",900\n", ",990\n"); },
         [](const std::string& t) { return Replace(t, ",900\n", ",9OO\n"); },
         [](const std::string& t) { return InsertBeforeCheckLine(t, "8,0,0,0\n"); },  // an eleventh entry
         [](const std::string& t) {
             // Win type 11 does not exist; the check is made to match it.
             std::string edited = Replace(t, "8,1,500,900", "11,1,500,900");
             // Rebuilds in memory what the edited file says, so that the check count is computed
             // for win type 11. The old check line is then cut off and the new one put in its
             // place.
             UserDataManager probe;
             SetRanking(probe);
             probe.m_pListJPRankingData[4] = {0, 0, 1, 1};  // what the saver added
             probe.m_pListJPRankingData[0].m_nWinType = 11;
             return edited.substr(0, edited.find("g1,")) + UserDataManager::CheckLine(probe.JPRankingCheckCount()) +
                    "\n";
         }},
    };
    return files;
}

// One way to spoil a file. With an empty apply the file is removed, and asDirectory then puts a
// directory of the same name there.
struct Damage {
    const char* what;
    const char* logFragment;  // follows the loader's name; null: any reason the loader gives
    std::function<std::string(const SaveFile&, const std::string&)> apply;  // empty: remove the file
    bool asDirectory = false;
};

TEST_F(SaveFilesTest, DamagedFilesFallBackToDefaultsAndSayWhy) {
    // The log fragments tell at which stage a file is refused: on opening, at the end of the file,
    // while parsing a field, or when the check values are compared. Cutting at the check line + 5
    // keeps "g1," and two more characters, so the second check value is missing.
    const std::vector<Damage> damages = {
        {"missing", " GetSaveFileReader false", nullptr},
        {"unreadable (a directory)", " GetSaveFileReader false", nullptr, true},
        {"empty", ": end of file before the check line", [](auto&, auto&) { return std::string(); }},
        {"byte-order mark only", ": end of file before the check line", [](auto&, auto&) { return std::string(kBom); }},
        {"truncated before the check line", ": end of file before the check line",
         [](auto&, const std::string& t) { return t.substr(0, t.find("g1,")); }},
        {"truncated inside the check line", " Exception:",
         [](auto&, const std::string& t) { return t.substr(0, t.find("g1,") + 5); }},
        {"cut in the middle", nullptr, [](auto&, const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"wrong check value", ": check values do not match",
         [](auto&, const std::string& t) {
             // Changes only the last digit of the second check value, with 9 turning into 0, so
             // the file stays well formed and just the comparison can fail.
             std::string out = t;
             const size_t last = out.find_last_of("0123456789");
             out[last] = out[last] == '9' ? '0' : static_cast<char>(out[last] + 1);
             return out;
         }},
        {"check line missing its prefix", nullptr,
         [](auto&, const std::string& t) { return Replace(t, "g1,", "x1,"); }},
        {"blank line before the check line", ": empty line before the check line",
         [](auto&, const std::string& t) { return InsertBeforeCheckLine(t, "\n"); }},
        {"hand-edited value", ": check values do not match", [](const SaveFile& f, const std::string& t) { return f.handEdit(t); }},
        {"non-numeric field", " Exception:", [](const SaveFile& f, const std::string& t) { return f.nonNumeric(t); }},
        {"extra line", nullptr, [](const SaveFile& f, const std::string& t) { return f.extraLine(t); }},
        {"value out of range", " Exception:", [](const SaveFile& f, const std::string& t) { return f.outOfRange(t); }},
    };
    for (const SaveFile& file : SaveFiles()) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(file.name) + ": " + damage.what);
            // The case before may have left a new file or a directory under this name; remove_all
            // handles both.
            std::filesystem::remove_all(PathOf(file.name));
            file.set(data);
            file.save(data);
            const std::string good = Get(file.name);
            // The damage functions look for this prefix and would throw or cut in the wrong place
            // without it.
            ASSERT_NE(good.find("g1,"), std::string::npos);
            if (damage.apply) {
                Put(file.name, damage.apply(file, good));
            } else {
                std::filesystem::remove(PathOf(file.name));
                if (damage.asDirectory) std::filesystem::create_directory(PathOf(file.name));
            }
            // Read before loading, because the load moves the file away.
            const std::string damaged = damage.apply ? Get(file.name) : std::string();
            file.set(data);  // memory holds other values than the defaults
            log_.Clear();
            // Taking the list also empties it, so the count below belongs to this load alone.
            game::TextFileManager::TakeKeptAside();
            file.load(data);
            EXPECT_TRUE(file.isDefault(data));
            // Whatever was there is kept aside as it was, before anything replaces it.
            const std::vector<std::string> kept = game::TextFileManager::TakeKeptAside();
            // Only a file that never existed leaves nothing to keep; a directory in its place is
            // kept like a file.
            if (!damage.apply && !damage.asDirectory) {
                EXPECT_TRUE(kept.empty()) << "nothing to keep";
            } else {
                ASSERT_EQ(kept.size(), 1u);
                // rfind from position 0 finding a match at 0 means "starts with"; the rest of the
                // name is left open.
                EXPECT_EQ(kept[0].rfind(std::string(file.name) + ".damaged-", 0), 0u) << kept[0];
                EXPECT_EQ(std::filesystem::is_directory(PathOf(kept[0])), damage.asDirectory);
                if (damage.apply) {
                    EXPECT_EQ(Get(kept[0]), damaged);
                }
                EXPECT_TRUE(log_.Contains("Kept aside " + std::string(file.name) + " as " + kept[0]));
                // Removed so that the next case starts without kept files from this one.
                std::filesystem::remove_all(PathOf(kept[0]));
            }
            const std::string who = file.who;
            EXPECT_FALSE(log_.Contains(who + ": check values match"));
            if (damage.logFragment) {
                EXPECT_TRUE(log_.Contains(who + damage.logFragment));
            } else {
                // Where such damage strikes depends on the file, so either form of refusal will
                // do. Half of one file may end inside a number and half of another between two
                // lines.
                EXPECT_TRUE(log_.Contains(who + ": ") || log_.Contains(who + " Exception:"));
            }
            EXPECT_FALSE(game::TextFileManager::SaveFileReader) << "reader left open";
        }
    }
}

TEST_F(SaveFilesTest, EachFileRoundTripsItsValues) {
    for (const SaveFile& file : SaveFiles()) {
        SCOPED_TRACE(file.name);
        file.set(data);
        file.save(data);
        // A new manager holds defaults, so values that match the file can only have come from it.
        UserDataManager fresh;
        log_.Clear();
        file.load(fresh);
        EXPECT_TRUE(log_.Contains(std::string(file.who) + ": check values match"));
        // Writing out the loaded state must give the file again byte for byte, which also covers
        // fields that are not compared one by one below.
        EXPECT_EQ(Get(file.name), kBom + file.text(fresh) + "\n");
    }
    // Values, field by field.
    UserDataManager loaded;
    // Reads the files that the loop above left on disk, one for each loader.
    loaded.LoadPlayData();
    loaded.LoadJPPlayData();
    loaded.LoadWallData();
    loaded.LoadJPRanking();
    EXPECT_EQ(loaded.m_nBallPool, 12345);
    EXPECT_EQ(loaded.m_nInBallTotal, 678);
    EXPECT_EQ(loaded.m_nGetBallTotal, 910);
    EXPECT_EQ(loaded.m_nBallGold, 15);
    EXPECT_EQ(loaded.m_nWinEXJP, 6001);
    EXPECT_EQ(loaded.m_nPlayJPCnt, data.m_nPlayJPCnt);
    EXPECT_EQ(loaded.m_nJPCBlocking, data.m_nJPCBlocking);
    // Includes the entry that SaveJPRanking added, since data still holds it after saving.
    EXPECT_EQ(loaded.m_pListJPRankingData, data.m_pListJPRankingData);
}

TEST_F(SaveFilesTest, FilesAreWrittenByteForByte) {
    // Both check values are one weighted sum times 48271 and 69621. Here the sum is 114009: 114009
    // * 48271 = 5503328439 and 114009 * 69621 = 7937420589.
    data.SavePlayData();
    // The check values pass 2^31, so they must be read and written as 64-bit.
    EXPECT_EQ(Get("temp0002.csv"), std::string(kBom) +
                                       "1000,0,0,150,0,0,0,0,500,1500,5000\n"
                                       "g1,5503328439,7937420589\n"
                                       "\n");

    // The flags are in the fourth of the six data lines, with a 1 at places 0, 4 and 17; other
    // tests edit that line as index 3. The check sum here is 1012, and 1012 * 48271 = 48850252.
    data.m_nJPCBlocking[0] = data.m_nJPCBlocking[4] = data.m_nJPCBlocking[17] = true;
    data.SaveWallData();
    EXPECT_EQ(Get("temp0005.csv"), std::string(kBom) +
                                       "1,0,0,0,1,1,0,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                                       "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                                       "1,1,0,0,1,1,0,1,1,1,0,0,0,0,0\n"
                                       "1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,1\n"
                                       "0,0,1,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,1,0,0,0,0,0,0\n"
                                       "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                                       "g1,48850252,70456452\n"
                                       "\n");

    // Ten equal entries give a check sum of 8000240, and 8000240 * 48271 = 386179585040.
    data.SaveDafaultJPRanking();
    std::string history = kBom;
    for (int i = 0; i < 10; ++i) history += "8,0,0,0\n";
    EXPECT_EQ(Get("temp0003.csv"), history + "g1,386179585040,556984709040\n\n");

    // The last of the 55 counters, so 54 zeros come before it. The line keeps a comma after its
    // last number.
    data.m_nPlayJPCnt[10][4] = 2;
    data.SaveJPPlayData();
    std::string counts = kBom;
    for (int i = 0; i < 54; ++i) counts += "0,";
    // 2 × weight 31 = 62.
    EXPECT_EQ(Get("temp0008.csv"), counts + "2,\ng1," + std::to_string(62 * 48271) + "," +
                                       std::to_string(62 * 69621) + "\n\n");
}

TEST_F(SaveFilesTest, FirstLaunchGivesEveryDefault) {
    // Starting from other values shows that Load sets the defaults itself when no file exists.
    SetPlayData(data);
    SetWalls(data);
    data.Load();
    EXPECT_TRUE(PlayDataIsDefault(data));
    EXPECT_TRUE(JPPlayDataIsDefault(data));
    EXPECT_TRUE(WallsAreDown(data));
    for (const auto& e : data.m_pListJPRankingData) EXPECT_EQ(e, (JPRankingInfo{8, 0, 0, 0}));
    // The ranking differs from the other three files here: its loader writes the defaults as soon
    // as it finds no file.
    EXPECT_TRUE(Exists("temp0003.csv")) << "the default history is written at once";
    EXPECT_EQ(data.m_nDayCnt, 0);
    EXPECT_EQ(data.m_nGift, 1);
    EXPECT_EQ(data.m_DT, UserDataManager::kNoDay);
    EXPECT_TRUE(controller.m_nIsLoaded);
    // Files of the play data are written only by a save.
    EXPECT_FALSE(Exists("temp0002.csv"));
    EXPECT_FALSE(Exists("temp0005.csv"));
    EXPECT_FALSE(Exists("temp0008.csv"));
}

TEST_F(SaveFilesTest, ColouredBallCountsAreOutsideTheCheck) {
    data.SavePlayData();
    // Changes the five coloured counts and leaves the check line alone. The load must still accept
    // the file and take the new counts over.
    Put("temp0002.csv", Replace(Get("temp0002.csv"), "1000,0,0,150,0,0,0,0,", "1000,0,0,7,8,9,10,11,"));
    data.LoadPlayData();
    EXPECT_EQ(data.m_nBallBlue, 7);
    EXPECT_EQ(data.m_nBallGold, 11);
    EXPECT_EQ(data.m_nBallPool, 1000);
}

TEST_F(SaveFilesTest, JPPlayLineWithFewerThan55NumbersGivesZeros) {
    SetJPPlayData(data);
    data.SaveJPPlayData();
    // Takes the 55 away but keeps the comma after 54, so the line is one number short. The 54
    // readable counters must not be used either.
    Put("temp0008.csv", Replace(Get("temp0008.csv"), ",55,\n", ",\n"));
    data.LoadJPPlayData();
    EXPECT_TRUE(JPPlayDataIsDefault(data));
    EXPECT_TRUE(log_.Contains("LoadJPPlayData Exception:"));
}

TEST_F(SaveFilesTest, LastOfSeveralDataLinesCounts) {
    SetPlayData(data);
    data.SavePlayData();
    // The line of fives has no check line of its own. The load passes because the check is made
    // against the values read last, those of the real line.
    Put("temp0002.csv", std::string(kBom) + "5,5,5,5,5,5,5,5,5,5,5\n" + Get("temp0002.csv").substr(3));
    UserDataManager fresh;
    fresh.LoadPlayData();
    EXPECT_EQ(fresh.m_nBallPool, 12345);
}

TEST_F(SaveFilesTest, WallLineRules) {
    struct Case {
        const char* line;
        std::vector<int> raised;  // walls up after loading, 0-based
    };
    const std::vector<Case> cases = {
        {"0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", {1}},       // any value of 1 or more raises
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0", {17}},    // a 19th field of 0 is harmless
        {"1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1", {}},      // a 19th raised wall does not exist
        {"0,0,1,-3", {2}},                                  // a short line, negatives stay down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Saves the walls that the case should lead to, which yields a check line that fits them.
        UserDataManager expected;
        for (int i : c.raised) expected.m_nJPCBlocking[static_cast<size_t>(i)] = true;
        expected.SaveWallData();
        // Same check as the expected walls, but the flag line as the case gives it.
        Put("temp0005.csv", ReplaceLine(Get("temp0005.csv"), 3, c.line));
        UserDataManager loaded;
        loaded.LoadWallData();
        // A refused file leaves all walls down. That is the outcome of the third case, where the
        // raised 19th flag makes the loader reject the line although its first flag is 1 as well.
        EXPECT_EQ(loaded.m_nJPCBlocking, expected.m_nJPCBlocking);
    }
}

TEST_F(SaveFilesTest, RankingInsertionRules) {
    // Nine gets of 500 and a last one of 400 leave a gap in which a new result can take exactly
    // the tenth place.
    data.m_pListJPRankingData.fill(JPRankingInfo{8, 0, 1000, 500});
    data.m_pListJPRankingData[9] = {8, 0, 1000, 400};

    // A get of 400 does not beat the tenth entry's 400, so the result falls off the end and the
    // list stays as it is.
    EXPECT_FALSE(data.SaveJPRanking(9, 1, 2000, 400)) << "an equal get ranks behind";
    EXPECT_FALSE(Exists("temp0003.csv")) << "nothing written when nothing changed";

    // 450 is below the nine entries of 500 and above 400, so nothing else has to move.
    EXPECT_TRUE(data.SaveJPRanking(9, 1, 2000, 450));
    EXPECT_EQ(data.m_pListJPRankingData[9], (JPRankingInfo{9, 1, 2000, 450})) << "only the last place is replaced";
    EXPECT_EQ(data.m_pListJPRankingData[8], (JPRankingInfo{8, 0, 1000, 500}));

    // 501 beats all ten, so each entry moves down one place. The 450 entry falls out and the ninth
    // becomes the tenth.
    EXPECT_TRUE(data.SaveJPRanking(10, 4, 5000, 501));
    EXPECT_EQ(data.m_pListJPRankingData[0], (JPRankingInfo{10, 4, 5000, 501}));
    EXPECT_EQ(data.m_pListJPRankingData[9], (JPRankingInfo{8, 0, 1000, 500})) << "the old tenth drops out";

    UserDataManager loaded;
    loaded.LoadJPRanking();
    EXPECT_EQ(loaded.m_pListJPRankingData, data.m_pListJPRankingData);
}

TEST_F(SaveFilesTest, RejectedHistoryIsKeptAsideWhileALostCheckLineGivesTheDefaultHistory) {
    SetRanking(data);
    data.SaveJPRanking(0, 0, 1, 1);
    // The number stays readable and in order, so only the check values can give the edit away.
    const std::string edited = Replace(Get("temp0003.csv"), ",900\n", ",901\n");
    Put("temp0003.csv", edited);
    data.LoadJPRanking();
    for (const auto& e : data.m_pListJPRankingData) EXPECT_EQ(e, JPRankingInfo{});
    EXPECT_FALSE(Exists("temp0003.csv")) << "a wrong check is not rewritten, the next result writes anew";
    const std::vector<std::string> kept = game::TextFileManager::TakeKeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Get(kept[0]), edited);

    // The same edited entries, now without a check line. There is nothing to compare with, and the
    // loader treats this as a lost file: it keeps the cut one aside and writes the default
    // history.
    Put("temp0003.csv", edited.substr(0, edited.find("g1,")));
    data.LoadJPRanking();
    for (const auto& e : data.m_pListJPRankingData) EXPECT_EQ(e, (JPRankingInfo{8, 0, 0, 0}));
    ASSERT_EQ(game::TextFileManager::TakeKeptAside().size(), 1u) << "the cut file too is kept";
    // A second manager reads the file that the load has just written.
    UserDataManager reread;
    log_.Clear();
    reread.LoadJPRanking();
    EXPECT_TRUE(log_.Contains("LoadJPRanking: check values match")) << "the default history passes its check";
}

// A save that is there but cannot be used is moved aside, the player is told once,
// and the game goes on; the next launch finds the new files and tells nothing.
TEST_F(SaveFilesTest, UnusableSavesAreKeptAsideAndToldOfOnce) {
    // A name for the trace, the save file to replace, and a function that puts the odd object at
    // that path.
    struct Odd {
        const char* what;
        const char* file;
        std::function<void(const std::filesystem::path&)> make;
    };
    // Opening a FIFO for reading can wait for a writer that never comes, and /dev/zero never ends.
    // A loader that simply read to the end would hang on these two, so they must be turned down
    // before that. 2 << 20 is 2097152 bytes.
    const Odd cases[] = {
        {"a flipped bit in the play data", "temp0002.csv",
         [](const std::filesystem::path& p) {
             std::string t = UserDataManager().PlayDataText();
             t[0] ^= 0x02;  // "1000" becomes "3000"
             std::ofstream(p, std::ios::binary) << kBom << t << "\n";
         }},
        {"a FIFO in place of the day file", "temp0007.csv",
         [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to an endless device in place of the settings", "temp0001.csv",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a wall file of 2 MB", "temp0005.csv",
         [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << std::string(2 << 20, '1'); }},
    };
    for (const Odd& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before ended with a full set of saves; wiping the folder leaves the odd object
        // as the only thing to find.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.make(PathOf(c.file));
        // symlink_status looks at the link itself, while status would report the device behind it.
        // Taken before Load, which moves the object.
        const auto type = std::filesystem::symlink_status(PathOf(c.file)).type();
        UserDataManager first;
        first.Load();
        const std::vector<std::string> kept = game::TextFileManager::TakeKeptAside();
        // The other save files are missing, not damaged, so they add nothing to the list.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(std::filesystem::symlink_status(PathOf(kept[0])).type(), type) << "kept as it was";
        const std::string notice = UserDataManager::KeptAsideNotice(kept);
        EXPECT_NE(notice.find(kept[0]), std::string::npos) << notice;
        // Between them, these three calls rewrite each of the files that the cases replace.
        first.SaveSettings();
        first.SaveDay();
        first.Save();
        // False for a FIFO or for a link to a device, so this also shows that the odd object no
        // longer has the name.
        EXPECT_TRUE(std::filesystem::is_regular_file(PathOf(c.file))) << "the game writes its file anew";

        UserDataManager second;
        second.Load();
        EXPECT_TRUE(game::TextFileManager::TakeKeptAside().empty()) << "told of once";
        // With nothing kept there is no text, so a caller can tell from the notice alone that it
        // has nothing to show.
        EXPECT_EQ(UserDataManager::KeptAsideNotice({}), "");
    }
}

TEST_F(SaveFilesTest, FailingWriterKeepsThePreviousFile) {
    SetPlayData(data);
    data.SavePlayData();
    const std::string before = Get("temp0002.csv");
    // The writer fills a file with the suffix .tmp first. A directory of that name makes opening
    // it fail, before the real file is touched.
    std::filesystem::create_directory(PathOf("temp0002.csv.tmp"));
    // Must never reach the disk; if it did, the pool would load as 1.
    data.m_nBallPool = 1;
    data.SavePlayData();
    EXPECT_EQ(Get("temp0002.csv"), before);
    UserDataManager loaded;
    // The old file has to load as well, which shows that its check line still fits its values.
    loaded.LoadPlayData();
    EXPECT_EQ(loaded.m_nBallPool, 12345);
}

TEST_F(SaveFilesTest, GetBallCreditsPoolAndTotal) {
    // Starts from the defaults, a pool of 1000 and a total of 0, and adds 25 to both.
    data.GetBall(25);
    EXPECT_EQ(data.m_nBallPool, 1025);
    EXPECT_EQ(data.m_nGetBallTotal, 25);
}

}  // namespace
