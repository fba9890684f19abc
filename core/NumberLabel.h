#pragma once
// A text that shows one number, refreshed from the fixed step: it is rewritten only
// when the number (or the text it goes to) changes, and in place, so that a label
// that is refreshed every step allocates nothing once it has held its longest text.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {
class Text;
}

namespace game {

class NumberLabel {
public:
    // `prefix` followed by n in decimal, as "Pay:120".
    void Show(eng::Text* text, std::string_view prefix, int64_t n);
    // n and its tenths digit, as "512.4".
    void ShowWithTenth(eng::Text* text, int64_t n, int32_t tenth);
    // Empties the text.
    void Clear(eng::Text* text);
    // The next Show writes whatever the text holds now.
    void Forget() { kind_ = Kind::Unknown; }

private:
    enum class Kind : uint8_t { Unknown, Number, Tenth, Empty };
    bool Unchanged(const eng::Text* text, Kind kind, int64_t a, int64_t b) const;
    void Remember(const eng::Text* text, Kind kind, int64_t a, int64_t b);

    const eng::Text* text_ = nullptr;
    std::string prefix_;  // a copy: the caller's text may be gone by the next Show
    Kind kind_ = Kind::Unknown;
    int64_t a_ = 0;
    int64_t b_ = 0;
};

}  // namespace game
