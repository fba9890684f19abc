#include "engine/gfx/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RawImage.h"
#include "engine/components/RenderSettings.h"
#include "engine/components/SortingGroup.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/gfx/GlApi.h"
#include "engine/gfx/LightResponse.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

constexpr int kLitFloats = 28;      // model 16, colour 4, emission 4, uv rect 4
constexpr int kBlobFloats = 8;      // centre and radius, normal and strength
constexpr int kParticleFloats = 8;  // position and size, colour
constexpr int kMaxParticles = 8192;
constexpr float kDefaultGloss = 0.35f;
constexpr int kLargeMeshIndices = 300;  // 100 triangles
constexpr float kShadowSlide = 0.5f;          // radii a ball moves over its last shadow ray's plane
constexpr uint32_t kShadowRenewFrames = 20;   // frames a shadow ray stands at most
constexpr float kShadowFloorSlope = 0.2f;     // least upward normal of a surface a shadow slides on

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / 16777216.0f; }

// Grows a streaming buffer to hold `bytes` and fills it.
void Stream(unsigned buffer, size_t& capacity, const std::vector<float>& data) {
    const size_t bytes = data.size() * sizeof(float);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

}  // namespace

// The balls' stand-in shape: a square round the sphere's outline, through its
// centre and facing the camera, in units of the outline's radius. Its depth is the
// centre's, which orders it correctly against every ball and every surface that
// does not cut into the ball (the nearer of two touching balls of one size is the
// one whose centre is nearer). No pixel writes its own depth, so the depth test
// runs before the pixel is shaded: on a software renderer a per-pixel depth costs
// the full shading of every hidden pixel of every ball. A square beats an octagon
// there although it covers a fifth more pixels: the cost goes with the triangles.
std::vector<float> SceneRenderer::ImpostorVertices() {
    constexpr int kSides = 4;
    constexpr float kPi = 3.14159265f;
    const float corner = 1.0f / std::cos(kPi / static_cast<float>(kSides));  // the edges touch the circle
    std::vector<float> v;
    v.reserve(kSides * 3);
    for (int i = 0; i < kSides; ++i) {
        const float a = kPi / static_cast<float>(kSides) + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kSides);
        v.insert(v.end(), {corner * std::cos(a), corner * std::sin(a), 0.0f});
    }
    return v;
}

std::vector<uint16_t> SceneRenderer::ImpostorTriangles() {
    constexpr uint16_t kSides = 4;
    std::vector<uint16_t> t;
    t.reserve((kSides - 2) * 3);
    for (uint16_t i = 1; i + 1 < kSides; ++i) t.insert(t.end(), {0, i, static_cast<uint16_t>(i + 1)});
    return t;
}

struct SceneRenderer::MeshItem {
    const GpuMesh* mesh = nullptr;
    unsigned texture = 0;
    bool transparent = false;
    bool unlit = false;
    bool alphaClip = false;
    bool ball = false;
    int layer = 0;
    int order = 0;
    Mat4 model{1.0f};
    Color color;
    Vec4 emission{0.0f};
    Vec4 uvRect{0, 0, 1, 1};
    const GameObject* object = nullptr;
    const void* key = nullptr;  // the renderer, for SettledItems
    bool liveTexture = false;   // a camera's picture, which changes by itself
    bool kept = false;          // drawn from the kept picture
    Vec3 centre{0.0f};  // world
    float radius = 0.0f;  // world
    float viewDistance = 0.0f;  // squared, from the sorting eye
    int instance = 0;
};

struct SceneRenderer::Group {
    const GpuMesh* mesh = nullptr;
    unsigned texture = 0;
    int layer = 0;
    bool unlit = false;
    bool alphaClip = false;
    bool kept = false;
    int firstInstance = 0;
    int count = 0;
};

struct SceneRenderer::LightSet {
    int directional = 0;
    Vec4 direction[4];
    Vec4 directionalColor[4];
    int points = 0;
    Vec4 position[8];
    Vec4 pointColor[8];
};

SceneRenderer::SceneRenderer() : lights_(std::make_unique<LightSet>()) {}

SceneRenderer::~SceneRenderer() {
    if (!gl::DeleteBuffers) return;
    const unsigned buffers[] = {litInstanceBuffer_, blobInstanceBuffer_, particleInstanceBuffer_, quadBuffer_, impostorBuffer_,
                                impostorIndexBuffer_};
    for (unsigned b : buffers)
        if (b) gl::DeleteBuffers(1, &b);
    for (auto& [camera, layer] : layers_)
        if (layer.skyQueries[0]) gl::DeleteQueries(KeptLayer::kSkyBands, layer.skyQueries);
    if (quadArray_) gl::DeleteVertexArrays(1, &quadArray_);
    if (emptyArray_) gl::DeleteVertexArrays(1, &emptyArray_);
    if (sphereArray_) gl::DeleteVertexArrays(1, &sphereArray_);
}

