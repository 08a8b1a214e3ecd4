// The cost of a drag frame of a DragAlphaDECMulti rubbing all ten of its sprites
// at once, in scenes of several sizes (each reference is checked against the
// living objects on every use), against the same frame with the tool not held.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/core/components.hpp"
#include "game/particle_presets.hpp"
#include "game/sounds.hpp"
#include "platform/art.hpp"
#include "platform/particles.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/synth.hpp"
#include "tools/drag_alpha_dec_multi.hpp"

namespace pf {
namespace {

// Writes a scene as JSON text, parses it against the registry, art, sounds and particle looks
// filled in just before, and instantiates it in a bare Runtime. One frame runs, the tool is
// pressed or left alone, a second frame takes that in, and from then on each timed iteration is
// one frame. The first argument is the number of filler objects, the second whether the tool is
// held.
void BM_DragFrameOfATenSpriteFadingTool(benchmark::State& state) {
    Registry registry;
    registerGameComponents(registry);
    SoundBook sounds;
    registerGameSounds(sounds);
    ParticleLooks looks;
    registerGameParticles(looks);
    ArtLibrary art{std::filesystem::path(PF_SOURCE_DIR) / "assets" / "art"};
    // The component is still open where this literal ends: the loop below adds spr1 to spr10,
    // naming s1 to s10, and the next literal closes it.
    std::string objects = R"({"name": "tool", "sortingOrder": 0, "collider": {"size": [1, 1]},
        "components": [{"type": "DragAlphaDECMulti", "rectSpr": "tool", "decreasingValue": 1e-9,
                        "sound": "rub", "stars": "stars", "targetObject": "tool", "actionName": "x")";
    for (int k = 1; k <= 10; ++k) objects += ", \"spr" + std::to_string(k) + "\": \"s" + std::to_string(k) + "\"";
    objects += R"(}]}, {"name": "rub", "audio": {"clip": "towel", "loop": true}},
        {"name": "stars", "particles": {"preset": "reward_stars"}})";
    for (int k = 1; k <= 10; ++k)
        objects += R"(, {"name": "s)" + std::to_string(k) + R"(", "sprite": {"collection": "common", "name": "next"}})";
    // Fillers have a name and nothing else, so they only lengthen the object list: 13 objects
    // without them, 1013 with 1000.
    for (int i = 0; i < state.range(0); ++i) objects += R"(, {"name": "filler)" + std::to_string(i) + "\"}";
    std::string error;
    auto desc = parseScene("{\"scene\": 4, \"objects\": [" + objects + "]}", "bench.json", {&registry, &art, &sounds, &looks}, error);
    if (!desc) {
        state.SkipWithError(error.c_str());
        return;
    }
    Runtime rt;
    rt.setRegistry(&registry);
    rt.setSounds(&sounds);
    rt.setParticleLooks(&looks);
    rt.setArt(&art);
    rt.instantiate(*desc);
    rt.frame();
    bool held = state.range(1) != 0;
    // No release is pushed afterwards, so this one press lasts through the timed loop.
    if (held) rt.pushPointer({PointerKind::press, rt.camera().worldToScreen({0, 0, 0}), PointerSource::script});
    rt.frame();
    for (auto _ : state) rt.frame();
    if (held && !(rt.find("tool").get<DragAlphaDECMulti>().alphaVar10 > 0))
        state.SkipWithError("the sprites were not rubbed");
}
BENCHMARK(BM_DragFrameOfATenSpriteFadingTool)->ArgsProduct({{0, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pf
