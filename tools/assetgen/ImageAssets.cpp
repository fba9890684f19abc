/*
 * Paints the game's pictures in code and writes them as PNG files, with a JSON list of sprite
 * rectangles beside the digit sheet. The groups walk a constant table or a fixed loop, paint into
 * a Picture and pass it to Save, which asks the AssetOutput for a path and reports the outcome
 * there. Shapes are laid down in order, shadows and backgrounds first, so moving a call changes
 * what covers what. The groups share only the output and its font, and their order decides the
 * order of the list of written files.
 */
#include "tools/assetgen/ImageAssets.h"

#include <cmath>
#include <fstream>
#include <string>

#include "tools/assetgen/Picture.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;

// Only a picture that was really saved is recorded. A failure becomes an entry in the problem list
// and the run goes on, so one bad path does not stop the remaining pictures.
void Save(AssetOutput& out, const Picture& picture, const std::string& resource) {
    if (picture.Save(out.PathFor(resource, ".png"))) out.Record(resource, ".png");
    else out.Fail("cannot write " + resource + ".png");
}

// ---------------------------------------------------------------- wheel faces

struct WheelFace {
    const char* resource;
    const char* label;  // empty: a blank face
    unsigned inner;     // centre colour
    unsigned outer;     // rim colour
    unsigned ring;      // border ring
};

// Balls owed by a hole read "×n"; fixed wins show the number of balls.
constexpr WheelFace kWheelFaces[] = {
    {"Image/END", "END", 0x8A8F99, 0x3A3D44, 0xC9CED6},
    {"Image/NEXT", "NEXT", 0x4FC3F7, 0x0D47A1, 0xE1F5FE},
    {"Image/odd2", "×2", 0x9CE46A, 0x2E7D32, 0xF1F8E9},
    {"Image/odd3", "×3", 0xFFF176, 0xF9A825, 0xFFFDE7},
    {"Image/odd4", "×4", 0xFFB74D, 0xE65100, 0xFFF3E0},
    {"Image/odd5", "×5", 0xFF8A80, 0xC62828, 0xFFEBEE},
    {"Image/odd10", "×10", 0xEA80FC, 0x6A1B9A, 0xF3E5F5},
    {"Image/odd50", "50", 0x80DEEA, 0x00838F, 0xE0F7FA},
    {"Image/odd100", "100", 0x90CAF9, 0x1565C0, 0xE3F2FD},
    {"Image/odd200", "200", 0xA5D6A7, 0x1B5E20, 0xE8F5E9},
    {"Image/odd300", "300", 0xC5E1A5, 0x33691E, 0xF1F8E9},
    {"Image/odd400", "400", 0xFFE0B2, 0xBF360C, 0xFFF3E0},
    {"Image/odd500", "500", 0xFFCC80, 0xEF6C00, 0xFFF8E1},
    {"Image/odd1000", "1000", 0xFFE082, 0xC17900, 0xFFFFFF},
    {"Image/odd2000", "2000", 0xFFD54F, 0xB26A00, 0xFFFFFF},
    {"Image/odd5000", "5000", 0xFFCA28, 0x8D4E00, 0xFFFFFF},
    {"Image/odd10000", "10000", 0xFFF59D, 0xFF6F00, 0xFFFFFF},
    {"Image/JPC", "JPC", 0xFF5252, 0x8E0000, 0xFFD740},
    {"Image/SAFE", "SAFE", 0x69F0AE, 0x00695C, 0xE0F2F1},
    {"Image/SJPC", "SJPC", 0xB388FF, 0x311B92, 0xFFD740},
    {"Image/EXJPC", "EXJPC", 0x424242, 0x000000, 0xFFD740},
    // The jackpots themselves, for the result panel and the history.
    {"Image/JP", "JP", 0xFFD740, 0xC62828, 0xFFFFFF},
    {"Image/SJP", "SJP", 0xE1BEE7, 0x4A148C, 0xFFFFFF},
    {"Image/EXJP", "EXJP", 0xFFFFFF, 0x212121, 0xFFD740},
    {"Image/DMY", "", 0, 0, 0},
};

