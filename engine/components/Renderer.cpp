/*
 * Holds a renderer's material slots and, when material() is called, swaps a private copy into the
 * first one; the copy counts as owned while that slot still points to it.
 */
#include "engine/components/Renderer.h"

namespace eng {

void Renderer::Describe(Fields<Renderer>& f) {
    f("sharedMaterials", &Renderer::sharedMaterials)("sortingOrder", &Renderer::sortingOrder);
}

// instance_ is left null here, so ownsMaterial() is false for the new renderer and material()
// clones again instead of changing the original's copy.
Renderer::Renderer(const Renderer& other)
    : ComponentOf<Renderer>(other), sharedMaterials(other.sharedMaterials), sortingOrder(other.sortingOrder) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials.front() = std::move(m);
}

bool Renderer::ownsMaterial() const { return instance_ && !sharedMaterials.empty() && sharedMaterials.front() == instance_; }

Material& Renderer::material() {
    if (!ownsMaterial()) {
        const std::shared_ptr<Material> shared = sharedMaterial();
        instance_ = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        instance_->name = (shared ? shared->name : std::string("Default-Material")) + " (Instance)";
        SetSharedMaterial(instance_);
    }
    return *instance_;
}

}  // namespace eng
