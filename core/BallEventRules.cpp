/*
 * Turns one event reported by a ball into changes of the game's shared state, reached through the
 * MainManager reference. Notice picks the handler by event; the handler compares the zone's tag
 * with constant tables whose rows hold the payout, the floating word and the next game state. A
 * chance passes from hole to hole through m_objJPCBall and m_nGameState, until a result hole
 * stores the win and its colour and stops the ball. MultiplyWin relies on that stored colour, so
 * it belongs after the result. Balls owed to the field and jackpot values use saturating sums, so
 * large totals stop at the limit instead of wrapping.
 */
#include "core/BallEventRules.h"

#include <array>
#include <limits>
#include <string_view>

#include "core/CommonFunction.h"
#include "core/Constants.h"
#include "core/Saturating.h"
#include "core/StageSequences.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/RigidBody.h"
#include "menus/PanelBallPusher.h"
#include "overlays/PanelWinLabel.h"
#include "presentation/SoundManager.h"

namespace game {

namespace Tag = Constants::ObjTag;
namespace WT = Constants::Value::WinType;
namespace SE = Constants::Sound::SE;
using GS = MainManager::GAME_STATE;
using T = Ball::TYPE;
using E = Ball::EVENT;

namespace {

// Floating words (indices into m_pMoveUpWord).
constexpr size_t kWordSecondWheelBlack = 6;
constexpr size_t kWordLeavingRed = 8;  // 8 to 11: red to gold ball leaving play
constexpr size_t kWordTenfold = 12;

// A colour hole of the coloured-ball wheel or of the second wheel.
struct ColourHole {
    std::string_view tag;
    T colour;
    // Index into m_pMoveUpWord of the word that floats up when the hole takes a ball.
    size_t word;
};
constexpr std::array<ColourHole, 4> kColourBallWheelHoles = {{
    {Tag::LCB::Red, T::Red, 0},
    {Tag::LCB::Purple, T::Purple, 1},
    {Tag::LCB::Black, T::Black, 2},
    {Tag::LCB::Gold, T::Gold, 3},
}};
// The words continue after the first wheel's 0 to 3. The black entry must stay equal to
// kWordSecondWheelBlack, which PaySecondBall shows for the same kind of payment.
constexpr std::array<ColourHole, 4> kSecondWheelHoles = {{
    {Tag::Lot2::Red, T::Red, 4},
    {Tag::Lot2::Purple, T::Purple, 5},
    {Tag::Lot2::Black, T::Black, 6},
    {Tag::Lot2::Gold, T::Gold, 7},
}};

// A hole that fixes the chance's win.
enum class WinSource { Fixed, JP, SJP, EXJP };
struct ResultHole {
    // A row matches only when both event and tag agree; the first match wins.
    E event;
    std::string_view tag;
    WinSource source;
    int32_t win;  // for Fixed
    // Also the row of m_nPlayJPCnt in which Record counts the result.
    int32_t winType;
    GS next;
    // When false, JPWinType keeps the value it had before this result.
    bool setsWinType;
    bool vibrates;
    bool mainLightOff;
};
constexpr std::array<ResultHole, 10> kResultHoles = {{
    {E::JPC, Tag::JPC::Win100, WinSource::Fixed, 100, WT::WIN100, GS::JPC_WIN_ANIM, false, false, false},
    {E::JPC, Tag::JPC::JP, WinSource::JP, 0, WT::JP, GS::JPC_JP_ANIM, true, true, false},
    {E::SJPC, Tag::SJPC::SJP, WinSource::SJP, 0, WT::SJP, GS::SJPC_SJP_ANIM, true, true, false},
    {E::SJPC, Tag::SJPC::Win200, WinSource::Fixed, 200, WT::WIN200, GS::JPC_WIN_ANIM, false, false, false},
    {E::SJPC, Tag::SJPC::Win300, WinSource::Fixed, 300, WT::WIN300, GS::JPC_WIN_ANIM, false, false, false},
    {E::SJPC, Tag::SJPC::Win400, WinSource::Fixed, 400, WT::WIN400, GS::JPC_WIN_ANIM, false, false, false},
    {E::SJPC, Tag::SJPC::Win500, WinSource::Fixed, 500, WT::WIN500, GS::JPC_WIN_ANIM, false, false, false},
    {E::EXJPC, Tag::EXJPC::Win1000, WinSource::Fixed, 1000, WT::WIN1000, GS::JPC_JP_ANIM, true, false, true},
    {E::EXJPC, Tag::EXJPC::Win2000, WinSource::Fixed, 2000, WT::WIN2000, GS::JPC_JP_ANIM, true, false, true},
    {E::EXJPC, Tag::EXJPC::EXJP, WinSource::EXJP, 0, WT::EXJP, GS::EXJPC_EXJP_ANIM, true, true, false},
}};

// A hole that carries the chance on to the next wheel with this ball.
struct ChanceHole {
    E event;
    std::string_view tag;
    GS next;
    bool vibrates;
    // The ball is passed to SetNextEffect after the state has changed.
    bool highlights;
};
constexpr std::array<ChanceHole, 3> kChanceHoles = {{
    {E::JPC, Tag::JPC::SJPC, GS::SJPC, true, false},
    {E::SJPC, Tag::SJPC::Step2, GS::SJPC_UP, false, true},
    {E::SJPC, Tag::SJPC::EXJPC, GS::EXJPC, true, false},
}};

// A progressive jackpot's value, fractional counter, growth rate and default.
struct Jackpot {
    // Member pointers let growth and payout run the same code on all three jackpots.
    int32_t UserDataManager::*value;
    // Hundredths of a ball not yet carried into the value. With rates of at most 100 it stays
    // between 0 and 99 after each growth.
    int32_t UserDataManager::*upCount;
    int32_t upRate;
    int32_t defaultWin;
};
// Carried in this order: EXJP, SJP, JP.
constexpr std::array<Jackpot, 3> kJackpots = {{
    {&UserDataManager::m_nWinEXJP, &UserDataManager::m_nWinEXJPUpCnt, Constants::Value::EXJP::WinUpRate,
     Constants::Value::EXJP::DefaultWin},
    {&UserDataManager::m_nWinSJP, &UserDataManager::m_nWinSJPUpCnt, Constants::Value::SJP::WinUpRate,
     Constants::Value::SJP::DefaultWin},
    {&UserDataManager::m_nWinJP, &UserDataManager::m_nWinJPUpCnt, Constants::Value::JP::WinUpRate,
     Constants::Value::JP::DefaultWin},
}};
// Positions in kJackpots; OnChance picks the paid jackpot with them, so they must change together
// with the order of the rows.
constexpr size_t kEXJP = 0, kSJP = 1, kJP = 2;

}  // namespace

int32_t BallEventRules::Multiplier(Ball::TYPE type) {
    // The factor is the enum value plus one, so reordering Ball::TYPE changes every payout that
    // uses it.
    const auto t = static_cast<int32_t>(type);
    return t >= static_cast<int32_t>(T::Blue) && t <= static_cast<int32_t>(T::Gold) ? t + 1 : 0;
}

Ball::TYPE BallEventRules::ResultColour(Ball::TYPE type) { return Multiplier(type) > 0 ? type : T::Blue; }

void BallEventRules::Notice(Ball& ball, Ball::EVENT e, eng::GameObject* zone) {
    // A ball whose result is fixed may still touch zones; without this it could be paid or
    // recorded a second time.
    if (ball.isStopped) return;
    switch (e) {
    case E::LCB:
        OnColourHole(ball, zone, false);
        break;
    case E::Lot2:
        OnColourHole(ball, zone, true);
        break;
    case E::JPC:
    case E::SJPC:
    case E::EXJPC:
        OnChance(ball, e, zone);
        break;
    case E::Delete:
        // Growth comes before the label, so that the display already includes this ball.
        GrowJackpots();
        UpdateJPWinLabel();
        mm_.DeleteBall(&ball.gameObject());
        break;
    case E::Get:
        OnGet(ball, 1);
        break;
    case E::Get10:
        OnGet(ball, 10);
        break;
    }
}

// ---- colour holes and get areas --------------------------------------------

void BallEventRules::OnColourHole(Ball& ball, const eng::GameObject* zone, bool secondWheel) {
    mm_.SetNextEffect(&ball.gameObject());
    PlaySE(SE::GET_ColorBall);
    const auto& holes = secondWheel ? kSecondWheelHoles : kColourBallWheelHoles;
    const int32_t perUnit = secondWheel ? Constants::Value::Lot2_ADD_CNT : Constants::Value::LCB_ADD_CNT;
    // Without a zone, or with a tag not in the table, nothing is owed, but the sound has played
    // and the ball still leaves play below.
    if (zone) {
        for (const ColourHole& hole : holes) {
            if (!zone->CompareTag(hole.tag)) continue;
            // The product is widened to 64 bits before it is added, so it can't overflow on the
            // way to the saturating sum. A ball outside Blue to Gold adds 0.
            if (int32_t* pending = mm_.PendingBalls(hole.colour))
                *pending = Saturating::Add(*pending, int64_t{Multiplier(ball.m_Type)} * perUnit);
            ShowWord(hole.word, ball);
            break;
        }
    }
    ColourEnding(ball);
}

void BallEventRules::OnGet(Ball& ball, int32_t times) {
    PlaySE(times == 1 ? SE::GET_NOMAL : SE::GET_ColorBall);
    // A Gold ball has factor 5, so it pays 5 in a plain area and 50 in a tenfold one.
    const int32_t paid = Multiplier(ball.m_Type) * times;
    if (mm_.m_UserDataManager) mm_.m_UserDataManager->GetBall(paid);
    if (mm_.m_PanelBallPusher) mm_.m_PanelBallPusher->UpdateTextBallPool();
    // During the payout splash these balls also count toward the win's running total; in other
    // states only the pool gets them.
    if (mm_.m_nGameState == GS::SPLASH_PAY) mm_.JPWinGet = Saturating::Add(mm_.JPWinGet, paid);
    if (times == 1) {
        ColourEnding(ball);
        return;
    }
    // The tenfold area shows two words, the colour's and its own, and removes the ball with
    // DeleteBall where the plain area only deactivates it.
    ShowColourWord(ball);
    ShowWord(kWordTenfold, ball);
    mm_.DeleteBall(&ball.gameObject());
}

// ---- chances ------------------------------------------------------------------

void BallEventRules::OnChance(Ball& ball, Ball::EVENT e, eng::GameObject* zone) {
    if (!zone) return;
    // The second wheel's entry hole arrives with the JPC event too, but its tag is in neither
    // table, so it has to be handled before the IsChanceHole test drops it.
    if (e == E::JPC && zone->CompareTag(Tag::Lot2::JPC)) {
        OnSecondWheelChanceHole(ball);
        return;
    }
    // Zones that are no hole must drop out before the second-ball rule, or merely touching one
    // would turn the ball into black balls.
    if (!IsChanceHole(e, *zone)) return;
    // One chance at a time: only the chance ball carries a running chance on, and a
    // new one starts only from normal play. Any other ball is a second ball.
    const bool chanceBall = mm_.m_objJPCBall == &ball.gameObject();
    // Both conditions count: during a payout there may be no chance ball, yet the state isn't
    // normal, and a ball arriving then is paid as a second ball.
    const bool startsNew = mm_.m_nGameState == GS::Nomal && !mm_.m_objJPCBall;
    if (!startsNew && !(chanceBall && ChanceRunning(mm_.m_nGameState))) {
        PaySecondBall(ball);
        return;
    }
    // A ball that reaches a hole straight from normal play (a debug source) is the
    // chance ball: the state machine takes it out of play when the chance ends.
    if (startsNew) mm_.m_objJPCBall = &ball.gameObject();
    // The keep hole stands outside the tables because it also hands the zone's object name to
    // SetJPCWall; renaming that scene object changes what is passed. Its win is KeepWin, counted
    // under WIN50.
    if (e == E::JPC && zone->CompareTag(Tag::JPC::Keep)) {
        mm_.SetJPCWall(zone->name());
        mm_.g_nJPCWin = Constants::Value::KeepWin;
        Record(ball, WT::WIN50);
        mm_.SetGameState(GS::JPC_KEEP_ANIM);
        Stop(ball);
        return;
    }
    // These holes return without Stop, so the ball stays live and can report the next wheel's
    // hole.
    for (const ChanceHole& hole : kChanceHoles) {
        if (hole.event != e || !zone->CompareTag(hole.tag)) continue;
        mm_.m_objJPCBall = &ball.gameObject();
        if (hole.vibrates) Vibrate();
        mm_.SetGameState(hole.next);
        if (hole.highlights) mm_.SetNextEffect(&ball.gameObject());
        return;
    }
    for (const ResultHole& hole : kResultHoles) {
        if (hole.event != e || !zone->CompareTag(hole.tag)) continue;
        if (hole.source == WinSource::Fixed) {
            mm_.g_nJPCWin = hole.win;
        } else if (UserDataManager* saved = mm_.m_UserDataManager) {
            const Jackpot& jp = kJackpots[hole.source == WinSource::JP ? kJP : hole.source == WinSource::SJP ? kSJP : kEXJP];
            mm_.g_nJPCWin = saved->*jp.value;
            // The jackpot restarts at its default as soon as it is won. Its counter is left alone,
            // so hundredths already gathered count toward the next one.
            saved->*jp.value = jp.defaultWin;
        }
        // Win and colour are stored before the state changes, so whatever the change sets off
        // finds them in place.
        Record(ball, hole.winType);
        if (hole.setsWinType) mm_.JPWinType = hole.winType;
        mm_.SetGameState(hole.next);
        if (hole.mainLightOff) StageSequences::Show(mm_.m_objLightAll, false);
        Stop(ball);
        if (hole.vibrates) Vibrate();
        return;
    }
}

void BallEventRules::OnSecondWheelChanceHole(Ball& ball) {
    eng::GameObject& obj = ball.gameObject();
    if (!mm_.m_objJPCBall && mm_.m_nGameState == GS::Nomal) {
        mm_.m_objJPCBall = &obj;
        Vibrate();
        mm_.SetGameState(GS::JPC);
        return;
    }
    // The chance ball may report this hole again after starting its chance; it must not be paid
    // and switched off as a second ball.
    if (mm_.m_objJPCBall == &obj) return;
    PaySecondBall(ball);
}

bool BallEventRules::ChanceRunning(GS g) {
    // The result animations are left out, so a hole reached during one can't carry the chance on.
    return g == GS::JPC || g == GS::SJPC || g == GS::SJPC_UP || g == GS::EXJPC;
}

// Reads the same tables as OnChance, so a new row there is accepted here without further change. A
// hole handled outside the tables, like Keep, needs its own test.
bool BallEventRules::IsChanceHole(Ball::EVENT e, const eng::GameObject& zone) {
    if (e == E::JPC && zone.CompareTag(Tag::JPC::Keep)) return true;
    for (const ChanceHole& hole : kChanceHoles)
        if (hole.event == e && zone.CompareTag(hole.tag)) return true;
    for (const ResultHole& hole : kResultHoles)
        if (hole.event == e && zone.CompareTag(hole.tag)) return true;
    return false;
}

// One chance at a time: a second ball is paid in black balls instead.
void BallEventRules::PaySecondBall(Ball& ball) {
    // Pays the same amount as the second wheel's black hole: the ball's factor times Lot2_ADD_CNT.
    eng::GameObject& obj = ball.gameObject();
    if (int32_t* black = mm_.PendingBalls(T::Black))
        *black = Saturating::Add(*black, int64_t{Multiplier(ball.m_Type)} * Constants::Value::Lot2_ADD_CNT);
    ShowWord(kWordSecondWheelBlack, ball);
    obj.SetActive(false);
}

// ---- jackpots -------------------------------------------------------------------

void BallEventRules::GrowJackpots() {
    UserDataManager* saved = mm_.m_UserDataManager;
    if (!saved) return;
    for (const Jackpot& jp : kJackpots) saved->*jp.upCount += jp.upRate;
    for (const Jackpot& jp : kJackpots) {
        // For example, a counter of 97 with a rate of 5 reaches 102: the jackpot gains one ball
        // and 2 hundredths remain. At most one ball is carried per call, which is enough for rates
        // up to 100.
        if (saved->*jp.upCount < 100) continue;
        saved->*jp.value = Saturating::Add(saved->*jp.value, 1);
        saved->*jp.upCount -= 100;
    }
}

void BallEventRules::UpdateJPWinLabel() {
    const UserDataManager* saved = mm_.m_UserDataManager;
    if (!saved) return;
    // Dividing the hundredths by 10 leaves the tenths digit: 57 shows as 5.
    mm_.m_labelWinEXJP.ShowWithTenth(mm_.m_TMPWinEXJP, saved->m_nWinEXJP, saved->m_nWinEXJPUpCnt / 10);
    mm_.m_labelWinSJP.ShowWithTenth(mm_.m_TMPWinSJP, saved->m_nWinSJP, saved->m_nWinSJPUpCnt / 10);
    mm_.m_labelWinJP.ShowWithTenth(mm_.m_TMPWinJP, saved->m_nWinJP, saved->m_nWinJPUpCnt / 10);
}

void BallEventRules::MultiplyWin() {
    // Record stores a colour from Blue to Gold, which gives a factor of 1 to 5 and never wipes out
    // the win; 200 won with a Red ball becomes 400. The product replaces g_nJPCWin, so a second
    // call would multiply again.
    mm_.g_nJPCWin = Saturating::Mul(mm_.g_nJPCWin, Multiplier(mm_.WinBallType));
    if (mm_.m_PanelWinLabel) mm_.m_PanelWinLabel->ChangeShowWin(mm_.g_nJPCWin);
}

// ---- recurring steps --------------------------------------------------------

void BallEventRules::Stop(Ball& ball) {
    // From here on Notice ignores the ball.
    ball.isStopped = true;
    eng::RigidBody* body = ball.m_Rb ? ball.m_Rb : ball.GetComponent<eng::RigidBody>();
    if (body) body->SetVelocity(eng::kVec3Zero);
    mm_.SetNextEffect(&ball.gameObject());
}

void BallEventRules::Record(Ball& ball, int32_t winType) {
    // The replaced colour also keeps the column index of m_nPlayJPCnt valid for odd ball types.
    // winType isn't checked, so it has to be a valid row.
    const Ball::TYPE colour = ResultColour(ball.m_Type);
    mm_.WinBallType = static_cast<int32_t>(colour);
    if (ball.m_Type != colour)
        eng::Log::Info("a ball of type " + std::to_string(static_cast<int32_t>(ball.m_Type)) +
                       " won a chance result; it counts as Blue");
    if (UserDataManager* saved = mm_.m_UserDataManager) {
        int32_t& count = saved->m_nPlayJPCnt[static_cast<size_t>(winType)][static_cast<size_t>(colour)];
        count = Saturating::Add(count, 1);
    }
}

void BallEventRules::Vibrate() {
    if (mm_.m_UserDataManager && mm_.m_UserDataManager->m_nVib_JPC == 1) CommonFunction::Vibrate(100);
}

void BallEventRules::ShowColourWord(Ball& ball) {
    const int32_t m = Multiplier(ball.m_Type);
    // Blue and unknown types have no word, and the test also keeps m - 2 from going negative
    // before the unsigned cast. Gold gives 8 + 3 = 11, the last of the leaving words.
    if (m >= 2) ShowWord(kWordLeavingRed + static_cast<size_t>(m - 2), ball);
}

void BallEventRules::ColourEnding(Ball& ball) {
    ShowColourWord(ball);
    ball.gameObject().SetActive(false);
}

void BallEventRules::ShowWord(size_t index, const Ball& ball) {
    // A missing or empty slot just shows no word; the payment around it is unaffected.
    if (index >= mm_.m_pMoveUpWord.size() || !mm_.m_pMoveUpWord[index]) return;
    mm_.gameObject().scene().Instantiate(*mm_.m_pMoveUpWord[index], ball.transform().position(), eng::kQuatIdentity);
}

void BallEventRules::PlaySE(int32_t no) {
    if (mm_.m_SoundManager) mm_.m_SoundManager->playSE(no);
}

}  // namespace game
