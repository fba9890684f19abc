#pragma once
// A croon wheel: a turntable with holes. It only turns, at its set speed and
// relative to the pose it had in the scene; which hole a ball drops through, and so
// the result, is left to the physics.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {
class RigidBody;
}

namespace game {

class MainManager;

class Kuruun : public eng::ComponentOf<Kuruun> {
public:
    static constexpr const char* kTypeName = "Kuruun";
    static void Describe(eng::Fields<Kuruun>& f);

    // The wheel's role in the chain; a label the behaviour does not read.
    enum class TYPE : int32_t {
        LiftFirst = 0,
        LotFirst = 1,
        LotColorBall = 2,
        LotSecond = 3,
        LotJPC = 4,
        LotSJPC_Step1 = 5,
        LotSJPC_Step2 = 6,
        LotEXJPC = 7,
        LotRush = 8,
    };

    // Slots of the face texture table.
    enum class TexNo : int32_t {
        END = 0,
        NEXT = 1,
        ODD2 = 2,
        ODD3 = 3,
        ODD4 = 4,
        ODD5 = 5,
        JPC = 6,
        SAFE = 7,
        ODD10 = 8,
        SJPC = 9,
        ODD50 = 10,
        ODD100 = 11,
        ODD200 = 12,
        ODD500 = 13,
        EXJPC = 14,
        ODD1000 = 15,
        ODD2000 = 16,
        ODD5000 = 17,
        ODD10000 = 18,
        DMY = 99,
    };
    static constexpr int32_t TEX_NUM = 128;
    static constexpr int32_t kFaceCount = 6;  // face pictures blanked by ChangeTextureInvisible

    static MainManager* mm;  // its pause flag freezes every wheel
    static std::array<std::shared_ptr<eng::Texture>, TEX_NUM> m_pTex;

    eng::Vec3 m_spd{0.0f};         // degrees per sixtieth of a second about x, y, z
    eng::Vec3 m_angle{0.0f};       // turned so far, in (-360, 360)
    eng::Vec3 m_firstAngle{0.0f};  // local Euler angles when the component started
    eng::Transform* m_Tf = nullptr;
    eng::RigidBody* m_Rb = nullptr;
    TYPE m_nType = TYPE::LiftFirst;
    bool isStarted = false;
    bool m_nIsMoving = true;  // written by the controller and the lerp movers
    bool m_nInitialized = false;
    std::vector<eng::GameObject*> m_pImg;  // face pictures on the holes; they go round upright
    eng::GameObject* m_pCenter = nullptr;
    eng::GameObject* m_pRound = nullptr;
    std::vector<std::shared_ptr<eng::Material>> m_pMaterial;  // colour variants of centre and rim

    // Fills the face texture table; called once by the controller at start-up.
    static void init();

    void Start() override;
    // One fixed step of turning, driven by the controller's wheel loop.
    void MyUpdate();
    void ChangeTextureInvisible();
    void SetMaterialColor(int32_t nNo);

private:
    // Turns each face back by the wheel's own turn, as a big wheel's gondolas hang: a
    // face goes round with its hole but keeps the pose it had in the scene, so that
    // none reads upside down on the far side. Faces are pictures only: nothing meets them.
    void KeepFacesUpright(const eng::Quat& local);

    std::vector<eng::Quat> faceStart_;  // each face's local rotation in the scene's pose
    eng::Quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
