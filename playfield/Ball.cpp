#include "playfield/Ball.h"

#include <string>
#include <string_view>

#include <glm/geometric.hpp>

#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/components/Renderer.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace game {

MainManager* Ball::mm = nullptr;

void Ball::Describe(eng::Fields<Ball>& f) {
    f("m_nGravity", &Ball::m_nGravity)("m_Type", &Ball::m_Type);
}

const char* Ball::EventName(EVENT e) {
    static constexpr const char* kNames[kEventCount] = {"LCB", "Lot2", "JPC", "SJPC", "EXJPC", "Delete", "Get", "Get10"};
    const auto i = static_cast<int32_t>(e);
    return i >= 0 && i < kEventCount ? kNames[i] : "?";
}

namespace {

namespace Tag = Constants::ObjTag;

// What a ball does with a zone it entered.
enum class ZoneAction : uint8_t {
    Ignore,           // a known zone that asks nothing of the ball
    Report,           // report the event
    DropAndReport,    // a get area: note the drop's momentum for its sound, then report
    ReportEnterJpc,   // report, then the ball carries the jackpot chance
    StopAndReport,    // zero the velocity so the ball stays in its winning hole, then report
    Recolour,         // take the row's colour
    LowFriction,      // slippery surface from here on
    PayFinishCheck,   // restart the controller's payout-finish timer
};

struct ZoneRule {
    std::string_view tag;
    ZoneAction action;
    Ball::EVENT event = Ball::EVENT::LCB;  // for the reporting actions
    Ball::TYPE colour = Ball::TYPE::Blue;  // for Recolour
};

using A = ZoneAction;
using E = Ball::EVENT;
using T = Ball::TYPE;

// Searched in this order; the first row whose tag matches decides.
constexpr ZoneRule kZoneRules[] = {
    {"GetArea", A::DropAndReport, E::Get},
    {Tag::GetArea10, A::DropAndReport, E::Get10},
    {"DeleteArea", A::Report, E::Delete},
    {"railEnd", A::Ignore},
    {Tag::LCB::Red, A::Report, E::LCB},
    {Tag::LCB::Purple, A::Report, E::LCB},
    {Tag::LCB::Black, A::Report, E::LCB},
    {Tag::LCB::Gold, A::Report, E::LCB},
    {Tag::Lot2::Red, A::Report, E::Lot2},
    {Tag::Lot2::Purple, A::Report, E::Lot2},
    {Tag::Lot2::Black, A::Report, E::Lot2},
    {Tag::Lot2::Gold, A::Report, E::Lot2},
    {Tag::Lot2::JPC, A::ReportEnterJpc, E::JPC},
    {Tag::JPC::Win100, A::Report, E::JPC},
    {Tag::JPC::Keep, A::Report, E::JPC},
    {Tag::JPC::JP, A::StopAndReport, E::JPC},
    {Tag::JPC::SJPC, A::Report, E::JPC},
    {Tag::SJPC::Step2, A::Report, E::SJPC},
    {Tag::SJPC::Win200, A::StopAndReport, E::SJPC},
    {Tag::SJPC::Win300, A::StopAndReport, E::SJPC},
    {Tag::SJPC::Win400, A::StopAndReport, E::SJPC},
    {Tag::SJPC::Win500, A::StopAndReport, E::SJPC},
    {Tag::SJPC::SJP, A::StopAndReport, E::SJPC},
    {Tag::SJPC::EXJPC, A::Report, E::SJPC},
    {Tag::EXJPC::Win1000, A::StopAndReport, E::EXJPC},
    {Tag::EXJPC::Win2000, A::StopAndReport, E::EXJPC},
    {Tag::EXJPC::EXJP, A::StopAndReport, E::EXJPC},
    {Tag::Splash::Red, A::Recolour, {}, T::Red},
    {Tag::Splash::Purple, A::Recolour, {}, T::Purple},
    {Tag::Splash::Black, A::Recolour, {}, T::Black},
    {Tag::Splash::Gold, A::Recolour, {}, T::Gold},
    {Tag::BallLiftExit, A::LowFriction},
    {Tag::PayFinishChecker, A::PayFinishCheck},
};

const ZoneRule* FindZoneRule(std::string_view tag) {
    for (const ZoneRule& rule : kZoneRules)
        if (rule.tag == tag) return &rule;
    return nullptr;
}

}  // namespace