bool SceneRenderer::Init(ShaderDialect dialect, std::string& error) {
    dialect_ = dialect;
    if (!lit_.Build(ShaderSource::Lit(), dialect, error) || !sphere_.Build(ShaderSource::Sphere(), dialect, error) ||
        !spherePlain_.Build(ShaderSource::SpherePlain(), dialect, error) ||
        !sky_.Build(ShaderSource::Sky(), dialect, error) ||
        !blob_.Build(ShaderSource::Blob(), dialect, error) || !particle_.Build(ShaderSource::Particle(), dialect, error) ||
        !depth_.Build(ShaderSource::Depth(), dialect, error))
        return false;
    textures_.Init();
    alphaClipLocation_ = lit_.Uniform("uAlphaClip");
    gl::GenBuffers(1, &litInstanceBuffer_);
    gl::GenBuffers(1, &blobInstanceBuffer_);
    gl::GenBuffers(1, &particleInstanceBuffer_);
    gl::GenVertexArrays(1, &emptyArray_);
    // A unit square for shadows and particles, drawn as a strip.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    gl::GenVertexArrays(1, &quadArray_);
    gl::BindVertexArray(quadArray_);
    gl::GenBuffers(1, &quadBuffer_);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribDivisor(1, 1);
    gl::VertexAttribDivisor(2, 1);
    const std::vector<float> impostor = ImpostorVertices();
    const std::vector<uint16_t> impostorTriangles = ImpostorTriangles();
    gl::GenVertexArrays(1, &sphereArray_);
    gl::BindVertexArray(sphereArray_);
    gl::GenBuffers(1, &impostorBuffer_);
    gl::BindBuffer(GL_ARRAY_BUFFER, impostorBuffer_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(impostor.size() * sizeof(float)), impostor.data(), GL_STATIC_DRAW);
    gl::GenBuffers(1, &impostorIndexBuffer_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, impostorIndexBuffer_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(impostorTriangles.size() * sizeof(uint16_t)),
                   impostorTriangles.data(), GL_STATIC_DRAW);
    impostorIndexCount_ = static_cast<int>(impostorTriangles.size());
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (GLuint slot = 3; slot <= 9; ++slot) gl::EnableVertexAttribArray(slot);
    gl::BindVertexArray(0);

    spriteQuad_ = std::make_shared<Mesh>();
    spriteQuad_->name = "sprite quad";
    spriteQuad_->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    spriteQuad_->normals.assign(4, Vec3(0, 0, -1));
    spriteQuad_->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    spriteQuad_->indices = {0, 2, 1, 0, 3, 2};

    items_.reserve(4096);
    opaqueOrder_.reserve(4096);
    transparentOrder_.reserve(1024);
    groups_.reserve(512);
    litInstances_.reserve(4096 * kLitFloats);
    blobInstances_.reserve(2048 * kBlobFloats);
    particleInstances_.reserve(kMaxParticles * kParticleFloats);
    shadowCasters_.reserve(2048);
    shadowRays_.reserve(4096);
    cameras_.reserve(32);
    shownTextures_.reserve(64);
    keptKeys_.reserve(4096);
    return true;
}

// ------------------------------------------------------------------ gathering

void SceneRenderer::Gather(Engine& engine) {
    items_.clear();
    shownTextures_.clear();
    shadowCasters_.clear();
    particleInstances_.clear();
    LightSet& lights = *lights_;
    lights.directional = 0;
    lights.points = 0;
    for (GameObject* root : engine.scene().roots())
        if (root->activeInHierarchy()) VisitObject(*root, 0);
    const RenderSettings* settings = RenderSettings::current();
    ambient_ = settings ? settings->ambientLight : Color{0.2f, 0.2f, 0.2f, 1.0f};
    skybox_ = settings ? settings->skyboxMaterial : nullptr;
}

void SceneRenderer::VisitObject(GameObject& object, int sortingGroup) {
    static const TypeInfo* const kMeshRenderer = &TypeInfo::Of<MeshRenderer>();
    static const TypeInfo* const kSpriteRenderer = &TypeInfo::Of<SpriteRenderer>();
    static const TypeInfo* const kParticles = &TypeInfo::Of<ParticleSystem>();
    static const TypeInfo* const kLight = &TypeInfo::Of<Light>();
    static const TypeInfo* const kSortingGroup = &TypeInfo::Of<SortingGroup>();
    static const TypeInfo* const kRawImage = &TypeInfo::Of<RawImage>();
    for (const auto& c : object.components())
        if (&c->type() == kSortingGroup && c->enabled()) sortingGroup = static_cast<const SortingGroup&>(*c).sortingOrder;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        const TypeInfo* type = &c->type();
        if (type == kMeshRenderer) {
            const auto& r = static_cast<const MeshRenderer&>(*c);
            AddMesh(object, r, sortingGroup ? sortingGroup : r.sortingOrder);
        } else if (type == kSpriteRenderer) {
            const auto& r = static_cast<const SpriteRenderer&>(*c);
            AddSprite(object, r, sortingGroup ? sortingGroup : r.sortingOrder);
        } else if (type == kParticles) {
            AddParticles(static_cast<const ParticleSystem&>(*c));
        } else if (type == kRawImage) {
            Show(static_cast<const RawImage&>(*c).texture.get());
        } else if (type == kLight) {
            const auto& light = static_cast<const Light&>(*c);
            LightSet& set = *lights_;
            const Vec3 colour = Vec3(light.color.r, light.color.g, light.color.b) * LightResponse::Strength(light.intensity);
            // A lamp switched off (most chance lamps in normal play) costs every pixel its loop turn.
            if (std::max({colour.x, colour.y, colour.z}) <= 0.0f) continue;
            if (light.type == LightType::Directional && set.directional < 4) {
                set.direction[set.directional] = Vec4(glm::normalize(object.transform().forward()), 0.0f);
                set.directionalColor[set.directional++] = Vec4(colour, 1.0f);
            } else if (light.type != LightType::Directional && set.points < 8) {
                set.position[set.points] = Vec4(object.transform().position(), light.range);
                set.pointColor[set.points++] = Vec4(colour, 1.0f);
            }
        }
    }
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeInHierarchy()) VisitObject(child->gameObject(), sortingGroup);
}

void SceneRenderer::AddMesh(GameObject& object, const MeshRenderer& renderer, int order) {
    const GpuMesh* mesh = meshes_.Get(renderer.mesh);
    const Material* material = renderer.sharedMaterials.empty() ? nullptr : renderer.sharedMaterials.front().get();
    if (!mesh) return;
    MeshItem& item = items_.emplace_back();
    item.mesh = mesh;
    item.layer = object.layer();
    item.order = order;
    item.model = object.transform().localToWorldMatrix();
    if (material) {
        Show(material->mainTexture.get());
        item.color = material->color;
        const GpuTexture& texture = textures_.Get(material->mainTexture);
        item.texture = texture.id;
        item.liveTexture = texture.framebuffer != 0;
        item.alphaClip = material->mainTexture != nullptr;
        item.transparent = material->transparent;
        const float gloss = material->floats.count("_Glossiness") ? material->GetFloat("_Glossiness") : kDefaultGloss;
        item.emission = material->emission
                            ? Vec4(material->emissionColor.r, material->emissionColor.g, material->emissionColor.b, gloss)
                            : Vec4(0, 0, 0, gloss);
    } else {
        item.texture = textures_.white().id;
        item.emission = Vec4(0, 0, 0, kDefaultGloss);
    }
    item.centre = Vec3(item.model * Vec4(mesh->centre, 1.0f));
    const Vec3 scale = object.transform().lossyScale();
    item.radius = mesh->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    item.ball = object.CompareTag("Ball");
    item.object = &object;
    item.key = &renderer;
    if (item.ball) shadowCasters_.push_back(static_cast<uint32_t>(items_.size() - 1));
}

