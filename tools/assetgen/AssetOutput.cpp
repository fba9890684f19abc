/*
 * Turns resource paths into file paths under the root and keeps the list of written files. A
 * caller asks PathFor, writes the file itself, then calls Record.
 */
#include "tools/assetgen/AssetOutput.h"

#include <filesystem>

namespace assetgen {

std::string AssetOutput::PathFor(const std::string& resource, const std::string& extension) {
    const std::filesystem::path path = std::filesystem::path(root_) / (resource + extension);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return path.string();
}

void AssetOutput::Record(const std::string& resource, const std::string& extension) {
    written_.push_back(resource + extension);
}

}  // namespace assetgen