void WheelFaces(AssetOutput& out) {
    constexpr int kSize = 256;
    constexpr float c = kSize / 2.0f;
    for (const WheelFace& face : kWheelFaces) {
        Picture p(kSize, kSize);
        // A blank face skips all the drawing but is still saved below, as the untouched 256×256
        // picture. Its zero colours in the table are therefore never used.
        if (*face.label) {
            const Rgba inner = Hex(face.inner), outer = Hex(face.outer);
            p.FillCircle(c, c, 124, Hex(face.ring));
            // The light centre lies at (0.42, 0.38), a little up and left of the middle. The
            // factor 1.6 makes the colour reach `outer` at a distance of 0.625, and the clamp
            // holds it there beyond that.
            p.FillCircle(c, c, 112, [&](float u, float v) {
                const float d = std::sqrt((u - 0.42f) * (u - 0.42f) + (v - 0.38f) * (v - 0.38f)) * 1.6f;
                return Mix(inner, outer, std::clamp(d, 0.0f, 1.0f));
            });
            // Made a std::string so that the text is compared; == on two char pointers would
            // compare addresses.
            if (std::string(face.resource) == "Image/EXJPC") {
                // A rainbow rim marks the extra chance.
                for (int i = 0; i < 48; ++i) {
                    // The 48 dots sit about 13.6 pixels apart on a circle of radius 104 (2π × 104
                    // / 48). With a diameter of 14 they just touch and form an unbroken rim, from
                    // radius 97 to 111, inside the 112 disc.
                    const float a = 2 * kPi * static_cast<float>(i) / 48.0f;
                    const float h = static_cast<float>(i) / 48.0f;
                    // Three cosines about a third of a turn apart give red, green and blue, and
                    // 0.5 + 0.5 × cos keeps each between 0 and 1. At h = 0 red is 1.0 while green
                    // and blue are about 0.26.
                    const Rgba hue{0.5f + 0.5f * std::cos(2 * kPi * h), 0.5f + 0.5f * std::cos(2 * kPi * (h - 0.33f)),
                                   0.5f + 0.5f * std::cos(2 * kPi * (h - 0.67f)), 1.0f};
                    p.FillCircle(c + 104 * std::cos(a), c + 104 * std::sin(a), 7, hue);
                }
            }
            p.FillRing(c, c, 100, 96, Rgba{1, 1, 1, 0.35f});
            TextStyle style;
            style.pixelSize = Picture::FitSize(out.font(), face.label, 120.0f, 176.0f);
            style.fill = {1, 1, 1, 1};
            style.fillBottom = Hex(0xFFF3C4);
            // The outline is a darkened rim colour, so it follows the table without a column of
            // its own.
            style.outline = Scale(outer, 0.45f);
            style.outlineWidth = 6.0f;
            style.shadowOffset = 5.0f;
            style.shadow = {0, 0, 0, 0.45f};
            p.DrawTextCentred(out.font(), face.label, c, c, style);
            // Gloss on the upper half.
            p.FillCircle(c - 20, c - 46, 60, Rgba{1, 1, 1, 0.12f});
        }
        Save(out, p, face.resource);
    }
}

// ---------------------------------------------------------------- digit sheet

