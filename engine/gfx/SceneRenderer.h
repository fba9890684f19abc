#pragma once
// Draws the world as every enabled camera of the current scene sees it: sky,
// opaque meshes (meshes shared by many objects, such as the balls, in one
// instanced draw each), soft shadows under the balls, transparent meshes and
// sprites back to front, and particle effects. The opaque meshes that stay as they
// are (SettledItems) are drawn once into a kept picture per camera, which each frame
// starts from while the view and the lights stay the same. Cameras with a target texture draw
// first, into it, when something on screen shows that texture; the others draw into
// the screen target in depth order.
//
// All per-frame lists keep their storage from frame to frame, so a running game
// allocates nothing here once its scene has been seen.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"
#include "engine/gfx/DepthTiles.h"
#include "engine/gfx/FrameTarget.h"
#include "engine/gfx/MeshCache.h"
#include "engine/gfx/SettledItems.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/TextureCache.h"

namespace eng {

class Camera;
class Engine;
class GameObject;
class Scene;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshItems = 0;
    int largestBatch = 0;  // instances in the biggest single draw
    int shadows = 0;
    int particles = 0;
    int keptMeshes = 0;  // drawn from the kept picture in the last frame
    int hiddenMeshes = 0;  // moving ones left out, wholly behind the kept picture
    int layerDraws = 0;  // kept pictures drawn anew in the last frame
    float gatherMs = 0, shadowMs = 0, instanceMs = 0;  // CPU time of the last frame's preparation
};

class SceneRenderer {
public:
    // A group of at least this many copies of one sphere mesh is drawn as spheres
    // found per pixel rather than as triangles.
    static constexpr int kMinSphereGroup = 8;

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(ShaderDialect dialect, std::string& error);
    // The shape a per-pixel sphere is drawn on (x y z per corner in units of the
    // outline's radius, x and y across the view, z towards the eye) and its triangles.
    static std::vector<float> ImpostorVertices();
    static std::vector<uint16_t> ImpostorTriangles();
    // Draws the cameras of `engine`'s scene; screen cameras go into `screenFramebuffer`
    // of `screenSize` pixels.
    void Render(Engine& engine, unsigned screenFramebuffer, const Vec2& screenSize);
    // The same in two parts: what is drawn, found without the renderer (so that it can
    // be found while the renderer still works on the frame before), then the drawing.
    // The scene must stay as it is between the two.
    void Prepare(Engine& engine, const Vec2& screenSize);
    void Draw(unsigned screenFramebuffer, const Vec2& screenSize);

    // Off: every opaque mesh is drawn every frame, as with no kept pictures.
    void SetKeepSettled(bool keep) { keepSettled_ = keep; }
    TextureCache& textures() { return textures_; }
    MeshCache& meshes() { return meshes_; }
    const RenderStats& stats() const { return stats_; }

private:
    struct MeshItem;
    struct Group;
    struct LightSet;
    void Gather(Engine& engine);
    void VisitObject(GameObject& object, int sortingGroup);
    void AddMesh(GameObject& object, const class MeshRenderer& renderer, int order);
    void AddSprite(GameObject& object, const class SpriteRenderer& renderer, int order);
    // Textures something drawn this frame shows: render targets of other cameras among them.
    void Show(const Texture* texture);
    bool Shown(const Texture* texture) const;
    void AddParticles(const class ParticleSystem& system);
    void CastShadows(Engine& engine);
    Vec3 SortingEye(const Vec2& screenSize) const;
    // The planes round the view of the frame's only camera, when only one draws: what
    // lies wholly outside them is left out before it costs the renderer its vertices.
    struct ViewBounds {
        bool sole = false;
        uint32_t mask = 0;
        Vec4 planes[6];
        const Camera* camera = nullptr;
        Mat4 viewProjection{1.0f};
        int width = 0, height = 0;  // pixels
        bool Outside(const Vec3& centre, float radius, int layer) const;
    };
    ViewBounds SoleView(const Vec2& screenSize) const;
    void BuildInstances(const Vec3& eye, const ViewBounds& view);
    void LeaveOutHidden();
    void KeepDepthTiles(const Camera& camera, const Mat4& viewProjection, int w, int h);
    void DrawCamera(const Camera& camera, unsigned framebuffer, const Vec2& targetSize, const Vec2& screenSize, float time);
    static void Clear(const Camera& camera);
    enum class OpaqueSet { All, Kept, Moving };
    void DrawOpaque(uint32_t mask, OpaqueSet set);
    // One camera's settled things, and what they were drawn for: view, lights, and the
    // renderers in it.
    struct KeptLayer {
        std::unique_ptr<FrameTarget> picture;
        std::vector<uint32_t> view, lastView;
        std::vector<const void*> keys, lastKeys;
        bool drawn = false;
        static constexpr int kSkyBands = 16;  // rows of the picture whose sky pixels are counted
        unsigned skyQueries[kSkyBands] = {};
        bool skyAsked = false;   // the counts are on their way
        uint32_t skyBands = ~0u;  // the bands with sky to show
    };
    uint32_t SkyBands(KeptLayer& layer);
    void CountSkyBands(KeptLayer& layer, const Camera& camera, const Mat4& viewProjection, int w, int h);
    void DrawSkyBands(const Camera& camera, const Mat4& viewProjection, float time, uint32_t bands, int x, int y, int w, int h);
    bool FirstViewCoversScreen(const Vec2& screenSize) const;
    KeptLayer* LayerFor(const Camera& camera, const Mat4& viewProjection, int width, int height, uint32_t mask);
    void DrawSky(const Camera& camera, const Mat4& viewProjection, float time);
    // Without shading: only the depths, for the depth pass.
    void DrawGroup(const Group& group, int instanceOffset, bool shaded = true);
    static bool DrawnAsSpheres(const Group& group);
    void DrawSpheres(const Group& group);
    void SetLighting(const ShaderProgram& program, const Camera& camera, const Mat4& viewProjection);
    void BindLitInstances(int firstInstance);

