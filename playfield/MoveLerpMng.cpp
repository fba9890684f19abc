/*
 * Eases an object between its starting place and a target in local space, as a small state machine
 * stepped by FixedUpdate. SetState starts a journey and EaseTowards ends it by entering the
 * resting state, or the fade-out in oneShot mode. With _hasChild, mounted mechanisms are held when
 * SetState starts a journey and released on arrival.
 */
#include "playfield/MoveLerpMng.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/components/SpriteRenderer.h"
#include "playfield/MountedMechanisms.h"

namespace game {

void MoveLerpMng::Describe(eng::Fields<MoveLerpMng>& f) {
    f("_targetPos", &MoveLerpMng::_targetPos)
     ("speed", &MoveLerpMng::speed)
     ("_mode", &MoveLerpMng::_mode)
     ("_hasChild", &MoveLerpMng::_hasChild)
     ("_fadeoutTime", &MoveLerpMng::_fadeoutTime);
}

void MoveLerpMng::Start() {
    m_Ts = &transform();
    _sr = GetComponent<eng::SpriteRenderer>();
    firstPos = m_Ts->localPosition();
    s = state::start;
    if (_mode == Mode::oneShot) {
        s = state::go;
        _currentRemainTime = _fadeoutTime;
        // In oneShot mode the configured target is an offset; adding the starting position makes
        // it the local position that EaseTowards expects.
        _targetPos += m_Ts->localPosition();
    }
}

void MoveLerpMng::SetState(state newState) {
    s = newState;
    if ((newState == state::go || newState == state::back) && _hasChild) SetChildState(false);
}

void MoveLerpMng::SetChildState(bool nState) { SetMountedMechanismsRunning(transform(), nState); }

void MoveLerpMng::FixedUpdate() {
    const float dt = eng::Time::fixedDeltaTime();
    switch (s) {
    case state::fadeout:
        FadeOut(dt);
        break;
    case state::go:
        EaseTowards(_targetPos, kGoArrival, _mode == Mode::oneShot ? state::fadeout : state::goal);
        break;
    case state::back:
        EaseTowards(firstPos, kBackArrival, state::start);
        break;
    case state::start:
    case state::goal:
        break;
    }
}

void MoveLerpMng::EaseTowards(const eng::Vec3& goal, float arrival, state arrived) {
    // The cap at 1 keeps a long step or a high speed from overshooting the goal.
    const float k = std::min(eng::Time::fixedDeltaTime() * speed, 1.0f);
    const eng::Vec3 p = m_Ts->localPosition();
    curPos = p + (goal - p) * k;
    // Arrival is judged on the length of this step, so the object rests a little
    // short of the goal.
    if (glm::distance(p, curPos) < arrival) {
        s = arrived;
        if (_hasChild) SetChildState(true);
    }
    m_Ts->SetLocalPosition(curPos);
}

void MoveLerpMng::FadeOut(float dt) {
    _currentRemainTime -= dt;
    // Testing this before the division below means a _fadeoutTime of zero destroys the object at
    // once and never divides by zero.
    if (_currentRemainTime <= 0.0f) {
        gameObject().scene().Destroy(gameObject());
        return;
    }
    // Opacity is the share of time left: 0.5 s of 2 s gives 0.25.
    if (_sr) _sr->color.a = _currentRemainTime / _fadeoutTime;
}

}  // namespace game
