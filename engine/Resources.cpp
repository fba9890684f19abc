/*
 * Turns a resource path without extension into a file under the application's resource root, and
 * reads it as text. LoadText takes the location from Find and lets BoundedFile cap the read at
 * kDocumentLimit.
 */
#include "engine/Resources.h"

#include <array>
#include <filesystem>
#include <utility>

#include "engine/Application.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"

namespace eng {

std::string Resources::Find(std::string_view path) {
    // Order settles ties: with both News.csv and News.txt present, the .csv wins. The empty last
    // entry lets a path that already carries its extension match.
    static constexpr std::array<const char*, 9> kExtensions = {".csv", ".txt", ".json", ".png", ".wav",
                                                               ".ogg", ".obj", ".mesh", ""};
    const std::string base = Application::resourceRoot() + "/" + std::string(path);
    for (const char* ext : kExtensions) {
        std::string candidate = base + ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const std::string file = Find(path);
    if (file.empty()) {
        Log::Error("resource not found: " + std::string(path));
        return std::nullopt;
    }
    BoundedFile::Result text = BoundedFile::Read(file, BoundedFile::kDocumentLimit);
    if (!text.bytes) Log::Error("resource unreadable: " + text.error);
    return std::move(text.bytes);
}

}  // namespace eng
