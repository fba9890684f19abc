/*
 * Turns a wheel by rebuilding its rotation each step from the starting angles plus the angle
 * turned so far. Start must come first, since it stores the transform, the starting rotation and
 * the faces' poses that MyUpdate works from. The face textures are static and shared by the
 * wheels; init fills them, and ChangeTextureInvisible takes its blank picture from there.
 */
#include "playfield/Kuruun.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/CommonFunction.h"
#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/components/Renderer.h"
#include "engine/Log.h"
#include "engine/physics/RigidBody.h"

namespace game {

MainManager* Kuruun::mm = nullptr;
std::array<std::shared_ptr<eng::Texture>, Kuruun::TEX_NUM> Kuruun::m_pTex{};

void Kuruun::Describe(eng::Fields<Kuruun>& f) {
    f("m_spd", &Kuruun::m_spd)
     ("m_nType", &Kuruun::m_nType)
     ("m_pImg", &Kuruun::m_pImg)
     ("m_pCenter", &Kuruun::m_pCenter)
     ("m_pRound", &Kuruun::m_pRound)
     ("m_pMaterial", &Kuruun::m_pMaterial);
}

namespace {

struct FaceTexture {
    Kuruun::TexNo slot;
    std::string_view path;
};

// In loading order.
constexpr FaceTexture kFaceTextures[] = {
    {Kuruun::TexNo::DMY, "Image/DMY"},         {Kuruun::TexNo::NEXT, "Image/NEXT"},
    {Kuruun::TexNo::END, "Image/END"},         {Kuruun::TexNo::ODD2, "Image/odd2"},
    {Kuruun::TexNo::ODD3, "Image/odd3"},       {Kuruun::TexNo::ODD4, "Image/odd4"},
    {Kuruun::TexNo::ODD5, "Image/odd5"},       {Kuruun::TexNo::JPC, "Image/JPC"},
    {Kuruun::TexNo::SAFE, "Image/SAFE"},       {Kuruun::TexNo::ODD10, "Image/odd10"},
    {Kuruun::TexNo::SJPC, "Image/SJPC"},       {Kuruun::TexNo::ODD50, "Image/odd50"},
    {Kuruun::TexNo::ODD100, "Image/odd100"},   {Kuruun::TexNo::ODD200, "Image/odd200"},
    {Kuruun::TexNo::ODD500, "Image/odd500"},   {Kuruun::TexNo::EXJPC, "Image/EXJPC"},
    {Kuruun::TexNo::ODD1000, "Image/odd1000"}, {Kuruun::TexNo::ODD2000, "Image/odd2000"},
    {Kuruun::TexNo::ODD5000, "Image/odd5000"}, {Kuruun::TexNo::ODD10000, "Image/odd10000"},
};

std::shared_ptr<eng::Texture> LoadFaceTexture(std::string_view path) {
    auto texture = std::make_shared<eng::Texture>();
    texture->name = std::string(path);
    return texture;
}

}  // namespace

void Kuruun::init() {
    eng::Log::Info("Kuruun init");
    // Clearing first leaves every slot that kFaceTextures does not name null.
    m_pTex = {};
    for (const FaceTexture& face : kFaceTextures) m_pTex[static_cast<size_t>(face.slot)] = LoadFaceTexture(face.path);
}

void Kuruun::Start() {
    eng::Log::Info("Kuruun Start " + gameObject().name() + " " + std::to_string(CommonFunction::getStrMSec()));
    m_nInitialized = true;
    m_Tf = &transform();
    m_Rb = GetComponent<eng::RigidBody>();
    isStarted = true;
    m_nIsMoving = true;
    m_firstAngle = m_Tf->localEulerAngles();
    startRotation_ = eng::QuatFromEuler(m_firstAngle);
    // Emptied first so that a repeated Start does not append a second set. A null face still gets
    // an entry, which keeps the indices in step with m_pImg.
    faceStart_.clear();
    for (const eng::GameObject* face : m_pImg)
        faceStart_.push_back(face ? face->transform().localRotation() : eng::kQuatIdentity);
}

// The wheel's rotation times undoTurn gives startRotation_ again, so each face keeps its starting
// orientation relative to the wheel's parent. For a wheel that started unrotated and has turned 90
// degrees, undoTurn is a turn of -90 degrees.
void Kuruun::KeepFacesUpright(const eng::Quat& local) {
    const eng::Quat undoTurn = glm::inverse(local) * startRotation_;
    // Both sizes are checked because m_pImg is public and may have grown or shrunk since Start
    // recorded the poses.
    for (size_t i = 0; i < m_pImg.size() && i < faceStart_.size(); ++i)
        if (m_pImg[i]) m_pImg[i]->transform().SetLocalRotation(undoTurn * faceStart_[i]);
}

void Kuruun::MyUpdate() {
    // The isStarted test also protects m_Tf, which is null until Start has run.
    if (!isStarted || (mm && mm->m_nPause) || !m_nIsMoving) return;
    const float perStep = static_cast<float>(Constants::Value::FPS) * eng::Time::fixedDeltaTime();
    // The remainder keeps the sign of the turn: 359 + 2 becomes 1, and -359 - 2 becomes -1.
    // Keeping the angle small preserves float precision however long the wheel runs.
    for (int axis = 0; axis < 3; ++axis) m_angle[axis] = std::fmod(m_angle[axis] + m_spd[axis] * perStep, 360.0f);
    const eng::Quat local = eng::QuatFromEuler(m_firstAngle + m_angle);
    // The faces are set from the same rotation the wheel is about to take, and before the early
    // return, so wheels with and without a body both keep them upright.
    KeepFacesUpright(local);
    if (!m_Rb) {
        m_Tf->SetLocalRotation(local);
        return;
    }
    // The body takes a world rotation; a wheel mounted on a turned device keeps
    // turning about its own axis.
    const eng::Transform* parent = m_Tf->parent();
    m_Rb->MoveRotation(parent ? parent->rotation() * local : local);
}

void Kuruun::ChangeTextureInvisible() {
    if (!isStarted) {
        eng::Log::Info("Kuruun ChangeTextureInvisible before start " + std::to_string(CommonFunction::getStrMSec()));
        return;
    }
    // This slot is null until init has run.
    const std::shared_ptr<eng::Texture>& blank = m_pTex[static_cast<size_t>(TexNo::DMY)];
    const size_t faces = std::min(m_pImg.size(), static_cast<size_t>(kFaceCount));
    for (size_t i = 0; i < faces; ++i) {
        if (!m_pImg[i]) continue;
        if (auto* renderer = m_pImg[i]->GetComponent<eng::Renderer>()) renderer->material().mainTexture = blank;
    }
}

// An index outside m_pMaterial is logged and leaves the centre and rim as they were.
void Kuruun::SetMaterialColor(int32_t nNo) {
    if (nNo < 0 || static_cast<size_t>(nNo) >= m_pMaterial.size()) {
        eng::Log::Error("Kuruun SetMaterialColor: no material " + std::to_string(nNo));
        return;
    }
    const std::shared_ptr<eng::Material>& look = m_pMaterial[static_cast<size_t>(nNo)];
    for (eng::GameObject* part : {m_pCenter, m_pRound}) {
        if (!part) continue;
        if (auto* renderer = part->GetComponent<eng::Renderer>()) renderer->SetSharedMaterial(look);
    }
}

}  // namespace game
