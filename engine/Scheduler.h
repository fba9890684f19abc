#pragma once
// Delayed routines: wait a number of seconds of game time, then act. Routines due
// in the same frame run in the order of their due time, then of their start.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class GameObject;

using RoutineId = uint64_t;

class Scheduler {
public:
    // Runs `action` once `seconds` of game time have passed (0 means at the next
    // frame). A routine with an owner is dropped when the owner is destroyed or is
    // inactive when the routine falls due, as a coroutine dies with its object.
    RoutineId After(float seconds, std::function<void()> action, const GameObject* owner = nullptr);
    bool Cancel(RoutineId id);
    void CancelAll(const GameObject* owner);
    // Runs every routine due at game time `now`; routines started from inside wait
    // for the next call at the earliest.
    void RunDue(double now);
    void ForgetOwner(const GameObject& owner) { CancelAll(&owner); }
    size_t pending() const { return routines_.size(); }
    void SetNow(double now) { now_ = now; }

private:
    struct Routine {
        double due;
        uint64_t seq;
        RoutineId id;
        const GameObject* owner;
        std::function<void()> action;
    };
    std::vector<Routine> routines_;
    std::vector<Routine> running_;
    uint64_t nextSeq_ = 0;
    double now_ = 0.0;
};

}  // namespace eng