void SceneRenderer::Show(const Texture* texture) {
    if (texture && std::find(shownTextures_.begin(), shownTextures_.end(), texture) == shownTextures_.end())
        shownTextures_.push_back(texture);
}

bool SceneRenderer::Shown(const Texture* texture) const {
    return std::find(shownTextures_.begin(), shownTextures_.end(), texture) != shownTextures_.end();
}

void SceneRenderer::AddSprite(GameObject& object, const SpriteRenderer& renderer, int order) {
    if (!renderer.sprite) return;
    const Sprite& sprite = *renderer.sprite;
    Show(sprite.texture.get());
    const GpuTexture& texture = textures_.Get(sprite.texture);
    const GpuMesh* quad = meshes_.Get(spriteQuad_);
    Rect rect = sprite.rect;
    if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)};
    const float ppu = renderer.pixelsPerUnit > 0.0f ? renderer.pixelsPerUnit : 100.0f;
    MeshItem& item = items_.emplace_back();
    item.mesh = quad;
    item.texture = texture.id;
    item.transparent = true;
    item.unlit = true;
    item.layer = object.layer();
    item.order = order;
    const Vec3 size((renderer.flipX ? -1.0f : 1.0f) * rect.width / ppu, (renderer.flipY ? -1.0f : 1.0f) * rect.height / ppu, 1.0f);
    item.model = object.transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), size);
    const Material* material = renderer.sharedMaterials.empty() ? nullptr : renderer.sharedMaterials.front().get();
    const Color tint = material ? material->color : Color{};
    item.color = {renderer.color.r * tint.r, renderer.color.g * tint.g, renderer.color.b * tint.b, renderer.color.a * tint.a};
    const float tw = static_cast<float>(std::max(texture.width, 1)), th = static_cast<float>(std::max(texture.height, 1));
    item.uvRect = Vec4(rect.x / tw, rect.y / th, rect.width / tw, rect.height / th);
    item.centre = object.transform().position();
}

void SceneRenderer::AddParticles(const ParticleSystem& system) {
    if (!system.isPlaying() || system.emissionRate <= 0.0f || system.startLifetime <= 0.0f) return;
    const float t = system.time();
    const float rate = system.emissionRate, life = system.startLifetime;
    float emissionEnd = t;
    if (!system.loop) emissionEnd = std::min(t, system.duration);
    else if (!system.isEmitting()) return;
    const Transform& tf = system.transform();
    const Vec3 origin = system.loop ? tf.position() : system.playPosition();
    const Vec3 forward = tf.forward(), right = tf.right(), up = tf.up();
    const auto first = static_cast<int64_t>(std::ceil(std::max(0.0f, t - life) * rate));
    const auto last = static_cast<int64_t>(std::floor(emissionEnd * rate));
    const int64_t budget = std::min<int64_t>(system.maxParticles, kMaxParticles - static_cast<int64_t>(particleInstances_.size()) / kParticleFloats);
    const int64_t begin = std::max(first, last - budget + 1);
    const uint32_t seed = Hash(static_cast<uint32_t>(system.gameObject().instanceId()) * 977u + static_cast<uint32_t>(system.playCount()));
    const Color& c = system.startColor;
    for (int64_t i = begin; i <= last; ++i) {
        const float age = t - static_cast<float>(i) / rate;
        if (age < 0.0f || age >= life) continue;
        const uint32_t h1 = Hash(seed ^ static_cast<uint32_t>(i) * 2654435761u), h2 = Hash(h1), h3 = Hash(h2);
        // A cone of 25 degrees round the emitter's forward axis.
        const float spin = Unit(h1) * 6.2831853f, tilt = std::sqrt(Unit(h2)) * 0.436f;
        const Vec3 dir = forward * std::cos(tilt) + (right * std::cos(spin) + up * std::sin(spin)) * std::sin(tilt);
        const float speed = system.startSpeed * (0.75f + 0.5f * Unit(h3));
        const Vec3 p = origin + dir * speed * age;
        const float k = age / life;
        const float fade = std::min(1.0f, k * 10.0f) * std::min(1.0f, (1.0f - k) * 2.5f);
        const float v[kParticleFloats] = {p.x, p.y, p.z, system.startSize, c.r, c.g, c.b, c.a * fade};
        particleInstances_.insert(particleInstances_.end(), v, v + kParticleFloats);
    }
}

void SceneRenderer::CastShadows(Engine& engine) {
    blobInstances_.clear();
    if (shadowCasters_.empty()) return;
    PhysicsWorld& physics = engine.physics();
    int maskLayer = -1;
    uint32_t mask = 0;
    for (uint32_t index : shadowCasters_) {
        const MeshItem& item = items_[index];
        if (item.layer != maskLayer) {
            // Rays see what the balls would land on, other balls included, but not the
            // layers they pass through.
            maskLayer = item.layer;
            mask = ~0u;
            for (int l = 0; l < 32; ++l)
                if (physics.GetIgnoreLayerCollision(item.layer, l)) mask &= ~(1u << l);
        }
        ShadowRay& ray = shadowRays_[item.object];
        const int id = item.object->instanceId();
        if (NeedsNewRay(ray, id, item.centre, item.radius)) CastShadowRay(physics, mask, *item.object, item.centre, ray);
        ray.instanceId = id;
        if (!ray.found) continue;
        // Between casts the ball slides over the plane the last ray found.
        const float along = glm::dot(item.centre - ray.point, ray.normal) / ray.normal.y;
        const Vec3 point = item.centre - Vec3(0.0f, along, 0.0f);
        const float height = std::max(0.0f, along - item.radius);
        const float strength = 0.55f * std::clamp(1.0f - height / 1.2f, 0.0f, 1.0f);
        if (strength <= 0.01f) continue;
        const float v[kBlobFloats] = {point.x, point.y, point.z, item.radius * (1.15f + height * 0.6f),
                                      ray.normal.x, ray.normal.y, ray.normal.z, strength};
        blobInstances_.insert(blobInstances_.end(), v, v + kBlobFloats);
    }
    ++shadowFrame_;
}

