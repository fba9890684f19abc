/*
 * Formats a number into a fixed buffer on the stack and assigns it to the text only when something
 * differs from the last write. Each writer first asks Unchanged and, after writing, calls
 * Remember. The comparison uses the remembered values and not the text's content, so a change made
 * to the text elsewhere goes unnoticed until Forget is called.
 */
#include "core/NumberLabel.h"

#include <array>
#include <charconv>

#include "engine/components/Text.h"

namespace game {

namespace {

// Long enough for any prefix the game uses and a 64-bit number.
using Buffer = std::array<char, 64>;

// 20 characters hold any 64-bit number; callers leave that much room.
constexpr ptrdiff_t kNumberRoom = 21;

char* AppendNumber(char* out, char* end, int64_t n) {
    const auto [p, ec] = std::to_chars(out, end, n);
    // If the number does not fit, the start position is returned and the label simply ends before
    // it.
    return ec == std::errc() ? p : out;
}

char* AppendPrefix(char* out, char* end, std::string_view prefix) {
    const size_t room = static_cast<size_t>(end - out);
    const size_t n = prefix.size() < room ? prefix.size() : room;
    for (size_t i = 0; i < n; ++i) *out++ = prefix[i];
    return out;
}

}  // namespace

bool NumberLabel::Unchanged(const eng::Text* text, Kind kind, int64_t a, int64_t b) const {
    return text == text_ && kind == kind_ && a == a_ && b == b_;
}

void NumberLabel::Remember(const eng::Text* text, Kind kind, int64_t a, int64_t b) {
    text_ = text;
    kind_ = kind;
    a_ = a;
    b_ = b;
}

void NumberLabel::Show(eng::Text* text, std::string_view prefix, int64_t n) {
    if (!text) return;
    if (Unchanged(text, Kind::Number, n, 0) && prefix == prefix_) return;
    Buffer buf;
    char* end = buf.data() + buf.size();
    // Stopping 21 characters early cuts a prefix at 43 of the 64 characters, so the number after
    // it always fits.
    char* p = AppendPrefix(buf.data(), end - kNumberRoom, prefix);
    p = AppendNumber(p, end, n);
    text->text.assign(buf.data(), static_cast<size_t>(p - buf.data()));
    prefix_ = prefix;
    Remember(text, Kind::Number, n, 0);
}

void NumberLabel::ShowWithTenth(eng::Text* text, int64_t n, int32_t tenth) {
    if (!text || Unchanged(text, Kind::Tenth, n, tenth)) return;
    Buffer buf;
    char* end = buf.data() + buf.size();
    // The 21 characters kept back here hold the point and the tenths, which take at most 11 as a
    // 32-bit number.
    char* p = AppendNumber(buf.data(), end - kNumberRoom, n);
    *p++ = '.';
    p = AppendNumber(p, end, tenth);
    text->text.assign(buf.data(), static_cast<size_t>(p - buf.data()));
    Remember(text, Kind::Tenth, n, tenth);
}

void NumberLabel::Clear(eng::Text* text) {
    if (!text || Unchanged(text, Kind::Empty, 0, 0)) return;
    text->text.clear();
    Remember(text, Kind::Empty, 0, 0);
}

}  // namespace game
