/*
 * Keeps one list of the enabled settings components, in the order they were enabled, and answers
 * the static accessors by searching it from the newest back. Disabling and destruction both take a
 * component out, so the raw pointers in the list do not outlive what they point to.
 */
#include "engine/components/RenderSettings.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"

namespace eng {
namespace {

std::vector<RenderSettings*>& Live() {
    static std::vector<RenderSettings*> settings;
    return settings;
}

}  // namespace

void RenderSettings::Describe(Fields<RenderSettings>& f) {
    f("skybox", &RenderSettings::skyboxMaterial)("ambientLight", &RenderSettings::ambientLight);
}

RenderSettings::~RenderSettings() { std::erase(Live(), this); }

void RenderSettings::OnEnable() {
    // Erasing first keeps a single entry per component and moves a re-enabled one to the newest
    // place.
    std::erase(Live(), this);
    Live().push_back(this);
}

void RenderSettings::OnDisable() { std::erase(Live(), this); }

RenderSettings* RenderSettings::current() {
    // Without a current engine the scene stays null, and the newest entry of any scene is taken.
    const Scene* scene = Engine::HasCurrent() ? &Engine::Current().scene() : nullptr;
    for (auto it = Live().rbegin(); it != Live().rend(); ++it)
        if (!scene || &(*it)->gameObject().scene() == scene) return *it;
    return nullptr;
}

std::shared_ptr<Material> RenderSettings::skybox() {
    RenderSettings* s = current();
    return s ? s->skyboxMaterial : nullptr;
}

bool RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    RenderSettings* s = current();
    if (!s) return false;
    s->skyboxMaterial = std::move(material);
    return true;
}

}  // namespace eng
