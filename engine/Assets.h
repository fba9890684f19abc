#pragma once
// Shared assets that components refer to. They are plain data here; the window
// build's renderer and sound output read them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

struct Texture {
    std::string name;  // resource path without extension, as "Image/JPC"
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // filled by whoever loads pixels; may stay empty headless
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;  // pixels inside the texture
};

// How two touching surfaces combine a friction or bounce value.
enum class CombineMode : int32_t { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    // Resistance to rolling: the torque that holds a ball back is this times the normal
    // force (units of length). A ball of radius r stays put on a slope up to atan(this / r).
    float rollingFriction = 0.0f;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;
    // Grows on every change so colliders can tell that a material was edited.
    uint32_t version = 0;
    void Touch() { ++version; }
};

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;  // "_MainTex"
    bool emission = false;                 // "_EMISSION" keyword
    Color emissionColor{0, 0, 0, 1};       // "_EmissionColor"
    bool transparent = false;
    std::map<std::string, float> floats;  // "_Rotation" and the like

    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    float GetFloat(const std::string& property) const {
        auto it = floats.find(property);
        return it == floats.end() ? 0.0f : it->second;
    }
    void EnableKeyword(const std::string& keyword) {
        if (keyword == "_EMISSION") emission = true;
    }
    void DisableKeyword(const std::string& keyword) {
        if (keyword == "_EMISSION") emission = false;
    }
    bool IsKeywordEnabled(const std::string& keyword) const { return keyword == "_EMISSION" && emission; }
    void SetColor(const std::string& property, const Color& c) {
        if (property == "_EmissionColor") emissionColor = c;
        else color = c;
    }
    void SetTexture(const std::string& /*property "_MainTex"*/, std::shared_ptr<Texture> t) { mainTexture = std::move(t); }
};

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // triangles
    // Convex pieces for physics (each a point cloud), when the generator made them;
    // a solid with holes collides better as convex pieces than as a thin shell.
    std::vector<std::vector<Vec3>> convexPieces;
};

struct AudioClip {
    std::string name;  // resource path without extension
    float lengthSeconds = 0.0f;
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // may stay empty headless
};

}  // namespace eng
