/*
 * Splits a line into views without copying and turns fields into floats and back, throwing on
 * input that is missing, malformed or out of range. The views stay valid only as long as the
 * line's text does.
 */
#include "data/CsvField.h"

#include <array>
#include <cmath>

#include "engine/FloatText.h"

namespace game {

CsvField::Fields CsvField::Split(std::string_view line) {
    Fields fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        // The rest after the last comma is a field even when empty, so an empty line gives one
        // empty field, not none.
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string_view CsvField::Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view CsvField::At(const Fields& fields, size_t index) {
    if (index >= fields.size())
        throw std::runtime_error("field " + std::to_string(index + 1) + " missing (" + std::to_string(fields.size()) +
                                 " fields)");
    return fields[index];
}

float CsvField::FloatIn(std::string_view field, float lowest, float highest, const char* what) {
    const std::string_view s = Trim(field);
    float value = 0.0f;
    const auto [end, ec] = eng::FloatText::FromChars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw std::invalid_argument("'" + std::string(field) + "' is not a number");
    // NaN compares false with both bounds and would pass them, so isfinite is needed as well.
    if (!std::isfinite(value) || value < lowest || value > highest)
        throw std::out_of_range(std::string(what) + " '" + std::string(field) + "' out of range");
    return value;
}

std::string CsvField::Format(float value) {
    std::array<char, 32> buf{};
    const auto [end, ec] = eng::FloatText::ToChars(buf.data(), buf.data() + buf.size(), value);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string();
}

}  // namespace game
