/*
 * Reads meshes and sprite sheets from the resource root and keeps them in one cache keyed by path.
 * Both loaders look in the cache first, read and parse on a miss, and store the outcome even when
 * it is a failure, so a bad file is not read again until Clear. Callers share the cached objects,
 * so a change to a mesh or sprite shows for every holder. The maps have no lock, so calls must not
 * overlap across threads.
 */
#include "overlays/PackagedAssets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "core/CommonFunction.h"
#include "engine/Application.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"

namespace game {

namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<eng::Mesh>, std::less<>> meshes;  // null: missing
    std::map<std::string, PackagedAssets::SpriteSheet, std::less<>> sheets;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::string ResourceFile(std::string_view path, std::string_view extension) {
    return eng::Application::resourceRoot() + "/" + std::string(path) + std::string(extension);
}

bool ReadFile(const std::string& file, std::string& out) {
    eng::BoundedFile::Result text = eng::BoundedFile::Read(file, eng::BoundedFile::kDocumentLimit);
    if (!text.bytes) return false;
    out = std::move(*text.bytes);
    return true;
}

std::string BaseName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// OBJ indices count from 1; negative ones from the end of the list so far.
bool ResolveIndex(std::string_view token, size_t count, int& out) {
    // An absent part is valid and gives −1, which the caller reads as no texture coordinate or
    // normal.
    if (token.empty()) {
        out = -1;
        return true;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || value == 0) return false;
    // With 8 entries read, "3" gives 2, "-1" gives 7, and "9" or "-9" is refused.
    const long resolved = value > 0 ? value - 1 : static_cast<long>(count) + value;
    if (resolved < 0 || resolved >= static_cast<long>(count)) return false;
    out = static_cast<int>(resolved);
    return true;
}

}  // namespace