// A ball's last ray stands while the ball stays over the spot it was cast from and
// above the surface it found; each ray is also renewed now and then, so that a
// surface moving in or out under a resting ball shows within a fraction of a second.
bool SceneRenderer::NeedsNewRay(const ShadowRay& ray, int instanceId, const Vec3& centre, float radius) const {
    if (ray.instanceId != instanceId || !ray.cast) return true;
    const Vec2 moved(centre.x - ray.from.x, centre.z - ray.from.z);
    const float reach = kShadowSlide * radius;
    if (glm::dot(moved, moved) > reach * reach) return true;
    if (ray.found && glm::dot(centre - ray.point, ray.normal) < 0.0f) return true;  // fell through
    if (!ray.found && std::fabs(centre.y - ray.from.y) > radius) return true;
    return (shadowFrame_ + static_cast<uint32_t>(instanceId)) % kShadowRenewFrames == 0;
}

// A ball lying on other balls casts none: the floor under a pile is out of sight, and
// those shadows would cost most of the shadows' drawing.
void SceneRenderer::CastShadowRay(PhysicsWorld& physics, uint32_t mask, const GameObject& ball, const Vec3& centre,
                                  ShadowRay& ray) {
    ray.cast = true;
    ray.from = centre;
    ray.found = false;
    Vec3 from = centre;
    RaycastHit hit;
    float travelled = 0.0f;
    for (int tries = 0; tries < 3 && travelled < 2.0f; ++tries) {
        if (!physics.Raycast(from, Vec3(0, -1, 0), 2.0f - travelled, mask, hit)) return;
        if ((hit.collider && hit.collider->isTrigger) || hit.gameObject == &ball) {
            travelled += hit.distance + 0.001f;
            from = hit.point + Vec3(0, -0.001f, 0);
            continue;
        }
        if (hit.gameObject && hit.gameObject->CompareTag("Ball")) return;
        // A wall seen edge-on gives no plane to slide along: the next frame casts again.
        if (hit.normal.y < kShadowFloorSlope) {
            ray.cast = false;
            hit.normal = Vec3(0, 1, 0);
        }
        ray.found = true;
        ray.point = hit.point;
        ray.normal = hit.normal;
        return;
    }
}

// ------------------------------------------------------------------ instances

// The eye of the screen camera that fills most of the screen: opaque things are
// drawn nearest first as it sees them, so that hidden pixels fail the depth test
// before they are shaded.
Vec3 SceneRenderer::SortingEye(const Vec2& screenSize) const {
    Vec3 eye(0.0f);
    float largest = -1.0f;
    for (const Camera* c : cameras_) {
        if (c->targetTexture) continue;
        const Rect r = c->PixelRect(screenSize);
        if (r.width * r.height > largest) largest = r.width * r.height, eye = c->transform().position();
    }
    return eye;
}

SceneRenderer::ViewBounds SceneRenderer::SoleView(const Vec2& screenSize) const {
    ViewBounds view;
    const Camera* sole = nullptr;
    for (const Camera* c : cameras_) {
        if (c->targetTexture && !Shown(c->targetTexture.get())) continue;
        if (sole) return view;
        sole = c;
    }
    if (!sole) return view;
    const Mat4 m = sole->ProjectionMatrix(screenSize) * sole->worldToCameraMatrix();
    const Rect r = sole->PixelRect(screenSize);
    view.camera = sole;
    view.viewProjection = m;
    view.width = static_cast<int>(std::lround(r.width));
    view.height = static_cast<int>(std::lround(r.height));
    const Vec4 row[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    for (int i = 0; i < 3; ++i) {
        view.planes[2 * i] = row[3] + row[i];
        view.planes[2 * i + 1] = row[3] - row[i];
    }
    for (Vec4& p : view.planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    view.sole = true;
    view.mask = static_cast<uint32_t>(sole->cullingMask);
    return view;
}

bool SceneRenderer::ViewBounds::Outside(const Vec3& centre, float radius, int layer) const {
    if (!sole) return false;
    if (!(mask & (1u << layer))) return true;
    if (radius <= 0.0f) return false;  // a sprite: no bounds to go by
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
    return false;
}

void SceneRenderer::BuildInstances(const Vec3& eye, const ViewBounds& view) {
    opaqueOrder_.clear();
    transparentOrder_.clear();
    settled_.BeginFrame();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        MeshItem& item = items_[i];
        // Balls and other spheres come and go in numbers; they are never kept.
        if (!item.transparent && !item.ball && !item.mesh->sphere && !item.liveTexture) {
            const SettledItems::Look look{item.mesh, item.texture, item.layer, item.alphaClip, item.model,
                                          Vec4(item.color.r, item.color.g, item.color.b, item.color.a), item.emission, item.uvRect};
            item.kept = settled_.Observe(item.key, item.object->instanceId(), look);
        }
        if (view.Outside(item.centre, item.radius, item.layer)) continue;
        item.viewDistance = glm::dot(item.centre - eye, item.centre - eye);
        (item.transparent ? transparentOrder_ : opaqueOrder_).push_back(i);
    }
    settled_.EndFrame();
    soleCamera_ = view.camera;
    std::sort(opaqueOrder_.begin(), opaqueOrder_.end(), [this](uint32_t a, uint32_t b) {
        const MeshItem &x = items_[a], &y = items_[b];
        if (x.kept != y.kept) return x.kept;
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.texture != y.texture) return x.texture < y.texture;
        if (x.alphaClip != y.alphaClip) return x.alphaClip < y.alphaClip;
        return x.viewDistance < y.viewDistance;
    });
    keptKeys_.clear();
    for (uint32_t index : opaqueOrder_)
        if (items_[index].kept) keptKeys_.push_back(items_[index].key);
    // In a fixed order to compare with other frames': ties of the sort fall either way.
    std::sort(keptKeys_.begin(), keptKeys_.end());
    if (view.sole && hidingCamera_ == view.camera && hiding_.Matches(view.viewProjection, view.width, view.height, keptKeys_))
        LeaveOutHidden();
    litInstances_.clear();
    groups_.clear();
    auto write = [this](MeshItem& item) {
        item.instance = static_cast<int>(litInstances_.size() / kLitFloats);
        const float* m = glm::value_ptr(item.model);
        litInstances_.insert(litInstances_.end(), m, m + 16);
        const float rest[12] = {item.color.r,    item.color.g,    item.color.b,    item.color.a,
                                item.emission.x, item.emission.y, item.emission.z, item.emission.w,
                                item.uvRect.x,   item.uvRect.y,   item.uvRect.z,   item.uvRect.w};
        litInstances_.insert(litInstances_.end(), rest, rest + 12);
    };
    for (uint32_t index : opaqueOrder_) {
        MeshItem& item = items_[index];
        write(item);
        if (!groups_.empty()) {
            Group& g = groups_.back();
            if (g.mesh == item.mesh && g.texture == item.texture && g.layer == item.layer && g.alphaClip == item.alphaClip &&
                g.kept == item.kept) {
                ++g.count;
                continue;
            }
        }
        groups_.push_back({item.mesh, item.texture, item.layer, false, item.alphaClip, item.kept, item.instance, 1});
    }
    for (uint32_t index : transparentOrder_) write(items_[index]);
}

