/*
 * Turns a scene written as JSON into objects, templates, layers and physics settings, or into a
 * list of errors. Text is checked for depth and parsed, then one SceneBuild gathers the included
 * files, loads the layers and assets of all of them, builds the objects, moves included roots
 * under their targets and resolves references. Problems pile up in a single result along the way,
 * and only the final step chooses between waking the roots and destroying what was built. The
 * passes must stay in this order, since each one looks up what the earlier ones stored.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/Application.h"
#include "engine/BoundedFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneEnums.h"

namespace eng {
namespace {

using nlohmann::json;

// Keys outside these lists are reported as errors, so a misspelt key does not pass unnoticed. A
// new key has to be added here as well as where it is read.
constexpr const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                                       "children"};
constexpr const char* kDocumentKeys[] = {"description", "include", "layers", "physics", "assets", "objects", "templates"};
constexpr const char* kIncludeKeys[] = {"file", "exclude", "under"};
constexpr int kMaxIncludeDepth = 16;

template <size_t N>
bool IsOneOf(const std::string& key, const char* const (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

template <size_t N>
std::string Join(const char* const (&keys)[N]) {
    std::string out;
    for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

std::string KnownFields(const TypeInfo& type) {
    std::string out;
    for (const FieldInfo& f : type.fields) out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "it has no fields" : "known: " + out;
}

// Words the expected type for messages: a list field of component references to a type named
// Weapon reads "list of Weapon reference".
std::string TypeName(const FieldInfo& f) {
    std::string name = FieldKindName(f.kind);
    if (f.kind == FieldKind::ComponentRef && f.componentType) name = f.componentType()->name + " reference";
    return f.isList ? "list of " + name : name;
}

// "at line 3, column 14" from a byte offset into the text.
std::string TextPosition(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What an "include" entry asks of the included file's roots.
struct IncludeRule {
    std::string includer;             // the file that names the include
    std::set<std::string> exclude;    // root names left out
    // Filled by Excluded while roots are built, and compared with `exclude` by CheckExcludes
    // afterwards.
    std::set<std::string> excluded;   // of those, the ones a root did carry
    std::string file;                 // the included file
    std::string under;                // object path of the final scene; empty: stay roots
};

// One file of the load with the include rules its roots obey, nearest first: a
// root passes up the chain until a rule places it under an object.
struct SourceFile {
    std::string file;
    json document;
    std::vector<IncludeRule*> rules;
};

// Deeper than any scene needs (the game's is 20), shallow enough that nothing that
// walks a document recursively can run out of stack.
constexpr int kMaxNesting = 128;
// Files one load may read, includes counted again wherever they are named.
constexpr int kMaxIncludedFiles = 256;

// Where the text first nests arrays and objects deeper than kMaxNesting, or npos.
// Strings and comments are skipped as the parser skips them; anything malformed is
// left for the parser to report.
size_t TooDeepAt(std::string_view text) {
    // Counts brackets that are open at the moment, not brackets in total: 128 levels pass, and the
    // 129th opening bracket gives the returned offset.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Leaves i on the closing quote, which the outer loop then steps over. A backslash
            // skips the character after it, so an escaped quote does not end the string and
            // brackets inside strings are not counted.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string_view::npos) return std::string_view::npos;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string_view::npos) return std::string_view::npos;
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Parses scene text; an empty string or the problem. Never throws.
std::string ParseDocument(std::string_view text, json& out) {
    // Depth is checked on the raw text, before a document exists, because the code that walks
    // documents here, such as BuildObject through BuildList, recurses once per nested object.
    if (const size_t at = TooDeepAt(text); at != std::string_view::npos)
        return "nested deeper than " + std::to_string(kMaxNesting) + " levels at " + TextPosition(text, at);
    try {
        out = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // The library's message opens with its own exception id and position. Only the part from
        // "syntax error" on is kept, since TextPosition already gives the place.
        std::string what = e.what();
        if (const size_t cut = what.find("syntax error"); cut != std::string::npos) what = what.substr(cut);
        // The parser counts the bytes it has read, starting at 1, while TextPosition takes an
        // offset from 0: byte 5 becomes offset 4. Zero is kept as it is, because subtracting from
        // it would wrap around to a huge size_t.
        return "not valid JSON at " + TextPosition(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + what;
    } catch (const json::exception& e) {
        // A number beyond double range, for one.
        std::string what = e.what();
        if (const size_t cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
        return "not valid JSON: " + what;
    }
    return {};
}

// Reads and parses a scene file; an empty string or the problem.
std::string ReadDocument(const std::string& path, json& out) {
    // Used for included files. The top file is read by LoadFile instead, which needs a whole
    // SceneLoadResult on failure rather than a piece of text.
    const BoundedFile::Result file = BoundedFile::Read(path, BoundedFile::kDocumentLimit);
    if (!file.bytes) return "cannot read the scene file (" + file.error + ")";
    return ParseDocument(*file.bytes, out);
}

// For failures that come before a SceneBuild exists. It logs the error itself, as Finish, which
// logs the errors of a build, is not reached.
SceneLoadResult Failed(const std::string& file, std::string error) {
    SceneLoadResult failed;
    failed.file = file;
    failed.errors.push_back(std::move(error));
    Log::Error(failed.errors.back());
    return failed;
}

// The state of a single load. Its methods share file_, the name put into messages, and result_, so
// file_ must be set before any method that reads a part of that file.
class SceneBuild {
public:
    SceneBuild(Scene& scene, std::string file) : scene_(scene), file_(file) { result_.file = std::move(file); }

    // Can be called once per SceneBuild, since Finish moves result_ out to the caller.
    SceneLoadResult Run(const json& document) {
        if (!document.is_object()) {
            Error(result_.file + ": expected a JSON object at the top, got " + document.type_name());
            return Finish();
        }
        std::vector<std::string> stack;
        Collect(result_.file, document, {}, stack);
        // Mistakes in the includes or section names end the load here, before any layer, asset or
        // object has been created.
        if (!result_.errors.empty()) return Finish();
        // Every file's layers and assets first: objects of one file may name the
        // assets of another.
        for (const SourceFile& f : files_) {
            file_ = f.file;
            ReadLayers(f.document.value("layers", json()));
            ReadAssets(f.document.value("assets", json()));
        }
        for (const SourceFile& f : files_) {
            file_ = f.file;
            // Points into an element of files_, which stays valid because only Collect appends to
            // files_ and it has finished by now.
            rules_ = &f.rules;
            BuildList(f.document.value("objects", json()), "objects", nullptr, "", false);
            BuildList(f.document.value("templates", json()), "templates", nullptr, "", true);
        }
        rules_ = nullptr;
        CheckExcludes();
        // Placing comes before resolving, so that ".." and paths from the top are followed through
        // the final hierarchy, and so that placedUnder_ is filled when ResolveReference falls back
        // on it.
        PlaceIncludedRoots();
        ResolveReferences();
        for (const SourceFile& f : files_) {
            file_ = f.file;
            ReadPhysics(f.document.value("physics", json()));
        }
        return Finish();
    }

private:
    // A reference set aside until all objects exist, because it may name one that is built later
    // or in another file. It holds the component, field and list index instead of the slot's
    // address, and ResolveReferences works the address out again.
    struct PendingRef {
        Component* component;
        const FieldInfo* field;
        size_t index;  // list element, or npos for a single field
        json value;
        std::string where;
    };

    // Only records the problem. Callers skip the faulty part and go on, so one load can report
    // many mistakes, and Finish fails the load if the list is not empty.
    void Error(std::string text) { result_.errors.push_back(std::move(text)); }

    std::string Where(bool isTemplate, const std::string& path) const {
        return file_ + ": " + (isTemplate ? "template '" : "object '") + path + "'";
    }

    // Lists `file` after the files it includes, depth first, so that included
    // objects come before the includer's own.
    void Collect(const std::string& file, const json& document, std::vector<IncludeRule*> rules,
                 std::vector<std::string>& stack) {
        for (const auto& [key, value] : document.items())
            if (!IsOneOf(key, kDocumentKeys))
                Error(file + ": unknown section '" + key + "' (known: " + Join(kDocumentKeys) + ")");
        // The stack holds the chain of files from the top one down to this one, in canonical form.
        // Popping it afterwards means that two neighbouring entries may name the same file, while
        // a file that includes itself through others is caught.
        stack.push_back(Canonical(file));
        const json& includes = document.value("include", json());
        if (!includes.is_null() && !includes.is_array())
            Error(file + ": include: expected a list of {\"file\": ...}, got " + includes.type_name());
        for (const json& entry : includes.is_array() ? includes : json::array()) IncludeOne(file, entry, rules, stack);
        stack.pop_back();
        // Appended only after the recursion above. If A includes B and C, and B includes D, the
        // order is D, B, C, A.
        files_.push_back({file, document, std::move(rules)});
    }

    // Checks one include entry, reads its file and hands it back to Collect. Each failure that
    // returns early drops this entry alone, and the remaining entries are still checked.
    void IncludeOne(const std::string& includer, const json& entry, const std::vector<IncludeRule*>& outer,
                    std::vector<std::string>& stack) {
        const std::string where = includer + ": include";
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            Error(where + ": expected {\"file\": \"name.json\", \"exclude\": [...], \"under\": \"Path\"}, got " + entry.dump());
            return;
        }
        const std::string name = entry["file"].get<std::string>();
        const std::string at = where + " '" + name + "'";
        for (const auto& [key, value] : entry.items())
            if (!IsOneOf(key, kIncludeKeys)) Error(at + ": unknown field '" + key + "' (known: " + Join(kIncludeKeys) + ")");
        auto rule = std::make_unique<IncludeRule>();
        rule->includer = includer;
        for (const json& n : entry.value("exclude", json::array())) {
            if (n.is_string()) rule->exclude.insert(n.get<std::string>());
            else Error(at + ", field 'exclude': expected a list of root object names, got " + n.dump());
        }
        if (entry.contains("under")) {
            if (entry["under"].is_string() && !entry["under"].get<std::string>().empty()) rule->under = entry["under"].get<std::string>();
            else Error(at + ", field 'under': expected an object path, got " + entry["under"].dump());
        }
        // Names are relative to the directory of the file that includes them: "common/ui.json"
        // named in "scenes/level.json" gives "scenes/common/ui.json", and "../ui.json" gives
        // "ui.json".
        const std::string path = (std::filesystem::path(includer).parent_path() / name).lexically_normal().string();
        if (std::find(stack.begin(), stack.end(), Canonical(path)) != stack.end()) {
            Error(at + ": " + path + " includes itself through " + includer);
            return;
        }
        // The stack already counts the including file and the top one, so a chain may be 16 files
        // long and the include that would add a 17th fails.
        if (stack.size() >= static_cast<size_t>(kMaxIncludeDepth)) {
            Error(at + ": includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " files");
            return;
        }
        // The depth limit alone does not bound the work: if each file included two others, the
        // sixteenth level would hold 32768 of them. The counter leaves out the top file, so 256
        // includes pass and the next one fails.
        if (++includedFiles_ > kMaxIncludedFiles) {
            Error(at + ": more than " + std::to_string(kMaxIncludedFiles) + " included files in one load");
            return;
        }
        json included;
        if (std::string e = ReadDocument(path, included); !e.empty()) {
            Error(at + ": " + path + ": " + e);
            return;
        }
        if (!included.is_object()) {
            Error(at + ": " + path + ": expected a JSON object at the top, got " + included.type_name());
            return;
        }
        rule->file = path;
        // The new rule goes in front of those inherited from the includer, which gives the
        // nearest-first order that Excluded depends on. The raw pointers stay good after the move
        // below, because only the ownership of the rule changes hands.
        std::vector<IncludeRule*> rules{rule.get()};
        rules.insert(rules.end(), outer.begin(), outer.end());
        includeRules_.push_back(std::move(rule));
        Collect(path, included, std::move(rules), stack);
    }

    static std::string Canonical(const std::string& file) {
        // Makes different spellings of one path compare equal, so that the cycle check in
        // IncludeOne is not misled by "./" or a symbolic link. If the file system reports an
        // error, the name is compared as written.
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
        return ec ? file : p.string();
    }

    // A root of the current file: left out by an include rule, or (with the rule
    // that places it) kept.
    bool Excluded(const std::string& name, const IncludeRule** placing) {
        *placing = nullptr;
        if (!rules_) return false;
        // Goes from the nearest include outwards. A rule's `exclude` is tested before its `under`,
        // so a root named there is dropped even if the rule would place the others. The first
        // `under` ends the search, since the root becomes a child there and outer rules concern
        // only roots.
        for (IncludeRule* rule : *rules_) {
            if (rule->exclude.count(name)) {
                // Noted even though the root is dropped, because CheckExcludes reports each
                // excluded name that was never met.
                rule->excluded.insert(name);
                return true;
            }
            if (!rule->under.empty()) {
                *placing = rule;
                return false;
            }
        }
        return false;
    }

    // Roots and templates of different files must not share a name: a reference
    // to it could not tell which is meant.
    void ClaimName(std::map<std::string, std::string>& owners, const std::string& name, const char* what,
                   const std::string& scope) {
        // emplace keeps an existing entry, so the first file to use a name stays its owner. A
        // repeat within the same file is not reported here; FindPath calls it ambiguous if a
        // reference goes through that name.
        auto [it, fresh] = owners.emplace(name, file_);
        if (!fresh && it->second != file_)
            Error(file_ + ": " + what + " '" + name + "'" + scope + " clashes with the one of " + it->second);
    }

    void ReadAssets(const json& assets) {
        if (assets.is_object()) {
            // Names are claimed per table, so the same name may appear in two tables. Sections of
            // the wrong shape are passed over here, but Load below still receives them together
            // with the error list.
            for (const auto& [table, entries] : assets.items()) {
                if (!entries.is_object()) continue;
                for (const auto& [name, value] : entries.items())
                    ClaimName(assetOwners_[table], name, "asset", " in assets." + table);
            }
        }
        assets_.Load(assets, file_, result_.errors);
    }

    // A name left out that no root carries is a stale include: the object it meant
    // to leave out may have been renamed and now comes in twice.
    void CheckExcludes() {
        for (const auto& rule : includeRules_)
            for (const std::string& name : rule->exclude)
                if (!rule->excluded.count(name))
                    Error(rule->includer + ": include '" + rule->file + "', field 'exclude': no root object '" + name +
                          "' in " + rule->file);
    }

    void PlaceIncludedRoots() {
        // Placements run in build order, so a root whose own turn has not come yet is still found
        // at the top of the scene.
        for (const Placement& p : placements_) {
            std::string error;
            GameObject* target = FindPath(p.rule->under, *p.object, error);
            if (!target) {
                Error(p.rule->includer + ": include '" + p.file + "', field 'under': no object '" + p.rule->under +
                      "' in the scene (" + error + ")");
                continue;
            }
            // Two children of one name under the target would make paths through them ambiguous.
            // This is checked before the move, or the object would be compared with itself.
            for (Transform* child : target->transform().children())
                if (child->gameObject().name() == p.object->name())
                    Error(p.file + ": object '" + p.object->name() + "' clashes with '" + p.rule->under + "/" +
                          p.object->name() + "' of " + p.rule->includer);
            // Each placed object was also added to result_.roots by BuildObject, so it is found
            // here, and its index serves rootActive_ as well.
            const auto at = std::find(result_.roots.begin(), result_.roots.end(), p.object) - result_.roots.begin();
            // With the world position not kept, the position, rotation and scale read from the
            // file count relative to the new parent.
            p.object->transform().SetParent(&target->transform(), /*worldPositionStays=*/false);
            // Finish wakes only what is still in result_.roots, so an object that leaves the list
            // has to get its own active flag now.
            p.object->SetActive(rootActive_[static_cast<size_t>(at)]);
            // Both erasures belong together: Finish pairs the two vectors by index, and removing
            // from one alone would give later roots the wrong flag.
            result_.roots.erase(result_.roots.begin() + at);
            rootActive_.erase(rootActive_.begin() + at);
            placedUnder_[p.object] = target;
        }
    }

    void ReadLayers(const json& layers) {
        if (layers.is_null()) return;
        if (!layers.is_array()) {
            Error(file_ + ": layers: expected a list of layer names, got " + layers.type_name());
            return;
        }
        for (const json& name : layers) {
            if (!name.is_string() || name.get<std::string>().empty()) {
                Error(file_ + ": layers: expected a layer name, got " + name.dump());
                continue;
            }
            const std::string layer = name.get<std::string>();
            // A result of 0 is accepted for "Default" only; for other names it is taken to mean
            // that no layer was left.
            if (Layers::Define(layer) == 0 && layer != "Default")
                Error(file_ + ": layers: no free layer left for '" + layer + "'");
            AgreeOnLayer(layer);
        }
        // The order is compared within one file's list, so the next file must start without a last
        // position.
        lastLayer_.reset();
    }

    // Layers shared by two files must come in the same order in both, or a file
    // that numbers its layers would mean another layer once merged.
    void AgreeOnLayer(const std::string& layer) {
        // Suppose the merged list is Player, Enemy. A file listing Enemy, Player reaches position
        // 1 and then position 0, which is reported. A name new to the list is appended at its end,
        // so a file has to list the layers it shares with earlier files before its own new ones.
        auto it = std::find_if(layers_.begin(), layers_.end(), [&](const auto& l) { return l.first == layer; });
        if (it == layers_.end()) {
            layers_.emplace_back(layer, file_);
            it = layers_.end() - 1;
        } else if (lastLayer_ && static_cast<size_t>(it - layers_.begin()) < *lastLayer_) {
            Error(file_ + ": layers: '" + layer + "' comes after '" + layers_[*lastLayer_].first +
                  "' here but before it in " + it->second + "; the layers of the two files must agree");
        }
        lastLayer_ = static_cast<size_t>(it - layers_.begin());
    }

    // Checked now, applied only once the whole file is sound.
    void ReadPhysics(const json& physics) {
        if (physics.is_null()) return;
        const std::string where = file_ + ": physics";
        if (!physics.is_object()) {
            Error(where + ": expected an object, got " + physics.type_name());
            return;
        }
        for (const auto& [key, value] : physics.items()) {
            if (key != "ignoreLayerCollisions") {
                Error(where + ": unknown field '" + key + "' (known: ignoreLayerCollisions)");
                continue;
            }
            if (!value.is_array()) {
                Error(where + ", field 'ignoreLayerCollisions': expected a list of [layer, layer] pairs");
                continue;
            }
            for (const json& pair : value) {
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    Error(where + ", field 'ignoreLayerCollisions': expected [\"LayerA\", \"LayerB\"], got " + pair.dump());
                    continue;
                }
                // Runs after ReadLayers has handled all files, so a pair may name a layer that
                // another file defines.
                const int a = Layers::NameToLayer(pair[0].get<std::string>());
                const int b = Layers::NameToLayer(pair[1].get<std::string>());
                if (a < 0 || b < 0) {
                    Error(where + ", field 'ignoreLayerCollisions': unknown layer in " + pair.dump());
                    continue;
                }
                ignoredPairs_.emplace_back(a, b);
            }
        }
    }

    void BuildList(const json& list, const char* section, GameObject* parent, const std::string& parentPath,
                   bool isTemplate) {
        // A null list counts as absent, which is also what the callers pass when the key is
        // missing.
        if (list.is_null()) return;
        if (!list.is_array()) {
            Error((parent ? Where(isTemplate, parentPath) + ", field 'children'" : file_ + ": " + section) +
                  ": expected a list of objects, got " + list.type_name());
            return;
        }
        for (const json& entry : list) BuildObject(entry, parent, parentPath, isTemplate);
    }

    // Builds one object and then, through BuildList, its children, so a child always has a parent
    // to attach to. Most mistakes leave the object in place and only add an error, which lets the
    // rest of the subtree be checked too.
    void BuildObject(const json& o, GameObject* parent, const std::string& parentPath, bool isTemplate) {
        const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
        if (!o.is_object()) {
            Error(Where(isTemplate, prefix + "?") + ": expected an object, got " + o.type_name());
            return;
        }
        std::string name = "GameObject";
        if (o.contains("name")) {
            if (o["name"].is_string()) name = o["name"].get<std::string>();
            else Error(Where(isTemplate, prefix + "?") + ", field 'name': expected a string, got " + o["name"].type_name());
        }
        const std::string path = prefix + name;
        const std::string where = Where(isTemplate, path);
        // FindPath splits paths at '/', so an object with a slash in its name could not be reached
        // by a reference.
        if (name.empty() || name.find('/') != std::string::npos)
            Error(where + ", field 'name': a name must be non-empty and contain no '/'");
        for (const auto& [key, value] : o.items())
            if (!IsOneOf(key, kObjectKeys)) Error(where + ": unknown field '" + key + "' (known: " + Join(kObjectKeys) + ")");

        const IncludeRule* placing = nullptr;
        // Has to come before the object is created, so that a root left out leaves no trace in the
        // scene. Children and templates are not subject to include rules.
        if (!parent && !isTemplate && Excluded(name, &placing)) return;
        if (!parent) {
            // A root that will be placed under an object claims no name, because it does not stay
            // at the top. PlaceIncludedRoots compares it with its new siblings instead.
            if (isTemplate) ClaimName(templateOwners_, name, "template", "");
            else if (!placing) ClaimName(rootOwners_, name, "root object", "");
        }

        GameObject& object = isTemplate ? scene_.CreateTemplate(name, parent) : scene_.CreateObject(name, parent);
        // The file name is stored with the placement, since file_ has moved on to the last file
        // when the placement is carried out.
        if (placing) placements_.push_back({&object, placing, file_});
        bool active = true;
        if (o.contains("active") && !ReadInto(FieldKind::Bool, o["active"], &active, where, "active")) active = true;
        if (!parent) {
            // Roots wait inactive until every field and reference is in place.
            if (isTemplate) {
                object.SetActive(active);
                result_.templates.push_back(&object);
            } else {
                object.SetActive(false);
                result_.roots.push_back(&object);
                // Added in step with result_.roots, so the index of a root is also the index of
                // its flag.
                rootActive_.push_back(active);
            }
        } else {
            object.SetActive(active);
        }
        ReadHeader(o, object, where);
        ReadComponents(o.value("components", json()), object, where);
        BuildList(o.value("children", json()), "children", &object, path, isTemplate);
    }

    // `slot` must point to the C++ type that belongs to `kind`; the calls here pass bool for Bool,
    // std::string for String, float for Float and Vec3 for Float3. Nothing checks this, as the
    // pointer is untyped.
    bool ReadInto(FieldKind kind, const json& value, void* slot, const std::string& where, const char* field) {
        if (auto e = FieldCodec::Read(kind, value, slot); !e.empty()) {
            Error(where + ", field '" + field + "': " + e);
            return false;
        }
        return true;
    }

    void ReadHeader(const json& o, GameObject& object, const std::string& where) {
        if (o.contains("tag")) {
            std::string tag;
            if (ReadInto(FieldKind::String, o["tag"], &tag, where, "tag")) object.SetTag(tag);
        }
        if (o.contains("layer")) ReadLayer(o["layer"], object, where);
        Transform& t = object.transform();
        // One variable serves all three fields. That works because ReadTransformField returns true
        // only after it has written the whole vector, and v is not used otherwise.
        Vec3 v(0.0f);
        if (ReadTransformField(o, "position", where, v)) t.SetLocalPosition(v);
        if (ReadTransformField(o, "rotation", where, v)) t.SetLocalEulerAngles(v);
        if (ReadTransformField(o, "scale", where, v)) t.SetLocalScale(v);
    }

    // A transform field, [x, y, z] (a scale may also be one number), within the bounds
    // past which the physics and the drawing lose all precision.
    bool ReadTransformField(const json& o, const char* field, const std::string& where, Vec3& v) {
        struct Bound {
            const char* field;
            float largest;  // metres, degrees or times
            const char* largestText;
        };
        static constexpr Bound kBounds[] = {{"position", 1e5f, "1e5"}, {"rotation", 1e6f, "1e6"}, {"scale", 1e4f, "1e4"}};
        const auto it = o.find(field);
        if (it == o.end()) return false;
        // A scale of 2 is read as one float and spread to (2, 2, 2) below. A single number for
        // position or rotation is left to the Float3 reader.
        const bool uniform = std::string_view(field) == "scale" && it->is_number();
        float one = 0.0f;
        if (uniform ? !ReadInto(FieldKind::Float, *it, &one, where, field) : !ReadInto(FieldKind::Float3, *it, &v, where, field))
            return false;
        if (uniform) v = Vec3(one);
        // The result is used without a check, so `field` must be one of the three names in
        // kBounds. A new transform field needs an entry there.
        const Bound& bound = *std::find_if(std::begin(kBounds), std::end(kBounds),
                                           [&](const Bound& b) { return std::string_view(b.field) == field; });
        // The bound itself is allowed: a position of 100000 passes and 100001 does not. Writing
        // the test as a negated <= also rejects NaN, for which every comparison is false.
        for (float c : {v.x, v.y, v.z})
            if (!(std::abs(c) <= bound.largest)) {
                Error(where + ", field '" + field + "': " + it->dump() + " is outside ±" + bound.largestText);
                return false;
            }
        return true;
    }

    void ReadLayer(const json& value, GameObject& object, const std::string& where) {
        // Stays -1 unless the value is a known name or an integer from 0 to 31, so a value of
        // another type ends in the same error as an unknown name. A layer given by number does not
        // have to be listed in the file.
        int layer = -1;
        if (value.is_string()) layer = Layers::NameToLayer(value.get<std::string>());
        else if (value.is_number_integer()) layer = value.get<int>() >= 0 && value.get<int>() < 32 ? value.get<int>() : -1;
        if (layer < 0) {
            Error(where + ", field 'layer': unknown layer " + value.dump() + " (list it under \"layers\")");
            return;
        }
        object.SetLayer(layer);
    }

    void ReadComponents(const json& list, GameObject& object, const std::string& where) {
        if (list.is_null()) return;
        if (!list.is_array()) {
            Error(where + ", field 'components': expected a list, got " + list.type_name());
            return;
        }
        for (const json& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Error(where + ", field 'components': expected {\"type\": \"Name\", ...}, got " + entry.dump());
                continue;
            }
            const std::string typeName = entry["type"].get<std::string>();
            const TypeInfo* type = ComponentRegistry::Find(typeName);
            const std::string at = where + ", component " + typeName;
            if (!type) {
                Error(at + ", field 'type': unknown component type '" + typeName + "'");
                continue;
            }
            std::unique_ptr<Component> made = type->create();
            if (!made) {
                Error(at + ", field 'type': " + typeName + " is abstract and cannot be added");
                continue;
            }
            // The loop below takes these two keys for itself before it looks for fields, so a
            // field of either name could never be set from a scene file.
            if (type->FindField("type") || type->FindField("enabled"))
                Error(at + ": declares a field named 'type' or 'enabled', which scene files use for themselves");
            // The component joins its object before its fields are read. The reference stays
            // valid, as only the ownership moves, and ResolveReference later asks the component
            // for that object.
            Component& c = object.AddComponent(std::move(made));
            // This JSON type keeps its keys sorted, so fields are set in the order of their names
            // and not in the order written in the file.
            for (const auto& [key, value] : entry.items()) {
                if (key == "type") continue;
                if (key == "enabled") {
                    bool enabled = true;
                    if (ReadInto(FieldKind::Bool, value, &enabled, at, "enabled")) c.SetEnabled(enabled);
                    continue;
                }
                const FieldInfo* field = type->FindField(key);
                if (!field) {
                    Error(at + ", field '" + key + "': unknown field (" + KnownFields(*type) + ")");
                    continue;
                }
                ReadField(c, *field, value, at + ", field '" + key + "'");
            }
        }
    }

    void ReadField(Component& c, const FieldInfo& f, const json& value, const std::string& where) {
        void* base = f.address(c);
        if (!f.isList) {
            ReadSlot(c, f, value, base, std::string::npos, where);
            return;
        }
        if (!value.is_array()) {
            Error(where + ": expected a " + TypeName(f) + " (a JSON list), got " + value.type_name());
            return;
        }
        // The list takes the length of the JSON list, so an empty one clears the field. Resizing
        // must come before listAt, which is then asked for the elements 0 to size - 1.
        f.listResize(base, value.size());
        for (size_t i = 0; i < value.size(); ++i)
            ReadSlot(c, f, value[i], f.listAt(base, i), i, where + " item " + std::to_string(i));
    }

    // Fills one value, either a whole field or one list element, in one of three ways: object
    // references are put off, asset references are resolved at once, and the rest is decoded
    // directly.
    void ReadSlot(Component& c, const FieldInfo& f, const json& value, void* slot, size_t index, const std::string& where) {
        std::string e;
        if (FieldCodec::IsObjectReference(f.kind)) {
            // Null waits with the others, so that ResolveReference can clear whatever the slot
            // held before.
            if (value.is_null() || (value.is_string() && value.get<std::string>().starts_with("@")))
                pending_.push_back({&c, &f, index, value, where});
            else
                e = "expected a " + TypeName(f) + " written \"@Path/To/Object\"" +
                    (f.kind == FieldKind::ComponentRef ? " (optionally \"@Path:Type\")" : "") + " or null, got " + value.dump();
        } else if (FieldCodec::IsAssetReference(f.kind)) {
            // Can be resolved right away because Run has loaded the assets of every file before it
            // builds the first object.
            e = assets_.Resolve(f.kind, value, slot, where);
        } else {
            e = FieldCodec::Read(f.kind, value, slot, SceneEnums::Find(c.type(), f.name));
        }
        if (!e.empty()) Error(where + ": " + e);
    }

    // Children of `parent` (or the file's roots when null) named `name`.
    std::vector<GameObject*> Named(GameObject* parent, std::string_view name) const {
        // Collects all matches instead of stopping at the first, so that FindPath can tell a
        // missing name from an ambiguous one.
        std::vector<GameObject*> found;
        if (parent) {
            for (Transform* child : parent->transform().children())
                if (child->gameObject().name() == name) found.push_back(&child->gameObject());
            return found;
        }
        // At the top, roots and templates of the whole load are searched together. A template can
        // thus be referenced like an object, but a root and a template of the same name make that
        // name ambiguous.
        for (const auto* roots : {&result_.roots, &result_.templates})
            for (GameObject* r : *roots)
                if (r->name() == name) found.push_back(r);
        return found;
    }

    // Follows a path one part at a time, from `self` if it begins with "." or "..", otherwise from
    // the top. From Room/Lamp, "../Door" climbs to Room and then looks for its child Door. Returns
    // null with `error` filled when a part cannot be followed.
    GameObject* FindPath(std::string_view path, GameObject& self, std::string& error) const {
        GameObject* current = nullptr;
        bool relative = path == "." || path.starts_with("./") || path.starts_with("../") || path == "..";
        if (relative) current = &self;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            // After the last part, start is set past the end, which stops the loop. A trailing
            // slash leaves one more part, an empty one, which is looked up like any other name.
            start = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
            if (part == "." && relative) continue;
            if (part == ".." && relative) {
                current = current ? current->parent() : nullptr;
                if (!current) {
                    error = "'..' climbs above the root";
                    return nullptr;
                }
                continue;
            }
            const std::vector<GameObject*> found = Named(current, part);
            if (found.size() > 1) {
                error = "the path is ambiguous: " + std::to_string(found.size()) + " objects are named '" + std::string(part) + "' there";
                return nullptr;
            }
            // Only the first part of a path from the top may fall back on the live scene, and then
            // the whole path is tried there. Once a part has matched an object of this load, a
            // later miss is an error.
            if (found.empty()) {
                // Objects kept from an earlier scene are found in the live scene.
                if (!current && !relative)
                    if (GameObject* live = scene_.Find(path)) return live;
                error = "no object '" + std::string(part) + "'" +
                        (current ? " under '" + current->name() + "'" : std::string(" at the top of the file"));
                return nullptr;
            }
            current = found.front();
        }
        return current;
    }

    void ResolveReferences() {
        for (const PendingRef& p : pending_) {
            void* slot = p.index == std::string::npos ? p.field->address(*p.component)
                                                      : p.field->listAt(p.field->address(*p.component), p.index);
            if (auto e = ResolveReference(p, slot); !e.empty()) Error(p.where + ": " + e);
        }
    }

    // Writes the target into `slot` and returns an empty string, or returns the problem and leaves
    // the slot alone.
    std::string ResolveReference(const PendingRef& p, void* slot) {
        const FieldInfo& f = *p.field;
        GameObject* target = nullptr;
        const TypeInfo* wanted = f.componentType ? f.componentType() : nullptr;
        if (!p.value.is_null()) {
            std::string text = p.value.get<std::string>().substr(1);
            // In "@Player/Gun:Weapon" the last colon is at 10, which gives the type Weapon and the
            // path Player/Gun. For other kinds a colon stays part of the name. A component
            // reference to an object with a colon in its name therefore has to spell out the type
            // too.
            if (const size_t colon = text.rfind(':'); colon != std::string::npos && f.kind == FieldKind::ComponentRef) {
                const std::string typeName = text.substr(colon + 1);
                wanted = ComponentRegistry::Find(typeName);
                if (!wanted) return "unknown component type '" + typeName + "' in " + p.value.dump();
                text.resize(colon);
            }
            std::string error;
            target = FindPath(text, p.component->gameObject(), error);
            // An included file names its own roots from the top; placed under an
            // object, they are found below it.
            if (!target && !text.starts_with(".")) {
                // If the root Panel was placed under Hud, "@Panel/Ok" fails from the top and is
                // tried again as "./Panel/Ok" from Hud. The message, if that fails too, is the one
                // from the first search.
                if (GameObject* base = PlacedBase(p.component->gameObject())) {
                    std::string unused;
                    target = FindPath("./" + text, *base, unused);
                }
            }
            if (!target) return "broken reference " + p.value.dump() + ": " + error;
        }
        // Object and transform slots are plain pointers and are written here. Component slots go
        // through refSet instead, as the field's exact pointer type is not known in this function.
        switch (f.kind) {
            case FieldKind::ObjectRef: *static_cast<GameObject**>(slot) = target; return {};
            case FieldKind::TransformRef: *static_cast<Transform**>(slot) = target ? &target->transform() : nullptr; return {};
            default: break;
        }
        if (!target) {
            f.refSet(slot, nullptr);
            return {};
        }
        Component* c = wanted ? target->GetComponent(*wanted) : nullptr;
        if (!c) return "broken reference " + p.value.dump() + ": the object has no " + (wanted ? wanted->name : "such") + " component";
        // A type written after the colon may exist on the object and still be one the field cannot
        // hold, so this is tested before refSet gets the pointer.
        if (!f.componentType()->isInstance(*c))
            return "broken reference " + p.value.dump() + ": " + c->type().name + " is not a " + f.componentType()->name;
        f.refSet(slot, c);
        return {};
    }

    SceneLoadResult Finish() {
        if (!result_.errors.empty()) {
            // Nothing half-built stays behind: none of it ever woke up.
            for (GameObject* o : result_.roots) scene_.Destroy(*o);
            for (GameObject* o : result_.templates) scene_.Destroy(*o);
            scene_.FlushDestroyed();
            result_.roots.clear();
            result_.templates.clear();
            for (const std::string& e : result_.errors) Log::Error(e);
            return std::move(result_);
        }
        // Set before the roots wake, so the ignored pairs already apply when the first object
        // becomes active. A scene without a physics world drops them.
        if (PhysicsWorld* physics = scene_.physics())
            for (auto [a, b] : ignoredPairs_) physics->SetIgnoreLayerCollision(a, b, true);
        for (size_t i = 0; i < result_.roots.size(); ++i)
            if (rootActive_[i]) result_.roots[i]->SetActive(true);
        result_.ok = true;
        Log::Info(result_.file + ": loaded " + std::to_string(result_.roots.size()) + " root objects and " +
                  std::to_string(result_.templates.size()) + " templates");
        return std::move(result_);
    }

    // The object that the root of `self`'s hierarchy was placed under, if any.
    GameObject* PlacedBase(GameObject& self) const {
        // Climbs from the object itself and stops at the first placed ancestor, so with nested
        // includes the innermost placement decides.
        GameObject* o = &self;
        while (o) {
            if (auto it = placedUnder_.find(o); it != placedUnder_.end()) return it->second;
            o = o->parent();
        }
        return nullptr;
    }

    // A root to be moved under another object, noted while building because the target may belong
    // to a file that is built later.
    struct Placement {
        GameObject* object;
        const IncludeRule* rule;
        std::string file;
    };

    Scene& scene_;
    std::string file_;  // the file being read, for messages
    std::vector<SourceFile> files_;
    int includedFiles_ = 0;
    // Held by pointer so that the rules keep their addresses while this vector grows; SourceFile,
    // Placement and rules_ all refer to them.
    std::vector<std::unique_ptr<IncludeRule>> includeRules_;
    const std::vector<IncludeRule*>* rules_ = nullptr;  // of the file being built
    std::vector<Placement> placements_;
    std::map<const GameObject*, GameObject*> placedUnder_;
    std::map<std::string, std::string> rootOwners_, templateOwners_;  // name → file
    std::map<std::string, std::map<std::string, std::string>> assetOwners_;  // table → name → file
    std::vector<std::pair<std::string, std::string>> layers_;  // merged order, with the file that listed it first
    std::optional<size_t> lastLayer_;
    SceneLoadResult result_;
    SceneAssets assets_;
    std::vector<PendingRef> pending_;
    std::vector<bool> rootActive_;  // per live root: what the file asks for
    std::vector<std::pair<int, int>> ignoredPairs_;
};

