/*
 * Turns linear progress into eased progress and maps curves to their names and back. ease()
 * answers both ends itself and passes curve() only values strictly between 0 and 1, so the
 * formulas there need not be exact at the ends. Except for the sine, the in-out curves are built
 * by inOut() from an ease-in half. Both name lookups use the enum's value as an index into one
 * table, so table and enum must keep the same order.
 */
#include "platform/easing.hpp"

#include <array>
#include <cmath>

namespace pf {

namespace {

constexpr float kPi = 3.14159265f;
// Sets the depth of the swing past the end: easeInBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1, where t is 1/d, 2/d and 2.5/d. For t = 0.5 the second
// applies: t becomes about -0.045 and the result is 0.0156 + 0.75, about 0.766.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float pow4(float u) { return u * u * u * u; }
float pow5(float u) { return u * u * u * u * u; }

// Mirrors an ease-in curve f into its ease-in-out form.
template <class F>
float inOut(float t, F f) {
    // With f(u) = u * u, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The halves join at 0.5
    // only if f(1) is 1.
    return t < 0.5f ? f(2 * t) / 2 : 1 - f(2 - 2 * t) / 2;
}

float curve(Easing e, float t) {
    switch (e) {
    case Easing::easeInQuad: return t * t;
    case Easing::easeOutQuad: return 1 - (1 - t) * (1 - t);
    case Easing::easeInOutQuad: return inOut(t, [](float u) { return u * u; });
    case Easing::easeInCubic: return t * t * t;
    case Easing::easeOutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Easing::easeInOutCubic: return inOut(t, [](float u) { return u * u * u; });
    case Easing::easeInQuart: return pow4(t);
    case Easing::easeOutQuart: return 1 - pow4(1 - t);
    case Easing::easeInOutQuart: return inOut(t, pow4);
    case Easing::easeInQuint: return pow5(t);
    case Easing::easeOutQuint: return 1 - pow5(1 - t);
    case Easing::easeInOutQuint: return inOut(t, pow5);
    case Easing::easeInSine: return 1 - std::cos(t * kPi / 2);
    case Easing::easeOutSine: return std::sin(t * kPi / 2);
    case Easing::easeInOutSine: return (1 - std::cos(kPi * t)) / 2;
    // Near t = 0 this is about 0.001, not 0; ease() supplies the exact 0.
    case Easing::easeInExpo: return std::exp2(10 * t - 10);
    case Easing::easeOutExpo: return 1 - std::exp2(-10 * t);
    case Easing::easeInOutExpo: return inOut(t, [](float u) { return std::exp2(10 * u - 10); });
    case Easing::easeInCirc: return 1 - std::sqrt(1 - t * t);
    case Easing::easeOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Easing::easeInOutCirc: return inOut(t, [](float u) { return 1 - std::sqrt(1 - u * u); });
    case Easing::linear: return t;
    // The cosine is zero at t = 1, so the fading swing ends on the target.
    case Easing::spring: return 1 - std::exp(-6 * t) * std::cos(4.5f * kPi * t);
    case Easing::easeInBounce: return 1 - outBounce(1 - t);
    case Easing::easeOutBounce: return outBounce(t);
    case Easing::easeInOutBounce: return inOut(t, [](float u) { return 1 - outBounce(1 - u); });
    case Easing::easeInBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Easing::easeOutBack: {
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Easing::easeInOutBack: return inOut(t, [](float u) { return ((kBackInOut + 1) * u - kBackInOut) * u * u; });
    // Period 0.3 of the unit interval; the in-out form stretches it to 0.45 over each half.
    case Easing::easeInElastic: return -std::exp2(10 * t - 10) * std::sin((t - 1.075f) * 2 * kPi / 0.3f);
    // The shift of 0.075 is a quarter period: the sine is -1 at t = 0 and cancels the added 1.
    case Easing::easeOutElastic: return std::exp2(-10 * t) * std::sin((t - 0.075f) * 2 * kPi / 0.3f) + 1;
    case Easing::easeInOutElastic:
        return inOut(t, [](float u) { return -std::exp2(10 * u - 10) * std::sin((u - 1.1125f) * 2 * kPi / 0.45f); });
    // Swings around 0 instead of 1, reaching about 0.59 at t = 0.075.
    case Easing::punch: return std::exp2(-10 * t) * std::sin(2 * kPi * t / 0.3f);
    }
    return t;
}

// In the enum's order; a name left out at the end would leave an empty entry, not a compile error.
constexpr std::array<std::string_view, kEasingCount> kNames = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

}  // namespace

float ease(Easing e, float t) {
    // The ends are exact so a tween lands on its destination; !(t > 0) also catches NaN.
    if (!(t > 0)) return 0;
    // Holding the end value also keeps t above 1 from easeInCirc's square root, which would be
    // negative inside.
    if (t >= 1) return e == Easing::punch ? 0.0f : 1.0f;
    return curve(e, t);
}

std::string_view easingName(Easing e) {
    auto i = static_cast<std::size_t>(e);
    // A negative value becomes a huge index in the cast, so one test covers both sides.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Easing> easingFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Easing>(i);
    return std::nullopt;
}

}  // namespace pf
