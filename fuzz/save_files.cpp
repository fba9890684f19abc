// The save-file loaders on any bytes. The first byte picks the file, the rest is its
// content. Whatever was loaded is changed by play at the ends of the ranges, saved,
// and loaded again: the game must accept every file it wrote itself and read back
// the same values, and a file it could not use must have been kept aside.
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

#include "core/Constants.h"
#include "data/TextFileManager.h"
#include "data/UserDataManager.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace FN = game::Constants::FileName;
using game::TextFileManager;
using game::UserDataManager;

constexpr std::array<std::string_view, 6> kSaveFiles = {FN::DEF_FILENAME_SETTINGS, FN::DEF_FILENAME_PLAY_DATA,
                                                        FN::DEF_FILENAME_JP_RANKING, FN::DEF_FILENAME_WALL,
                                                        FN::DEF_FILENAME_DAY,      FN::DEF_FILENAME_JP_PLAY_DATA};

// Field by field, so that a failure names the field.
void ExpectSameSaved(const UserDataManager& a, const UserDataManager& b) {
    FUZZ_CHECK(a.m_nBallPool == b.m_nBallPool);
    FUZZ_CHECK(a.m_nInBallTotal == b.m_nInBallTotal);
    FUZZ_CHECK(a.m_nGetBallTotal == b.m_nGetBallTotal);
    FUZZ_CHECK(a.m_nBallBlue == b.m_nBallBlue && a.m_nBallRed == b.m_nBallRed && a.m_nBallPurple == b.m_nBallPurple);
    FUZZ_CHECK(a.m_nBallBlack == b.m_nBallBlack && a.m_nBallGold == b.m_nBallGold);
    FUZZ_CHECK(a.m_nWinJP == b.m_nWinJP && a.m_nWinSJP == b.m_nWinSJP && a.m_nWinEXJP == b.m_nWinEXJP);
    FUZZ_CHECK(a.m_nPlayJPCnt == b.m_nPlayJPCnt);
    FUZZ_CHECK(a.m_nJPCBlocking == b.m_nJPCBlocking);
    FUZZ_CHECK(a.m_pListJPRankingData == b.m_pListJPRankingData);
    FUZZ_CHECK(a.m_nDayCnt == b.m_nDayCnt && a.m_nGift == b.m_nGift && a.m_DT == b.m_DT);
    FUZZ_CHECK(a.m_nVer == b.m_nSavedVer);  // the settings keep the news version the game has
    FUZZ_CHECK(a.m_nVib_JPC == b.m_nVib_JPC);
    FUZZ_CHECK(a.m_nMasVolSE == b.m_nMasVolSE && a.m_nMasVolBGM == b.m_nMasVolBGM);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::SilenceLog(), true);
    static const fuzz::ScratchData scratch;
    (void)quiet;
    if (size == 0) return 0;
    scratch.Clear();
    const std::string_view name = kSaveFiles[data[0] % kSaveFiles.size()];
    std::ofstream(scratch.path() / std::string(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    UserDataManager played;
    played.Load();
    const size_t keptAtLoad = TextFileManager::TakeKeptAside().size();
    FUZZ_CHECK(keptAtLoad <= 1);
    // Play at the ends of the ranges: every count must stay a count.
    played.GetBall(std::numeric_limits<int32_t>::max());
    played.m_nDayCnt = std::max(played.m_nDayCnt, 0);
    played.SaveJPRanking(game::Constants::Value::WinType::JP, 4, std::numeric_limits<int32_t>::max(),
                         std::numeric_limits<int32_t>::max());
    played.Save();
    played.SaveSettings();
    played.SaveDay();
    FUZZ_CHECK(played.m_nBallPool >= 0 && played.m_nGetBallTotal >= 0);

    UserDataManager reloaded;
    reloaded.Load();
    FUZZ_CHECK(TextFileManager::TakeKeptAside().empty());
    ExpectSameSaved(played, reloaded);
    return 0;
}
