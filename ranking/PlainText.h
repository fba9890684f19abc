#pragma once
// Text that other players wrote, made safe to draw: valid UTF-8, no control or
// direction-changing characters, at most a given number of characters. Rows that
// show it also draw it with rich text off, so markup in a name stays letters.
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

class PlainText {
public:
    PlainText() = delete;

    static constexpr const char* kEllipsis = "…";

    // `text` with invalid bytes and unwanted characters dropped, line breaks and tabs
    // as spaces, cut to `maxCharacters` code points (the last one an ellipsis when
    // something was cut).
    static std::string Bounded(std::string_view text, size_t maxCharacters);
};

}  // namespace game