// Shared by the loader that Install sets and by LastInstalledLoad. The result holds plain pointers
// to scene objects, so they are usable only as long as those objects exist.
SceneLoadResult& LastInstalled() {
    static SceneLoadResult last;
    return last;
}

}  // namespace

std::string SceneLoadResult::message() const {
    std::string out;
    for (const std::string& e : errors) out += (out.empty() ? "" : "\n") + e;
    return out;
}

// Returns the first match or null. Roots that were placed under another object have left the list
// and are not found here.
GameObject* SceneLoadResult::Root(std::string_view name) const {
    for (GameObject* o : roots)
        if (o->name() == name) return o;
    return nullptr;
}

GameObject* SceneLoadResult::Template(std::string_view name) const {
    for (GameObject* o : templates)
        if (o->name() == name) return o;
    return nullptr;
}

SceneLoadResult SceneLoader::LoadJson(Scene& scene, const json& document, const std::string& file) {
    return SceneBuild(scene, file).Run(document);
}

SceneLoadResult SceneLoader::LoadText(Scene& scene, std::string_view text, const std::string& file) {
    json document;
    // A text that does not parse is turned away before the scene is touched.
    if (std::string e = ParseDocument(text, document); !e.empty()) return Failed(file, file + ": " + e);
    return LoadJson(scene, document, file);
}

