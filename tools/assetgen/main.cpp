// Writes the generated resources (pictures, digit models, sounds) under a resource
// root. Run by the build; every asset is made by our own code from the system's
// Japanese font and a synthesiser.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/gfx/FontFace.h"
#include "tools/assetgen/AssetOutput.h"
#include "tools/assetgen/ImageAssets.h"
#include "tools/assetgen/ModelAssets.h"
#include "tools/assetgen/SoundAssets.h"

int main(int argc, char** argv) {
    std::string root;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) root = argv[++i];
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: assetgen --out RESOURCE_DIR\n");
        return 2;
    }
    eng::FontFace font;
    const std::string fontFile = eng::FontFace::FindJapaneseFont();
    std::string error;
    if (!font.Open(fontFile, &error)) {
        std::fprintf(stderr, "assetgen: %s (install fonts-ipafont-gothic)\n", error.c_str());
        return 1;
    }
    assetgen::AssetOutput out(root, font);
    assetgen::ImageAssets::Generate(out);
    assetgen::ModelAssets::Generate(out);
    assetgen::SoundAssets::Generate(out);

    std::ofstream list(out.PathFor("generated", ".txt"));
    list << "# Written by assetgen with the font " << fontFile << "\n";
    for (const std::string& file : out.written()) list << file << "\n";
    for (const std::string& problem : out.problems()) std::fprintf(stderr, "assetgen: %s\n", problem.c_str());
    std::printf("assetgen: %zu files under %s\n", out.written().size(), root.c_str());
    return out.problems().empty() ? 0 : 1;
}
