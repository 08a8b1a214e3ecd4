/*
 * Registers the game's particle effects by name, together with the palette they share, and then
 * picks the default. Each preset sets either a rate, for a steady stream, or a burst, for a single
 * puff, never both. The initializers are designated, so fields must stay in the struct's
 * declaration order or the code will not compile, and a field left out keeps the struct's own
 * default. In each preset fadeIn plus fadeOut is less than the shortest life, which leaves every
 * particle some time at full strength; keep that when shortening a life.
 */
#include "game/particle_presets.hpp"

#include "platform/particles.hpp"

namespace pf {
namespace {

// Splits a 0xRRGGBB number into channels from 0 to 1, with alpha given apart. For 0x4CC9F0 the
// bytes are 76, 201 and 240, which become about 0.30, 0.79 and 0.94.
constexpr Rgba hex(std::uint32_t rgb, float a = 1) {
    // The mask drops the higher channels left after the shift; without it, green and blue would
    // carry red's bits too.
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), a};
}

constexpr Rgba kBlue = hex(0x4CC9F0);
constexpr Rgba kGreen = hex(0x80ED99);
constexpr Rgba kYellow = hex(0xFFD166);
constexpr Rgba kPink = hex(0xEF476F);
constexpr Rgba kViolet = hex(0x9B5DE5);
constexpr Rgba kWhite = hex(0xF8F9FB);
constexpr Rgba kSky = hex(0xCDEAFE);

}  // namespace

