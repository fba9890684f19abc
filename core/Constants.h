#pragma once
// The game's fixed vocabulary: save and resource names, scene object names, trigger
// zone tags, jackpot and timing values, and clip numbers. Nothing here changes at
// run time; every other part names these entries instead of repeating the values.
#include <cstdint>
#include <string_view>

#include "engine/Math.h"

namespace game {

namespace Constants {

namespace FileName {
// Save files, relative to the persistent data directory.
inline constexpr std::string_view DEF_FILENAME_SETTINGS = "temp0001.csv";
inline constexpr std::string_view DEF_FILENAME_PLAY_DATA = "temp0002.csv";
inline constexpr std::string_view DEF_FILENAME_JP_RANKING = "temp0003.csv";
inline constexpr std::string_view DEF_FILENAME_MISSION = "temp0004.csv";  // reserved, never used
inline constexpr std::string_view DEF_FILENAME_WALL = "temp0005.csv";
inline constexpr std::string_view DEF_FILENAME_GENKYO = "temp0006.csv";  // reserved, never used
inline constexpr std::string_view DEF_FILENAME_DAY = "temp0007.csv";
inline constexpr std::string_view DEF_FILENAME_JP_PLAY_DATA = "temp0008.csv";
// Packaged text resources, addressed without extension.
inline constexpr std::string_view DEF_FILENAME_DAILY_BONUS = "CSVData/DailyBonus";
inline constexpr std::string_view DEF_FILENAME_NEWS = "CSVData/News";
}  // namespace FileName

namespace Objname {
// Scene object names of the croon wheels; the state machine starts and stops
// wheels by comparing against these.
namespace Kuruun {
inline constexpr std::string_view BallLift = "BallLift";
inline constexpr std::string_view Lot1 = "Lot1";
inline constexpr std::string_view Lot2 = "Lot2";
inline constexpr std::string_view LotColorBall = "LotColorBall";
inline constexpr std::string_view LiftGate = "LiftGate";
inline constexpr std::string_view JPC_kuruun = "JPC_kuruun";
inline constexpr std::string_view SJPC_enterLift = "SJPC_enterLift";
inline constexpr std::string_view SJPC_step1 = "SJPC_step1";
inline constexpr std::string_view SJPC_step2 = "SJPC_step2";
// The scene names these wheels differently from the fields.
inline constexpr std::string_view EXJP_exjp = "EXJP_kuruun_EXJP";
inline constexpr std::string_view EXJP_win1000 = "EXJP_kuruun_win1000";
inline constexpr std::string_view EXJP_win2000 = "EXJP_kuruun_win2000";
inline constexpr std::string_view EXJP_round = "EXJP_kuruun_round";
}  // namespace Kuruun
namespace Pusher {
inline constexpr std::string_view PusherMain = "PusherMain";
}  // namespace Pusher
}  // namespace Objname

// Tags of the trigger zones. Several values differ from their group names; they are
// the tags the scene uses and must stay as they are.
namespace ObjTag {
namespace LCB {
inline constexpr std::string_view Red = "LCB_Red";
inline constexpr std::string_view Purple = "LCB_Purple";
inline constexpr std::string_view Black = "LCB_Black";
inline constexpr std::string_view Gold = "LCB_Gold";
}  // namespace LCB
namespace Lot2 {
inline constexpr std::string_view Red = "Lot2_Red";
inline constexpr std::string_view Purple = "Lot2_Purple";
inline constexpr std::string_view Black = "Lot2_Black";
inline constexpr std::string_view Gold = "Lot2_Gold";
inline constexpr std::string_view JPC = "Lot2_JPC";
}  // namespace Lot2
namespace JPC {
inline constexpr std::string_view JP = "JPC_JP";
inline constexpr std::string_view SJPC = "JPC_SJPC";
inline constexpr std::string_view Keep = "JPC_Keep";
inline constexpr std::string_view Win100 = "JPC_Win100";
}  // namespace JPC
namespace SJPC {
inline constexpr std::string_view SJP = "SJPC_SJP";
inline constexpr std::string_view Step2 = "SJP_Step2";
inline constexpr std::string_view EXJPC = "SJP_EXJPC";
inline constexpr std::string_view Win100 = "SJP_Win100";  // no zone reacts to it
inline constexpr std::string_view Win200 = "SJP_Win200";
inline constexpr std::string_view Win300 = "SJP_Win300";
inline constexpr std::string_view Win400 = "SJP_Win400";
inline constexpr std::string_view Win500 = "SJP_Win500";
}  // namespace SJPC
namespace EXJPC {
inline constexpr std::string_view EXJP = "EXJPC_EXJP";
inline constexpr std::string_view Win1000 = "EXJPC_Win1000";
inline constexpr std::string_view Win2000 = "EXJPC_Win2000";
}  // namespace EXJPC
namespace Splash {
inline constexpr std::string_view Red = "CB_Red";
inline constexpr std::string_view Purple = "CB_Purple";
inline constexpr std::string_view Black = "CB_Black";
inline constexpr std::string_view Gold = "CB_Gold";
inline constexpr std::string_view JPC = "CB_JPC";  // no zone reacts to it
}  // namespace Splash
inline constexpr std::string_view PayFinishChecker = "PayFinishChecker";
inline constexpr std::string_view BallLiftExit = "ball_lift_exit";
inline constexpr std::string_view GetArea10 = "GetArea10";
}  // namespace ObjTag

namespace Value {

// The three progressive jackpots. WinUpRate is in hundredths of a ball per lost ball.
namespace JP {
inline constexpr int32_t DefaultWin = 500;
inline constexpr int32_t WinUpRate = 6;
inline constexpr int32_t GenInterval = 8;
inline constexpr float GenSpd = 0.05f;
}  // namespace JP
namespace SJP {
inline constexpr int32_t DefaultWin = 1500;
inline constexpr int32_t WinUpRate = 2;
inline constexpr int32_t GenInterval = 8;
inline constexpr float GenSpd = 0.05f;
}  // namespace SJP
namespace EXJP {
inline constexpr int32_t DefaultWin = 5000;
inline constexpr int32_t WinUpRate = 1;
inline constexpr int32_t GenInterval = 8;
inline constexpr float GenSpd = 0.05f;
}  // namespace EXJP

// Kind of a chance result; indexes the per-kind win counters and pictures.
namespace WinType {
inline constexpr int32_t WIN50 = 0;
inline constexpr int32_t WIN100 = 1;
inline constexpr int32_t WIN200 = 2;
inline constexpr int32_t WIN300 = 3;
inline constexpr int32_t WIN400 = 4;
inline constexpr int32_t WIN500 = 5;
inline constexpr int32_t WIN1000 = 6;
inline constexpr int32_t WIN2000 = 7;
inline constexpr int32_t JP = 8;
inline constexpr int32_t SJP = 9;
inline constexpr int32_t EXJP = 10;
inline constexpr int32_t Count = 11;  // number of kinds
}  // namespace WinType

// Wheel turning speeds, degrees per sixtieth of a second about the wheel's own axis.
namespace Kuruunspd {
inline constexpr float Lift = 4.037f;
inline constexpr float LiftGate = 1.031f;
inline constexpr float Lot1 = 0.797f;
inline constexpr float Lot2 = -0.65f;
inline constexpr float LCB = 0.403f;
inline constexpr float SJPC1 = 0.203f;
inline constexpr float SJPC2 = -0.357f;
inline constexpr float EXJPC_EXJP = 0.1f;
inline constexpr float EXJPC_2000 = -0.143f;
inline constexpr float EXJPC_1000 = 0.107f;
}  // namespace Kuruunspd

inline constexpr float PAY_FINISH_INTERVAL_START = 100.0f;  // seconds
inline constexpr float PAY_FINISH_INTERVAL_DONUT = 10.0f;   // seconds
inline constexpr float PAY_FINISH_INTERVAL_SPLASH = 10.0f;  // seconds
inline constexpr float TAP_INTERVAL = 0.06f;                // seconds between accepted taps
inline constexpr int32_t JP_RANKING_MAX = 10;               // entries of the jackpot history
// Multipliers of the save-file check values. Changing them makes every existing
// save file fail its check, so they are fixed for good.
inline constexpr int64_t SAVE_CHECK_CODE_RATE_1 = 48271;
inline constexpr int64_t SAVE_CHECK_CODE_RATE_2 = 69621;
inline constexpr int32_t LCB_ADD_CNT = 3;    // pending balls per multiplier unit
inline constexpr int32_t Lot2_ADD_CNT = 10;  // pending balls per multiplier unit
inline constexpr int32_t FPS = 60;           // rate that per-step amounts are given for
inline constexpr float SkyBoxRotateSpd = 0.01f;  // degrees per sixtieth of a second
inline constexpr eng::Vec3 ADD_POS_NOMAL_WIN{-2.85f, 2.38f, -0.76f};  // where pending balls drop
inline constexpr int32_t KeepWin = 50;
inline constexpr float JPCWinLabelShowTimeUnlimited = -10000.0f;  // keeps a label until closed
inline constexpr float JPCWinLabelShowTime = 2.0f;                // seconds
inline constexpr float JPCBlockAnimTime = 2.0f;                   // seconds
inline constexpr float JPCWinAnimTime = 5.0f;                     // seconds
inline constexpr float EXJPWinAnimTime = 8.0f;                    // seconds
inline constexpr float GoCameraNomalTime = 1.6f;                  // seconds
inline constexpr float JPCDonutPushTime = 15.0f;                  // seconds
inline constexpr float SaveInterval = 10.0f;                      // seconds between periodic saves
inline constexpr int32_t MaxBallNum = 1200;                       // ball objects that exist
// Ball objects a payout leaves free for the player's shots and the pending coloured
// balls: a jackpot bigger than the field holds pays as fast as the field drains.
inline constexpr int32_t PayoutReserveBalls = 100;                // ball objects
inline constexpr int32_t DonutWinLimit = 500;                     // balls before the player's push

}  // namespace Value

namespace Sound {
namespace BGM {
inline constexpr int32_t NOMAL = 0;
inline constexpr int32_t JPC = 1;
inline constexpr int32_t SJPC = 2;
inline constexpr int32_t EXJPC = 3;
inline constexpr int32_t JPCWinPay = 4;
inline constexpr int32_t JPWinPay = 5;
inline constexpr int32_t EXJPWinPay = 6;
inline constexpr int32_t JPWinAni = 7;
}  // namespace BGM
namespace SE {
inline constexpr int32_t GET_NOMAL = 0;
inline constexpr int32_t GET_ColorBall = 1;
inline constexpr int32_t GO_JPC = 2;
inline constexpr int32_t GO_JPC_WIN = 3;
inline constexpr int32_t GO_JPC_BLOCK = 4;
inline constexpr int32_t GO_JPC_JP = 5;
inline constexpr int32_t GO_JPC_SJPC = 6;
inline constexpr int32_t GO_SJPC_SJP = 7;
inline constexpr int32_t GO_SJPC_EXJPC = 8;
inline constexpr int32_t GO_EXJPC_EXJP = 9;
}  // namespace SE
}  // namespace Sound

}  // namespace Constants

}  // namespace game
