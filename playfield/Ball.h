#pragma once
// A ball on the playfield: adds the game's extra gravity each step, carries its
// colour and chance state, and classifies the trigger zones it enters into ball
// events for the controller. It decides nothing about what an event pays.
#include <cstdint>

#include "engine/Object.h"

namespace eng {
class RigidBody;
class SphereCollider;
class Collider;
}  // namespace eng

namespace game {

class MainManager;

class Ball : public eng::ComponentOf<Ball> {
public:
    static constexpr const char* kTypeName = "Ball";
    static void Describe(eng::Fields<Ball>& f);

    enum class TYPE : int32_t {
        Blue = 0,
        Red = 1,
        Purple = 2,
        Black = 3,
        Gold = 4,
        Green = 5,
        Blue_light = 6,
        Red_light = 7,
        Purple_light = 8,
        Black_light = 9,
        Gold_light = 10,
        Green_light = 11,
        Skelton = 12,
        Fire = 13,
        Dark = 14,
    };
    static constexpr int32_t kTypeCount = 15;

    enum class EVENT : int32_t { LCB = 0, Lot2 = 1, JPC = 2, SJPC = 3, EXJPC = 4, Delete = 5, Get = 6, Get10 = 7 };
    static constexpr int32_t kEventCount = 8;
    static const char* EventName(EVENT e);

    enum class STATE : int32_t { nomal = 0, jpc = 1, sjpc = 2, exjpc = 3 };

    static constexpr float DEF_DEFAULT_GRAVITY = 5.8f;

    static MainManager* mm;

    float m_nGravity = DEF_DEFAULT_GRAVITY;  // extra downward acceleration, units/s²
    TYPE m_Type = TYPE::Blue;
    STATE m_nState = STATE::nomal;
    eng::RigidBody* m_Rb = nullptr;
    eng::SphereCollider* m_Co = nullptr;
    bool isStarted = false;
    bool isStopped = false;  // owned by the controller

    void Start() override;
    // The per-step update, driven by the controller's ball loop.
    void MyUpdate();
    void OnTriggerEnter(eng::Collider& other) override;
    // Classifies a zone the ball entered by the zone object's tag and acts on it.
    void EnterZone(eng::GameObject& zone);
    // Gives the ball's renderer the controller's material for its current type.
    void ApplyTypeMaterial();

private:
    void Report(EVENT e, eng::GameObject& zone);
    void NoteDrop();
    void MakeSlippery();
};

}  // namespace game
