/*
 * Pins down the easing curves, which map progress from 0 to 1 onto an eased value. One table lists
 * the curves with the values they start and end on, and the tests for ends, clamping and names
 * loop over it, so they are only as complete as that table; the first test guards this. Further
 * tests compare known values in the middle and sample curves densely to check their shape: steady
 * rise, overshoot or dying shake.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/easing.hpp"

namespace pf {
namespace {

// atEnd is 1 for the curves that travel to a target and 0 for punch, which returns to where it
// began.
struct CurveCase {
    Easing easing;
    const char* name;
    float atStart;
    float atEnd;
};

// Every curve, in the enum's order.
const std::vector<CurveCase> kCurves = {
    {Easing::easeInQuad, "easeInQuad", 0, 1},
    {Easing::easeOutQuad, "easeOutQuad", 0, 1},
    {Easing::easeInOutQuad, "easeInOutQuad", 0, 1},
    {Easing::easeInCubic, "easeInCubic", 0, 1},
    {Easing::easeOutCubic, "easeOutCubic", 0, 1},
    {Easing::easeInOutCubic, "easeInOutCubic", 0, 1},
    {Easing::easeInQuart, "easeInQuart", 0, 1},
    {Easing::easeOutQuart, "easeOutQuart", 0, 1},
    {Easing::easeInOutQuart, "easeInOutQuart", 0, 1},
    {Easing::easeInQuint, "easeInQuint", 0, 1},
    {Easing::easeOutQuint, "easeOutQuint", 0, 1},
    {Easing::easeInOutQuint, "easeInOutQuint", 0, 1},
    {Easing::easeInSine, "easeInSine", 0, 1},
    {Easing::easeOutSine, "easeOutSine", 0, 1},
    {Easing::easeInOutSine, "easeInOutSine", 0, 1},
    {Easing::easeInExpo, "easeInExpo", 0, 1},
    {Easing::easeOutExpo, "easeOutExpo", 0, 1},
    {Easing::easeInOutExpo, "easeInOutExpo", 0, 1},
    {Easing::easeInCirc, "easeInCirc", 0, 1},
    {Easing::easeOutCirc, "easeOutCirc", 0, 1},
    {Easing::easeInOutCirc, "easeInOutCirc", 0, 1},
    {Easing::linear, "linear", 0, 1},
    {Easing::spring, "spring", 0, 1},
    {Easing::easeInBounce, "easeInBounce", 0, 1},
    {Easing::easeOutBounce, "easeOutBounce", 0, 1},
    {Easing::easeInOutBounce, "easeInOutBounce", 0, 1},
    {Easing::easeInBack, "easeInBack", 0, 1},
    {Easing::easeOutBack, "easeOutBack", 0, 1},
    {Easing::easeInOutBack, "easeInOutBack", 0, 1},
    {Easing::easeInElastic, "easeInElastic", 0, 1},
    {Easing::easeOutElastic, "easeOutElastic", 0, 1},
    {Easing::easeInOutElastic, "easeInOutElastic", 0, 1},
    {Easing::punch, "punch", 0, 0},
};

// Gives n + 1 values, both ends included: with n at 2000 the steps are 0.0005 apart and the last
// progress is exactly 2000 / 2000 = 1.
std::vector<float> samples(Easing e, int n = 2000) {
    std::vector<float> v;
    for (int i = 0; i <= n; ++i) v.push_back(ease(e, static_cast<float>(i) / static_cast<float>(n)));
    return v;
}

// A curve added to the enum must be added to kCurves at the same position. The matching size and
// the index check together show that no curve is missing or listed twice, which the loops in the
// other tests rely on.
TEST(Easing, TableCoversEveryCurveInOrder) {
    ASSERT_EQ(kCurves.size(), static_cast<std::size_t>(kEasingCount));
    for (std::size_t i = 0; i < kCurves.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(kCurves[i].easing), i);
}

TEST(Easing, EndsAreExactAndTheCurveMeetsThem) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        // Exact equality on purpose: an object eased to a target must land on it. The usual
        // exponential formula alone would miss, giving 2^-10, about 0.00098, at progress 0.
        EXPECT_EQ(ease(c.easing, 0), c.atStart);
        EXPECT_EQ(ease(c.easing, 1), c.atEnd);
        // The curve itself runs into its ends rather than jumping there.
        EXPECT_NEAR(ease(c.easing, 1e-6f), c.atStart, 5e-3);
        // The tolerance leaves room for curves that are steep at an end. A circular one is about
        // sqrt(2e-6) = 0.0014 away from its end after a step of only 1e-6.
        EXPECT_NEAR(ease(c.easing, 1 - 1e-6f), c.atEnd, 5e-3);
    }
}

TEST(Easing, ProgressOutsideZeroToOneIsClamped) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ease(c.easing, -0.5f), c.atStart);
        EXPECT_EQ(ease(c.easing, 3), c.atEnd);
        // NaN compares false with everything, so it can slip through an ordinary range check; here
        // it has to count as the start.
        EXPECT_EQ(ease(c.easing, NAN), c.atStart);
    }
}

TEST(Easing, NamesRoundTrip) {
    for (const CurveCase& c : kCurves) {
        EXPECT_EQ(easingName(c.easing), c.name);
        EXPECT_EQ(easingFromName(c.name), c.easing) << c.name;
    }
    // Names match exactly: an empty name, wrong case, a trailing space and an unknown word must
    // each give an empty result, not some default curve.
    for (const char* bad : {"", "easeinquad", "easeInQuad ", "bounce"}) EXPECT_FALSE(easingFromName(bad)) << bad;
}

TEST(Easing, MiddleValuesOfTheStandardCurves) {
    struct Case {
        Easing easing;
        float t;
        float expected;
    };
    // The in-out curves are sampled on either side of the middle because each half has its own
    // formula: easeInOutQuad gives 2 * 0.25^2 = 0.125 at 0.25 and 1 - 0.5^2 / 2 = 0.875 at 0.75.
    // The four easeOutBounce points fall on its four arcs, which meet at 1/2.75, 2/2.75 and
    // 2.5/2.75. At 0.5, on the second arc, 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625, and
    // easeInBounce mirrors that to 0.234375.
    const std::vector<Case> cases = {
        {Easing::easeInQuad, 0.5f, 0.25f},
        {Easing::easeOutQuad, 0.5f, 0.75f},
        {Easing::easeInOutQuad, 0.25f, 0.125f},
        {Easing::easeInOutQuad, 0.75f, 0.875f},
        {Easing::easeInCubic, 0.5f, 0.125f},
        {Easing::easeOutCubic, 0.5f, 0.875f},
        {Easing::easeInOutCubic, 0.5f, 0.5f},
        {Easing::easeInOutCubic, 0.25f, 0.0625f},
        {Easing::easeInQuart, 0.5f, 0.0625f},
        {Easing::easeOutQuart, 0.5f, 0.9375f},
        {Easing::easeInOutQuart, 0.25f, 0.03125f},
        {Easing::easeInQuint, 0.5f, 0.03125f},
        {Easing::easeOutQuint, 0.5f, 0.96875f},
        {Easing::easeInOutQuint, 0.75f, 0.984375f},
        {Easing::easeInSine, 0.5f, 0.2928932f},
        {Easing::easeOutSine, 0.5f, 0.7071068f},
        {Easing::easeInOutSine, 0.25f, 0.1464466f},
        {Easing::easeInExpo, 0.5f, 0.03125f},
        {Easing::easeOutExpo, 0.5f, 0.96875f},
        {Easing::easeInOutExpo, 0.25f, 0.015625f},
        {Easing::easeInCirc, 0.5f, 0.1339746f},
        {Easing::easeOutCirc, 0.5f, 0.8660254f},
        {Easing::easeInOutCirc, 0.5f, 0.5f},
        {Easing::linear, 0.3f, 0.3f},
        {Easing::spring, 0.5f, 0.9647952f},
        {Easing::easeOutBounce, 0.5f, 0.765625f},
        {Easing::easeOutBounce, 0.2f, 0.3025f},
        {Easing::easeOutBounce, 0.8f, 0.94f},
        {Easing::easeOutBounce, 0.95f, 0.9845313f},
        {Easing::easeInBounce, 0.5f, 0.234375f},
        {Easing::easeInOutBounce, 0.25f, 0.1171875f},
        {Easing::easeInBack, 0.5f, -0.0876975f},
        {Easing::easeOutBack, 0.5f, 1.0876975f},
        {Easing::easeInOutBack, 0.25f, -0.0996818f},
        {Easing::easeInElastic, 0.5f, -0.015625f},
        {Easing::easeOutElastic, 0.5f, 1.015625f},
        {Easing::easeInOutElastic, 0.5f, 0.5f},
        {Easing::punch, 0.25f, -0.1530931f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease(c.easing, c.t), c.expected, 1e-5) << easingName(c.easing) << " at " << c.t;
}

// Spring, bounce, back, elastic and punch are left out, since they may turn back or leave the
// range.
TEST(Easing, PlainCurvesRiseSteadilyWithinZeroToOne) {
    const std::vector<Easing> plain = {
        Easing::easeInQuad,     Easing::easeOutQuad,    Easing::easeInOutQuad, Easing::easeInCubic,
        Easing::easeOutCubic,   Easing::easeInOutCubic, Easing::easeInQuart,   Easing::easeOutQuart,
        Easing::easeInOutQuart, Easing::easeInQuint,    Easing::easeOutQuint,  Easing::easeInOutQuint,
        Easing::easeInSine,     Easing::easeOutSine,    Easing::easeInOutSine, Easing::easeInExpo,
        Easing::easeOutExpo,    Easing::easeInOutExpo,  Easing::easeInCirc,    Easing::easeOutCirc,
        Easing::easeInOutCirc,  Easing::linear,
    };
    for (Easing e : plain) {
        SCOPED_TRACE(std::string(easingName(e)));
        std::vector<float> v = samples(e);
        // is_sorted accepts equal neighbours, so a flat stretch passes but the smallest step
        // backwards fails. The range limits below have no tolerance either.
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
        EXPECT_GE(*std::min_element(v.begin(), v.end()), 0.0f);
        EXPECT_LE(*std::max_element(v.begin(), v.end()), 1.0f);
    }
}

TEST(Easing, LivelyCurvesOvershootOrDipAsExpected) {
    struct Case {
        Easing easing;
        // Both flags are checked in both directions: a false means the curve must not leave the
        // range on that side, as with the three bounces, which turn back but stay between 0 and 1.
        bool above;  // goes past 1 somewhere
        bool below;  // dips under 0 somewhere
    };
    const std::vector<Case> cases = {
        {Easing::easeOutBack, true, false},   {Easing::easeInBack, false, true},
        {Easing::easeInOutBack, true, true},  {Easing::easeOutElastic, true, false},
        {Easing::easeInElastic, false, true}, {Easing::easeInOutElastic, true, true},
        {Easing::spring, true, false},        {Easing::easeOutBounce, false, false},
        {Easing::easeInBounce, false, false}, {Easing::easeInOutBounce, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easingName(c.easing)));
        std::vector<float> v = samples(c.easing);
        // The margin of 0.01 keeps rounding from counting as an overshoot. The limits of 1.4 and
        // -0.4 below stop a curve from swinging wildly.
        EXPECT_EQ(*std::max_element(v.begin(), v.end()) > 1.01f, c.above);
        EXPECT_EQ(*std::min_element(v.begin(), v.end()) < -0.01f, c.below);
        EXPECT_LE(*std::max_element(v.begin(), v.end()), 1.4f);
        EXPECT_GE(*std::min_element(v.begin(), v.end()), -0.4f);
    }
}

TEST(Easing, SpringSettlesOnOne) {
    // The spring may pass 1 earlier on, but over the last fifth it has to stay within 0.01 of it,
    // so that the motion ends without a visible jump.
    for (float t = 0.8f; t <= 1; t += 0.01f) EXPECT_NEAR(ease(Easing::spring, t), 1, 0.01) << t;
}

TEST(Easing, PunchShakesBothWaysAndDiesDown) {
    std::vector<float> v = samples(Easing::punch);
    EXPECT_GT(*std::max_element(v.begin(), v.end()), 0.3f);
    EXPECT_LT(*std::min_element(v.begin(), v.end()), -0.1f);
    // Over the last 30 percent the shake must be nearly gone, since punch ends on 0 and a larger
    // remainder would snap back there.
    for (float t = 0.7f; t <= 1; t += 0.01f) EXPECT_LT(std::fabs(ease(Easing::punch, t)), 0.01f) << t;
}

}  // namespace
}  // namespace pf
