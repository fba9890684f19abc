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

// Exits with 0 on success, 1 when the font cannot be opened or a problem was recorded, and 2 for a
// bad command line.
int main(int argc, char** argv) {
    static const char kUsage[] = "usage: assetgen --out RESOURCE_DIR   write the generated resources under RESOURCE_DIR\n"
                                 "       assetgen --help               this text\n";
    std::string root;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // An `--out` with nothing after it falls through to the error below. If the option is
        // repeated, the last directory wins.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            root = argv[++i];
            continue;
        }
        std::fprintf(stderr, "assetgen: unknown option or missing value '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    // Catches both a missing `--out` and an empty directory name.
    if (root.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The font is opened before any output is made, so without it the run stops having generated
    // nothing.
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

    // The list comes after all three generators, because written() has to hold their files by
    // then.
    std::ofstream list(out.PathFor("generated", ".txt"));
    list << "# Written by assetgen with the font " << fontFile << "\n";
    for (const std::string& file : out.written()) list << file << "\n";
    // Problems do not stop the generators from running one after another; they are reported
    // together here, and the exit code then tells the build.
    for (const std::string& problem : out.problems()) std::fprintf(stderr, "assetgen: %s\n", problem.c_str());
    std::printf("assetgen: %zu files under %s\n", out.written().size(), root.c_str());
    return out.problems().empty() ? 0 : 1;
}
