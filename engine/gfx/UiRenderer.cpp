/*
 * Draws one UI draw list per call in two phases: the list's vertices and indices are copied whole
 * into one pair of GL buffers, then the batches are drawn in list order as index ranges of them.
 * Init has to succeed first, with a GL context current, because Draw relies on the vertex array,
 * buffers and atlas texture made there. The atlas texture is brought up to date before the first
 * batch samples it. Buffer capacities and the atlas generation persist between calls; the cached
 * canvas, texture and scissor state lasts for one Draw.
 */
#include "engine/gfx/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/GlApi.h"

namespace eng {

UiRenderer::~UiRenderer() {
    // The entry point is null while GL functions are not loaded, and then nothing can be released.
    if (!gl::DeleteBuffers) return;
    if (vertexBuffer_) gl::DeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) gl::DeleteBuffers(1, &indexBuffer_);
    if (vertexArray_) gl::DeleteVertexArrays(1, &vertexArray_);
    if (atlasTexture_) gl::DeleteTextures(1, &atlasTexture_);
}

bool UiRenderer::Init(ShaderDialect dialect, std::string& error) {
    // Failing here leaves the GL names at zero, so the destructor skips them.
    if (!program_.Build(ShaderSource::Ui(), dialect, error)) return false;
    canvasSizeLocation_ = program_.Uniform("uCanvasSize");
    gl::GenVertexArrays(1, &vertexArray_);
    gl::BindVertexArray(vertexArray_);
    gl::GenBuffers(1, &vertexBuffer_);
    gl::GenBuffers(1, &indexBuffer_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array records this index buffer binding, so Draw gets it back by binding the
    // vertex array. The GL_ARRAY_BUFFER binding is not recorded, which is why Draw binds that one
    // again.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr GLsizei stride = sizeof(UiVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    gl::EnableVertexAttribArray(2);
    // Four bytes starting at r, normalized: 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, source)));
    gl::BindVertexArray(0);
    gl::GenTextures(1, &atlasTexture_);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Null data only reserves storage; the texels are undefined until UploadAtlas fills them.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, and GL's default minifying filter needs them to sample the texture.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiRenderer::UploadAtlas(GlyphAtlas& atlas) {
    int low = atlas.dirtyLow(), high = atlas.dirtyHigh();
    // A new generation makes the dirty range insufficient, so the whole texture is sent again.
    if (atlas.generation() != atlasGeneration_) {
        low = 0, high = GlyphAtlas::kSize - 1;
        atlasGeneration_ = atlas.generation();
    }
    // An empty range is expressed as low above high.
    if (low > high) return;
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Whole rows are sent: low 10 and high 12 give 3 rows, read from byte 10 * kSize.
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, low, GlyphAtlas::kSize, high - low + 1, GL_RED, GL_UNSIGNED_BYTE,
                      atlas.pixels().data() + static_cast<size_t>(low) * GlyphAtlas::kSize);
    atlas.MarkUploaded();
}

void UiRenderer::Draw(const UiDrawList& list, GlyphAtlas& atlas, TextureCache& textures, const Vec2& screenSize) {
    // Reset before the early return, so an empty list reports zero draws.
    drawCalls_ = 0;
    if (list.batches.empty()) return;
    UploadAtlas(atlas);
    gl::BindVertexArray(vertexArray_);
    const size_t vertexBytes = list.vertices.size() * sizeof(UiVertex), indexBytes = list.indices.size() * sizeof(uint32_t);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (vertexBytes > vertexCapacity_) {
        // At least doubling keeps reallocations rare: from 1000 bytes, a need of 1100 gives 2000
        // and a need of 5000 gives 5000. The capacity never shrinks.
        vertexCapacity_ = std::max(vertexBytes, vertexCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list.vertices.data());
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = std::max(indexBytes, indexCapacity_ * 2);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), list.indices.data());

    gl::Viewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Alpha has its own source factor of one: 0.5 over an opaque target gives 0.5 + 0.5 = 1, where
    // the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    gl::Uniform1i(program_.Uniform("uTexture"), 0);
    gl::ActiveTexture(GL_TEXTURE0);
    // State is set only where it changes: on a software renderer every change costs.
    Vec2 canvas(-1.0f);
    // Neither a canvas of -1 nor this texture name is expected from a batch, so the first one sets
    // both.
    unsigned bound = ~0u;
    int scissor = -1;  // unknown
    Rect clip;
    for (const UiBatch& b : list.batches) {
        if (b.indexCount == 0) continue;
        const bool newCanvas = b.canvasSize != canvas;
        if (newCanvas) {
            canvas = b.canvasSize;
            gl::Uniform2f(canvasSizeLocation_, canvas.x, canvas.y);
        }
        const unsigned texture = b.kind == UiTextureKind::GlyphAtlas             ? atlasTexture_
                                 : b.kind == UiTextureKind::Texture && b.texture ? textures.Get(*b.texture).id
                                                                                  : textures.white().id;
        if (texture != bound) gl::BindTexture(GL_TEXTURE_2D, bound = texture);
        if (b.clipped) {
            // A clipped batch after one with the same clip keeps the scissor as it is.
            if (scissor != 1 || b.clip != clip || newCanvas) {
                scissor = 1;
                clip = b.clip;
                // Pixels per canvas unit, taken from the widths and used for both axes: 1920 over
                // 960 gives 2, so x 10.3 becomes 20 and width 20.2 becomes 41.
                const float k = b.canvasSize.x > 0 ? screenSize.x / b.canvasSize.x : 1.0f;
                gl::Enable(GL_SCISSOR_TEST);
                gl::Scissor(static_cast<GLint>(std::floor(b.clip.x * k)), static_cast<GLint>(std::floor(b.clip.y * k)),
                            static_cast<GLsizei>(std::ceil(b.clip.width * k)),
                            static_cast<GLsizei>(std::ceil(b.clip.height * k)));
            }
        } else if (scissor != 0) {
            scissor = 0;
            gl::Disable(GL_SCISSOR_TEST);
        }
        // The last argument is a byte offset into the bound index buffer: firstIndex 6 means byte
        // 24.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    // Depth testing and face culling stay off after this.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

}  // namespace eng
