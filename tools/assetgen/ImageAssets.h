#pragma once
// The packaged pictures: croon wheel faces, the digit sprite sheet, custom item
// pictures, ball looks, caution banners and plain UI shapes.
#include "tools/assetgen/AssetOutput.h"

namespace assetgen {

class ImageAssets {
public:
    static void Generate(AssetOutput& out);
};

}  // namespace assetgen