void DigitSheet(AssetOutput& out) {
    constexpr int kCellW = 80, kCellH = 112;
    Picture p(kCellW * 10, kCellH);
    // The JSON is put together by hand. Digit 3 gives "Num3": [240, 0, 80, 112], and the entry for
    // 9 gets no comma because JSON allows none after the last member.
    std::string json = "{\n  \"sprites\": {\n";
    for (int d = 0; d < 10; ++d) {
        const std::string digit(1, static_cast<char>('0' + d));
        TextStyle style;
        style.pixelSize = 100.0f;
        style.fill = Hex(0xFFF8D0);
        style.fillBottom = Hex(0xFFB300);
        style.outline = Hex(0x7A1F00);
        style.outlineWidth = 5.0f;
        style.shadowOffset = 4.0f;
        // Centres the digit in its own cell: digit 3 is drawn around x = 3 × 80 + 40 = 280, y =
        // 56. The rectangles below use the same cell width, so the two must change together.
        p.DrawTextCentred(out.font(), digit, static_cast<float>(d * kCellW) + kCellW / 2.0f, kCellH / 2.0f, style);
        // Sprite rects count from the picture's lower left; one row fills the height.
        json += "    \"Num" + digit + "\": [" + std::to_string(d * kCellW) + ", 0, " + std::to_string(kCellW) + ", " +
                std::to_string(kCellH) + "]" + (d < 9 ? ",\n" : "\n");
    }
    json += "  }\n}\n";
    Save(out, p, "Image/Num0001");
    std::ofstream(out.PathFor("Image/Num0001", ".json")) << json;
    out.Record("Image/Num0001", ".json");
}

// ---------------------------------------------------------------- balls and wheels

struct Colourway {
    const char* name;
    unsigned base;
};

// The names become part of the file names: "blue" yields item_ball_blue, item_ball_blue_L,
// item_kuruun_blue and item_kuruun_blue_metal. Renaming an entry therefore changes four resource
// paths.
constexpr Colourway kItemColours[] = {
    {"blue", 0x1E6BFF}, {"red", 0xE53935}, {"purple", 0x8E24AA},
    {"black", 0x303036}, {"orange", 0xFF8F00}, {"green", 0x2E9E44},
};

// A shaded sphere lit from the upper left, with a highlight.
void PaintBall(Picture& p, float cx, float cy, float r, const Rgba& base, float gloss, float alpha) {
    // The shadow is painted before the ball, which hides its upper part. y grows downwards, so
    // adding to cy moves it below.
    p.FillCircle(cx + r * 0.08f, cy + r * 0.92f, r * 0.8f, Rgba{0, 0, 0, 0.18f * alpha});
    p.FillCircle(cx, cy, r, [&](float u, float v) {
        const float dx = u - 0.36f, dy = v - 0.32f;
        // The colour runs from 1.45 times the base at the lit spot to 0.35 times at a distance of
        // about 0.74 (1 / 1.35), and stays there further out.
        const float d = std::clamp(std::sqrt(dx * dx + dy * dy) * 1.35f, 0.0f, 1.0f);
        Rgba c = Mix(Scale(base, 1.45f), Scale(base, 0.35f), d);
        // Set after the mixing, so the result has the requested opacity whatever Scale and Mix did
        // to alpha.
        c.a = alpha;
        return c;
    });
    // The highlights follow `gloss` and not `alpha`, so the glass ball at alpha 0.45 still has a
    // bright spot of 0.9.
    p.FillCircle(cx - r * 0.32f, cy - r * 0.36f, r * 0.22f, Rgba{1, 1, 1, gloss});
    // The cap is needed because gloss × 1.6 passes 1 for the values in use: 0.7 gives 1.12 and 0.9
    // gives 1.44.
    p.FillCircle(cx - r * 0.38f, cy - r * 0.42f, r * 0.09f, Rgba{1, 1, 1, std::min(1.0f, gloss * 1.6f)});
}

