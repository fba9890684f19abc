#pragma once
// Where the generator writes and what it has written: files go under the resource
// root by resource path ("Image/JPC" → <root>/Image/JPC.png).
#include <string>
#include <vector>

#include "engine/gfx/FontFace.h"

namespace assetgen {

class AssetOutput {
public:
    AssetOutput(std::string root, eng::FontFace& font) : root_(std::move(root)), font_(font) {}

    eng::FontFace& font() { return font_; }
    // Full file path for `resource` + `extension`, its folder created.
    std::string PathFor(const std::string& resource, const std::string& extension);
    void Record(const std::string& resource, const std::string& extension);
    void Fail(const std::string& problem) { problems_.push_back(problem); }

    const std::vector<std::string>& written() const { return written_; }
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::string root_;
    eng::FontFace& font_;
    std::vector<std::string> written_;
    std::vector<std::string> problems_;
};

}  // namespace assetgen
