#pragma once
// Numbers to and from text with std::to_chars/std::from_chars semantics (no locale,
// no leading whitespace or '+', shortest round-trip text by default), also where the
// standard library lacks their floating-point forms (the browser build's). Integers
// go straight to the standard functions.
#include <charconv>
#include <type_traits>

namespace eng {

class FloatText {
public:
    static std::to_chars_result ToChars(char* first, char* last, float value);
    static std::to_chars_result ToChars(char* first, char* last, double value);
    // `format` is std::chars_format::fixed or ::scientific with `precision` digits after the point.
    static std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
    static std::from_chars_result FromChars(const char* first, const char* last, float& value);
    static std::from_chars_result FromChars(const char* first, const char* last, double& value);

    // The same through the C library, which every target has; what the functions above
    // use where the standard library lacks its floating-point forms.
    struct CLibrary {
        static std::to_chars_result ToChars(char* first, char* last, float value);
        static std::to_chars_result ToChars(char* first, char* last, double value);
        static std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
        static std::from_chars_result FromChars(const char* first, const char* last, float& value);
        static std::from_chars_result FromChars(const char* first, const char* last, double& value);
    };

    template <class Int, std::enable_if_t<std::is_integral_v<Int>, int> = 0>
    static std::from_chars_result FromChars(const char* first, const char* last, Int& value, int base = 10) {
        return std::from_chars(first, last, value, base);
    }
    template <class Int, std::enable_if_t<std::is_integral_v<Int>, int> = 0>
    static std::to_chars_result ToChars(char* first, char* last, Int value) {
        return std::to_chars(first, last, value);
    }
};

}  // namespace eng
