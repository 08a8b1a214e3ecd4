// The easing curves of the tweening facility, by their standard names.
#pragma once

#include <optional>
#include <string_view>

namespace pf {

enum class Easing {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};
inline constexpr int kEasingCount = 33;

// Progress along the curve for t in [0, 1]: 0 at t = 0 and 1 at t = 1 for every
// curve but punch, which shakes and settles back to 0.
float ease(Easing e, float t);

std::string_view easingName(Easing e);
std::optional<Easing> easingFromName(std::string_view name);

}  // namespace pf
