/*
 * Keeps a global list of enabled canvases and converts between screen pixels and canvas units.
 * OnEnable, OnDisable and the destructor maintain the list, and ForceUpdateCanvases walks it to
 * lay out the root canvases. Sizes and scale are worked out from the engine's current screen at
 * each call, so no cached value has to be refreshed when the screen changes.
 */
#include "engine/components/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/components/LayoutRebuilder.h"
#include "engine/components/RectTransform.h"

namespace eng {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

void Canvas::Describe(Fields<Canvas>& f) {
    f("referenceWidth", &Canvas::referenceWidth)("sortingOrder", &Canvas::sortingOrder);
}

// The list holds plain pointers, so a canvas must leave it before its memory goes.
Canvas::~Canvas() { std::erase(Registry(), this); }

void Canvas::OnEnable() {
    // Erasing first keeps a canvas from being listed twice and moves one that is enabled again to
    // the end.
    std::erase(Registry(), this);
    Registry().push_back(this);
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::allCanvases() { return Registry(); }

Vec2 Canvas::CurrentScreen() {
    const ScreenInfo s = Engine::HasCurrent() ? Engine::Current().screen() : ScreenInfo{};
    return Vec2(static_cast<float>(s.width), static_cast<float>(s.height));
}

Vec2 Canvas::AreaSize(const Vec2& screenSize, float width) {
    // A 1080 by 1920 screen at width 720 gives a height of 720 * 1920 / 1080 = 1280 units; a
    // screen without width would divide by zero and gets height 0.
    if (screenSize.x <= 0.0f) return Vec2(width, 0.0f);
    return Vec2(width, width * screenSize.y / screenSize.x);
}

Rect Canvas::ScreenArea(float width) {
    const Vec2 s = AreaSize(CurrentScreen(), width);
    return Rect{0.0f, 0.0f, s.x, s.y};
}

Vec2 Canvas::areaSize() const { return AreaSize(CurrentScreen(), referenceWidth); }

Rect Canvas::area() const { return ScreenArea(referenceWidth); }

float Canvas::scaleFactor() const {
    return referenceWidth > 0.0f ? CurrentScreen().x / referenceWidth : 1.0f;
}

Vec2 Canvas::ScreenToCanvasPoint(const Vec2& pixel) const {
    const float k = scaleFactor();
    // On a zero-width screen the factor is 0, and the pixel is returned unchanged instead of being
    // divided by it.
    return k > 0.0f ? pixel / k : pixel;
}

Vec2 Canvas::CanvasToScreenPoint(const Vec2& canvasPoint) const { return canvasPoint * scaleFactor(); }

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk goes on past the first canvas it finds, so the last one kept is the topmost.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::ForceUpdateCanvases() {
    const Scene* scene = Engine::HasCurrent() ? &Engine::Current().scene() : nullptr;
    // Layout never enables or disables a canvas, so the registry is stable here.
    for (Canvas* c : Registry()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // Without a current engine there is no scene to compare with, and root canvases of all
        // scenes are laid out.
        if (scene && &c->gameObject().scene() != scene) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) {
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
            continue;
        }
        for (Transform* child : c->transform().children())
            if (auto* rt = child->gameObject().GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
}

}  // namespace eng