void Ball::Start() {
    m_Rb = GetComponent<eng::RigidBody>();
    m_Co = GetComponent<eng::SphereCollider>();
    m_nState = STATE::nomal;
    isStarted = true;
}

void Ball::MyUpdate() {
    if (!isStarted) return;
    if (!isStopped && m_Rb) {
        const float perStep = m_nGravity * static_cast<float>(Constants::Value::FPS) * eng::Time::fixedDeltaTime();
        m_Rb->AddForce(-eng::kUp * perStep, eng::ForceMode::Acceleration);
    } else if (!m_Rb) {
        m_Rb = GetComponent<eng::RigidBody>();
    }
}

void Ball::OnTriggerEnter(eng::Collider& other) { EnterZone(other.gameObject()); }

void Ball::EnterZone(eng::GameObject& zone) {
    const ZoneRule* rule = FindZoneRule(zone.tag());
    if (!rule) return;
    switch (rule->action) {
    case ZoneAction::Ignore:
        break;
    case ZoneAction::Report:
        Report(rule->event, zone);
        break;
    case ZoneAction::DropAndReport:
        NoteDrop();
        Report(rule->event, zone);
        break;
    case ZoneAction::ReportEnterJpc:
        // The controller judges the chance with the state the ball had on arrival.
        Report(rule->event, zone);
        m_nState = STATE::jpc;
        break;
    case ZoneAction::StopAndReport:
        if (m_Rb) m_Rb->SetVelocity(eng::kVec3Zero);
        Report(rule->event, zone);
        break;
    case ZoneAction::Recolour:
        m_Type = rule->colour;
        ApplyTypeMaterial();
        break;
    case ZoneAction::LowFriction:
        MakeSlippery();
        break;
    case ZoneAction::PayFinishCheck:
        if (mm) mm->g_PayFinishCheckTime = Constants::Value::PAY_FINISH_INTERVAL_DONUT;
        break;
    }
}

void Ball::Report(EVENT e, eng::GameObject& zone) {
    if (!mm) {
        eng::Log::Error("Ball: no controller to report to");
        return;
    }
    mm->NoticeBallEvent(this, e, &zone);
}

void Ball::NoteDrop() {
    if (!mm || !m_Rb) return;
    const float momentum = m_Rb->mass * glm::length(m_Rb->velocity());
    mm->m_moments.Record({MachineMoment::Kind::Drop, momentum, transform().position()});
}

void Ball::MakeSlippery() {
    if (!m_Co) m_Co = GetComponent<eng::SphereCollider>();
    if (!m_Co) return;
    // Balls leave the lift on a slide; the shared surface would brake them there.
    eng::PhysicMaterial& surface = m_Co->material();
    surface.dynamicFriction = 0.001f;
    surface.staticFriction = 0.001f;
    surface.bounciness = 0.1f;
    surface.frictionCombine = eng::CombineMode::Minimum;
    surface.bounceCombine = eng::CombineMode::Minimum;
    surface.Touch();
    m_Co->MaterialChanged();
}

void Ball::ApplyTypeMaterial() {
    if (!mm) return;
    const auto index = static_cast<size_t>(m_Type);
    if (index >= mm->m_BallMaterials.size()) {
        eng::Log::Error("Ball: no material for ball type " + std::to_string(index));
        return;
    }
    if (auto* renderer = GetComponent<eng::Renderer>()) renderer->SetSharedMaterial(mm->m_BallMaterials[index]);
}

}  // namespace game
