/*
 * Holds the GLSL bodies and hands them out as named vertex and fragment pairs. The fragment bodies
 * that light a surface are joined from a shared lighting part and their own main when the table in
 * Pairs is first asked for; the accessors then pick entries from it by position. Compose puts the
 * dialect's header before a body just before it is compiled, so the stored bodies carry no version
 * line. The pairs point into text that lives until the program ends.
 */
#include "engine/gfx/ShaderSource.h"

#include <array>

namespace eng {

// GLSL wants #version ahead of everything but blanks and comments, so the header goes first and
// the PLAIN define, being part of the body, lands after it.
std::string ShaderSource::Compose(const char* body, ShaderDialect dialect, ShaderStage stage) {
    std::string s = dialect == ShaderDialect::Gl33 ? "#version 330 core\n" : "#version 300 es\n";
    // ES fragment shaders have no default float precision and would not compile without one; their
    // ints default to mediump. In the vertex stage both are already highp.
    if (dialect == ShaderDialect::Es30)
        s += stage == ShaderStage::Fragment ? "precision highp float;\nprecision highp int;\n" : "precision highp float;\n";
    return s + body;
}

namespace {

// Instance attributes: the model matrix in four columns, base colour, emission
// (rgb) with the gloss in w, and the part of the texture shown.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvRect;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmission;
invariant gl_Position;  // the depth pass must find the very same depths
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = iUvRect.xy + aUv * iUvRect.zw;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProjection * world;
}
)";

// Shared by the mesh and the sphere shaders: base colour lit by the scene's lights.
constexpr const char* kLighting = R"(
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uDirectionalCount;
uniform vec4 uDirectionalDirection[4];
uniform vec4 uDirectionalColor[4];
uniform int uPointCount;
uniform vec4 uPointPosition[8];
uniform vec4 uPointColor[8];
uniform float uToneKnee;
// Above the knee the brightest channel rolls off towards 1 and the others keep their
// share of it: a ball in a blaze of light is still blue, only brighter.
vec3 toneMap(vec3 c) {
    float peak = max(max(c.r, c.g), c.b);
    if (peak <= uToneKnee) return c;
    float room = 1.0 - uToneKnee;
    return c * ((uToneKnee + room * (1.0 - exp((uToneKnee - peak) / room))) / peak);
}
// The highlight's sharpness, (n·h)^48, by squaring: six products where pow costs an
// exp and a log per pixel and light on a software renderer.
float highlight(float c) {
    float c2 = c * c, c4 = c2 * c2, c8 = c4 * c4, c16 = c8 * c8;
    return c16 * c16 * c16;
}
vec3 shade(vec3 base, vec3 n, vec3 world, vec4 emission) {
    vec3 toEye = normalize(uCameraPosition - world);
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uDirectionalCount; ++i) {
        vec3 l = -uDirectionalDirection[i].xyz;
        float d = max(dot(n, l), 0.0);
        diffuse += uDirectionalColor[i].rgb * d;
        vec3 h = normalize(l + toEye);
        specular += uDirectionalColor[i].rgb * highlight(max(dot(n, h), 0.0)) * step(0.0, d);
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i].xyz - world;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / max(uPointPosition[i].w, 1e-4), 0.0, 1.0);
        fall *= fall;
        float d = max(dot(n, l), 0.0);
        diffuse += uPointColor[i].rgb * d * fall;
        vec3 h = normalize(l + toEye);
        specular += uPointColor[i].rgb * highlight(max(dot(n, h), 0.0)) * fall * step(0.0, d);
    }
    return toneMap(base * diffuse + specular * emission.w + emission.rgb);
}
)";

// Needs kLighting in front of it for shade. The normal is made unit length again because
// interpolation between vertices shortens it. An unlit surface skips the lights and the tone
// curve, so its sum may pass 1 and be clipped by the target. With a white tint, an alpha of 5/255
// (0.0196) is cut away and 6/255 (0.0235) stays. kDepthFragment discards nothing, so a clipped
// mesh drawn with it would leave depth in its holes.
constexpr const char* kLitFragmentMain = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform int uAlphaClip;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    // Clear parts of a picture on an opaque surface are holes, not black.
    if (uAlphaClip != 0 && base.a < 0.02) discard;
    if (uUnlit != 0) {
        fragColor = vec4(base.rgb + vEmission.rgb, base.a);
        return;
    }
    fragColor = vec4(shade(base.rgb, normalize(vNormal), vWorld, vEmission), base.a);
}
)";