// Drops the moving things and the shadows that lie wholly behind the kept picture of
// the frame's only view: they would not show.
void SceneRenderer::LeaveOutHidden() {
    auto hidden = [this](uint32_t index) {
        const MeshItem& item = items_[index];
        return !item.kept && hiding_.Hides(item.centre, item.radius);
    };
    const size_t before = opaqueOrder_.size() + transparentOrder_.size();
    opaqueOrder_.erase(std::remove_if(opaqueOrder_.begin(), opaqueOrder_.end(), hidden), opaqueOrder_.end());
    transparentOrder_.erase(std::remove_if(transparentOrder_.begin(), transparentOrder_.end(), hidden), transparentOrder_.end());
    stats_.hiddenMeshes = static_cast<int>(before - opaqueOrder_.size() - transparentOrder_.size());
    // The shadows too: each a square round its centre, lifted off the surface.
    size_t kept = 0;
    for (size_t i = 0; i < blobInstances_.size(); i += kBlobFloats) {
        const float* b = &blobInstances_[i];
        const Vec3 normal(b[4], b[5], b[6]);
        const float length = glm::length(normal);
        if (length > 0.0f && hiding_.Hides(Vec3(b[0], b[1], b[2]) + normal * (0.004f / length), b[3] * 1.4143f)) continue;
        std::copy(b, b + kBlobFloats, &blobInstances_[kept]);
        kept += kBlobFloats;
    }
    blobInstances_.resize(kept);
}

// Reads back the depths of the kept picture just drawn (bound, `w` × `h`), where the
// renderer can: OpenGL ES reads no depths.
void SceneRenderer::KeepDepthTiles(const Camera& camera, const Mat4& viewProjection, int w, int h) {
    hiding_.Clear();
    hidingCamera_ = nullptr;
    if (dialect_ != ShaderDialect::Gl33 || &camera != soleCamera_) return;
    depthScratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl::ReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, depthScratch_.data());
    if (gl::GetError() != GL_NO_ERROR) return;
    hiding_.Fill(depthScratch_, w, h, viewProjection, keptKeys_);
    hidingCamera_ = &camera;
}

void SceneRenderer::BindLitInstances(int firstInstance) {
    gl::BindBuffer(GL_ARRAY_BUFFER, litInstanceBuffer_);
    constexpr GLsizei stride = kLitFloats * sizeof(float);
    const size_t base = static_cast<size_t>(firstInstance) * stride;
    for (GLuint i = 0; i < 7; ++i) {
        gl::VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
        gl::VertexAttribDivisor(3 + i, 1);
    }
}

void SceneRenderer::DrawGroup(const Group& group, int instanceOffset, bool shaded) {
    gl::BindVertexArray(group.mesh->vertexArray);
    BindLitInstances(instanceOffset);
    if (shaded) {
        gl::BindTexture(GL_TEXTURE_2D, group.texture);
        gl::Uniform1i(alphaClipLocation_, group.alphaClip ? 1 : 0);
    }
    gl::DrawElementsInstanced(GL_TRIANGLES, group.mesh->indexCount, GL_UNSIGNED_INT, nullptr, group.count);
    ++stats_.drawCalls;
    stats_.largestBatch = std::max(stats_.largestBatch, group.count);
}

bool SceneRenderer::DrawnAsSpheres(const Group& group) { return group.mesh->sphere && group.count >= kMinSphereGroup; }

void SceneRenderer::DrawSpheres(const Group& group) {
    const ShaderProgram& program = group.texture == textures_.white().id ? spherePlain_ : sphere_;
    program.Use();
    gl::BindVertexArray(sphereArray_);
    BindLitInstances(group.firstInstance);
    gl::BindTexture(GL_TEXTURE_2D, group.texture);
    const GpuMesh& m = *group.mesh;
    gl::Uniform4f(program.Uniform("uSphere"), m.centre.x, m.centre.y, m.centre.z, m.radius);
    gl::DrawElementsInstanced(GL_TRIANGLES, impostorIndexCount_, GL_UNSIGNED_SHORT, nullptr, group.count);
    ++stats_.drawCalls;
    stats_.largestBatch = std::max(stats_.largestBatch, group.count);
}

