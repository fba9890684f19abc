/*
 * Eases local Euler angles towards a goal in fixed steps, driven by a small state machine.
 * SetState starts a trip out or home, FixedUpdate advances it, and Ease itself moves on to the
 * resting state once the steps become tiny. Mounted mechanisms are stopped at departure and
 * released on arrival. One-shot objects leave at Start and end in FadeOut, which destroys them.
 */
#include "playfield/RotateLerpMng.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/components/SpriteRenderer.h"
#include "playfield/MountedMechanisms.h"

namespace game {

void RotateLerpMng::Describe(eng::Fields<RotateLerpMng>& f) {
    f("_targetAngle", &RotateLerpMng::_targetAngle)
     ("speed", &RotateLerpMng::speed)
     ("_mode", &RotateLerpMng::_mode)
     ("_hasChild", &RotateLerpMng::_hasChild)
     ("_fadeoutTime", &RotateLerpMng::_fadeoutTime);
}

namespace {

// Difference brought into (-180, 180].
float ShortestTurn(float degrees) {
    // fmod keeps the sign, so a turn from 350 to 10 gives -340 and becomes +20; exactly -180
    // becomes +180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    else if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void RotateLerpMng::Start() {
    m_Ts = &transform();
    _sr = GetComponent<eng::SpriteRenderer>();
    // The rest pose is taken in the same frame the mover drives (local), so a device
    // mounted on a turned parent comes home to where it started.
    firstAngle = m_Ts->localEulerAngles();
    s = state::start;
    if (_mode == Mode::oneShot) {
        s = state::go;
        _currentRemainTime = _fadeoutTime;
        // From here on the offset is an absolute goal, as Ease expects.
        _targetAngle += m_Ts->localEulerAngles();
    }
}

void RotateLerpMng::SetState(state newState) {
    s = newState;
    if ((newState == state::go || newState == state::back) && _hasChild) SetChildState(false);
}

void RotateLerpMng::SetChildState(bool nState) { SetMountedMechanismsRunning(transform(), nState); }

void RotateLerpMng::FixedUpdate() {
    switch (s) {
    case state::fadeout:
        FadeOut(eng::Time::fixedDeltaTime());
        break;
    case state::go:
        Ease(true, _targetAngle, _mode == Mode::oneShot ? state::fadeout : state::goal);
        break;
    case state::back:
        // Numerically, without wrapping: the way home may be the long way round.
        Ease(false, firstAngle, state::start);
        break;
    case state::start:
    case state::goal:
        break;
    }
}

void RotateLerpMng::Ease(bool shortWay, const eng::Vec3& goal, state arrived) {
    // The cap keeps a large speed from overshooting. At speed 1 and a 0.02 s step, 90 degrees left
    // gives a 1.8 degree step, and arrival comes with under 0.5 degrees left, without a snap to
    // the goal.
    const float k = std::min(eng::Time::fixedDeltaTime() * speed, 1.0f);
    const eng::Vec3 a = m_Ts->localEulerAngles();
    bool still = true;
    for (int axis = 0; axis < 3; ++axis) {
        const float diff = shortWay ? ShortestTurn(goal[axis] - a[axis]) : goal[axis] - a[axis];
        curAngle[axis] = a[axis] + diff * k;
        still = still && std::fabs(a[axis] - curAngle[axis]) < kArrival;
    }
    if (still) {
        s = arrived;
        if (_hasChild) SetChildState(true);
    }
    m_Ts->SetLocalEulerAngles(curAngle);
}

void RotateLerpMng::FadeOut(float dt) {
    _currentRemainTime -= dt;
    // Tested before the division below, so a fade time of zero destroys the object at once and
    // never divides.
    if (_currentRemainTime <= 0.0f) {
        gameObject().scene().Destroy(gameObject());
        return;
    }
    if (_sr) _sr->color.a = _currentRemainTime / _fadeoutTime;
}

}  // namespace game
