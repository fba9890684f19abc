/*
 * Reads and writes PNG files through libpng's simplified API, with pixels held as tightly packed
 * 8-bit RGBA; failures come back as false plus an optional message that starts with the path.
 */
#include "engine/gfx/PngImage.h"

#include <png.h>

#include <cstring>

namespace eng {
namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

bool PngImage::Load(const std::string& path, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        SetError(error, path + ": " + image.message);
        return false;
    }
    // Must precede the size computation, which depends on the format: 3 × 2 pixels in RGBA take 24
    // bytes. libpng converts other PNG layouts to it while decoding.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        SetError(error, path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    // Members change only once decoding has succeeded, so a failed load keeps the previous
    // picture.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(pixels);
    return true;
}

bool PngImage::Save(const std::string& path, std::string* error) const {
    // libpng gets a bare pointer without a length, so the buffer must match the dimensions
    // exactly.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        SetError(error, path + ": no pixels to write");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 keeps the samples 8-bit as they are; the second, a row stride, means rows
    // without padding.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        SetError(error, path + ": " + image.message);
        return false;
    }
    return true;
}

}  // namespace eng