void SceneRenderer::SetLighting(const ShaderProgram& program, const Camera& camera, const Mat4& viewProjection) {
    program.Use();
    const Vec3 eye = camera.transform().position();
    gl::UniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::Uniform3f(program.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    gl::Uniform3f(program.Uniform("uAmbient"), ambient_.r, ambient_.g, ambient_.b);
    gl::Uniform1f(program.Uniform("uToneKnee"), LightResponse::kToneKnee);
    gl::Uniform1i(program.Uniform("uTexture"), 0);
    const LightSet& lights = *lights_;
    gl::Uniform1i(program.Uniform("uDirectionalCount"), lights.directional);
    gl::Uniform4fv(program.Uniform("uDirectionalDirection"), 4, glm::value_ptr(lights.direction[0]));
    gl::Uniform4fv(program.Uniform("uDirectionalColor"), 4, glm::value_ptr(lights.directionalColor[0]));
    gl::Uniform1i(program.Uniform("uPointCount"), lights.points);
    gl::Uniform4fv(program.Uniform("uPointPosition"), 8, glm::value_ptr(lights.position[0]));
    gl::Uniform4fv(program.Uniform("uPointColor"), 8, glm::value_ptr(lights.pointColor[0]));
}

// ------------------------------------------------------------------ drawing

void SceneRenderer::Render(Engine& engine, unsigned screenFramebuffer, const Vec2& screenSize) {
    Prepare(engine, screenSize);
    Draw(screenFramebuffer, screenSize);
}

void SceneRenderer::Prepare(Engine& engine, const Vec2& screenSize) {
    stats_ = {};
    const auto t0 = std::chrono::steady_clock::now();
    Gather(engine);
    const auto t1 = std::chrono::steady_clock::now();
    CastShadows(engine);
    const auto t2 = std::chrono::steady_clock::now();
    cameras_.clear();
    const Scene* scene = &engine.scene();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && &c->gameObject().scene() == scene) cameras_.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    auto before = [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j) std::swap(cameras_[j], cameras_[j - 1]);
    BuildInstances(SortingEye(screenSize), SoleView(screenSize));
    const auto t3 = std::chrono::steady_clock::now();
    stats_.gatherMs = std::chrono::duration<float, std::milli>(t1 - t0).count();
    stats_.shadowMs = std::chrono::duration<float, std::milli>(t2 - t1).count();
    stats_.instanceMs = std::chrono::duration<float, std::milli>(t3 - t2).count();
    stats_.meshItems = static_cast<int>(opaqueOrder_.size() + transparentOrder_.size());
    stats_.shadows = static_cast<int>(blobInstances_.size() / kBlobFloats);
    stats_.particles = static_cast<int>(particleInstances_.size() / kParticleFloats);
    time_ = static_cast<float>(engine.unscaledTime());
}

void SceneRenderer::Draw(unsigned screenFramebuffer, const Vec2& screenSize) {
    Stream(litInstanceBuffer_, litCapacity_, litInstances_);
    Stream(blobInstanceBuffer_, blobCapacity_, blobInstances_);
    Stream(particleInstanceBuffer_, particleCapacity_, particleInstances_);
    const float time = time_;
    gl::BindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    gl::Viewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::DepthMask(GL_TRUE);
    if (!FirstViewCoversScreen(screenSize)) gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* camera : cameras_) {
        if (camera->targetTexture) {
            // A view nothing on screen shows (its picture hidden, as most chance views
            // are in normal play) would cost as much as a shown one: it waits.
            if (!Shown(camera->targetTexture.get())) continue;
            const GpuTexture& target = textures_.RenderTarget(camera->targetTexture);
            DrawCamera(*camera, target.framebuffer, Vec2(target.width, target.height), screenSize, time);
        } else {
            DrawCamera(*camera, screenFramebuffer, screenSize, screenSize, time);
        }
        ++stats_.cameras;
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_SCISSOR_TEST);
}

// A software renderer pays for a clear pixel by pixel: the screen is not cleared when
// the first camera drawn on it clears all of it anyway.
bool SceneRenderer::FirstViewCoversScreen(const Vec2& screenSize) const {
    for (const Camera* c : cameras_) {
        if (c->targetTexture) continue;
        const Rect r = c->PixelRect(screenSize);
        const bool clears = c->clearFlags == CameraClearFlags::Skybox || c->clearFlags == CameraClearFlags::SolidColor;
        return clears && std::lround(r.x) <= 0 && std::lround(r.y) <= 0 && std::lround(r.x + r.width) >= std::lround(screenSize.x) &&
               std::lround(r.y + r.height) >= std::lround(screenSize.y);
    }
    return false;
}

// The bands of the kept picture where it leaves the sky to show, once the renderer
// has counted their pixels (until then, all). The moving things drawn over the kept
// picture only ever cover more of it.
uint32_t SceneRenderer::SkyBands(KeptLayer& layer) {
    if (!layer.skyAsked) return layer.skyBands;
    for (unsigned query : layer.skyQueries) {
        GLuint available = 0;
        gl::GetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available) return ~0u;
    }
    layer.skyBands = 0;
    for (int band = 0; band < KeptLayer::kSkyBands; ++band) {
        GLuint passed = 1;
        gl::GetQueryObjectuiv(layer.skyQueries[band], GL_QUERY_RESULT, &passed);
        if (passed) layer.skyBands |= 1u << band;
    }
    layer.skyAsked = false;
    return layer.skyBands;
}

