#pragma once
// Where a line of mixed Japanese and Latin text may break. Japanese may break
// between any two characters except that closing punctuation, small kana and the
// long-vowel mark never start a line and opening brackets never end one (kinsoku);
// a katakana word or a run of letters and digits is kept whole like a Latin word,
// unless it is longer than a line by itself.
namespace eng {

class LineBreakRules {
public:
    static bool CannotStartLine(char32_t c);
    static bool CannotEndLine(char32_t c);
    // True when a line may end after `before` and the next one start with `after`.
    static bool BreakAllowed(char32_t before, char32_t after);
    // The last resort inside a word longer than a line: anywhere kinsoku allows.
    static bool ForcedBreakAllowed(char32_t before, char32_t after);

private:
    enum class Word { None, Katakana, Alphanumeric };
    static Word WordOf(char32_t c);
};

}  // namespace eng