// Depth only, for the opaque meshes before they are shaded: each pixel is then shaded
// once, by the surface that shows, however many surfaces lie behind it.
constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0);
}
)";

// Many copies of one sphere mesh (the balls): each a square facing the camera whose
// pixels find the sphere by a ray, so a ball costs two triangles instead of hundreds.
// The depth stays the square's: the centre's (see SceneRenderer::ImpostorVertices).
// Texture coordinates follow the sphere generator's: u round y from +x, v up from −y.
constexpr const char* kSphereVertex = R"(
layout(location = 0) in vec3 aCorner;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvRect;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uOrthographic;
uniform vec4 uSphere;  // mesh centre and radius
out vec3 vWorld;
flat out vec3 vCentre;
flat out float vRadius;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vUvRect;
flat out mat3 vRotation;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 centre = (model * vec4(uSphere.xyz, 1.0)).xyz;
    float scale = max(length(model[0].xyz), max(length(model[1].xyz), length(model[2].xyz)));
    float r = uSphere.w * scale;
    vec3 toEye = uOrthographic != 0 ? -uCameraForward : normalize(uCameraPosition - centre);
    vec3 right = normalize(cross(abs(toEye.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), toEye));
    vec3 up = cross(toEye, right);
    float d = length(uCameraPosition - centre);
    // Seen in perspective a sphere's outline is a little wider than its radius.
    float outline = r * (uOrthographic != 0 ? 1.0 : d / sqrt(max(d * d - r * r, 1e-6))) * 1.01;
    vec3 world = centre + (right * aCorner.x + up * aCorner.y + toEye * aCorner.z) * outline;
    vWorld = world;
    vCentre = centre;
    vRadius = r;
    vColor = iColor;
    vEmission = iEmission;
    vUvRect = iUvRect;
    vRotation = mat3(normalize(model[0].xyz), normalize(model[1].xyz), normalize(model[2].xyz));
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Solves ray against sphere with a unit `dir`, so the quadratic's leading factor is 1 and drops
// out. With the camera 10 from the centre of a ball of radius 1, the middle ray has b = -10 and h
// = 100 - 99 = 1, and the near hit lies at 10 - 1 = 9. A negative h is a pixel of the square
// outside the ball. The transposed rotation undoes the turn because its columns are unit and at
// right angles. A local normal along +x gives u 0, along -z u 0.75 (fract lifts -0.25), and
// straight up v 1.
constexpr const char* kSphereFragmentMain = R"(
in vec3 vWorld;
flat in vec3 vCentre;
flat in float vRadius;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vUvRect;
flat in mat3 vRotation;
uniform vec3 uCameraForward;
uniform int uOrthographic;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 origin = uOrthographic != 0 ? vWorld - uCameraForward * 1000.0 : uCameraPosition;
    vec3 dir = uOrthographic != 0 ? uCameraForward : normalize(vWorld - uCameraPosition);
    vec3 oc = origin - vCentre;
    float b = dot(oc, dir);
    float h = b * b - (dot(oc, oc) - vRadius * vRadius);
    if (h < 0.0) discard;
    vec3 p = origin + dir * (-b - sqrt(h));
    vec3 n = (p - vCentre) / vRadius;
    vec4 base = vColor;
#ifndef PLAIN
    vec3 local = transpose(vRotation) * n;
    vec2 uv = vec2(fract(atan(local.z, local.x) / 6.2831853), 1.0 - acos(clamp(local.y, -1.0, 1.0)) / 3.1415927);
    base *= texture(uTexture, vUvRect.xy + uv * vUvRect.zw);
#endif
    fragColor = vec4(shade(base.rgb, n, p, vEmission), base.a);
}
)";