// A turntable seen from above at a slant: a disc with holes round its ring.
void PaintWheel(Picture& p, const Rgba& base, bool metal, float alpha) {
    // Only the centre follows the picture's size; the radii are fixed in pixels. They suit the
    // 128-pixel item pictures, where a radius of 56 leaves 8 pixels at the sides.
    const float c = p.width() / 2.0f;
    p.FillCircle(c, c + 6, 56, Rgba{0, 0, 0, 0.25f * alpha});
    p.FillCircle(c, c, 56, [&](float u, float v) {
        // For metal, the absolute sine folds a slanted ramp into light and dark bands. The angle
        // runs from 0 to 8.5 radians, which is a little under three half-waves. Plain wheels only
        // darken from top to bottom.
        Rgba k = metal ? Mix(Scale(base, 1.6f), Scale(base, 0.55f), std::fabs(std::sin((u * 0.7f + v) * 5.0f)))
                       : Mix(Scale(base, 1.3f), Scale(base, 0.6f), v);
        k.a = alpha;
        return k;
    });
    p.FillRing(c, c, 56, 52, Rgba{1, 1, 1, 0.6f * alpha});
    for (int i = 0; i < 8; ++i) {
        // The half step puts the holes at 22.5°, 67.5° and so on, so none lies straight above or
        // beside the hub. They span radius 27 to 45, clear of both the hub at 14 and the rim at
        // 52.
        const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / 8.0f;
        p.FillCircle(c + 36 * std::cos(a), c + 36 * std::sin(a), 9, Rgba{0.05f, 0.05f, 0.08f, 0.9f * alpha});
    }
    p.FillCircle(c, c, 14, Rgba{0.95f, 0.95f, 1.0f, 0.85f * alpha});
}

// The dark rounded backdrop of an item picture. It has to be drawn before the item, since it would
// cover anything already there.
void Frame(Picture& p) {
    const float s = static_cast<float>(p.width());
    p.FillRoundRect(4, 4, s - 8, s - 8, 18, [](float, float v) { return Mix(Hex(0x2B3350), Hex(0x151A2C), v); });
    p.FillRoundRect(4, 4, s - 8, 10, 5, Rgba{1, 1, 1, 0.08f});
}

void ItemPictures(AssetOutput& out) {
    constexpr int kSize = 128;
    const std::string prefix = "Image/CustomItem/item_";
    for (const Colourway& cw : kItemColours) {
        const Rgba base = Hex(cw.base);
        Picture ball(kSize, kSize), glowing(kSize, kSize), wheel(kSize, kSize), metal(kSize, kSize);
        Frame(ball);
        PaintBall(ball, 64, 60, 40, base, 0.7f, 1.0f);
        Save(out, ball, prefix + "ball_" + cw.name);
        // The "L" balls glow.
        Frame(glowing);
        // Eight faint discs shrink from radius 60 to 42.5. They overlap most next to the ball and
        // only the largest reaches the outside, so the glow fades outwards without a gradient.
        for (int i = 8; i > 0; --i) {
            Rgba halo = Scale(base, 1.6f);
            halo.a = 0.05f;
            glowing.FillCircle(64, 60, 40.0f + static_cast<float>(i) * 2.5f, halo);
        }
        PaintBall(glowing, 64, 60, 40, Scale(base, 1.35f), 0.9f, 1.0f);
        glowing.FillRing(64, 60, 42, 39, Rgba{1, 1, 1, 0.5f});
        Save(out, glowing, prefix + "ball_" + cw.name + "_L");
        Frame(wheel);
        PaintWheel(wheel, base, false, 1.0f);
        Save(out, wheel, prefix + "kuruun_" + cw.name);
        Frame(metal);
        PaintWheel(metal, base, true, 1.0f);
        Save(out, metal, prefix + "kuruun_" + cw.name + "_metal");
    }
    // The glass pair has no colourway, so it is made once after the loop. Its alpha of 0.45 lets
    // the frame show through.
    Picture glassBall(kSize, kSize), glassWheel(kSize, kSize);
    Frame(glassBall);
    PaintBall(glassBall, 64, 60, 40, Hex(0xBFE9FF), 0.9f, 0.45f);
    glassBall.FillRing(64, 60, 40, 37, Rgba{1, 1, 1, 0.55f});
    Save(out, glassBall, prefix + "ball_skelton");
    Frame(glassWheel);
    PaintWheel(glassWheel, Hex(0xBFE9FF), false, 0.45f);
    Save(out, glassWheel, prefix + "kuruun_skelton");
}

