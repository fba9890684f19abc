#pragma once
// An RGBA picture read from or written to a PNG file. Rows run from the top of the
// picture down, as PNG stores them.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class PngImage {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4 bytes, top row first

    PngImage() = default;
    PngImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    // False with the reason in `error` when the file is missing or not a PNG.
    bool Load(const std::string& path, std::string* error = nullptr);
    bool Save(const std::string& path, std::string* error = nullptr) const;

    uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
    const uint8_t* Pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

}  // namespace eng
