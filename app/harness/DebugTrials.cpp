#include "app/harness/DebugTrials.h"

#include <algorithm>
#include <cstdio>

#include "app/harness/HarnessRules.h"
#include "core/Constants.h"
#include "core/MainManager.h"
#include "playfield/BallSource.h"

namespace demo {

namespace Tag = game::Constants::ObjTag;

std::vector<std::string> DebugTrials::ResultTags(const std::string& chance) {
    if (chance == "JPC") return {std::string(Tag::JPC::Keep), std::string(Tag::JPC::Win100), std::string(Tag::JPC::JP),
                                 std::string(Tag::JPC::SJPC)};
    if (chance == "SJPC")
        return {std::string(Tag::SJPC::Win200), std::string(Tag::SJPC::Win300), std::string(Tag::SJPC::Win400),
                std::string(Tag::SJPC::Win500), std::string(Tag::SJPC::Step2)};
    if (chance == "SJPCStep2")
        return {std::string(Tag::SJPC::SJP), std::string(Tag::SJPC::EXJPC), std::string(Tag::SJPC::Win200),
                std::string(Tag::SJPC::Win300), std::string(Tag::SJPC::Win400), std::string(Tag::SJPC::Win500)};
    if (chance == "EXJPC")
        return {std::string(Tag::EXJPC::Win1000), std::string(Tag::EXJPC::Win2000), std::string(Tag::EXJPC::EXJP)};
    return {};
}

DebugTrials::DebugTrials(MachineParts& parts, MachineStats& stats, const HarnessSettings& settings, HarnessRules& rules)
    : parts_(parts), stats_(stats), settings_(settings), rules_(rules) {
    if (settings.probe && settings.trials > 0) {
        probe_ = true;
        stats_.trialSource = "probe";
        return;
    }
    if (settings.debugSource.empty() || settings.trials <= 0) return;
    source_ = parts.DebugSource(settings.debugSource);
    holes_ = ResultTags(settings.debugSource);
    stats_.trialSource = settings.debugSource;
}

void DebugTrials::Step(double now, int64_t ballsInPlay) {
    if (!source_ && !probe_) return;
    if (armed_) {
        // The source has spent its one ball: that is the trial's.
        if (source_->genLimit <= 0 && source_->g) {
            ball_ = source_->g;
            source_->g = nullptr;
            armed_ = false;
            start_ = now;
        }
        return;
    }
    if (ball_) {
        if (settings_.trace && ++traceStep_ % 15 == 0) {
            const eng::Vec3 p = ball_->transform().position();
            std::fprintf(stderr, "trial %d t=%.2f (%.3f, %.3f, %.3f)\n", stats_.trials, now - start_, p.x, p.y, p.z);
        }
        if (now - start_ > settings_.trialTimeout) {
            // Where it hangs tells the designer which part to look at.
            const eng::Vec3 p = ball_->transform().position();
            char where[96];
            std::snprintf(where, sizeof(where), "lost at (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
            Finish({}, where, now);
        }
        return;
    }
    if (stats_.trials >= settings_.trials) return;
    if (ballsInPlay > 0) {
        quietSince_ = -1.0;
        return;
    }
    if (quietSince_ < 0.0) quietSince_ = now;
    if (now - quietSince_ < settings_.trialGap) return;
    if (probe_) {
        ball_ = parts_.mm->InstantBall(settings_.probeX, settings_.probeY, settings_.probeZ, game::Ball::TYPE::Blue);
        start_ = now;
        ++stats_.trials;
        quietSince_ = -1.0;
        return;
    }
    // As the debug button does: a blue ball, one of it, the way into the lottery closed.
    source_->ballType = game::Ball::TYPE::Blue;
    source_->genLimit = 1;
    source_->g = nullptr;
    if (parts_.lotBlock) parts_.lotBlock->SetActive(true);
    armed_ = true;
    ++stats_.trials;
    quietSince_ = -1.0;
}

void DebugTrials::OnZone(const eng::GameObject& ball, const eng::GameObject& zone, double now) {
    if (!ball_ || &ball != ball_) return;
    if (std::find(holes_.begin(), holes_.end(), zone.tag()) == holes_.end()) return;
    Finish(zone.tag(), zone.name(), now);
}

void DebugTrials::Finish(const std::string& hole, const std::string& name, double now) {
    TrialRecord r;
    r.hole = hole;
    r.holeName = name;
    r.seconds = now - start_;
    if (!hole.empty() && r.seconds <= settings_.trialTimeout) ++stats_.reached;
    stats_.trialRecords.push_back(r);
    if (rules_.chanceBall() == ball_) rules_.ForgetChance();
    parts_.mm->DeleteBall(ball_);
    ball_ = nullptr;
}

}  // namespace demo