// ---------------------------------------------------------------- ball looks

struct BallLook {
    const char* name;  // Ball type
    unsigned colour;
    bool glow;
};

constexpr BallLook kBallLooks[] = {
    {"Blue", 0x1E6BFF, false},        {"Red", 0xE53935, false},        {"Purple", 0x8E24AA, false},
    {"Black", 0x26262B, false},       {"Gold", 0xFFC107, false},       {"Green", 0x2E9E44, false},
    {"Blue_light", 0x64B5FF, true},   {"Red_light", 0xFF6E6E, true},   {"Purple_light", 0xD07CFF, true},
    {"Black_light", 0x6A6A80, true},  {"Gold_light", 0xFFE46B, true},  {"Green_light", 0x7CF29A, true},
    {"Skelton", 0xBFE9FF, false},     {"Fire", 0xFF5A1F, true},        {"Dark", 0x1A0F2E, false},
};

// Wrapped round a sphere (u around, v pole to pole): a band round the equator and
// a faint second band, so that rolling shows. Grey so that a material colour tints it.
Picture BallTexture(const Rgba& base) {
    Picture p(128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            // The half pixel samples at pixel centres, which keeps the pattern symmetric about the
            // equator. The band then takes rows 28 to 35, four on either side of the middle.
            const float v = (static_cast<float>(y) + 0.5f) / 64.0f;
            const float u = (static_cast<float>(x) + 0.5f) / 128.0f;
            const float band = std::fabs(v - 0.5f) < 0.06f ? 0.78f : 1.0f;
            // sin(4πu) crosses zero at each quarter turn, which makes four lines from pole to
            // pole, two pixels wide. The one at u = 0 is split between columns 127 and 0 and joins
            // up when the texture wraps. The lines stop at 0.1 from the equator, outside the
            // band's 0.06, so the two darkenings never multiply.
            const float seam = std::fabs(std::sin(u * 2 * kPi * 2.0f)) < 0.08f && std::fabs(v - 0.5f) > 0.1f ? 0.88f : 1.0f;
            Rgba c = Scale(base, band * seam);
            c.a = 1.0f;
            p.At(x, y) = c;
        }
    return p;
}

void BallLooks(AssetOutput& out) {
    // With a white base, only the greys of the band and seams remain.
    Save(out, BallTexture(Rgba{1, 1, 1, 1}), "Image/Ball/ball_pattern");
    for (const BallLook& look : kBallLooks) Save(out, BallTexture(Hex(look.colour)), std::string("Image/Ball/") + look.name);
}

// ---------------------------------------------------------------- cautions

struct Caution {
    const char* resource;
    const char* label;
    unsigned stripe;
};

constexpr Caution kCautions[] = {
    {"Image/Caution/JPC", "JACKPOT CHANCE", 0xFFD600},
    {"Image/Caution/SJPC", "SUPER JACKPOT CHANCE", 0xFF6464},
    {"Image/Caution/EXJPC", "EXTRA JACKPOT CHANCE", 0xFF0032},
};

