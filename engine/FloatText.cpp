#include "engine/FloatText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace eng {

namespace {

#ifdef __cpp_lib_to_chars
// The standard library has the floating-point forms: they are exact and fast.
struct Conversions {
    template <class... Args>
    static std::to_chars_result ToChars(char* first, char* last, Args... args) {
        return std::to_chars(first, last, args...);
    }
    template <class Float>
    static std::from_chars_result FromChars(const char* first, const char* last, Float& value) {
        return std::from_chars(first, last, value);
    }
};
#else
using Conversions = FloatText::CLibrary;
#endif

}  // namespace

std::to_chars_result FloatText::ToChars(char* first, char* last, float value) { return Conversions::ToChars(first, last, value); }
std::to_chars_result FloatText::ToChars(char* first, char* last, double value) { return Conversions::ToChars(first, last, value); }
std::to_chars_result FloatText::ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return Conversions::ToChars(first, last, value, format, precision);
}
std::from_chars_result FloatText::FromChars(const char* first, const char* last, float& value) {
    return Conversions::FromChars(first, last, value);
}
std::from_chars_result FloatText::FromChars(const char* first, const char* last, double& value) {
    return Conversions::FromChars(first, last, value);
}

// The C library's conversions, fenced to the standard functions' rules (the C locale:
// the programs never set another).
namespace {

constexpr int kMaxText = 400;  // longer than any double printed with %.17g or fixed

std::to_chars_result Copy(char* first, char* last, const char* text, int length) {
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc()};
}

// The fewest significant digits that read back as the same value, written plainly or
// with an exponent, whichever is shorter (plainly on a tie), as the standard one does.
template <class Real>
std::to_chars_result Shortest(char* first, char* last, Real value) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    constexpr int kMaxDigits = std::is_same_v<Real, float> ? 9 : 17;
    char scientific[kMaxText];
    int digits = 1;
    for (; digits <= kMaxDigits; ++digits) {
        std::snprintf(scientific, sizeof(scientific), "%.*e", digits - 1, static_cast<double>(value));
        Real back{};
        if constexpr (std::is_same_v<Real, float>) back = std::strtof(scientific, nullptr);
        else back = std::strtod(scientific, nullptr);
        if (back == value) break;
    }
    digits = std::min(digits, kMaxDigits);
    // "%.*e" prints a trailing zero or two that the standard form drops: 1.50e+02 → 1.5e+02.
    std::string sci = scientific;
    const size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    sci = mantissa + sci.substr(e);
    const int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    char fixed[kMaxText];
    const int decimals = std::max(0, digits - 1 - exponent);
    const int fixedLength = std::snprintf(fixed, sizeof(fixed), "%.*f", decimals, static_cast<double>(value));
    if (fixedLength <= static_cast<int>(sci.size())) return Copy(first, last, fixed, fixedLength);
    return Copy(first, last, sci.c_str(), static_cast<int>(sci.size()));
}

// The standard function takes no leading whitespace, '+' or hexadecimal prefix; the
// C one would.
template <class Real>
std::from_chars_result Read(const char* first, const char* last, Real& value) {
    std::string text(first, last);
    const char* p = text.c_str();
    const char* digits = *p == '-' ? p + 1 : p;
    const bool startsWell = (*digits >= '0' && *digits <= '9') || *digits == '.' || *digits == 'i' ||
                            *digits == 'I' || *digits == 'n' || *digits == 'N';
    if (!startsWell) return {first, std::errc::invalid_argument};
    // "0x1p3" is the number 0 followed by other text for the standard function.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) text.resize(static_cast<size_t>(digits - p) + 1);
    char* end = nullptr;
    errno = 0;
    Real parsed{};
    if constexpr (std::is_same_v<Real, float>) parsed = std::strtof(p, &end);
    else parsed = std::strtod(p, &end);
    if (end == p) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - p);
    if (errno == ERANGE && std::isinf(parsed)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result FloatText::CLibrary::ToChars(char* first, char* last, float value) { return Shortest(first, last, value); }
std::to_chars_result FloatText::CLibrary::ToChars(char* first, char* last, double value) { return Shortest(first, last, value); }
std::to_chars_result FloatText::CLibrary::ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    char text[kMaxText];
    const int length = format == std::chars_format::scientific ? std::snprintf(text, sizeof(text), "%.*e", precision, value)
                                                               : std::snprintf(text, sizeof(text), "%.*f", precision, value);
    return Copy(first, last, text, length);
}
std::from_chars_result FloatText::CLibrary::FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}
std::from_chars_result FloatText::CLibrary::FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

}  // namespace eng
