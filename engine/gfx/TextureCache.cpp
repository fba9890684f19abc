#include "engine/gfx/TextureCache.h"

#include <cstring>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/gfx/GlApi.h"
#include "engine/gfx/PngImage.h"

namespace eng {

TextureCache::~TextureCache() {
    // Without GL loaded nothing was created, and the call would go through a null pointer.
    if (!gl::DeleteTextures) return;
    for (auto& [key, entry] : entries_) Release(entry);
    if (white_.id) gl::DeleteTextures(1, &white_.id);
    if (clear_.id) gl::DeleteTextures(1, &clear_.id);
}

// Leaves the new texture bound and the unpack alignment at 1.
unsigned TextureCache::Upload(int width, int height, const uint8_t* rgba, bool mipmaps, std::vector<uint8_t>& scratch) {
    const size_t row = static_cast<size_t>(width) * 4;
    scratch.resize(row * static_cast<size_t>(height));
    // GL takes the bottom row first, so the rows are turned over: of three, row 0 comes from
    // source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&scratch[static_cast<size_t>(y) * row], rgba + static_cast<size_t>(height - 1 - y) * row, row);
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
    return id;
}

void TextureCache::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    const uint8_t clear[4] = {0, 0, 0, 0};
    white_ = {Upload(1, 1, white, false, scratch_), 1, 1, 0, 0};
    clear_ = {Upload(1, 1, clear, false, scratch_), 1, 1, 0, 0};
    entries_.reserve(1024);
}

// A shared entry only borrows the id of clear_; deleting it would break every other texture drawn
// clear.
void TextureCache::Release(Entry& entry) {
    if (!entry.shared && entry.gpu.id) gl::DeleteTextures(1, &entry.gpu.id);
    if (entry.gpu.framebuffer) gl::DeleteFramebuffers(1, &entry.gpu.framebuffer);
    if (entry.gpu.depth) gl::DeleteRenderbuffers(1, &entry.gpu.depth);
    entry.gpu = {};
    entry.shared = false;
}

// `fresh` tells the caller that the entry holds no picture yet and must be filled.
TextureCache::Entry& TextureCache::Slot(const std::shared_ptr<Texture>& texture, bool& fresh) {
    auto [it, added] = entries_.try_emplace(texture.get());
    Entry& entry = it->second;
    // An address can be re-used by a new texture once the old one is gone.
    fresh = added || entry.owner.expired();
    // The dead texture's GPU objects would leak once the entry is overwritten.
    if (fresh && !added) Release(entry);
    if (fresh) entry.owner = texture;
    return entry;
}

void TextureCache::Load(Texture& texture, Entry& entry) {
    const size_t expected = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    // The pixels count only if they fit the size exactly: 64 by 64 needs 16384 bytes. Otherwise
    // the name is tried as a file.
    if (texture.width > 0 && texture.height > 0 && texture.rgba.size() == expected) {
        entry.gpu = {Upload(texture.width, texture.height, texture.rgba.data(), true, scratch_), texture.width,
                     texture.height, 0, 0};
        return;
    }
    // Pictures are PNG files; a resource path may share its name with a sprite table.
    std::error_code ec;
    std::string file = texture.name.empty() ? std::string() : Application::resourceRoot() + "/" + texture.name + ".png";
    // The resource root is tried first, then the resource lookup, then the name as a path of its
    // own.
    if (!file.empty() && !std::filesystem::is_regular_file(file, ec)) file = Resources::Find(texture.name);
    if (file.empty() && !texture.name.empty() && std::filesystem::is_regular_file(texture.name, ec)) file = texture.name;
    PngImage png;
    std::string error;
    if (!file.empty() && png.Load(file, &error)) {
        entry.gpu = {Upload(png.width, png.height, png.rgba.data(), true, scratch_), png.width, png.height, 0, 0};
        // The picture's size is written back only where none was given, so a size set beforehand
        // stays.
        if (texture.width == 0 || texture.height == 0) {
            texture.width = png.width;
            texture.height = png.height;
        }
        return;
    }
    // A sized texture without a file is a render texture nothing has drawn into yet.
    const bool renderTexture = file.empty() && texture.width > 0 && texture.height > 0;
    if (!texture.name.empty() && !renderTexture)
        Log::Warning("texture '" + texture.name + "' " + (file.empty() ? "not found" : "unreadable: " + error) +
                     "; drawn clear");
    // The result is kept like any other, so a missing file is looked for and warned of once, not
    // on each Get.
    entry.gpu = clear_;
    entry.shared = true;
}

// Must run while GL is current, as Release deletes GL objects.
void TextureCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

const GpuTexture& TextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white_;
    bool fresh = false;
    Entry& entry = Slot(texture, fresh);
    if (fresh) Load(*texture, entry);
    return entry.gpu;
}

// `texture` must not be null, unlike in Get. A side of 0 or less becomes 512 and is written back
// to the texture. The framebuffer is left bound only when it was just made, so callers must bind
// it themselves.
const GpuTexture& TextureCache::RenderTarget(const std::shared_ptr<Texture>& texture) {
    bool fresh = false;
    Entry& entry = Slot(texture, fresh);
    const int w = texture->width > 0 ? texture->width : 512;
    const int h = texture->height > 0 ? texture->height : 512;
    if (entry.gpu.framebuffer && entry.gpu.width == w && entry.gpu.height == h) return entry.gpu;
    Release(entry);
    texture->width = w;
    texture->height = h;
    GpuTexture& g = entry.gpu;
    g.width = w;
    g.height = h;
    gl::GenTextures(1, &g.id);
    gl::BindTexture(GL_TEXTURE_2D, g.id);
    // Null pixels reserve storage only; the contents are undefined until the camera clears or
    // draws.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenRenderbuffers(1, &g.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, g.depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::GenFramebuffers(1, &g.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render texture " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
    return g;
}

}  // namespace eng