// Counts, band by band, the pixels of the kept picture (bound, of `w` × `h`) that the
// sky would fill, drawing none.
void SceneRenderer::CountSkyBands(KeptLayer& layer, const Camera& camera, const Mat4& viewProjection, int w, int h) {
    if (!layer.skyQueries[0]) gl::GenQueries(KeptLayer::kSkyBands, layer.skyQueries);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (int band = 0; band < KeptLayer::kSkyBands; ++band) {
        const int top = h * band / KeptLayer::kSkyBands, bottom = h * (band + 1) / KeptLayer::kSkyBands;
        gl::Scissor(0, top, w, bottom - top);
        gl::BeginQuery(GL_ANY_SAMPLES_PASSED, layer.skyQueries[band]);
        DrawSky(camera, viewProjection, 0.0f);
        gl::EndQuery(GL_ANY_SAMPLES_PASSED);
    }
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::Scissor(0, 0, w, h);
    layer.skyAsked = true;
    layer.skyBands = ~0u;
}

// The sky in the bands of the view at (x, y) of `w` × `h` that `bands` marks, each run
// of bands in one draw.
void SceneRenderer::DrawSkyBands(const Camera& camera, const Mat4& viewProjection, float time, uint32_t bands, int x, int y,
                                 int w, int h) {
    constexpr int n = KeptLayer::kSkyBands;
    for (int band = 0; band < n;) {
        if (!(bands & (1u << band))) {
            ++band;
            continue;
        }
        int end = band;
        while (end < n && (bands & (1u << end))) ++end;
        const int top = h * band / n, bottom = h * end / n;
        gl::Scissor(x, y + top, w, bottom - top);
        DrawSky(camera, viewProjection, time);
        band = end;
    }
    gl::Scissor(x, y, w, h);
}

