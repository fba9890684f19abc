#pragma once
// Builds scene objects from a scene file (JSON, comments allowed). The file lists
// layers, layer pairs that do not collide, asset tables, the live objects and the
// templates, each object with its children, transform and component fields.
//
// Every object is built inactive (templates as templates), its fields are set and
// its references resolved once all objects exist, and only then are the objects
// activated as the file says: Awake and OnEnable see the finished scene. A file
// with any problem adds nothing to the scene; the result lists every problem, each
// naming the file, the object path and the field.
//
// A file may take in others first:
//   "include": [{"file": "machine.json", "exclude": ["MainManager", "Main Camera"]},
//               {"file": "menus_collection.json", "under": "Canvas"}]
// `file` is relative to the including file; `exclude` leaves out root objects of
// the included file by name; `under` makes its roots children of that object path
// of the final scene. Layers, asset tables, layer pairs, objects and templates
// merge; layers two files share must come in the same order in both, and a root,
// template or asset name that two files both define is an error naming both, as
// are an included file that cannot be read and an `exclude` name that no root of
// the included file carries. References resolve over the merged
// scene (an included file's own top-level paths also find its roots where `under`
// put them).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace eng {

class Engine;
class Scene;

struct SceneLoadResult {
    bool ok = false;
    std::string file;
    std::vector<std::string> errors;    // one line each
    std::vector<GameObject*> roots;      // live root objects made by this load
    std::vector<GameObject*> templates;  // template roots made by this load

    std::string message() const;  // all errors, one per line
    GameObject* Root(std::string_view name) const;
    GameObject* Template(std::string_view name) const;
};

class SceneLoader {
public:
    static SceneLoadResult LoadFile(Scene& scene, const std::string& path);
    // `file` names the source in messages.
    static SceneLoadResult LoadText(Scene& scene, std::string_view text, const std::string& file);
    static SceneLoadResult LoadJson(Scene& scene, const nlohmann::json& document, const std::string& file);

    // "demo" → <scene root>/demo.json; a name with '/' or ending in ".json" is a path.
    static std::string ScenePath(const std::string& nameOrPath);
    // Makes Engine::LoadScene(name) load ScenePath(name).
    static void Install(Engine& engine);
    // What the last load made through Install reported.
    static const SceneLoadResult& LastInstalledLoad();
};

}  // namespace eng
