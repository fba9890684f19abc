/*
 * Exercises UserDataManager through its two save files, temp0001.csv for settings and temp0007.csv
 * for the play day, checking both the members in memory and the exact bytes on disk. The
 * round-trip tests save through the fixture's object and load through a second one, so the values
 * compared must have come from the file. The damage tests first give the members they check other
 * values, so a load that leaves them alone is caught. Tests that call CheckDay inject the time
 * through SetClock beforehand, which keeps their results independent of the real date.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/UserDataManager.h"
#include "engine/Scene.h"

namespace {

using datatest::kBom;
using game::UserDataManager;
using namespace std::chrono;

class SettingsDayTest : public datatest::SaveDirTest {
protected:
    UserDataManager data;
};

// Hour and minute default to 0, so At(2024, 3, 5) is midnight at the start of 5 March, the value a
// date loaded from the day file must equal.
UserDataManager::LocalTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

// ---------------- settings and news ----------------

TEST_F(SettingsDayTest, FirstLaunchCreatesSettingsThenShowsNewsOnce) {
    data.LoadSettings();
    // The row holds the version, m_nMasVolSE, m_nMasVolBGM and m_nVib_JPC in that order. Loading
    // with no file present writes this default row at once.
    EXPECT_EQ(Get("temp0001.csv"), std::string(kBom) + "0,1,1,0\n") << "news version not read yet";
    EXPECT_EQ(data.m_nVib_JPC, 0) << "a new installation starts with vibration off";

    // The packaged news has version 1 and the saved version is 0, so there is news to show. The
    // same call also records the 1, which is why the row on disk now starts with it.
    EXPECT_TRUE(data.CheckVersion());
    EXPECT_EQ(data.m_nVer, 1);
    EXPECT_EQ(data.m_nSavedVer, 1);
    EXPECT_NE(data.m_nStrNews.find("ようこそ"), std::string::npos);
    EXPECT_EQ(Get("temp0001.csv"), std::string(kBom) + "1,1,1,0\n");

    // No LoadSettings comes first here: CheckVersion alone must conclude that version 1 was
    // already shown.
    UserDataManager nextLaunch;
    EXPECT_FALSE(nextLaunch.CheckVersion());
}

TEST_F(SettingsDayTest, SettingsRoundTrip) {
    data.m_nVer = 3;
    data.m_nMasVolSE = 0.5f;
    data.m_nMasVolBGM = 0.3f;
    data.m_nVib_JPC = 1;
    data.SaveSettings();
    // Volumes are written in their shortest form (0.3, not 0.300000012), and that text still has
    // to read back as exactly the same float.
    EXPECT_EQ(Get("temp0001.csv"), std::string(kBom) + "3,0.5,0.3,1\n");
    UserDataManager loaded;
    loaded.LoadSettings();
    // The version is written from m_nVer but read into m_nSavedVer, so that the version already
    // seen can be compared with the one in the news.
    EXPECT_EQ(loaded.m_nSavedVer, 3);
    EXPECT_EQ(loaded.m_nMasVolSE, 0.5f);
    EXPECT_EQ(loaded.m_nMasVolBGM, 0.3f);
    EXPECT_EQ(loaded.m_nVib_JPC, 1);
}

TEST_F(SettingsDayTest, DamagedSettingsFallBackWhole) {
    // One bad field rejects the whole row. In "3,0.5,1,2" the first three fields are valid, yet
    // the version and both volumes must also return to their defaults.
    const std::vector<std::string> lines = {
        "",            // empty
        "3,0.5",       // truncated
        "3,loud,1,1",  // non-numeric
        "3,1.5,1,1",   // volume above 1
        "3,nan,1,1",   // not a volume
        "3,0.5,1,2",   // vibration neither on nor off
        "-1,0.5,1,1",  // negative version
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        Put("temp0001.csv", std::string(kBom) + line + "\n");
        // None of these is a fallback value, so every field must be actively reset, including
        // those parsed before the bad one.
        data.m_nSavedVer = 7;
        data.m_nMasVolSE = data.m_nMasVolBGM = 0.25f;
        data.m_nVib_JPC = 1;
        log_.Clear();
        data.LoadSettings();
        EXPECT_EQ(data.m_nSavedVer, 0);
        EXPECT_EQ(data.m_nMasVolSE, 1.0f);
        EXPECT_EQ(data.m_nMasVolBGM, 1.0f);
        EXPECT_EQ(data.m_nVib_JPC, 0);
        EXPECT_TRUE(log_.Contains("LoadSettings Exception:"));
    }
}

TEST_F(SettingsDayTest, UnwritableSettingsStillGiveFirstLaunchValues) {
    // The writer works on a .tmp file beside the target. A directory in that place makes opening
    // it fail, so the defaults must reach memory without a successful save.
    std::filesystem::create_directory(PathOf("temp0001.csv.tmp"));
    data.LoadSettings();
    EXPECT_EQ(data.m_nVib_JPC, 0);
    EXPECT_TRUE(log_.Contains("LoadSettings GetSaveFileWriter false"));
}

TEST_F(SettingsDayTest, BadNewsVersionKeepsTheOldNews) {
    // The first line must be a number. "one" is not, so neither the version nor the text may
    // change, even though the text after it is readable.
    UseOwnResources("CSVData/News.csv", "one\nhello\n");
    data.m_nVer = 0;
    data.LoadNews();
    EXPECT_EQ(data.m_nVer, 0);
    EXPECT_TRUE(data.m_nStrNews.empty());
    EXPECT_TRUE(log_.Contains("LoadNews Exception:"));

    // The same object loads normally after the failure. The version line may end in CRLF, and the
    // line break inside the remaining text is kept.
    UseOwnResources("CSVData/News.csv", "2\r\nline one\nline two");
    data.LoadNews();
    EXPECT_EQ(data.m_nVer, 2);
    EXPECT_EQ(data.m_nStrNews, "line one\nline two");
}

// ---------------- play day ----------------

TEST_F(SettingsDayTest, NewDayIsALaterCalendarDate) {
    struct Case {
        const char* what;
        UserDataManager::LocalTime counted, now;
        bool newDay;
    };
    // Whole calendar dates decide, not elapsed hours: two minutes across midnight count, while
    // almost 24 hours within one date do not. The next-month and next-year cases keep the day
    // number equal, so comparing that number alone would fail.
    const std::vector<Case> cases = {
        {"across midnight", At(2024, 3, 5, 23, 59), At(2024, 3, 6, 0, 1), true},
        {"later the same day", At(2024, 3, 5, 0, 1), At(2024, 3, 5, 23, 59), false},
        {"across a month end", At(2024, 1, 31, 12), At(2024, 2, 1, 8), true},
        {"onto a leap day", At(2024, 2, 28, 12), At(2024, 2, 29, 8), true},
        {"across a year end", At(2023, 12, 31, 23, 30), At(2024, 1, 1, 0, 10), true},
        {"same day of the next month", At(2024, 3, 5, 10), At(2024, 4, 5, 10), true},
        {"same day of the next year", At(2024, 3, 5, 10), At(2025, 3, 5, 9), true},
        {"clock set back", At(2024, 3, 5, 10), At(2024, 3, 4, 10), false},
        {"first play ever", UserDataManager::kNoDay, At(2024, 3, 5, 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.m_DT = c.counted;
        data.m_nDayCnt = 7;
        data.m_nGift = 0;
        data.SetClock([&c] { return c.now; });
        EXPECT_EQ(data.CheckDay(), c.newDay);
        // A new day raises the count from 7 to 8, sets the gift flag and moves m_DT to the current
        // time. Otherwise all three stay as they were.
        EXPECT_EQ(data.m_nDayCnt, c.newDay ? 8 : 7);
        EXPECT_EQ(data.m_nGift, c.newDay ? 1 : 0);
        EXPECT_EQ(data.m_DT, c.newDay ? c.now : c.counted);
    }
}

TEST_F(SettingsDayTest, ClockSetBackWaitsUntilTheCountedDateHasPassed) {
    UserDataManager::LocalTime now = At(2024, 3, 10, 9);
    data.SetClock([&now] { return now; });
    ASSERT_TRUE(data.CheckDay());
    // Going back to the 8th must leave the 10th as the counted date. If the 8th were stored
    // instead, the return to the 10th would count that day twice and the final count would be 3.
    now = At(2024, 3, 8, 9);
    EXPECT_FALSE(data.CheckDay());
    now = At(2024, 3, 10, 22);
    EXPECT_FALSE(data.CheckDay());
    now = At(2024, 3, 11, 0);
    EXPECT_TRUE(data.CheckDay());
    EXPECT_EQ(data.m_nDayCnt, 2);
}

TEST_F(SettingsDayTest, DayFileRoundTripsTheDateOnly) {
    data.m_DT = At(2024, 3, 5, 14, 30);
    data.m_nDayCnt = 17;
    data.m_nGift = 0;
    data.SaveDay();
    // Date, count and gift flag take one line each, followed by an empty line. The date has no
    // leading zeros, and the 14:30 is dropped.
    EXPECT_EQ(Get("temp0007.csv"), std::string(kBom) + "2024,3,5\n17\n0\n\n");
    UserDataManager loaded;
    loaded.LoadDay();
    EXPECT_EQ(loaded.m_DT, At(2024, 3, 5));
    EXPECT_EQ(loaded.m_nDayCnt, 17);
    EXPECT_EQ(loaded.m_nGift, 0);

    // Loaded on the 5th at 00:00, so a later launch that day is no new day.
    loaded.SetClock([] { return At(2024, 3, 5, 23); });
    EXPECT_FALSE(loaded.CheckDay());
}

TEST_F(SettingsDayTest, NoDayFileCountsDayOneWithTheGift) {
    data.LoadDay();
    // Loading leaves the count at 0 with the gift already set. CheckDay then does the counting,
    // which makes the first day number 1.
    EXPECT_EQ(data.m_nDayCnt, 0);
    EXPECT_EQ(data.m_nGift, 1);
    data.SetClock([] { return At(2024, 3, 5, 10); });
    EXPECT_TRUE(data.CheckDay());
    EXPECT_EQ(data.m_nDayCnt, 1);
}

TEST_F(SettingsDayTest, DamagedDayFilesFallBackToTheFirstDay) {
    // Any fault discards the whole record: "2024,3,5", "17", "2" has a good date and count, but
    // the bad flag resets them too. "2023,2,29" consists of valid numbers, so the date must also
    // be checked against the calendar.
    const std::vector<std::string> bodies = {
        "",                      // empty
        "2024,3,5\n",            // truncated after the date
        "2024,3\n17\n0\n",       // date without its day
        "2023,2,29\n17\n0\n",    // impossible date
        "2024,13,1\n17\n0\n",    // impossible month
        "2024,3,5\nseven\n0\n",  // non-numeric count
        "2024,3,5\n-4\n0\n",     // negative count
        "2024,3,5\n17\n2\n",     // gift flag neither 0 nor 1
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        Put("temp0007.csv", std::string(kBom) + body);
        data.m_DT = At(2024, 1, 1);
        data.m_nDayCnt = 5;
        data.m_nGift = 0;
        log_.Clear();
        data.LoadDay();
        EXPECT_EQ(data.m_DT, UserDataManager::kNoDay);
        EXPECT_EQ(data.m_nDayCnt, 0);
        EXPECT_EQ(data.m_nGift, 1);
        EXPECT_TRUE(log_.Contains("LoadDay Exception:"));
    }
}

TEST_F(SettingsDayTest, StaticDaySaveNeedsAnInstance) {
    eng::Scene scene;
    eng::GameObject& holder = scene.CreateObject("UserDataManager");
    auto& component = holder.AddComponent<UserDataManager>();
    // SaveDayStatic works through inst, so the rest of the test is pointless unless adding the
    // component has set it.
    ASSERT_EQ(UserDataManager::inst, &component) << "set on wake, before any start runs";
    component.m_nDayCnt = 3;
    UserDataManager::SaveDayStatic();
    EXPECT_TRUE(Exists("temp0007.csv"));

    scene.Destroy(holder);
    // Destroy alone does not finish the removal; the flush does, and afterwards inst must no
    // longer point at the component.
    scene.FlushDestroyed();
    EXPECT_EQ(UserDataManager::inst, nullptr);
    // The earlier save left this file behind. Removing it means that its presence below could only
    // come from a save made without an instance.
    std::filesystem::remove(PathOf("temp0007.csv"));
    UserDataManager::SaveDayStatic();
    EXPECT_FALSE(Exists("temp0007.csv"));
}

TEST(LargeNumberUnitsTest, GetDigitTable) {
    // The index counts groups of four digits: 1 is 10^4 and 2 is 10^8. Outside 1 to 12 the result
    // is a full-width space, not an empty string.
    const std::vector<std::pair<int, std::string>> table = {
        {-1, "　"}, {0, "　"}, {1, "万"}, {2, "億"}, {3, "兆"}, {4, "京"}, {5, "垓"}, {6, "杼"},
        {7, "穣"},  {8, "溝"}, {9, "潤"}, {10, "正"}, {11, "載"}, {12, "極"}, {13, "　"},
    };
    for (const auto& [n, unit] : table) EXPECT_EQ(UserDataManager::GetDigit(n), unit) << n;
}

}  // namespace
