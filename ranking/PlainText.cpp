#include "ranking/PlainText.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// The code point starting at `i`, and its length in bytes; length 0 for a byte that
// does not start a valid sequence (overlong forms and surrogates included).
char32_t Decode(std::string_view s, size_t i, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    length = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    size_t n = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) n = 2, cp = lead & 0x1F, min = 0x80;
    else if ((lead & 0xF0) == 0xE0) n = 3, cp = lead & 0x0F, min = 0x800;
    else if ((lead & 0xF8) == 0xF0) n = 4, cp = lead & 0x07, min = 0x10000;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    length = n;
    return cp;
}

// Characters that draw nothing, move the caret or turn the text round: C0 and C1
// controls, zero-width and direction marks, bidirectional embeddings and isolates,
// the byte order mark and the interlinear annotation marks.
bool Unwanted(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF ||
           (cp >= 0xFFF9 && cp <= 0xFFFB);
}

}  // namespace

std::string PlainText::Bounded(std::string_view text, size_t maxCharacters) {
    std::string out;
    out.reserve(std::min(text.size(), maxCharacters * 4));
    size_t characters = 0;
    size_t lastCut = 0;  // bytes of `out` before the last character kept
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        const char32_t cp = Decode(text, i, length);
        if (length == 0) {
            ++i;
            continue;
        }
        const std::string_view piece = text.substr(i, length);
        i += length;
        const bool space = cp == '\n' || cp == '\r' || cp == '\t';
        if (!space && Unwanted(cp)) continue;
        if (characters == maxCharacters) {
            if (maxCharacters == 0) return out;
            out.resize(lastCut);
            out += kEllipsis;
            return out;
        }
        lastCut = out.size();
        if (space) out += ' ';
        else out += piece;
        ++characters;
    }
    return out;
}

}  // namespace game
