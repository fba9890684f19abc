/*
 * Checks the curve that turns a light's intensity into the strength used for drawing, first at
 * chosen values and then in a fine sweep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/gfx/LightResponse.h"

namespace {

using eng::LightResponse;

TEST(LightResponse, KeepsOrdinaryLightsAndBoundsTurnedUpOnes) {
    struct Case {
        float intensity, low, high;
    } const cases[] = {
        {0.0f, 0.0f, 0.0f},    {0.55f, 0.55f, 0.55f}, {1.0f, 1.0f, 1.0f},
        {2.0f, 1.6f, 1.8f},    {120.0f, 5.0f, 6.5f},  // the payout's lamp at full strength
        {-3.0f, 0.0f, 0.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
    };
    // Equal bounds pin an exact result. NaN fails both comparisons, so the NaN case also proves
    // that a real number comes back.
    for (const Case& c : cases) {
        const float s = LightResponse::Strength(c.intensity);
        EXPECT_GE(s, c.low) << c.intensity;
        EXPECT_LE(s, c.high) << c.intensity;
    }
}

TEST(LightResponse, GrowsSmoothlyWithoutAStepAtFullStrength) {
    // A lamp that fades up through 1 must not jump or dip.
    float previous = 0.0f;
    // Each step adds 0.05, so the limit of 0.051 allows a slope of about one plus rounding.
    for (float i = 0.0f; i <= 130.0f; i += 0.05f) {
        const float s = LightResponse::Strength(i);
        EXPECT_GE(s, previous) << i;
        EXPECT_LT(s - previous, 0.051f) << i;
        previous = s;
    }
}

}  // namespace
