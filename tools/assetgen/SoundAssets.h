#pragma once
// The game's sound effects and music loops, synthesised: "Sound/SE/<name>" and
// "Sound/BGM/<name>" WAV files named after the clip numbers' constants.
#include "tools/assetgen/AssetOutput.h"

namespace assetgen {

class SoundAssets {
public:
    static void Generate(AssetOutput& out);
};

}  // namespace assetgen
