#pragma once
// A text element, for both plain and rich labels. The string is UTF-8; in rich
// text, markup such as <color=#ff0000> is not counted as characters.
//
// Layout asks a text for its preferred size. Until a font backend installs a
// measurer that knows the glyphs, the size is estimated from the font size: a full
// em for East Asian characters, half an em for the rest, lines 1.2 em apart.
#include <functional>
#include <string>

#include "engine/components/Graphic.h"
#include "engine/components/TextAnchor.h"

namespace eng {

class Text : public ComponentOf<Text, Graphic> {
public:
    static constexpr const char* kTypeName = "Text";
    static void Describe(Fields<Text>& f);

    std::string text;
    std::string font;          // font resource name; empty: the default font
    float fontSize = 36.0f;    // canvas units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines at the element's width
    bool richText = true;
    float lineSpacing = 1.0f;  // multiple of the normal line distance

    // Size of the laid-out text when lines may be `maxWidth` wide (wrapping only
    // when `wrap` is set).
    Vec2 Measure(float maxWidth) const;
    float preferredWidth() const;
    float preferredHeight(float width) const;

    // Size of `text` laid out within `maxWidth`; replaces the estimate.
    using Measurer = std::function<Vec2(const Text& text, float maxWidth)>;
    static void SetMeasurer(Measurer measurer);  // empty: back to the estimate
    static Vec2 EstimateSize(const Text& text, float maxWidth);
};

}  // namespace eng
