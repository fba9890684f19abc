#pragma once
// Packaged resources addressed by path without extension, as in "CSVData/News".
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
public:
    // Full file path of the resource, trying the extensions the engine knows
    // (.csv, .txt, .json, .png, .wav, .ogg, .obj, none). Empty when not found.
    static std::string Find(std::string_view path);
    // The resource's bytes as text; nullopt when missing or unreadable (logged).
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace eng
