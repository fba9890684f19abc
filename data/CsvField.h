#pragma once
// Splitting and strict parsing of the comma-separated lines of the save files and
// packaged tables. Every parse failure throws with a message that names the field,
// so a loader can log why it fell back.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CsvField {
public:
    using Fields = std::vector<std::string_view>;

    // Fields between the commas; "a,,b," gives "a", "", "b", "". The fields point
    // into `line`, so a line that dies at the end of the statement is refused.
    static Fields Split(std::string_view line);
    template <class S>
        requires std::same_as<S, std::string>
    static Fields Split(S&& line) = delete;
    // Spaces and tabs around a field are tolerated.
    static std::string_view Trim(std::string_view s);
    template <class S>
        requires std::same_as<S, std::string>
    static std::string_view Trim(S&& s) = delete;
    // Throws when the line has fewer fields.
    static std::string_view At(const Fields& fields, size_t index);

    // A decimal integer of type Int, optionally signed, nothing else around it.
    template <class Int>
    static Int Integer(std::string_view field) {
        std::string_view s = Trim(field);
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        Int value{};
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec == std::errc::result_out_of_range)
            throw std::out_of_range("'" + std::string(field) + "' does not fit " + std::to_string(sizeof(Int) * 8) +
                                    " bits");
        if (s.empty() || ec != std::errc() || end != s.data() + s.size())
            throw std::invalid_argument("'" + std::string(field) + "' is not an integer");
        return value;
    }

    template <class Int>
    static Int IntegerIn(std::string_view field, Int lowest, Int highest, const char* what) {
        const Int value = Integer<Int>(field);
        if (value < lowest || value > highest)
            throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " outside " +
                                    std::to_string(lowest) + " to " + std::to_string(highest));
        return value;
    }

    template <class Int>
    static Int NonNegative(const Fields& fields, size_t index, const char* what) {
        return IntegerIn<Int>(At(fields, index), 0, std::numeric_limits<Int>::max(), what);
    }

    // A finite decimal number in [lowest, highest].
    static float FloatIn(std::string_view field, float lowest, float highest, const char* what);
    // Shortest text that reads back as the same float ("1", "0.5").
    static std::string Format(float value);
};

}  // namespace game
