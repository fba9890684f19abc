/*
 * Keeps a list of lamps and colours their materials' emission by mode. Start adds one entry per
 * lamp id, setMode records a mode and applies its colour at once, and Update writes some modes
 * again every frame. The list is static, so it is shared by all controllers and outlives each of
 * them; OnDestroy therefore removes the entries its own controller added. Before Start has run,
 * setMode finds none of this controller's lamps.
 */
#include "presentation/LightControler.h"

#include <algorithm>
#include <array>

#include "engine/Log.h"
#include "engine/components/Renderer.h"

namespace game {

std::vector<LightControler::LightInfo> LightControler::ListLightInfo;

namespace {

// Material property names, made once so the frame loop builds no strings.
const std::string kEmission = "_EMISSION";
const std::string kEmissionColor = "_EmissionColor";

constexpr eng::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr eng::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr eng::Color kDarkRed{0.3f, 0.0f, 0.0f, 1.0f};

// By LightMode.
constexpr std::array<eng::Color, 9> kModeColors = {{
    kBlack,                    // Black
    kRed,                      // Red
    kDarkRed,                  // RedD
    {0.0f, 1.0f, 0.0f, 1.0f},  // Green
    {0.0f, 0.0f, 1.0f, 1.0f},  // Blue
    {0.5f, 0.5f, 0.0f, 1.0f},  // Yellow
    {0.5f, 0.0f, 0.5f, 1.0f},  // Purple
    {1.0f, 1.0f, 1.0f, 1.0f},  // White
    kDarkRed,                  // BetWait
}};

}  // namespace

// Begins with an empty slot for every lamp id; unfilled ones stay null and are skipped when
// colours are applied.
LightControler::LightControler() : m_objLight(DEF_LIGHT_NUM, nullptr) {}

void LightControler::Describe(eng::Fields<LightControler>& f) { f("m_objLight", &LightControler::m_objLight); }

eng::Color LightControler::ModeColor(LightMode mode) {
    // A negative mode turns into a huge index here, so the one comparison sends values on either
    // side of the table to black.
    const auto index = static_cast<size_t>(mode);
    return index < kModeColors.size() ? kModeColors[index] : kBlack;
}

void LightControler::Start() {
    for (int32_t i = 0; i < DEF_LIGHT_NUM; ++i) {
        LightInfo info;
        info.m_nID = i;
        info.m_nMode = LightMode::Black;
        // The described list may be shorter than the number of lamps. Such an id still gets an
        // entry, with no object, so setMode can record its mode.
        info.m_Obj = static_cast<size_t>(i) < m_objLight.size() ? m_objLight[static_cast<size_t>(i)] : nullptr;
        info.m_strName = info.m_Obj ? info.m_Obj->name() : std::string();
        info.recordedBy = this;
        eng::Log::Info("LightControler " + std::to_string(i) + " " + info.m_strName);
        ListLightInfo.push_back(std::move(info));
    }
}

void LightControler::OnDestroy() {
    // The lamps go with the scene that holds this controller; entries left behind
    // would point at freed objects after a scene change.
    std::erase_if(ListLightInfo, [this](const LightInfo& info) { return info.recordedBy == this; });
}

// Null for an empty slot or an object without a renderer; both callers then leave the lamp alone.
eng::Material* LightControler::LampMaterial(const LightInfo& info) {
    if (!info.m_Obj) return nullptr;
    auto* renderer = info.m_Obj->GetComponent<eng::Renderer>();
    return renderer ? &renderer->material() : nullptr;
}

void LightControler::Update() {
    // Walks the shared list, so it also refreshes lamps that another controller recorded.
    for (const LightInfo& info : ListLightInfo) {
        eng::Material* material = LampMaterial(info);
        if (!material) continue;
        switch (info.m_nMode) {
        case LightMode::Black:
            material->SetColor(kEmissionColor, kBlack);
            break;
        case LightMode::Red:
            material->EnableKeyword(kEmission);
            material->SetColor(kEmissionColor, kRed);
            break;
        case LightMode::BetWait:
            material->EnableKeyword(kEmission);
            material->SetColor(kEmissionColor, kDarkRed);
            break;
        default:
            break;  // the colour set by setMode stays
        }
    }
}

void LightControler::setMode(int32_t nID, LightMode nMode) {
    // Takes the first entry with this id, in the order in which the controllers started.
    auto it = std::find_if(ListLightInfo.begin(), ListLightInfo.end(),
                           [nID](const LightInfo& info) { return info.m_nID == nID; });
    if (it == ListLightInfo.end()) return;
    it->m_nMode = nMode;
    eng::Material* material = LampMaterial(*it);
    if (!material) return;
    material->EnableKeyword(kEmission);
    material->SetColor(kEmissionColor, ModeColor(nMode));
    // The renderer cannot be null here, as LampMaterial has just found it on the same object.
    it->m_Obj->GetComponent<eng::Renderer>()->UpdateGIMaterials();
}

void LightControler::init() {
    // BetWait and RedD share the same dark red, but Update rewrites BetWait every frame while RedD
    // relies on this single write.
    setMode(static_cast<int32_t>(LightKind::btnBet), LightMode::BetWait);
    setMode(static_cast<int32_t>(LightKind::btnL), LightMode::RedD);
    setMode(static_cast<int32_t>(LightKind::btnM), LightMode::RedD);
    setMode(static_cast<int32_t>(LightKind::btnR), LightMode::RedD);
}

}  // namespace game