    ShaderProgram lit_, sphere_, spherePlain_, sky_, blob_, particle_, depth_;
    TextureCache textures_;
    MeshCache meshes_;
    unsigned litInstanceBuffer_ = 0;
    unsigned blobInstanceBuffer_ = 0;
    unsigned particleInstanceBuffer_ = 0;
    unsigned quadArray_ = 0, quadBuffer_ = 0;
    unsigned impostorBuffer_ = 0, impostorIndexBuffer_ = 0;
    int impostorIndexCount_ = 0;
    unsigned emptyArray_ = 0;
    unsigned sphereArray_ = 0;
    std::shared_ptr<Mesh> spriteQuad_;

    std::vector<MeshItem> items_;
    std::vector<uint32_t> opaqueOrder_;
    std::vector<uint32_t> transparentOrder_;
    std::vector<Group> groups_;
    std::vector<float> litInstances_;
    std::vector<float> blobInstances_;
    std::vector<float> particleInstances_;
    std::vector<uint32_t> shadowCasters_;  // item indices of balls
    struct ShadowRay {
        int instanceId = 0;  // of the ball the entry belongs to
        Vec3 from{1e9f};     // where the ball was when the ray was cast
        Vec3 point{0.0f}, normal{0.0f, 1.0f, 0.0f};  // the surface under it
        bool found = false;
        bool cast = false;  // false: cast again next frame
    };
    bool NeedsNewRay(const ShadowRay& ray, int instanceId, const Vec3& centre, float radius) const;
    static void CastShadowRay(class PhysicsWorld& physics, uint32_t mask, const GameObject& ball, const Vec3& centre,
                              ShadowRay& ray);
    uint32_t shadowFrame_ = 0;
    // Balls keep their last ray while they roll over the same surface: a pile of
    // 1200 costs a few dozen ray casts a frame.
    std::unordered_map<const GameObject*, ShadowRay> shadowRays_;
    std::vector<Camera*> cameras_;
    SettledItems settled_;
    std::vector<const void*> keptKeys_;  // this frame's settled renderers, in drawing order
    std::vector<uint32_t> viewScratch_;
    std::unordered_map<const Camera*, KeptLayer> layers_;
    bool keepSettled_ = true;
    ShaderDialect dialect_ = ShaderDialect::Gl33;
    const Camera* soleCamera_ = nullptr;  // the frame's only view, if it has one
    DepthTiles hiding_;                   // of the sole view's kept picture
    const Camera* hidingCamera_ = nullptr;
    std::vector<float> depthScratch_;
    std::vector<const Texture*> shownTextures_;
    std::unique_ptr<LightSet> lights_;
    Color ambient_{0.2f, 0.2f, 0.2f, 1.0f};
    std::shared_ptr<Material> skybox_;
    RenderStats stats_;
    float time_ = 0.0f;  // the engine's unscaled time when prepared, s
    int alphaClipLocation_ = -1;
    size_t litCapacity_ = 0, blobCapacity_ = 0, particleCapacity_ = 0;
};

}  // namespace eng
