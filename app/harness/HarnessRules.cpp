/*
 * Turns each reported zone entry into its effect on the machine: a payout, a lost ball, owed
 * coloured balls, or a move of the one chance that can run at a time. OnBallEvent sorts entries by
 * event first and by the zone's tag second. StartChance, Result and EndChance carry the chance
 * along, with its state held in chanceBall_ and resultAt_, where a negative resultAt_ means no
 * result yet. Step, run once per fixed step, ends the chance by the clock and drops the owed balls
 * a few steps apart.
 */
#include "app/harness/HarnessRules.h"

#include <string>
#include <string_view>

#include "core/BallEventRules.h"
#include "core/Constants.h"
#include "core/MainManager.h"
#include "core/StageSequences.h"
#include "engine/physics/RigidBody.h"
#include "playfield/Kuruun.h"

namespace demo {

namespace V = game::Constants::Value;
namespace Tag = game::Constants::ObjTag;
using E = game::Ball::EVENT;
using T = game::Ball::TYPE;

namespace {

// Keep counts like Fixed but can also close a wall; the jackpot kinds take their win from a
// running value instead of the table.
enum class Win { Fixed, Keep, JP, SJP, EXJP };

// A hole that fixes the chance's result.
struct ResultHole {
    std::string_view tag;
    Win win;
    int32_t value;     // for Fixed and Keep
    bool opensWalls;   // jackpot-class results open every chance wall again
};

// The zeros of the jackpot rows are placeholders that Result replaces. The two fixed EXJPC wins
// open the walls as well, though they reset no jackpot.
constexpr ResultHole kResults[] = {
    {Tag::JPC::Keep, Win::Keep, V::KeepWin, false},
    {Tag::JPC::Win100, Win::Fixed, 100, false},
    {Tag::JPC::JP, Win::JP, 0, true},
    {Tag::SJPC::Win200, Win::Fixed, 200, false},
    {Tag::SJPC::Win300, Win::Fixed, 300, false},
    {Tag::SJPC::Win400, Win::Fixed, 400, false},
    {Tag::SJPC::Win500, Win::Fixed, 500, false},
    {Tag::SJPC::SJP, Win::SJP, 0, true},
    {Tag::EXJPC::Win1000, Win::Fixed, 1000, true},
    {Tag::EXJPC::Win2000, Win::Fixed, 2000, true},
    {Tag::EXJPC::EXJP, Win::EXJP, 0, true},
};

// Holes that carry the chance on with the same ball.
constexpr std::string_view kOnward[] = {Tag::JPC::SJPC, Tag::SJPC::Step2, Tag::SJPC::EXJPC};

struct ColourHole {
    std::string_view tag;
    int colour;  // index into the pending counts
    int32_t perUnit;
};
constexpr ColourHole kColourHoles[] = {
    {Tag::LCB::Red, 1, V::LCB_ADD_CNT},    {Tag::LCB::Purple, 2, V::LCB_ADD_CNT},
    {Tag::LCB::Black, 3, V::LCB_ADD_CNT},  {Tag::LCB::Gold, 4, V::LCB_ADD_CNT},
    {Tag::Lot2::Red, 1, V::Lot2_ADD_CNT},  {Tag::Lot2::Purple, 2, V::Lot2_ADD_CNT},
    {Tag::Lot2::Black, 3, V::Lot2_ADD_CNT}, {Tag::Lot2::Gold, 4, V::Lot2_ADD_CNT},
};

constexpr int kBlack = 3;
// Pending balls drop blue first, then gold, black, purple, red.
constexpr int kDropOrder[] = {0, 4, 3, 2, 1};
// Indexed by colour, in the order of pending_, and not by the position in kDropOrder.
constexpr T kDropType[] = {T::Blue, T::Red, T::Purple, T::Black, T::Gold};
constexpr int kDropEverySteps = 5;

const ResultHole* FindResult(std::string_view tag) {
    for (const ResultHole& r : kResults)
        if (r.tag == tag) return &r;
    return nullptr;
}

}  // namespace

// The modulo and the added one keep the generator's seed within 1 to 2147483646, its valid states:
// seed 0 gives 1, and seed 2147483646 wraps round to 1 again.
HarnessRules::HarnessRules(MachineParts& parts, MachineStats& stats, const HarnessSettings& settings)
    : parts_(parts),
      stats_(stats),
      settings_(settings),
      jp_(V::JP::DefaultWin),
      sjp_(V::SJP::DefaultWin),
      exjp_(V::EXJP::DefaultWin),
      random_(static_cast<std::minstd_rand::result_type>(settings.seed % 2147483646u + 1u)) {}

int32_t HarnessRules::Multiplier(T type) { return game::BallEventRules::Multiplier(type); }

bool HarnessRules::IsResultTag(std::string_view tag) { return FindResult(tag) != nullptr; }

void HarnessRules::OnBallEvent(game::Ball& ball, E e, const eng::GameObject& zone, double now) {
    // A ball held in its result hole can still report entries; without this return its win would
    // be counted again.
    if (ball.isStopped) return;
    const std::string& tag = zone.tag();
    const int32_t m = Multiplier(ball.m_Type);
    switch (e) {
    case E::Get:
        stats_.paid += m;
        Leave(ball, true);
        return;
    case E::Get10:
        stats_.paid += 10 * m;
        Leave(ball, true);
        return;
    case E::Delete:
        if (zone.name() == "Abyss") ++stats_.escaped;
        LoseBall();
        // Losing the chance's own ball ends the chance without a result, so the shooter and the
        // feed wheels are released at once rather than at the timeout.
        if (&ball.gameObject() == chanceBall_) EndChance();
        Leave(ball, true);
        return;
    case E::LCB:
    case E::Lot2:
        // The debt grows by the ball's multiplier times the hole's unit: a multiplier of 3 in a
        // hole of 2 per unit would owe 6 balls of that colour.
        for (const ColourHole& h : kColourHoles)
            if (h.tag == tag) pending_[static_cast<size_t>(h.colour)] += m * h.perUnit;
        Leave(ball, false);
        return;
    case E::JPC:
    case E::SJPC:
    case E::EXJPC:
        break;
    }
    // The first ball here starts a chance. While one runs, another ball earns black balls instead,
    // and the chance's own ball changes nothing.
    if (tag == Tag::Lot2::JPC) {
        if (!chanceBall_) {
            StartChance(ball, now);
        } else if (chanceBall_ != &ball.gameObject()) {
            pending_[kBlack] += m * V::Lot2_ADD_CNT;
            Leave(ball, false);
        }
        return;
    }
    for (std::string_view onward : kOnward)
        if (tag == onward) {
            if (!chanceBall_) StartChance(ball, now);
            // The chance follows whichever ball came through last, while its start time stays, so
            // the timeout covers the whole chance and not each stage.
            chanceBall_ = &ball.gameObject();
            return;
        }
    if (FindResult(tag)) Result(ball, zone, now);
}

void HarnessRules::StartChance(game::Ball& ball, double now) {
    chanceBall_ = &ball.gameObject();
    chanceStart_ = now;
    resultAt_ = -1.0;
    ++stats_.chances;
    parts_.mm->m_nGameState = game::MainManager::GAME_STATE::JPC;  // the shooter stops
    if (parts_.lotBlock) parts_.lotBlock->SetActive(true);
    SetFeedWheels(false);
}

void HarnessRules::Result(game::Ball& ball, const eng::GameObject& zone, double now) {
    // The tag must be one of kResults, since the lookup is dereferenced unchecked; OnBallEvent
    // tests it first.
    const ResultHole& r = *FindResult(zone.tag());
    // The controller multiplies a win by the colour it records, which turns a ball of
    // any other type into a blue one rather than a win of nothing.
    const int32_t m = Multiplier(game::BallEventRules::ResultColour(ball.m_Type));
    int32_t win = r.value;
    switch (r.win) {
    case Win::Fixed:
    case Win::Keep:
        break;
    case Win::JP:
        // The running value is read before it falls back to its default, so the next chance starts
        // from the default again.
        win = jp_;
        jp_ = V::JP::DefaultWin;
        break;
    case Win::SJP:
        win = sjp_;
        sjp_ = V::SJP::DefaultWin;
        break;
    case Win::EXJP:
        win = exjp_;
        exjp_ = V::EXJP::DefaultWin;
        break;
    }
    stats_.chanceWinValue += static_cast<int64_t>(win) * m;
    ++stats_.chanceResults[zone.tag()];
    if (settings_.wallsFollowResults) {
        if (r.win == Win::Keep) ShowWall(game::StageSequences::WallIndexOfKeepZone(zone.name()), true);
        if (r.opensWalls)
            for (int32_t i = 0; i < static_cast<int32_t>(parts_.walls.size()); ++i) ShowWall(i, false);
    }
    // The ball stays in its hole while the result is shown.
    ball.isStopped = true;
    if (ball.m_Rb) ball.m_Rb->SetVelocity(eng::kVec3Zero);
    // A ball can reach a result hole with no chance running. It is adopted as a chance here, so
    // that Step holds and removes it like any other.
    if (!chanceBall_) {
        chanceBall_ = &ball.gameObject();
        chanceStart_ = now;
        ++stats_.chances;
    }
    resultAt_ = now;
}

void HarnessRules::Step(uint64_t step, double now) {
    if (chanceBall_) {
        // The two timers exclude each other: once a result is fixed only the hold counts. With a
        // hold of 4 seconds, a result fixed at 10.0 ends at the first step from 14.0 on.
        if (resultAt_ >= 0.0 && now - resultAt_ >= settings_.resultHold) {
            parts_.mm->DeleteBall(chanceBall_);
            EndChance();
        } else if (resultAt_ < 0.0 && now - chanceStart_ > settings_.chanceTimeout) {
            ++stats_.chancesLost;
            parts_.mm->DeleteBall(chanceBall_);
            EndChance();
        }
    }
    if (step % kDropEverySteps != 0) return;
    for (int colour : kDropOrder) {
        if (pending_[static_cast<size_t>(colour)] <= 0) continue;
        --pending_[static_cast<size_t>(colour)];
        std::uniform_real_distribution<float> spread(-0.05f, 0.05f);
        // Two separate declarators fix the order of the draws, which keeps a seed's drops
        // repeatable; as arguments of one call their order would be unspecified.
        const float dx = spread(random_), dz = spread(random_);
        const eng::Vec3 at = V::ADD_POS_NOMAL_WIN;
        if (parts_.mm->InstantBall(at.x + dx, at.y, at.z + dz, kDropType[colour])) ++stats_.pendingDropped;
        // One ball at most per turn, so a colour is worked off completely before the next in
        // kDropOrder gets its share.
        break;
    }
}

void HarnessRules::ForgetChance() { EndChance(); }

// Clears chanceBall_ but leaves the ball alone, so a caller that deletes the ball through that
// pointer must do it first.
void HarnessRules::EndChance() {
    chanceBall_ = nullptr;
    resultAt_ = -1.0;
    parts_.mm->m_nGameState = game::MainManager::GAME_STATE::Nomal;
    // Goes back to the setting rather than simply hiding, because a closed lottery keeps the block
    // shown between chances too.
    if (parts_.lotBlock) parts_.lotBlock->SetActive(settings_.lotteryClosed);
    SetFeedWheels(true);
}

void HarnessRules::LoseBall() {
    // Every lost ball grows the three jackpots by their rates, in hundredths.
    exjpUp_ += V::EXJP::WinUpRate;
    sjpUp_ += V::SJP::WinUpRate;
    jpUp_ += V::JP::WinUpRate;
    // Whole balls move to the value and the rest is carried: a counter of 90 with a rate of 30
    // reaches 120, adds 1 and keeps 20. Only one ball is carried per loss, which is enough for
    // rates up to 100.
    for (auto [value, up] : {std::pair{&exjp_, &exjpUp_}, std::pair{&sjp_, &sjpUp_}, std::pair{&jp_, &jpUp_}})
        if (*up >= 100) {
            *value += 1;
            *up -= 100;
        }
}

void HarnessRules::Leave(game::Ball& ball, bool deleteBall) {
    if (deleteBall) parts_.mm->DeleteBall(&ball.gameObject());
    else ball.gameObject().SetActive(false);
}

void HarnessRules::SetFeedWheels(bool moving) {
    for (game::Kuruun* wheel : parts_.feedWheels) wheel->m_nIsMoving = moving;
}

// An index outside the list or an empty wall slot is ignored, so callers can pass an index they
// have not checked.
void HarnessRules::ShowWall(int32_t index, bool shown) {
    if (index < 0 || static_cast<size_t>(index) >= parts_.walls.size() || !parts_.walls[static_cast<size_t>(index)])
        return;
    parts_.walls[static_cast<size_t>(index)]->SetActive(shown);
}

}  // namespace demo
