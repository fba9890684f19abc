/*
 * Runs a series of one-ball trials on the machine and records where each ball ends, how long it
 * took and how far it circled the wheel. Step waits for an empty field, launches a ball from the
 * debug source or at the probe point, then samples its path until OnZone sees a result hole or
 * time runs out. Both ends go through Finish, which writes to the shared stats and makes room for
 * the next trial. Samples are read as sixtieths of a second, so Step has to be called 60 times per
 * simulated second.
 */
#include "app/harness/DebugTrials.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include <glm/glm.hpp>

#include "app/harness/HarnessRules.h"
#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/physics/RigidBody.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"

namespace demo {

namespace Tag = game::Constants::ObjTag;

namespace {
constexpr float kRestSpeed = 0.05f;      // units/s
constexpr double kRestHold = 1.0;        // seconds below it that count as at rest
constexpr float kWheelReachMargin = 0.1f;  // units beyond the wheel's outermost part: a ball's radius
constexpr float kWheelReachHeight = 0.6f;  // above or below the wheel's centre

// Farthest any part of the wheel lies from its axis, units: a ball inside it is on the wheel,
// in whichever of its rings it rides.
float WheelReach(const eng::Transform& wheel, const std::function<eng::Vec3(const eng::Vec3&)>& flat) {
    // Measures the origins of all descendants, not their meshes, and gives 0 for a part without
    // children. With origins 0.3 and 0.5 from the axis the result is 0.5, to which the caller adds
    // its margin.
    float reach = 0.0f;
    for (const eng::Transform* child : wheel.children()) {
        reach = std::max({reach, glm::length(flat(child->position())), WheelReach(*child, flat)});
    }
    return reach;
}
}  // namespace

// Zone tags that end a trial of the given chance; an unknown name gives none, and its trials can
// then end only by timeout.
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

// The modulo and the + 1 keep the generator's seed within 1 to 2147483646, so a seed of 0 becomes
// 1; zero is no usable state for it.
DebugTrials::DebugTrials(MachineParts& parts, MachineStats& stats, const HarnessSettings& settings, HarnessRules& rules)
    : parts_(parts),
      stats_(stats),
      settings_(settings),
      rules_(rules),
      random_(static_cast<std::minstd_rand::result_type>(settings.seed % 2147483646u + 1u)) {
    NextGap();
    if (settings.probe && settings.trials > 0) {
        // This branch leaves holes_ empty, so a probe trial runs to its timeout and never ends in
        // a zone.
        probe_ = true;
        stats_.trialSource = "probe";
        // At a 20 s timeout this reserves 1320 samples; Follow stops at the capacity and so never
        // reallocates.
        path_.reserve(static_cast<size_t>(settings.trialTimeout * 60.0) + 120);
        return;
    }
    if (settings.debugSource.empty() || settings.trials <= 0) return;
    path_.reserve(static_cast<size_t>(settings.trialTimeout * 60.0) + 120);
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
            path_.clear();
        }
        return;
    }
    if (ball_) {
        Follow(now);
        if (settings_.trace && ++traceStep_ % 15 == 0) {
            const eng::Vec3 p = ball_->transform().position();
            std::fprintf(stderr, "trial %d t=%.2f (%.3f, %.3f, %.3f)\n", stats_.trials, now - start_, p.x, p.y, p.z);
        }
        if (now - start_ > settings_.trialTimeout) {
            // Where it hangs tells the designer which part to look at.
            const eng::Vec3 p = ball_->transform().position();
            char where[96];
            std::snprintf(where, sizeof(where), "lost at (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
            // The empty hole keeps this trial out of the reached count; the place is stored as the
            // hole's name.
            Finish({}, where, now, TrialRecord{});
        }
        return;
    }
    if (stats_.trials >= settings_.trials) return;
    if (ballsInPlay > 0) {
        // Any ball still in play restarts the wait, so the gap runs from the moment the field is
        // empty.
        quietSince_ = -1.0;
        return;
    }
    if (quietSince_ < 0.0) quietSince_ = now;
    if (now - quietSince_ < gap_) return;
    NextGap();
    if (probe_) {
        ball_ = parts_.mm->InstantBall(settings_.probeX, settings_.probeY, settings_.probeZ, game::Ball::TYPE::Blue);
        start_ = now;
        path_.clear();
        restSince_ = restAt_ = -1.0;
        ++stats_.trials;
        quietSince_ = -1.0;
        return;
    }
    // As the debug button does: a blue ball, one of it, the way into the lottery closed.
    source_->ballType = game::Ball::TYPE::Blue;
    source_->genLimit = 1;
    // Cleared so that the armed check above cannot mistake an earlier ball for this trial's.
    source_->g = nullptr;
    if (parts_.lotBlock) parts_.lotBlock->SetActive(true);
    armed_ = true;
    ++stats_.trials;
    quietSince_ = -1.0;
}

