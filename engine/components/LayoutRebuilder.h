#pragma once
// The layout pass: sizes and places every element of a subtree that is managed by
// a layout group or sized by a content size fitter. Layout is not kept up to date
// by itself: code that changed a list runs it before reading positions or sizes,
// and Canvas::ForceUpdateCanvases runs it for whole canvases.
namespace eng {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace eng