// A triangle that covers the screen; the view direction of each pixel picks the sky.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The picture is laid out by longitude and latitude: after the turn, +x reads (0.5, 0.5) and
// straight up reads v = 1. Without a picture, the horizon colour fades to the ground's by d.y =
// -0.25. Star cells are 1/40 radian wide, about 1.4 degrees. A cell whose hash passes 0.9 holds a
// star, and the same hash sets its brightness, so 0.95 gives half of full, and its twinkling speed
// and phase, so that neighbours do not pulse together.
constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uCameraPosition;
uniform float uRotation;  // degrees about the vertical axis
uniform vec4 uTint;
uniform int uTextured;
uniform sampler2D uTexture;
uniform float uTime;
out vec4 fragColor;
float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
void main() {
    vec3 d = normalize(vDirection - uCameraPosition);
    float a = radians(uRotation);
    // Turning the sky by +a shows the direction turned by −a.
    d = vec3(cos(a) * d.x + sin(a) * d.z, d.y, -sin(a) * d.x + cos(a) * d.z);
    float longitude = atan(d.z, d.x);
    float latitude = asin(clamp(d.y, -1.0, 1.0));
    vec3 color;
    if (uTextured != 0) {
        color = texture(uTexture, vec2(longitude / 6.2831853 + 0.5, latitude / 3.1415927 + 0.5)).rgb;
    } else {
        vec3 zenith = vec3(0.02, 0.03, 0.12);
        vec3 horizon = vec3(0.16, 0.12, 0.38);
        vec3 ground = vec3(0.03, 0.02, 0.06);
        float h = d.y;
        color = h >= 0.0 ? mix(horizon, zenith, pow(clamp(h, 0.0, 1.0), 0.55))
                         : mix(horizon, ground, clamp(-h * 4.0, 0.0, 1.0));
        // Stars: one chance per cell of a longitude-latitude grid.
        vec2 grid = vec2(longitude * 40.0, latitude * 40.0);
        vec2 cell = floor(grid);
        float pick = hash(cell);
        if (pick > 0.9 && h > -0.05) {
            vec2 at = vec2(hash(cell + 7.1), hash(cell + 3.7));
            float dist = length(fract(grid) - at);
            float twinkle = 0.75 + 0.25 * sin(uTime * (1.0 + pick * 3.0) + pick * 40.0);
            float size = 0.05 + 0.06 * hash(cell + 1.3);
            color += vec3(0.9, 0.92, 1.0) * smoothstep(size, 0.0, dist) * twinkle * (pick - 0.9) * 10.0;
        }
    }
    fragColor = vec4(color * uTint.rgb, 1.0);
}
)";

// Instances: centre (xyz) and radius, surface normal (xyz) and strength.
constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iNormal;
uniform mat4 uViewProjection;
out vec2 vLocal;
flat out float vStrength;
void main() {
    vec3 n = normalize(iNormal.xyz);
    vec3 t = normalize(abs(n.y) < 0.99 ? cross(n, vec3(0.0, 1.0, 0.0)) : cross(n, vec3(1.0, 0.0, 0.0)));
    vec3 b = cross(n, t);
    vec3 world = iCentre.xyz + n * 0.004 + (t * aCorner.x + b * aCorner.y) * iCentre.w;
    vLocal = aCorner;
    vStrength = iNormal.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full strength out to 0.35 of the radius, then a smooth fall to nothing at 1: at 0.675, halfway,
// the alpha is half of vStrength. The square's corners lie beyond 1 and stay clear. The colour is
// black throughout, so the shadow shows only through alpha blending.
constexpr const char* kBlobFragment = R"(
in vec2 vLocal;
flat in float vStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * vStrength;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Instances: position (xyz) and size, colour.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosition;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
flat out vec4 vColor;
void main() {
    vec3 world = iPosition.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPosition.w * 0.5;
    vLocal = aCorner;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Squaring the falloff draws the dot in: at half the radius it is 0.5, and the alpha 0.25 of the
// colour's. Within 0.35 of the radius the colour brightens, up to double at the centre, for a hot
// core.
constexpr const char* kParticleFragment = R"(
in vec2 vLocal;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = (1.0 - smoothstep(0.0, 1.0, r));
    fragColor = vec4(vColor.rgb * (1.0 + (1.0 - smoothstep(0.0, 0.35, r))), vColor.a * a * a);
}
)";