SceneLoadResult SceneLoader::LoadFile(Scene& scene, const std::string& path) {
    const BoundedFile::Result file = BoundedFile::Read(path, BoundedFile::kDocumentLimit);
    if (!file.bytes) return Failed(path, path + ": cannot read the scene file (" + file.error + ")");
    return LoadText(scene, *file.bytes, path);
}

std::string SceneLoader::ScenePath(const std::string& nameOrPath) {
    // "level1" becomes "level1.json" in the scene root, while "level1.json" and "scenes/level1"
    // are returned unchanged, the latter without an extension being added.
    const bool isPath = nameOrPath.find('/') != std::string::npos || nameOrPath.ends_with(".json");
    return isPath ? nameOrPath : Application::sceneRoot() + "/" + nameOrPath + ".json";
}

void SceneLoader::Install(Engine& engine) {
    engine.SetSceneLoader([](Scene& scene, const std::string& name) {
        // The engine is told only whether the load worked, so the full result is kept, failed or
        // not, for LastInstalledLoad to hand out.
        LastInstalled() = LoadFile(scene, ScenePath(name));
        return LastInstalled().ok;
    });
}

// The reference is to the shared result itself, so the next load through the installed loader
// changes what it shows.
const SceneLoadResult& SceneLoader::LastInstalledLoad() { return LastInstalled(); }

}  // namespace eng