// Builds one vertex for each distinct combination of position, texture coordinate and normal, then
// indexes triangles into them. The mesh is emptied first and may be left half filled on failure,
// so use it only after true.
bool PackagedAssets::ParseObj(std::string_view text, eng::Mesh& out, std::string& error) {
    std::vector<eng::Vec3> positions;
    std::vector<eng::Vec2> uvs;
    std::vector<eng::Vec3> normals;
    std::map<std::tuple<int, int, int>, uint32_t> corners;  // welded face corners
    out.vertices.clear();
    out.normals.clear();
    out.uvs.clear();
    out.indices.clear();

    std::istringstream lines{std::string(text)};
    std::string line;
    for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
        std::istringstream in(line);
        std::string kind;
        // Blank lines fail the read and are skipped like comments; lineNo still counts them, so
        // errors name the real line.
        if (!(in >> kind) || kind[0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (kind == "v" || kind == "vn") {
            eng::Vec3 v{0.0f};
            if (!(in >> v.x >> v.y >> v.z)) return error = where + "expected three numbers", false;
            (kind == "v" ? positions : normals).push_back(v);
        } else if (kind == "vt") {
            eng::Vec2 t{0.0f};
            if (!(in >> t.x >> t.y)) return error = where + "expected two numbers", false;
            uvs.push_back(t);
        } else if (kind == "f") {
            std::vector<uint32_t> face;
            std::string corner;
            while (in >> corner) {
                std::array<std::string_view, 3> parts{};
                std::string_view rest = corner;
                // Splits at slashes: "3/1/2" fills all three parts, "3//2" leaves the middle one
                // empty and "3" leaves the last two empty.
                for (size_t p = 0; p < 3 && !rest.empty(); ++p) {
                    const size_t slash = rest.find('/');
                    parts[p] = rest.substr(0, slash);
                    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
                }
                int vi = -1, ti = -1, ni = -1;
                // A position is required, so the empty token that ResolveIndex accepts is refused
                // here. Indices are checked against the lists read so far, so a face must follow
                // the data it names.
                if (parts[0].empty() || !ResolveIndex(parts[0], positions.size(), vi) ||
                    !ResolveIndex(parts[1], uvs.size(), ti) || !ResolveIndex(parts[2], normals.size(), ni))
                    return error = where + "bad face corner '" + corner + "'", false;
                const auto key = std::make_tuple(vi, ti, ni);
                // The proposed index is the next free vertex; emplace keeps the earlier one for a
                // corner already seen. The three pushes below go together so that the arrays stay
                // the same length.
                auto [it, added] = corners.emplace(key, static_cast<uint32_t>(out.vertices.size()));
                if (added) {
                    out.vertices.push_back(positions[static_cast<size_t>(vi)]);
                    out.uvs.push_back(ti >= 0 ? uvs[static_cast<size_t>(ti)] : eng::Vec2(0.0f));
                    out.normals.push_back(ni >= 0 ? normals[static_cast<size_t>(ni)] : eng::Vec3(0.0f));
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) return error = where + "a face needs three corners", false;
            // Fans the polygon out from its first corner: corners 0 1 2 3 become triangles 0 1 2
            // and 0 2 3, which keeps the winding order.
            for (size_t i = 1; i + 1 < face.size(); ++i) out.indices.insert(out.indices.end(), {face[0], face[i], face[i + 1]});
        }
        // Groups, objects, materials and smoothing are not used by the game.
    }
    if (out.indices.empty()) return error = "no faces", false;
    return true;
}

std::shared_ptr<eng::Mesh> PackagedAssets::LoadMesh(std::string_view path) {
    auto& meshes = cache().meshes;
    // A stored null is a hit too, so a missing model returns null here without another read or log
    // line.
    if (auto it = meshes.find(path); it != meshes.end()) return it->second;
    std::shared_ptr<eng::Mesh> mesh;
    const std::string file = ResourceFile(path, ".obj");
    std::string text, error;
    if (!ReadFile(file, text)) {
        eng::Log::Error("model not found: " + std::string(path));
    } else {
        auto loaded = std::make_shared<eng::Mesh>();
        if (ParseObj(text, *loaded, error)) {
            loaded->name = BaseName(path);
            mesh = std::move(loaded);
        } else {
            eng::Log::Error("model unreadable: " + file + ": " + error);
        }
    }
    meshes.emplace(std::string(path), mesh);
    return mesh;
}

const PackagedAssets::SpriteSheet& PackagedAssets::LoadSpriteSheet(std::string_view path) {
    auto& sheets = cache().sheets;
    if (auto it = sheets.find(path); it != sheets.end()) return it->second;
    // Inserted empty before loading, so the early returns below hand out a stored sheet. Map
    // entries do not move, so the reference stays valid until Clear.
    SpriteSheet& sheet = sheets[std::string(path)];

    auto texture = CommonFunction::PngToTex2D(ResourceFile(path, ".png"));
    if (!texture) {
        eng::Log::Error("sprite sheet picture not found: " + std::string(path));
        // The blank texture lets the table still be read, so sprites keep their names and
        // rectangles.
        texture = std::make_shared<eng::Texture>();
    }
    texture->name = std::string(path);

    std::string text;
    if (!ReadFile(ResourceFile(path, ".json"), text)) {
        eng::Log::Error("sprite sheet table not found: " + std::string(path));
        return sheet;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and
    // ends in the error below. The contains test comes before the const lookup, which requires the
    // key to exist.
    const nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (!table.is_object() || !table.contains("sprites") || !table["sprites"].is_object()) {
        eng::Log::Error("sprite sheet table unreadable: " + std::string(path));
        return sheet;
    }
    for (const auto& [name, rect] : table["sprites"].items()) {
        // A bad entry costs only itself; the others still load.
        if (!rect.is_array() || rect.size() != 4 || !std::all_of(rect.begin(), rect.end(), [](const auto& v) { return v.is_number(); })) {
            eng::Log::Error("sprite sheet " + std::string(path) + ": sprite '" + name + "' needs [x, y, width, height]");
            continue;
        }
        auto sprite = std::make_shared<eng::Sprite>();
        sprite->name = name;
        sprite->texture = texture;
        sprite->rect = {rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()};
        sheet.emplace(name, std::move(sprite));
    }
    return sheet;
}

// Sheet references handed out earlier dangle after this, while meshes and sprites held by shared
// pointer live on.
void PackagedAssets::Clear() {
    cache().meshes.clear();
    cache().sheets.clear();
}

}  // namespace game
