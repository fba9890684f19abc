/*
 * Turns a number code into a mesh when the object starts, then counts unpaused fixed steps until
 * the object destroys itself. m_nNo must be set before Start, which reads it once.
 */
#include "overlays/Number.h"

#include "core/MainManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/MeshRenderer.h"
#include "overlays/PackagedAssets.h"

namespace game {

MainManager* Number::mm = nullptr;

namespace {
constexpr int32_t kLastUnitSign = -11;  // unit signs are −1 to −11
constexpr int32_t kMinusSign = -12;
}  // namespace

void Number::Describe(eng::Fields<Number>& f) {
    f("m_nNo", &Number::m_nNo)
     ("m_pMesh", &Number::m_pMesh);
}

// Codes −1 to −11 drop their sign, so −3 gives "digit3", while −12 keeps it and gives "num-12";
// other negatives except kPoint fall back to "num0".
std::string Number::ModelName(int32_t no) {
    if (no >= 0) return "num" + std::to_string(no);
    if (no >= kLastUnitSign) return "digit" + std::to_string(-no);
    if (no == kPoint) return "numP";
    if (no == kMinusSign) return "num" + std::to_string(no);
    return "num0";
}

void Number::Start() {
    m_pMesh = PackagedAssets::LoadMesh(std::string(DEF_MESH_PATH) + ModelName(m_nNo));
    if (!m_pMesh) {
        eng::Log::Info("m_pMesh==null)");
        return;
    }
    eng::Log::Info("m_pMesh==" + m_pMesh->name + ")");
    auto* renderer = GetComponent<eng::MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<eng::MeshRenderer>();
    renderer->mesh = m_pMesh;
}

void Number::FixedUpdate() {
    if (mm && mm->m_nPause) return;
    // The 121st unpaused step destroys the object, even when Start found no mesh.
    if (++m_nTime > kLifeSteps) gameObject().scene().Destroy(gameObject());
}

}  // namespace game