// With a gap of 2 s and a jitter of 1 s the waits fall between 2 and 3 s, repeatable for the same
// seed.
void DebugTrials::NextGap() {
    gap_ = settings_.trialGap + std::uniform_real_distribution<double>(0.0, settings_.trialGapJitter)(random_);
}

void DebugTrials::Follow(double now) {
    if (path_.size() < path_.capacity()) path_.push_back(ball_->transform().position());
    if (!probe_) return;
    const auto* body = ball_->GetComponent<eng::RigidBody>();
    const bool still = body && glm::length(body->velocity()) < kRestSpeed;
    if (!still) {
        restSince_ = restAt_ = -1.0;
        return;
    }
    if (restSince_ < 0.0) restSince_ = now;
    // Dated back to when the ball slowed: still from 4.0 s and confirmed at 5.0 s, it counts as at
    // rest from 4.0. Moving again clears it.
    if (restAt_ < 0.0 && now - restSince_ >= kRestHold) restAt_ = restSince_;
}

void DebugTrials::OnZone(const eng::GameObject& ball, const eng::GameObject& zone, double now) {
    if (!ball_ || &ball != ball_) return;
    if (std::find(holes_.begin(), holes_.end(), zone.tag()) == holes_.end()) return;
    TrialRecord r;
    MeasureOnWheel(zone, r);
    Finish(zone.tag(), zone.name(), now, r);
}

void DebugTrials::MeasureOnWheel(const eng::GameObject& zone, TrialRecord& r) const {
    // Climbs to the nearest ancestor carrying a Kuruun; a hole outside one leaves the record
    // without wheel figures.
    const eng::Transform* t = zone.transform().parent();
    while (t && !t->gameObject().GetComponent<game::Kuruun>()) t = t->parent();
    if (!t || path_.empty()) return;
    r.wheel = t->gameObject().name();
    const eng::Vec3 centre = t->position();
    const eng::Vec3 axis = glm::normalize(t->up());
    const auto flat = [&](const eng::Vec3& p) {
        const eng::Vec3 d = p - centre;
        return d - axis * glm::dot(d, axis);
    };
    const float reach = WheelReach(*t, flat) + kWheelReachMargin;
    // The axis must not be nearly parallel to the vector it is crossed with, or the product
    // shrinks towards zero; an upright axis (0, 1, 0) is crossed with x and gives (0, 0, -1).
    // Built from fixed world vectors, the angle does not follow the wheel's own spin.
    const eng::Vec3 ref = glm::normalize(glm::abs(axis.y) < 0.9f ? glm::cross(axis, eng::Vec3(0, 1, 0))
                                                                   : glm::cross(axis, eng::Vec3(1, 0, 0)));
    const eng::Vec3 ref2 = glm::cross(axis, ref);
    size_t first = path_.size();
    for (size_t i = 0; i < path_.size(); ++i) {
        const eng::Vec3 d = path_[i] - centre;
        if (glm::length(flat(path_[i])) <= reach && glm::abs(glm::dot(d, axis)) <= kWheelReachHeight) {
            first = i;
            break;
        }
    }
    if (first == path_.size()) return;
    // Counts from the first sample on the wheel to the end, even if the ball leaves in between:
    // 180 samples are 3 s.
    r.secondsOnWheel = static_cast<double>(path_.size() - first) / 60.0;
    double turned = 0.0;
    double last = 0.0;
    for (size_t i = first; i < path_.size(); ++i) {
        const eng::Vec3 f = flat(path_[i]);
        const double a = std::atan2(glm::dot(f, ref2), glm::dot(f, ref));
        if (i > first) {
            // The angle jumps at half a turn: from 3.1 to -3.1 the raw step is -6.2, corrected to
            // about 0.08. This holds while the ball turns less than half a circle per sample.
            double step = a - last;
            if (step > M_PI) step -= 2.0 * M_PI;
            if (step < -M_PI) step += 2.0 * M_PI;
            turned += step;
        }
        last = a;
    }
    // Net turning: a turn forward and one back cancel out.
    r.turns = std::fabs(turned) / (2.0 * M_PI);
}

void DebugTrials::Finish(const std::string& hole, const std::string& name, double now, TrialRecord r) {
    r.hole = hole;
    r.holeName = name;
    r.seconds = now - start_;
    if (probe_ && restAt_ >= 0.0) r.restSeconds = restAt_ - start_;
    if (!hole.empty() && r.seconds <= settings_.trialTimeout) ++stats_.reached;
    stats_.trialRecords.push_back(r);
    // Done before the ball is deleted, so that the rules do not go on holding it as their chance
    // ball.
    if (rules_.chanceBall() == ball_) rules_.ForgetChance();
    parts_.mm->DeleteBall(ball_);
    ball_ = nullptr;
}

}  // namespace demo
