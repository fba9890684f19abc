/*
 * Decodes and encodes UTF-8, and builds the text operations on those two steps. Next reads one
 * code point and moves the position on by at least one byte, which is what ends the loops that
 * call it. Counting, cutting and masking therefore agree on what one character is, with each
 * malformed byte that Next skips counting as one.
 */
#include "engine/components/Utf8.h"

namespace eng {
namespace {

// Continuation bytes have the top bits 10.
bool IsContinuation(unsigned char c) { return (c & 0xC0u) == 0x80u; }

}  // namespace

// The position must lie inside the text, since the lead byte is read without a check.
char32_t Utf8::Next(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80u) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0u) == 0xC0u) {
        // The lead byte gives the length and the top bits: C3 A9 starts with 3 and ends as (3 <<
        // 6) | 0x29 = U+00E9. The minimum is the smallest value that needs this length.
        length = 2, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4, cp = lead & 0x07u, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(c)) {
            // Skipping just the lead byte lets the byte that broke the sequence be decoded afresh
            // as a possible start.
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
    // Surrogates and values out of range are replaced, so what is appended is well-formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+3042 splits into 3, 1 and 2, giving the bytes E3 81 82.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::Sanitize(std::string_view text) {
    std::string out;
    // This is a first guess: a malformed byte grows into the three bytes of U+FFFD.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) Append(out, Next(text, pos));
    return out;
}

size_t Utf8::CodePointCount(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) Next(text, pos);
    return n;
}

std::string_view Utf8::Truncate(std::string_view text, size_t maxCodePoints) {
    size_t pos = 0;
    for (size_t n = 0; n < maxCodePoints && pos < text.size(); ++n) Next(text, pos);
    // The result points into the caller's text and lives no longer than that.
    return text.substr(0, pos);
}

bool Utf8::PopBack(std::string& text) {
    if (text.empty()) return false;
    size_t start = text.size() - 1;
    // Step back over continuation bytes to the lead byte, at most three of them.
    while (start > 0 && text.size() - start < 4 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
    size_t pos = start;
    // In 61 C3 A9 the start steps back to C3 and decoding reaches the end, so both bytes go. In 61
    // A9 it steps back to 61 and stops short, so only A9 goes.
    Next(text, pos);
    // A malformed tail decodes as one byte: drop just that byte.
    text.erase(pos == text.size() ? start : text.size() - 1);
    return true;
}

std::string Utf8::Mask(std::string_view text, char32_t mask) {
    std::string out;
    const size_t n = CodePointCount(text);
    for (size_t i = 0; i < n; ++i) Append(out, mask);
    return out;
}

// Half-width forms such as U+FF71 lie outside these ranges and count as narrow.
bool Utf8::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace eng