// Canvas units in, with the canvas size as the uniform. Each vertex says what its
// pixels show: the batch's picture, the glyph atlas's coverage, or its colour alone.
// One texture read a pixel, whichever: a software renderer runs both sides of a branch.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSource;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
flat out float vSource;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSource = aSource;
    gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The limits lie midway between the whole numbers 0 (picture), 1 (glyph coverage, in the red
// channel) and 2 (colour alone). A text alpha of 0.8 under coverage 0.5 gives 0.4. vSource is
// flat, taken from one vertex of the triangle, so all three must carry the same value. Reading the
// texture ahead of the choice keeps its mip level defined.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vSource;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vSource > 1.5 ? vColor : vSource > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Batches of plain colour only: no texture read.
constexpr const char* kUiPlainFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vSource;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Balls of one colour read no texture and find no texture coordinates: a software
// renderer runs both sides of a branch, one on a uniform included, and the arc
// functions and the read are a good part of a ball's shading.
constexpr const char* kPlain = "#define PLAIN\n";

// Built on the first call and never changed. The pairs keep bare c_str pointers, so the joined
// strings must be static too and must not be edited later.
const std::array<ShaderPair, 9>& Pairs() {
    // The lighting goes first because GLSL needs a function declared before its use. Its arrays
    // hold 4 directional and 8 point lights, which the counts must not pass, and directional
    // directions are used as given, so they must be unit length. A point light of range 10 gives
    // (1 - 0.5) squared, a quarter, at distance 5. With the knee at 0.8, a peak of 1.0 comes out
    // as 0.8 + 0.2 * (1 - 1/e), about 0.93.
    static const std::string litFragment = std::string(kLighting) + kLitFragmentMain;
    // kLighting also declares uCameraPosition, which the sphere's main uses without declaring it.
    static const std::string sphereFragment = std::string(kLighting) + kSphereFragmentMain;
    // The define must come before the #ifndef it governs.
    static const std::string spherePlainFragment = kPlain + sphereFragment;
    // The accessors below go by position, so a new pair belongs at the end. "lit" and "depth" must
    // share one vertex body: `invariant` promises equal depths only for the same expressions on
    // the same inputs.
    static const std::array<ShaderPair, 9> all = {{
        {"lit", kLitVertex, litFragment.c_str()},
        {"sphere", kSphereVertex, sphereFragment.c_str()},
        {"sky", kSkyVertex, kSkyFragment},
        {"blob", kBlobVertex, kBlobFragment},
        {"particle", kParticleVertex, kParticleFragment},
        {"ui", kUiVertex, kUiFragment},
        {"depth", kLitVertex, kDepthFragment},
        {"ui plain", kUiVertex, kUiPlainFragment},
        {"sphere plain", kSphereVertex, spherePlainFragment.c_str()},
    }};
    return all;
}

}  // namespace

// An instance's iUvRect is offset, then size: (0.5, 0, 0.5, 1) shows the right half of the
// texture, and a mesh u of 0.5 reads 0.75.
const ShaderPair& ShaderSource::Lit() { return Pairs()[0]; }
// The square must cover the whole outline or the ball's rim is cut off. At distance 2 a radius of
// 1 needs 2 / sqrt(3), about 1.155, and 1% is added.
const ShaderPair& ShaderSource::Sphere() { return Pairs()[1]; }
// Needs no vertex attributes: vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3). Its depth
// is exactly 1, so a strict less-than test against a depth cleared to 1 would reject it.
const ShaderPair& ShaderSource::Sky() { return Pairs()[2]; }
// The square is lifted 0.004 along the normal, to keep it from fighting with the surface for
// depth.
const ShaderPair& ShaderSource::Blob() { return Pairs()[3]; }
// The instance's size is halved in the vertex shader, so corners at -1 and 1 make it the full
// width.
const ShaderPair& ShaderSource::Particle() { return Pairs()[4]; }
// Canvas y grows upwards from the bottom edge; x = 200 on a canvas 800 wide becomes -0.5.
const ShaderPair& ShaderSource::Ui() { return Pairs()[5]; }
const ShaderPair& ShaderSource::Depth() { return Pairs()[6]; }
// Takes the same vertices as Ui, so a batch can go through either.
const ShaderPair& ShaderSource::UiPlain() { return Pairs()[7]; }
// Has no uTexture, so Uniform gives -1 for it, which GL ignores when set.
const ShaderPair& ShaderSource::SpherePlain() { return Pairs()[8]; }

// The pointer stays valid until the program ends, and the order is that of Pairs.
const ShaderPair* ShaderSource::All(int& count) {
    count = static_cast<int>(Pairs().size());
    return Pairs().data();
}

}  // namespace eng
