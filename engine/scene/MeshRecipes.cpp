/*
 * Builds a mesh from a JSON recipe by matching its "generator" string against a table and decoding
 * the other keys into that generator's definition struct. Each table entry hides its definition
 * type behind one common function signature, so the lookup needs no knowledge of the types. The
 * entry starts from a default definition, overwrites the fields the recipe names, validates the
 * result and then generates. The first problem ends the build and comes back as text, with the
 * output mesh left as it was.
 */
#include "engine/scene/MeshRecipes.h"

#include <functional>
#include <variant>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/MeshGenerator.h"

namespace eng {
namespace {

using nlohmann::json;

// Pairs a recipe key with the struct field it fills. The variant's alternative carries the field's
// type, so a definition field of a further type needs an alternative here and a branch in
// ReadParam.
template <class Def>
using Param = std::pair<const char*, std::variant<float Def::*, int Def::*, Vec2 Def::*, Vec3 Def::*>>;

// Derives the codec's kind from the type of the field behind the member pointer, so the table need
// not state it: `&BoxMeshDef::size` is a Vec3 member and is read as Float3.
template <class Def>
std::string ReadParam(const json& value, Def& def, const Param<Def>& param) {
    return std::visit(
        [&](auto member) -> std::string {
            using T = std::remove_reference_t<decltype(def.*member)>;
            // Float is also the fallback: a type added to Param without its own branch below would
            // be decoded as a float into a field that is not one.
            FieldKind kind = FieldKind::Float;
            if constexpr (std::is_same_v<T, int>) kind = FieldKind::Int32;
            else if constexpr (std::is_same_v<T, Vec2>) kind = FieldKind::Float2;
            else if constexpr (std::is_same_v<T, Vec3>) kind = FieldKind::Float3;
            return FieldCodec::Read(kind, value, &(def.*member));
        },
        param.second);
}

struct Recipe {
    const char* name;
    std::function<std::string(const json&, Mesh&)> build;
};

// The returned closure owns the parameter list and keeps the generator's function pointer, which
// lets recipes for different definition types sit in one vector.
template <class Def>
Recipe MakeRecipe(const char* name, std::vector<Param<Def>> params, Mesh (*generate)(const Def&)) {
    return {name, [params = std::move(params), generate](const json& recipe, Mesh& out) -> std::string {
                Def def;
                for (const auto& [key, value] : recipe.items()) {
                    // The whole recipe object arrives here, selector included, and without this
                    // skip it would be rejected as an unknown parameter.
                    if (key == "generator") continue;
                    const Param<Def>* found = nullptr;
                    for (const auto& p : params)
                        if (key == p.first) found = &p;
                    // A misspelt key is an error rather than a silent default: "radius" given to
                    // "box" yields "unknown parameter 'radius' (known: size)".
                    if (!found) {
                        std::string known;
                        for (const auto& p : params) known += (known.empty() ? "" : ", ") + std::string(p.first);
                        return "unknown parameter '" + key + "' (known: " + known + ")";
                    }
                    if (auto e = ReadParam(value, def, *found); !e.empty()) return "parameter '" + key + "': " + e;
                }
                // The generators expect an empty Problem(), so this check stays ahead of the call.
                // It follows the loop because it judges the finished definition, defaults
                // included.
                if (auto problem = def.Problem(); !problem.empty()) return problem;
                out = generate(def);
                return {};
            }};
}

// Built on the first call and shared afterwards. The strings are the names scene files use, so
// renaming one breaks the scenes that mention it; a new generator needs an entry here to be
// reachable.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        MakeRecipe<BoxMeshDef>("box", {{"size", &BoxMeshDef::size}}, &MeshGenerator::Box),
        MakeRecipe<SphereMeshDef>("sphere",
                                  {{"radius", &SphereMeshDef::radius},
                                   {"segments", &SphereMeshDef::segments},
                                   {"rings", &SphereMeshDef::rings}},
                                  &MeshGenerator::Sphere),
        MakeRecipe<CylinderMeshDef>("cylinder",
                                    {{"radius", &CylinderMeshDef::radius},
                                     {"height", &CylinderMeshDef::height},
                                     {"segments", &CylinderMeshDef::segments}},
                                    &MeshGenerator::Cylinder),
        MakeRecipe<PlaneMeshDef>("plane", {{"size", &PlaneMeshDef::size}, {"subdivisions", &PlaneMeshDef::subdivisions}},
                                 &MeshGenerator::Plane),
        MakeRecipe<HoledDiscMeshDef>("holedDisc",
                                     {{"radius", &HoledDiscMeshDef::radius},
                                      {"thickness", &HoledDiscMeshDef::thickness},
                                      {"holeCount", &HoledDiscMeshDef::holeCount},
                                      {"holeRadius", &HoledDiscMeshDef::holeRadius},
                                      {"holeRingRadius", &HoledDiscMeshDef::holeRingRadius},
                                      {"segments", &HoledDiscMeshDef::segments}},
                                     &MeshGenerator::HoledDisc),
        MakeRecipe<RingMeshDef>("ring",
                                {{"outerRadius", &RingMeshDef::outerRadius},
                                 {"innerRadius", &RingMeshDef::innerRadius},
                                 {"height", &RingMeshDef::height},
                                 {"segments", &RingMeshDef::segments}},
                                &MeshGenerator::Ring),
        MakeRecipe<ChuteMeshDef>("chute",
                                 {{"length", &ChuteMeshDef::length},
                                  {"width", &ChuteMeshDef::width},
                                  {"wallHeight", &ChuteMeshDef::wallHeight},
                                  {"thickness", &ChuteMeshDef::thickness}},
                                 &MeshGenerator::Chute),
        MakeRecipe<FunnelMeshDef>("funnel",
                                  {{"topRadius", &FunnelMeshDef::topRadius},
                                   {"bottomRadius", &FunnelMeshDef::bottomRadius},
                                   {"height", &FunnelMeshDef::height},
                                   {"thickness", &FunnelMeshDef::thickness},
                                   {"segments", &FunnelMeshDef::segments}},
                                  &MeshGenerator::Funnel),
    };
    return recipes;
}

}  // namespace

std::string MeshRecipes::Build(const json& recipe, Mesh& out) {
    auto known = [] {
        std::string s;
        for (const auto& n : GeneratorNames()) s += (s.empty() ? "" : ", ") + n;
        return s;
    };
    // Tested before the lookup so that an array or number is reported by its type, not as a
    // missing generator.
    if (!recipe.is_object()) return "expected an object {\"generator\": ...}, got " + std::string(recipe.type_name());
    auto it = recipe.find("generator");
    if (it == recipe.end() || !it->is_string()) return "missing \"generator\" (one of: " + known() + ")";
    const std::string name = it->get<std::string>();
    for (const Recipe& r : Recipes())
        if (name == r.name) return r.build(recipe, out);
    return "unknown generator '" + name + "' (known: " + known() + ")";
}

// Names come in table order, "box" first and "funnel" last, which is also the order shown in
// Build's messages.
std::vector<std::string> MeshRecipes::GeneratorNames() {
    std::vector<std::string> names;
    for (const Recipe& r : Recipes()) names.emplace_back(r.name);
    return names;
}

}  // namespace eng
