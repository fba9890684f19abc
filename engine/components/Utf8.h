#pragma once
// UTF-8 text as the controls see it: counted, cut and masked by code point, never
// by byte, so that a Japanese name is not split inside a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the code point at `pos` and moves `pos` past it. A malformed or
    // truncated sequence yields kReplacement and skips one byte.
    static char32_t Next(std::string_view text, size_t& pos);
    static void Append(std::string& out, char32_t codePoint);

    // The text with every malformed sequence replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);
    static size_t CodePointCount(std::string_view text);
    // The first `maxCodePoints` code points.
    static std::string_view Truncate(std::string_view text, size_t maxCodePoints);
    // Removes the last code point; false when the text was empty.
    static bool PopBack(std::string& text);
    // One `mask` character per code point.
    static std::string Mask(std::string_view text, char32_t mask = U'*');
    // Characters that take a full em in East Asian typesetting (kana, kanji,
    // hangul, full-width forms).
    static bool IsWide(char32_t codePoint);
};

}  // namespace eng
