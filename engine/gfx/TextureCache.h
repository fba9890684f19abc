#pragma once
// GPU copies of the scene's textures, made on first use. A texture that names a
// packaged picture ("Image/JPC") or a file is decoded from PNG; one that carries
// pixels is uploaded from them; a camera's target texture becomes a framebuffer.
// Pictures are stored bottom row first, so texture coordinate (0, 0) is the lower
// left of the picture as everywhere else in the engine.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"

namespace eng {

struct GpuTexture {
    unsigned id = 0;
    int width = 0;   // pixels
    int height = 0;  // pixels
    unsigned framebuffer = 0;  // render targets only
    unsigned depth = 0;
};

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void Init();
    // The texture to sample for `texture`: white for none, clear for one that has
    // no picture (a missing file, or a render target nothing has drawn into yet).
    const GpuTexture& Get(const std::shared_ptr<Texture>& texture);
    // The framebuffer a camera renders `texture` into, made or resized as needed.
    const GpuTexture& RenderTarget(const std::shared_ptr<Texture>& texture);
    const GpuTexture& white() const { return white_; }
    const GpuTexture& clear() const { return clear_; }
    size_t size() const { return entries_.size(); }
    // Frees the GPU copies of textures that no longer exist (after a scene change).
    void Purge();

    // Uploads `rgba` (top row first) into a new texture.
    static unsigned Upload(int width, int height, const uint8_t* rgba, bool mipmaps, std::vector<uint8_t>& scratch);

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GpuTexture gpu;
        bool shared = false;  // points at white_ or clear_: nothing to delete
    };
    Entry& Slot(const std::shared_ptr<Texture>& texture, bool& fresh);
    void Load(Texture& texture, Entry& entry);
    void Release(Entry& entry);

    std::unordered_map<const Texture*, Entry> entries_;
    GpuTexture white_;
    GpuTexture clear_;
    std::vector<uint8_t> scratch_;
};

}  // namespace eng
