/*
 * Decides between two neighbouring characters whether a line may end there. Two character tables
 * give the kinsoku rules, which ForcedBreakAllowed applies alone; BreakAllowed adds the rules for
 * spaces and whole words on top.
 */
#include "engine/ui/LineBreakRules.h"

#include <string_view>

#include "engine/components/Utf8.h"

namespace eng {
namespace {

// Closing brackets and quotes, sentence and clause marks, small kana, the long-vowel
// mark and iteration marks, full and half width.
constexpr std::u32string_view kNoStart =
    U")]}>.,!?:;%'\"、。，．・：；？！゛゜ヽヾゝゞ々〻ー－―〜～）］｝〕〉》」』】〙〗〟’”｠»"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"｡｣､･ｧｨｩｪｫｬｭｮｯｰ";
// Opening brackets and quotes.
constexpr std::u32string_view kNoEnd = U"([{<（［｛〔〈《「『【〘〖〝‘“｟«｢";

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000' || c == U'\t'; }

}  // namespace

bool LineBreakRules::CannotStartLine(char32_t c) { return kNoStart.find(c) != std::u32string_view::npos; }

bool LineBreakRules::CannotEndLine(char32_t c) { return kNoEnd.find(c) != std::u32string_view::npos; }

// Full-width and half-width forms share a class, so a mix of them still counts as one word.
// U+30FB, the middle dot, lies outside the ranges and so separates katakana words.
LineBreakRules::Word LineBreakRules::WordOf(char32_t c) {
    if ((c >= U'\u30A1' && c <= U'\u30FA') || c == U'\u30FC' || (c >= U'\u31F0' && c <= U'\u31FF') ||
        (c >= U'\uFF66' && c <= U'\uFF9F'))
        return Word::Katakana;
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
        (c >= U'\uFF10' && c <= U'\uFF19') || (c >= U'\uFF21' && c <= U'\uFF3A') || (c >= U'\uFF41' && c <= U'\uFF5A'))
        return Word::Alphanumeric;
    return Word::None;
}

bool LineBreakRules::ForcedBreakAllowed(char32_t before, char32_t after) {
    return !IsSpace(after) && !CannotStartLine(after) && !CannotEndLine(before);
}

bool LineBreakRules::BreakAllowed(char32_t before, char32_t after) {
    // In a run of spaces the break comes after the last one, so the next line starts with a
    // visible character.
    if (IsSpace(before)) return !IsSpace(after);
    if (!ForcedBreakAllowed(before, after)) return false;
    const Word word = WordOf(before);
    if (word != Word::None && word == WordOf(after)) return false;
    return Utf8::IsWide(before) || Utf8::IsWide(after);
}

}  // namespace eng