void Cautions(AssetOutput& out) {
    constexpr int kW = 512, kH = 128;
    for (const Caution& caution : kCautions) {
        Picture p(kW, kH, Rgba{0.06f, 0.06f, 0.08f, 0.92f});
        const Rgba stripe = Hex(caution.stripe);
        for (int band = 0; band < 2; ++band) {
            // One row of stripes fills y 0 to 18 and the other y 110 to 128, leaving the middle
            // for the label.
            const float y0 = band == 0 ? 0.0f : kH - 18.0f;
            // Stripes lean 18 pixels to the right, so the loop starts left of the picture. The one
            // at x = -24 covers -6 to 6 at its lower edge and fills the corner. Stripes are 12
            // wide and 24 apart, so colour and gap are equal.
            for (int i = -2; i < kW / 24 + 2; ++i) {
                const float x = static_cast<float>(i) * 24.0f;
                p.FillPolygon({x, y0, x + 12, y0, x + 30, y0 + 18, x + 18, y0 + 18}, stripe);
            }
        }
        TextStyle style;
        style.pixelSize = Picture::FitSize(out.font(), caution.label, 60.0f, kW - 40.0f);
        style.fill = {1, 1, 1, 1};
        style.fillBottom = Mix(stripe, Rgba{1, 1, 1, 1}, 0.3f);
        style.outline = Scale(stripe, 0.35f);
        style.outlineWidth = 3.0f;
        p.DrawTextCentred(out.font(), caution.label, kW / 2.0f, kH / 2.0f, style);
        Save(out, p, caution.resource);
    }
    // A white glow that the caution images 0 and 1 tint.
    Picture flash(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float dx = (static_cast<float>(x) - 127.5f) / 128.0f, dy = (static_cast<float>(y) - 127.5f) / 128.0f;
            // Taking the larger of the two distances makes the glow follow the square edge; a root
            // of squares would give a round one.
            const float edge = std::max(std::fabs(dx), std::fabs(dy));
            // Clear for about 70 pixels either way from the centre, then rising towards the
            // border. At x = 0 the edge value is 0.996, which gives an alpha of about 0.99.
            flash.At(x, y) = Rgba{1, 1, 1, std::clamp((edge - 0.55f) / 0.45f, 0.0f, 1.0f)};
        }
    Save(out, flash, "Image/Caution/Flash");
}

// ---------------------------------------------------------------- UI shapes

void UiShapes(AssetOutput& out) {
    Picture button(256, 96);
    // The shadow ends at y = 94 and the face painted over it at y = 90, so a strip of 4 pixels
    // shows below. The knob gets its shadow in the same way.
    button.FillRoundRect(2, 4, 252, 90, 30, Rgba{0, 0, 0, 0.3f});
    button.FillRoundRect(2, 2, 252, 88, 30, [](float, float v) { return Mix(Hex(0xFFFFFF), Hex(0xD6DCE8), v); });
    button.FillRoundRect(10, 8, 236, 34, 16, Rgba{1, 1, 1, 0.5f});
    Save(out, button, "Image/UI/Button");
    Picture panel(256, 256);
    panel.FillRoundRect(0, 0, 256, 256, 24, [](float, float v) { return Mix(Hex(0xFFFFFF), Hex(0xE8ECF4), v); });
    Save(out, panel, "Image/UI/Panel");
    Picture knob(64, 64);
    knob.FillCircle(32, 33, 29, Rgba{0, 0, 0, 0.3f});
    knob.FillCircle(32, 31, 28, [](float, float v) { return Mix(Hex(0xFFFFFF), Hex(0xC8CFDC), v); });
    Save(out, knob, "Image/UI/Knob");
    Picture bar(256, 32);
    bar.FillRoundRect(0, 4, 256, 24, 12, Rgba{1, 1, 1, 1});
    Save(out, bar, "Image/UI/Bar");
}

// ---------------------------------------------------------------- cabinet

// Bands of light and dark across a polished part: without reflections, a chrome
// surface reads as chrome by the horizon line it mirrors.
void ChromeBands(AssetOutput& out) {
    Picture chrome(16, 256);
    for (int y = 0; y < 256; ++y) {
        // Brightness falls from 0.9 at the top to 0.35 at v = 0.7, drops there to 0.2, and climbs
        // by a square root to 1.0 at the bottom. At v = 0.775, for example, it is 0.2 + 0.8 ×
        // √0.25 = 0.6. That sudden step is the horizon line.
        const float v = (static_cast<float>(y) + 0.5f) / 256.0f;
        // The horizon sits where the pusher's top shows from under the back wall.
        float k = v < 0.7f ? 0.9f - 0.55f * (v / 0.7f) : 0.2f + 0.8f * std::sqrt((v - 0.7f) / 0.3f);
        // Two glints override the curve: rows 26 to 35, and a thinner one at rows 227 to 232.
        if (std::fabs(v - 0.12f) < 0.02f || std::fabs(v - 0.9f) < 0.012f) k = 1.0f;
        for (int x = 0; x < 16; ++x) chrome.At(x, y) = Mix(Hex(0x2A3040), Hex(0xF4F8FF), std::clamp(k, 0.0f, 1.0f));
    }
    Save(out, chrome, "Image/Cabinet/Chrome");
}

