/*
 * Walks what a scene's objects reach through their components' described fields and hands each
 * texture, mesh and clip to a visitor once. Visit goes down the hierarchy from the roots, then
 * empties a queue of objects found through references; one Walk holds the addresses seen, the
 * queue and the count throughout. Fill is a Visit whose callbacks load into the renderer's caches
 * and the sound output.
 */
#include "engine/window/AssetWarmup.h"

#include <memory>
#include <set>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/gfx/SceneRenderer.h"

namespace eng {
namespace {

struct Walk {
    const AssetVisitor& visitor;
    std::set<const void*> seen;
    std::vector<GameObject*> pending;
    int count = 0;

    // True only the first time a non-null address comes by, which also stops cycles of references.
    bool First(const void* p) { return p && seen.insert(p).second; }

    void Texture(const std::shared_ptr<eng::Texture>& t) {
        if (First(t.get()) && visitor.texture) visitor.texture(t), ++count;
    }
    // The material itself is not counted: two materials sharing one texture add 1 in all.
    void Material(const std::shared_ptr<eng::Material>& m) {
        if (First(m.get())) Texture(m->mainTexture);
    }
    void Field(FieldKind kind, void* slot) {
        switch (kind) {
            case FieldKind::TextureRef: Texture(*static_cast<std::shared_ptr<eng::Texture>*>(slot)); break;
            case FieldKind::SpriteRef:
                if (auto& s = *static_cast<std::shared_ptr<Sprite>*>(slot)) Texture(s->texture);
                break;
            case FieldKind::MaterialRef: Material(*static_cast<std::shared_ptr<eng::Material>*>(slot)); break;
            case FieldKind::MeshRef: {
                auto& m = *static_cast<std::shared_ptr<Mesh>*>(slot);
                if (First(m.get()) && visitor.mesh) visitor.mesh(m), ++count;
                break;
            }
            case FieldKind::AudioClipRef: {
                auto& c = *static_cast<std::shared_ptr<AudioClip>*>(slot);
                if (First(c.get()) && visitor.clip) visitor.clip(*c), ++count;
                break;
            }
            case FieldKind::ObjectRef:
                // Queued instead of walked at once, so chains of references do not deepen the
                // recursion. It is marked as seen here, so if met later as a child it is passed
                // over and still walked from the queue.
                if (auto* o = *static_cast<GameObject**>(slot); First(o)) pending.push_back(o);
                break;
            default: break;
        }
    }
    void Object(GameObject& object) {
        for (const auto& c : object.components())
            for (const FieldInfo& f : c->type().fields) {
                void* at = f.address(*c);
                if (!f.isList) {
                    Field(f.kind, at);
                    continue;
                }
                // For a list, kind describes the elements, so each one goes through Field like a
                // single value.
                const size_t n = f.listSize(at);
                for (size_t i = 0; i < n; ++i) Field(f.kind, f.listAt(at, i));
            }
        for (Transform* child : object.transform().children())
            if (First(&child->gameObject())) Object(child->gameObject());
    }
};

}  // namespace

int AssetWarmup::Visit(Scene& scene, const AssetVisitor& visitor) {
    Walk walk{visitor, {}, {}, 0};
    for (GameObject* root : scene.roots())
        if (walk.First(root)) walk.Object(*root);
    // Templates and other objects reached only through references.
    while (!walk.pending.empty()) {
        GameObject* o = walk.pending.back();
        // Popped before the walk, which may push more objects onto pending.
        walk.pending.pop_back();
        walk.Object(*o);
    }
    return walk.count;
}

int AssetWarmup::Fill(Scene& scene, SceneRenderer& renderer, OpenAlBackend& audio) {
    // The caches are emptied before the visit; doing it afterwards would drop what was just
    // loaded.
    renderer.textures().Purge();
    renderer.meshes().Purge();
    return Visit(scene, AssetVisitor{
        [&renderer](const std::shared_ptr<Texture>& t) { renderer.textures().Get(t); },
        [&renderer](const std::shared_ptr<Mesh>& m) { renderer.meshes().Get(m); },
        [&audio](AudioClip& c) { audio.Preload(c); },
    });
}

}  // namespace eng
