/*
 * Turns text with optional rich-text tags into positioned glyphs and lines, and those into
 * textured quads. Build does the parsing and wrapping: it fills glyphs_ and describes each line in
 * lines_ as an index range into it, with x counted from the line's own start. LineTexts, Measure
 * and Layout each run Build and then read the result, so every call overwrites the previous one's.
 * colours_ and sizes_ are stacks whose last entry applies to the next glyph.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/FloatText.h"
#include "engine/components/Text.h"
#include "engine/components/Utf8.h"
#include "engine/ui/LineBreakRules.h"

namespace eng {
namespace {

// Accepts exactly six or eight hex digits after '#'. Six digits get an opaque alpha: #FF0000
// becomes 0xFF0000FF, that is 1, 0, 0, 1. On failure `out` is left untouched, so the caller can go
// on to try a colour name.
bool ParseHexColour(std::string_view v, Color& out) {
    if (v.empty() || v[0] != '#') return false;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    unsigned value = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    if (ec != std::errc() || p != v.data() + v.size()) return false;
    if (v.size() == 6) value = (value << 8) | 0xFFu;
    out = {static_cast<float>((value >> 24) & 0xFF) / 255.0f, static_cast<float>((value >> 16) & 0xFF) / 255.0f,
           static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f};
    return true;
}

bool NamedColour(std::string_view name, Color& out) {
    static const struct {
        const char* name;
        Color colour;
    } kNames[] = {
        {"red", {1, 0, 0, 1}},       {"green", {0, 0.5f, 0, 1}},  {"blue", {0, 0, 1, 1}},      {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},  {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"lime", {0, 1, 0, 1}},      {"purple", {0.5f, 0, 0.5f, 1}},
    };
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.colour;
            return true;
        }
    return false;
}

}  // namespace

// Follows the text's base size only; lines built by Finish take their height from the largest
// glyph on them.
float TextLayout::lineHeight(const Text& text) const {
    return font_.lineHeight() * text.fontSize * text.lineSpacing;
}

void TextLayout::EndLine(int end, float spacing) { Finish(lines_.back(), end, spacing); }

void TextLayout::Finish(Line& line, int end, float spacing) {
    line.end = end;
    // Trailing spaces stay in the line's range but not in its width, so they do not shift centred
    // or right-aligned text. "ab " with advances of 10 has a width of 20.
    int last = end;
    while (last > line.first && (glyphs_[static_cast<size_t>(last - 1)].c == U' ' ||
                                 glyphs_[static_cast<size_t>(last - 1)].c == U'\u3000'))
        --last;
    line.width = last > line.first ? glyphs_[static_cast<size_t>(last - 1)].x + glyphs_[static_cast<size_t>(last - 1)].advance : 0.0f;
    float biggest = 0.0f;
    for (int i = line.first; i < end; ++i) biggest = std::max(biggest, glyphs_[static_cast<size_t>(i)].size);
    // A line without glyphs takes the size in force at its end, so a blank line still takes up
    // height.
    if (biggest == 0.0f) biggest = sizes_.empty() ? 0.0f : sizes_.back();
    line.height = font_.lineHeight() * biggest * spacing;
    line.ascent = font_.ascender() * biggest;
    line.descent = font_.descender() * biggest;
}

void TextLayout::Build(const Text& text, std::string_view s, float maxWidth) {
    glyphs_.clear();
    lines_.clear();
    // The first entry of each stack is the default and is never popped, so back() is valid even
    // after a stray closing tag.
    colours_.assign(1, Color{1, 1, 1, 1});
    sizes_.assign(1, text.fontSize);
    lines_.push_back({});
    float pen = 0.0f;
    int lastBreak = -1;  // glyph index after which the current line may break
    bool wrapped = false;  // the current line began at a wrap, not at the text's start or a newline
    // Without a positive, finite width only newlines end a line.
    const bool wrap = text.wrap && maxWidth > 0.0f && std::isfinite(maxWidth);
    for (size_t pos = 0; pos < s.size();) {
        if (text.richText && s[pos] == '<') {
            const size_t close = s.find('>', pos);
            if (close != std::string_view::npos) {
                const std::string_view tag = s.substr(pos + 1, close - pos - 1);
                Color c;
                float size = 0.0f;
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    std::string_view v = tag.substr(6);
                    // A quoted value loses its first and last character. A lone quote leaves an
                    // empty value, which matches no colour.
                    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
                    if (ParseHexColour(v, c) || NamedColour(v, c)) colours_.push_back(c);
                } else if (tag == "/color") {
                    if (colours_.size() > 1) colours_.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    auto [p, ec] = FloatText::FromChars(tag.data() + 5, tag.data() + tag.size(), size);
                    // An unreadable or non-positive size repeats the current one, so that the
                    // closing tag still has its own entry to pop.
                    sizes_.push_back(ec == std::errc() && size > 0.0f ? size : sizes_.back());
                } else if (tag == "/size") {
                    if (sizes_.size() > 1) sizes_.pop_back();
                } else if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") {
                    known = false;
                }
                if (known) {
                    pos = close + 1;
                    continue;
                }
            }
        }
        const char32_t c = Utf8::Next(s, pos);
        if (c == U'\r') continue;
        if (c == U'\n') {
            // The newline gets no glyph: the next line starts at the index where this one ends. A
            // text ending in a newline therefore has an empty last line.
            EndLine(static_cast<int>(glyphs_.size()), text.lineSpacing);
            // Only a wrapped line has a line of the same paragraph above it to take characters
            // from.
            if (wrapped) AvoidShortTail(maxWidth, text.lineSpacing);
            lines_.push_back({static_cast<int>(glyphs_.size())});
            pen = 0.0f;
            lastBreak = -1;
            wrapped = false;
            continue;
        }
        const float size = sizes_.back();
        const float advance = font_.Advance(c) * size;
        // pen > 0 lets a character wider than the whole line stand at its start instead of
        // wrapping forever. Spaces never cause a wrap; they run past the edge and Finish leaves
        // them out of the width.
        if (wrap && pen > 0.0f && pen + advance > maxWidth && c != U' ' && c != U'\u3000') {
            // WrapPoint and EndLine work on lines_.back(), so both must come before the new line
            // is pushed. With advances of 10 and a width of 80, "hello world" overflows at 'r';
            // the last break is after the space, index 5, so the new line starts at 6 and "wo"
            // moves down, leaving the pen at 20.
            const int breakAt = WrapPoint(c, lastBreak);
            EndLine(breakAt, text.lineSpacing);
            lines_.push_back({breakAt});
            wrapped = true;
            pen = Replace(breakAt);
            lastBreak = -1;
            // The old break lies on the finished line, so break opportunities are looked for again
            // among the glyphs that moved down.
            for (int i = breakAt + 1; i < static_cast<int>(glyphs_.size()); ++i)
                if (LineBreakRules::BreakAllowed(glyphs_[static_cast<size_t>(i - 1)].c, glyphs_[static_cast<size_t>(i)].c))
                    lastBreak = i - 1;
        }
        const int index = static_cast<int>(glyphs_.size());
        // Nothing is checked before a line's first glyph, as a break there would leave an empty
        // line.
        if (index > lines_.back().first && LineBreakRules::BreakAllowed(glyphs_.back().c, c)) lastBreak = index - 1;
        glyphs_.push_back({c, colours_.back(), size, pen, advance});
        pen += advance;
    }
    EndLine(static_cast<int>(glyphs_.size()), text.lineSpacing);
    if (wrapped) AvoidShortTail(maxWidth, text.lineSpacing);
}

// Where the line that `c` overflows ends: before `c` when a break is allowed there,
// else at the line's last break opportunity, else (a word longer than the line)
// wherever kinsoku allows, as late as possible.
int TextLayout::WrapPoint(char32_t c, int lastBreak) const {
    const int first = lines_.back().first;
    const int size = static_cast<int>(glyphs_.size());
    if (size > first && LineBreakRules::BreakAllowed(glyphs_.back().c, c)) return size;
    if (lastBreak >= first) return lastBreak + 1;
    char32_t after = c;
    // `after` is the character that would start the next line if the break came at `at`. When
    // "アイウエ" is overflowed by 'ー', 4 is refused because 'ー' cannot start a line, and 3 is taken,
    // so "エー" moves down. At least two glyphs stay behind.
    for (int at = size; at > first + 1; --at) {
        if (LineBreakRules::ForcedBreakAllowed(glyphs_[static_cast<size_t>(at - 1)].c, after)) return at;
        after = glyphs_[static_cast<size_t>(at - 1)].c;
    }
    // No place satisfies kinsoku, so the line breaks before `c` regardless.
    return size;
}

// Moves the glyphs from `first` on to the start of a line; returns the pen after them.
float TextLayout::Replace(int first) {
    float pen = 0.0f;
    for (size_t i = static_cast<size_t>(first); i < glyphs_.size(); ++i) {
        glyphs_[i].x = pen;
        pen += glyphs_[i].advance;
    }
    return pen;
}

// A paragraph's last line holding a single character ("い。", "ル") reads as a
// stray: the line above gives it company from its last break opportunity (inside a
// word only when the word was too long for a line anyway), when that still fits.
void TextLayout::AvoidShortTail(float maxWidth, float spacing) {
    if (lines_.size() < 2) return;
    Line& tail = lines_.back();
    int letters = 0;
    for (int i = tail.first; i < tail.end; ++i) {
        const char32_t c = glyphs_[static_cast<size_t>(i)].c;
        // Marks that cannot start a line are not counted, which is why "い。" has one letter.
        letters += !LineBreakRules::CannotStartLine(c) && c != U' ' && c != U'\u3000';
    }
    if (letters != 1) return;
    Line& above = lines_[lines_.size() - 2];
    const auto c = [this](int i) { return glyphs_[static_cast<size_t>(i)].c; };
    const auto right = [this](int i) { return glyphs_[static_cast<size_t>(i)].x + glyphs_[static_cast<size_t>(i)].advance; };
    int at = -1;
    // The search runs backwards to move as few glyphs as possible, and stops early enough to leave
    // at least two on the line above. The second loop runs only when the first found nothing.
    for (int i = tail.first - 1; i > above.first + 1 && at < 0; --i)
        if (LineBreakRules::BreakAllowed(c(i - 1), c(i))) at = i;
    for (int i = tail.first - 1; i > above.first + 1 && at < 0; --i)
        if (LineBreakRules::ForcedBreakAllowed(c(i - 1), c(i))) at = i;
    // Tail width plus the width of the moved glyphs, measured before x changes. With advances of
    // 10, a tail of 20 and a line above of 80, at = 7 gives 20 + 80 - 70 = 30.
    if (at < 0 || right(tail.end - 1) + right(tail.first - 1) - glyphs_[static_cast<size_t>(at)].x > maxWidth) return;
    const int end = tail.end;
    Finish(above, at, spacing);
    tail.first = at;
    // Must come before Finish(tail), which takes the width from the new x values.
    Replace(at);  // the tail is the text's last line so far: it runs to the end
    Finish(tail, end, spacing);
}

// Gives the text as shown, one string per line: recognised tags and line-end characters are gone,
// trailing spaces remain. An empty text gives one empty string.
void TextLayout::LineTexts(const Text& text, float maxWidth, std::vector<std::string>& out) {
    out.clear();
    Build(text, text.text, maxWidth);
    for (const Line& l : lines_) {
        std::string& line = out.emplace_back();
        for (int i = l.first; i < l.end; ++i) Utf8::Append(line, glyphs_[static_cast<size_t>(i)].c);
    }
}

Vec2 TextLayout::Measure(const Text& text, float maxWidth) {
    // Build would give an empty text one line with a height; here it takes no space.
    if (text.text.empty()) return Vec2(0.0f);
    Build(text, text.text, maxWidth);
    float width = 0.0f, height = 0.0f;
    for (const Line& l : lines_) {
        width = std::max(width, l.width);
        height += l.height;
    }
    return Vec2(width, height);
}

// Appends to `out` without clearing it and returns the caret position, on the baseline after the
// last glyph. The characters come from `utf8`, while size, spacing, wrapping and alignment come
// from `text`.
Vec2 TextLayout::Layout(const Text& text, std::string_view utf8, const Rect& rect, const Color& tint,
                        float pixelsPerUnit, GlyphAtlas& atlas, std::vector<TextQuad>& out) {
    Build(text, utf8, text.wrap ? rect.width : std::numeric_limits<float>::infinity());
    float total = 0.0f;
    for (const Line& l : lines_) total += l.height;
    const float h = HorizontalAlignment(text.alignment), v = VerticalAlignment(text.alignment);
    // y grows upwards, and v is the share of the free height left above the text. A rect at y 0
    // with height 100, a total of 40 and v = 0.5 gives top = 70, so the text spans 70 to 30.
    float top = rect.y + rect.height - (rect.height - total) * v;
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    Vec2 caret(rect.x + rect.width * h, top - font_.ascender() * text.fontSize);
    for (const Line& line : lines_) {
        // Leftover line height is split evenly above and below. Height 24, ascent 16 and descent 4
        // leave 4, so the baseline lies 18 below top.
        const float baseline = top - (line.height - line.ascent - line.descent) * 0.5f - line.ascent;
        const float left = rect.x + (rect.width - line.width) * h;
        for (int i = line.first; i < line.end; ++i) {
            const Glyph& g = glyphs_[static_cast<size_t>(i)];
            const int pixelSize = static_cast<int>(std::lround(g.size * ppu));
            // This call may restart the atlas, after which texture coordinates already in `out` no
            // longer match the picture; a changed atlas.generation() shows it.
            const AtlasGlyph& a = atlas.Get(g.c, pixelSize);
            if (!a.drawable) continue;
            // Whole pixels keep small text sharp.
            const float px = std::round((left + g.x) * ppu) + static_cast<float>(a.left);
            const float py = std::round(baseline * ppu) + static_cast<float>(a.top);
            Color c{tint.r * g.color.r, tint.g * g.color.g, tint.b * g.color.b, tint.a * g.color.a};
            // a.top measures up to the bitmap's upper edge, while the quad starts at its lower
            // one. At one pixel per unit, baseline 100, top 12 and height 15 span 97 to 112.
            out.push_back({{px / ppu, (py - static_cast<float>(a.height)) / ppu, static_cast<float>(a.width) / ppu,
                            static_cast<float>(a.height) / ppu},
                           a.u0, a.v0, a.u1, a.v1, c});
        }
        // Unlike line.width this counts trailing spaces, so the caret moves on after a space.
        const float end = line.end > line.first ? glyphs_[static_cast<size_t>(line.end - 1)].x + glyphs_[static_cast<size_t>(line.end - 1)].advance : 0.0f;
        caret = Vec2(left + end, baseline);
        top -= line.height;
    }
    return caret;
}

}  // namespace eng