void SceneRenderer::DrawSky(const Camera& camera, const Mat4& viewProjection, float time) {
    const Material* material = skybox_.get();
    sky_.Use();
    gl::UniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
    const Vec3 eye = camera.transform().position();
    gl::Uniform3f(sky_.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    gl::Uniform1f(sky_.Uniform("uRotation"), material ? material->GetFloat("_Rotation") : 0.0f);
    const Color tint = material ? material->color : Color{};
    gl::Uniform4f(sky_.Uniform("uTint"), tint.r, tint.g, tint.b, 1.0f);
    gl::Uniform1f(sky_.Uniform("uTime"), time);
    const bool textured = material && material->mainTexture;
    gl::Uniform1i(sky_.Uniform("uTextured"), textured ? 1 : 0);
    gl::Uniform1i(sky_.Uniform("uTexture"), 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, textured ? textures_.Get(material->mainTexture).id : textures_.white().id);
    gl::DepthMask(GL_FALSE);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_DEPTH_TEST);
    gl::BindVertexArray(emptyArray_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    gl::DepthMask(GL_TRUE);
}

void SceneRenderer::Clear(const Camera& camera) {
    const Color& bg = camera.backgroundColor;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
}

void SceneRenderer::DrawOpaque(uint32_t mask, OpaqueSet set) {
    auto drawn = [mask, set](const Group& g) {
        return (mask & (1u << g.layer)) && (set == OpaqueSet::All || g.kept == (set == OpaqueSet::Kept));
    };
    // The opaque meshes' depths first (those without holes), so that neither a ball nor
    // a surface behind another is shaded: the cabinet's parts lie in many layers. Of
    // the moving ones only large meshes (the pusher): the small ones (lamps, a wheel's
    // parts) hide little and would cost their vertices twice.
    depth_.Use();
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    for (const Group& g : groups_)
        if (drawn(g) && !DrawnAsSpheres(g) && !g.alphaClip && (set != OpaqueSet::Moving || g.mesh->indexCount >= kLargeMeshIndices))
            DrawGroup(g, g.firstInstance, /*shaded=*/false);
    gl::Disable(GL_CULL_FACE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The balls next, nearest first: their pixels are the dearest to shade.
    for (const Group& g : groups_)
        if (drawn(g) && DrawnAsSpheres(g)) DrawSpheres(g);
    // Then the other opaque things, one instanced draw per group. The view's z flip
    // makes front faces clockwise.
    lit_.Use();
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    for (const Group& g : groups_)
        if (drawn(g) && !DrawnAsSpheres(g)) DrawGroup(g, g.firstInstance);
    gl::Disable(GL_CULL_FACE);
}

// The kept picture of `camera` when this frame can use it: as it was drawn, or to be
// drawn anew (`drawn` false) when the view, the lights and the settled things are
// what they were in the frame before, which promises they stay. None when they
// changed since: a camera that glides is drawn whole, as before.
SceneRenderer::KeptLayer* SceneRenderer::LayerFor(const Camera& camera, const Mat4& viewProjection, int width, int height,
                                                 uint32_t mask) {
    KeptLayer& layer = layers_[&camera];
    if (keptKeys_.empty()) {
        // Nothing settled (a scene just loaded, whose renderers may sit where the last one's did).
        layer.drawn = false;
        layer.lastKeys.clear();
        hiding_.Clear();
        hidingCamera_ = nullptr;
        return nullptr;
    }
    std::vector<uint32_t>& v = viewScratch_;
    v.clear();
    // The bits of each float (memcpy, as the browser build's library has no std::bit_cast).
    auto put = [&v](const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            uint32_t bits = 0;
            std::memcpy(&bits, &f[i], sizeof bits);
            v.push_back(bits);
        }
    };
    const Vec3 eye = camera.transform().position(), forward = camera.transform().forward();
    const Color& bg = camera.backgroundColor;
    const LightSet& l = *lights_;
    put(glm::value_ptr(viewProjection), 16);
    put(glm::value_ptr(eye), 3);
    put(glm::value_ptr(forward), 3);
    put(&bg.r, 4);
    put(&ambient_.r, 3);
    put(glm::value_ptr(l.direction[0]), 4 * 4);
    put(glm::value_ptr(l.directionalColor[0]), 4 * 4);
    put(glm::value_ptr(l.position[0]), 8 * 4);
    put(glm::value_ptr(l.pointColor[0]), 8 * 4);
    v.insert(v.end(), {static_cast<uint32_t>(width), static_cast<uint32_t>(height), mask, static_cast<uint32_t>(l.directional),
                       static_cast<uint32_t>(l.points), static_cast<uint32_t>(camera.clearFlags), camera.orthographic ? 1u : 0u});
    const bool asDrawn = layer.drawn && v == layer.view && keptKeys_ == layer.keys;
    const bool asBefore = v == layer.lastView && keptKeys_ == layer.lastKeys;
    layer.lastView = v;
    layer.lastKeys = keptKeys_;
    if (asDrawn) return &layer;
    layer.drawn = false;
    if (!asBefore) return nullptr;
    if (!layer.picture) layer.picture = std::make_unique<FrameTarget>();
    layer.view = v;
    layer.keys = keptKeys_;
    return &layer;
}

void SceneRenderer::DrawCamera(const Camera& camera, unsigned framebuffer, const Vec2& targetSize, const Vec2& screenSize,
                               float time) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const Rect r = camera.PixelRect(screenSize);
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    if (w <= 0 || h <= 0 || targetSize.x <= 0) return;
    gl::Viewport(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x, y, w, h);
    const bool clearsPicture =
        camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
    const bool sky = camera.clearFlags == CameraClearFlags::Skybox && skybox_;
    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 projection = camera.ProjectionMatrix(screenSize);
    const Mat4 viewProjection = projection * view;
    const Vec3 eye = camera.transform().position();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::ActiveTexture(GL_TEXTURE0);
    const Vec3 forward = camera.transform().forward();
    for (const ShaderProgram* sphere : {&sphere_, &spherePlain_}) {
        SetLighting(*sphere, camera, viewProjection);
        gl::Uniform3f(sphere->Uniform("uCameraForward"), forward.x, forward.y, forward.z);
        gl::Uniform1i(sphere->Uniform("uOrthographic"), camera.orthographic ? 1 : 0);
    }
    SetLighting(lit_, camera, viewProjection);
    const int unlitLocation = lit_.Uniform("uUnlit");
    gl::Uniform1i(unlitLocation, 0);
    depth_.Use();
    gl::UniformMatrix4fv(depth_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));

    const uint32_t mask = static_cast<uint32_t>(camera.cullingMask);
    gl::Disable(GL_BLEND);
    KeptLayer* layer = clearsPicture && keepSettled_ ? LayerFor(camera, viewProjection, w, h, mask) : nullptr;
    if (layer) {
        if (!layer->drawn) {
            // The settled things once, into the kept picture, cleared as the camera clears.
            layer->picture->Resize(w, h);
            gl::BindFramebuffer(GL_FRAMEBUFFER, layer->picture->framebuffer());
            gl::Viewport(0, 0, w, h);
            gl::Scissor(0, 0, w, h);
            Clear(camera);
            DrawOpaque(mask, OpaqueSet::Kept);
            if (sky) CountSkyBands(*layer, camera, viewProjection, w, h);
            KeepDepthTiles(camera, viewProjection, w, h);
            layer->drawn = true;
            ++stats_.layerDraws;
            gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            gl::Viewport(x, y, w, h);
            gl::Scissor(x, y, w, h);
        }
        // Colours and depths both: the moving things are drawn in front of or behind it.
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, layer->picture->framebuffer());
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        gl::BlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        DrawOpaque(mask, OpaqueSet::Moving);
        stats_.keptMeshes = static_cast<int>(keptKeys_.size());
    } else {
        Clear(camera);
        DrawOpaque(mask, OpaqueSet::All);
    }
    // The sky last among the opaque things: only the pixels nothing covers pay for it,
    // and only in the bands where the kept picture leaves some uncovered, as a software
    // renderer tests every covered pixel's depth.
    if (sky) {
        if (layer) DrawSkyBands(camera, viewProjection, time, SkyBands(*layer), x, y, w, h);
        else DrawSky(camera, viewProjection, time);
        lit_.Use();
    }

    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    // Shadows lie on whatever the balls stand over, under the transparent things.
    if (!blobInstances_.empty()) {
        blob_.Use();
        gl::UniformMatrix4fv(blob_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        gl::BindVertexArray(quadArray_);
        gl::BindBuffer(GL_ARRAY_BUFFER, blobInstanceBuffer_);
        gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kBlobFloats * sizeof(float), nullptr);
        gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kBlobFloats * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(blobInstances_.size() / kBlobFloats));
        ++stats_.drawCalls;
    }

    // Transparent meshes and sprites: by sorting order, then far to near.
    if (!transparentOrder_.empty()) {
        std::sort(transparentOrder_.begin(), transparentOrder_.end(), [this, &eye](uint32_t a, uint32_t b) {
            const MeshItem &p = items_[a], &q = items_[b];
            if (p.order != q.order) return p.order < q.order;
            return glm::dot(p.centre - eye, p.centre - eye) > glm::dot(q.centre - eye, q.centre - eye);
        });
        lit_.Use();
        for (uint32_t index : transparentOrder_) {
            const MeshItem& item = items_[index];
            if (!(mask & (1u << item.layer))) continue;
            gl::Uniform1i(unlitLocation, item.unlit ? 1 : 0);
            DrawGroup(Group{item.mesh, item.texture, item.layer, item.unlit, false, false, item.instance, 1}, item.instance);
        }
        gl::Uniform1i(unlitLocation, 0);
    }

    if (!particleInstances_.empty()) {
        particle_.Use();
        gl::UniformMatrix4fv(particle_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        const Vec3 right = camera.transform().right(), up = camera.transform().up();
        gl::Uniform3f(particle_.Uniform("uCameraRight"), right.x, right.y, right.z);
        gl::Uniform3f(particle_.Uniform("uCameraUp"), up.x, up.y, up.z);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::BindVertexArray(quadArray_);
        gl::BindBuffer(GL_ARRAY_BUFFER, particleInstanceBuffer_);
        gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float), nullptr);
        gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                                reinterpret_cast<const void*>(4 * sizeof(float)));
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleInstances_.size() / kParticleFloats));
        ++stats_.drawCalls;
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_SCISSOR_TEST);
}

}  // namespace eng
