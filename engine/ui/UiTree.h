#pragma once
// The user-interface elements of the current scene in drawing order: root canvases
// by sorting order, each tree depth first in child order. Each node carries its
// rectangle on its canvas and the clip rectangle of the scroll views above it.
// Drawing walks the list forwards; pointer hits walk it backwards (the element drawn
// last is on top).
#include <vector>

#include "engine/Math.h"

namespace eng {

class Canvas;
class GameObject;
class RectTransform;
class Scene;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    Rect canvasRect;           // canvas units
    Rect clip;                 // canvas units; only when clipped
    bool clipped = false;
    int depth = 0;
};

class UiTree {
public:
    UiTree() { nodes_.reserve(2048); }
    // Runs the canvases' layout pass and lists the active elements of `scene`.
    void Collect(Scene& scene);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    // The node of `object`, or none when it is not (or no longer) drawn.
    const UiNode* Find(const GameObject* object) const;

    static bool Contains(const Rect& r, const Vec2& p) {
        return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
    }
    static Rect Intersect(const Rect& a, const Rect& b);

private:
    void Visit(GameObject& object, Canvas& canvas, const Rect& clip, bool clipped, int depth);
    std::vector<UiNode> nodes_;
    std::vector<Canvas*> canvases_;
};

}  // namespace eng