void registerGameParticles() {
    // A slow, sparse stream. At 5.5 a second and at most 2.3 seconds of life, about 13 are alive
    // at once, so the cap of 20 does not cut the stream; raising the rate or the life means
    // checking that product again.
    ParticleSystem::addPreset({.name = "gear_sparkles",
                               .art = {"gear", "spark"},
                               .colors = {kYellow, kBlue, kWhite},
                               .rate = 5.5f,
                               .maxLive = 20,
                               .areaHalf = {0.4f, 0.15f},
                               .direction = 90,
                               .spread = 110,
                               .speed = {0.25f, 0.6f},
                               .life = {1.7f, 2.3f},
                               .size = {0.12f, 0.24f},
                               .spin = {20, 60},
                               .endScale = 0.8f,
                               .gravity = -0.05f,
                               .drag = 0.3f,
                               .fadeIn = 0.4f,
                               .fadeOut = 0.6f,
                               .alpha = 0.9f});
    // A small twinkle at a held tool, at every tenth of its count.
    ParticleSystem::addPreset({.name = "progress_sparkle",
                               .art = {"spark", "star"},
                               .colors = {kYellow, kWhite, kBlue},
                               .burst = 8,
                               .maxLive = 24,
                               .areaHalf = {0.1f, 0.1f},
                               .ring = true,
                               .spread = 20,
                               .speed = {0.6f, 0.9f},
                               .life = {0.9f, 1.0f},
                               .size = {0.2f, 0.32f},
                               .spin = {90, 200},
                               .endScale = 0.2f,
                               .drag = 2.0f,
                               .fadeIn = 0.03f,
                               .fadeOut = 0.6f});
    // A cap of 72 is three bursts of 24, so rewards that come close together have room to overlap.
    // The other burst presets keep the same ratio, 8 to 24 and 32 to 96; raise burst and maxLive
    // together.
    ParticleSystem::addPreset({.name = "reward_stars",
                               .art = {"star"},
                               .colors = {kYellow, kPink, kWhite},
                               .burst = 24,
                               .maxLive = 72,
                               .areaHalf = {0.15f, 0.15f},
                               .direction = 0,
                               .spread = 15,
                               .speed = {2.0f, 3.5f},
                               .life = {1.0f, 1.2f},
                               .size = {0.22f, 0.36f},
                               .spin = {90, 270},
                               .endScale = 0.3f,
                               .gravity = 1.5f,
                               .drag = 1.2f,
                               .fadeIn = 0.05f,
                               .fadeOut = 0.45f});
    // The high rate is balanced by the short life: 60 a second for at most 0.55 seconds is about
    // 33 alive, under the cap of 48. Lengthening the life also carries the drops farther, past
    // where the mist is meant to land. Spin is zero and tumble off, so the drops do not turn.
    ParticleSystem::addPreset({.name = "spray_drops",
                               .art = {"drop"},
                               .colors = {kSky, kWhite, kBlue},
                               .rate = 60,
                               .maxLive = 48,
                               .areaHalf = {0.06f, 0.06f},
                               .direction = 195,
                               .spread = 22,
                               .speed = {1.6f, 2.4f},  // a short mist that lands on the phone's face
                               .life = {0.35f, 0.55f},
                               .size = {0.05f, 0.1f},
                               .spin = {0, 0},
                               .endScale = 0.6f,
                               .gravity = 4.0f,
                               .drag = 0.5f,
                               .fadeIn = 0.03f,
                               .fadeOut = 0.2f,
                               .tumble = false});
    // The puffs grow as they age: with an endScale of 2.2, one that starts at 0.4 ends at 0.88.
    // About 22 are alive at most, from 24 a second and 0.9 seconds, so the cap of 36 leaves some
    // room.
    ParticleSystem::addPreset({.name = "dryer_air",
                               .art = {"puff"},
                               .colors = {kWhite, kSky},
                               .rate = 24,
                               .maxLive = 36,
                               .areaHalf = {0.15f, 0.15f},
                               .direction = 180,
                               .spread = 24,
                               .speed = {1.8f, 2.6f},
                               .life = {0.7f, 0.9f},
                               .size = {0.25f, 0.4f},
                               .spin = {10, 40},
                               .endScale = 2.2f,
                               .gravity = -0.3f,
                               .drag = 1.0f,
                               .fadeIn = 0.15f,
                               .fadeOut = 0.4f,
                               .alpha = 0.7f});
    // The narrow speed range, 2.6 to 3.2, keeps the particles close together as they fly out, so
    // the ring still reads as a ring; a wider range would blur it into a cloud.
    ParticleSystem::addPreset({.name = "power_on_burst",
                               .art = {"spark", "star"},
                               .colors = {kBlue, kGreen, kYellow},
                               .burst = 32,
                               .maxLive = 96,
                               .areaHalf = {0.1f, 0.1f},
                               .ring = true,
                               .direction = 0,
                               .spread = 8,
                               .speed = {2.6f, 3.2f},
                               .life = {0.8f, 1.0f},
                               .size = {0.16f, 0.28f},
                               .spin = {60, 180},
                               .endScale = 0.4f,
                               .gravity = 0.3f,
                               .drag = 1.5f,
                               .fadeIn = 0.04f,
                               .fadeOut = 0.4f});
    // areaHalf holds half sizes, so 6.0 spreads the confetti over a strip 12 units wide. The long
    // life needs the large cap: 15 a second for up to 4.4 seconds is 66 alive, under 90. No
    // endScale or drag is set here, so both stay at the struct's defaults.
    ParticleSystem::addPreset({.name = "final_celebration",
                               .art = {"confetti"},
                               .colors = {kBlue, kGreen, kYellow, kPink, kViolet, kWhite, kSky},
                               .rate = 15,
                               .maxLive = 90,
                               .areaHalf = {6.0f, 0.2f},
                               .direction = 270,
                               .spread = 20,
                               .speed = {1.2f, 1.7f},
                               .life = {3.6f, 4.4f},
                               .size = {0.12f, 0.2f},
                               .spin = {90, 240},
                               .gravity = 0.1f,
                               .sway = 0.9f,
                               .swayRate = {0.5f, 0.9f},
                               .fadeIn = 0.3f,
                               .fadeOut = 0.6f});
    // Gravity is negative here, against the positive value that pulls the spray drops down, so the
    // bubbles keep rising while drag slows them. At most about 17 are alive, from 10 a second and
    // 1.7 seconds, well under the cap of 30.
    ParticleSystem::addPreset({.name = "bubbles",
                               .art = {"bubble"},
                               .colors = {kSky, kWhite, kBlue, kViolet},
                               .rate = 10,
                               .maxLive = 30,
                               .areaHalf = {0.5f, 0.15f},
                               .direction = 90,
                               .spread = 40,
                               .speed = {0.5f, 0.9f},
                               .life = {1.3f, 1.7f},
                               .size = {0.15f, 0.35f},
                               .spin = {0, 0},
                               .endScale = 1.2f,
                               .gravity = -0.2f,
                               .drag = 0.8f,
                               .sway = 0.6f,
                               .swayRate = {1.0f, 1.6f},
                               .fadeIn = 0.2f,
                               .fadeOut = 0.4f,
                               .alpha = 0.85f,
                               .tumble = false});
    // The name must match a preset added above, so rename both together.
    ParticleSystem::setDefaultPreset("gear_sparkles");
}

}  // namespace pf
