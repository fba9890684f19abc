/*
 * Measures a text with the installed measurer or, while there is none, with an estimate that walks
 * the string once and adds up advances and lines. The preferred width and height are the two
 * halves of that same measurement.
 */
#include "engine/components/Text.h"

#include <algorithm>
#include <limits>

#include "engine/components/Utf8.h"

namespace eng {
namespace {

Text::Measurer& CurrentMeasurer() {
    static Text::Measurer measurer;
    return measurer;
}

constexpr float kLineHeightEm = 1.2f;
constexpr float kNarrowAdvanceEm = 0.5f;

}  // namespace

void Text::Describe(Fields<Text>& f) {
    f("text", &Text::text)("font", &Text::font)("fontSize", &Text::fontSize)("alignment", &Text::alignment)(
        "wrap", &Text::wrap)("richText", &Text::richText)("lineSpacing", &Text::lineSpacing);
}

void Text::SetMeasurer(Measurer measurer) { CurrentMeasurer() = std::move(measurer); }

Vec2 Text::EstimateSize(const Text& t, float maxWidth) {
    const std::string_view s = t.text;
    int lines = 0;
    float widest = 0.0f;
    float lineWidth = 0.0f;
    auto endLine = [&] {
        ++lines;
        widest = std::max(widest, lineWidth);
        lineWidth = 0.0f;
    };
    for (size_t pos = 0; pos < s.size();) {
        if (t.richText && s[pos] == '<') {
            const size_t close = s.find('>', pos);
            if (close != std::string_view::npos) {
                // A closed tag is skipped with no advance; an opening bracket that is never closed
                // is counted like other characters.
                pos = close + 1;
                continue;
            }
        }
        const char32_t c = Utf8::Next(s, pos);
        if (c == U'\n') {
            endLine();
            continue;
        }
        const float advance = t.fontSize * (Utf8::IsWide(c) ? 1.0f : kNarrowAdvanceEm);
        // Lines break between characters, not words. The test for a started line keeps a character
        // wider than maxWidth from leaving an empty line before it.
        if (t.wrap && lineWidth > 0.0f && lineWidth + advance > maxWidth) endLine();
        lineWidth += advance;
    }
    // Closes the last line, so a trailing newline adds an empty one, while an empty text has no
    // lines and size zero.
    if (!s.empty()) endLine();
    return Vec2(widest, static_cast<float>(lines) * t.fontSize * kLineHeightEm * t.lineSpacing);
}

Vec2 Text::Measure(float maxWidth) const {
    const Measurer& m = CurrentMeasurer();
    return m ? m(*this, maxWidth) : EstimateSize(*this, maxWidth);
}

// No line can exceed an infinite width, so only newlines break the estimate here.
float Text::preferredWidth() const { return Measure(std::numeric_limits<float>::infinity()).x; }

float Text::preferredHeight(float width) const { return Measure(width).y; }

}  // namespace eng