// The cabinet's back board: rays from a glowing centre, framed by a ring of bulbs.
void Backboard(AssetOutput& out) {
    constexpr int kSize = 512;
    constexpr int kRays = 24;
    Picture board(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f, dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            // atan2 gives -π to π, which this maps to 0 to 1 for a full turn round the centre.
            const float angle = std::atan2(dy, dx) / (2 * kPi) + 0.5f;
            // The turn is cut into 24 sectors, even ones light. The count must stay even: where
            // the angle jumps from 1 back to 0, dark sector 23 then meets light sector 0. With an
            // odd count two light rays would merge there.
            const bool lightRay = static_cast<int>(angle * kRays) % 2 == 0;
            // Doubled so that 1.0 is the middle of an edge. The pink centre has given way fully to
            // the ray colour at r = 0.625, which is 160 pixels out.
            const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
            const Rgba ray = lightRay ? Hex(0x7B2FBE) : Hex(0x3A1670);
            board.At(x, y) = Mix(Hex(0xFF9AE0), ray, std::clamp(r * 1.6f, 0.0f, 1.0f));
        }
    for (int i = 0; i < 32; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 32.0f;
        // The bulbs' circle has a radius of about 220 pixels, so the 11-pixel sockets end near
        // 231, just inside the ring that starts at about 233.
        const float cx = kSize / 2.0f + std::cos(a) * kSize * 0.43f, cy = kSize / 2.0f + std::sin(a) * kSize * 0.43f;
        board.FillCircle(cx, cy, 11.0f, Hex(0x20102E));
        // The dark socket goes first and the smaller bulb over it, which leaves a 3-pixel rim.
        board.FillCircle(cx, cy, 8.0f, i % 2 ? Hex(0x5CE1FF) : Hex(0xFF5CC8));
    }
    board.FillRing(kSize / 2.0f, kSize / 2.0f, kSize * 0.475f, kSize * 0.455f, Hex(0xD8DCE8));
    Save(out, board, "Image/Cabinet/Backboard");
}

// A strip of bulbs in a dark channel, for the lamp rails along the cabinet.
void LampStrip(AssetOutput& out) {
    Picture strip(256, 32, Hex(0x181420));
    for (int i = 0; i < 8; ++i) {
        // Centres run from 16 to 240 in steps of 32. With a radius of 12 the gaps are 8 pixels
        // between bulbs and 4 at either end, so strips laid end to end keep the spacing.
        const float cx = 16.0f + 32.0f * static_cast<float>(i);
        strip.FillCircle(cx, 16.0f, 12.0f, [](float u, float v) {
            const float dx = u - 0.4f, dy = v - 0.4f;
            return Mix(Hex(0xFFFFFF), Hex(0xFFD2F0), std::clamp(std::sqrt(dx * dx + dy * dy) * 2.0f, 0.0f, 1.0f));
        });
    }
    Save(out, strip, "Image/Cabinet/LampStrip");
}

}  // namespace

// Nothing is returned: a picture that could not be saved shows up only in the output's problem
// list, so the caller has to look there.
void ImageAssets::Generate(AssetOutput& out) {
    WheelFaces(out);
    DigitSheet(out);
    ItemPictures(out);
    BallLooks(out);
    Cautions(out);
    UiShapes(out);
    ChromeBands(out);
    Backboard(out);
    LampStrip(out);
}

}  // namespace assetgen
