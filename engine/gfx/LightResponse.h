#pragma once
// How brightly the scene's lights show. A scene's light intensity is a designer's
// number that a sequence may turn up a hundredfold (a payout's lamp rises to 120);
// taken as it stands it would drown every colour in white. Past full strength a
// light grows by the logarithm of its intensity, and the shaders' tone curve rolls
// the brightest pixels off towards full scale while keeping their hue.
namespace eng {

class LightResponse {
public:
    // Pixel brightness (of a pixel's brightest channel) up to which the tone curve
    // leaves colours as lit; above it the curve bends smoothly towards 1.
    static constexpr float kToneKnee = 0.75f;

    // The multiplier of a light's colour for a scene intensity: the intensity itself
    // up to 1, then 1 + ln(intensity), so 120 lights about six times as strongly as 1.
    static float Strength(float intensity);
};

}  // namespace eng
