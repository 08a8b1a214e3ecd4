// The cleaning scene held in the towel's wipe for the benchmarks, either as in
// play (the box's gear sparkles going) or with every particle effect of the
// scene going at once, the reward stars bursting every second. The spots are
// made dirty again before each frame, so the wipe never ends.
#pragma once

#include <filesystem>
#include <string>

#include "app/core/game.hpp"
#include "game/game_manager.hpp"
#include "platform/null/null_services.hpp"
#include "tools/drag.hpp"

namespace pf {

struct CleaningWipe {
    NullDevices devices;
    Game game{std::filesystem::path(PF_SOURCE_DIR) / "assets", devices.services()};
    bool everyEffect;
    long frames = 0;

    explicit CleaningWipe(bool everyEffect) : everyEffect(everyEffect) {
        std::string error;
        game.launch(error);
        Runtime& rt = game.runtime();
        rt.loadSceneNow(2);
        rt.frames(60);
        GameObject& towel = *rt.tryFind("Towel");
        towel.setPosition({2.81005f, 0.948849f, 0});
        towel.add<Drag>();
        rt.frame();
        rt.tryFind("Gearparticles")->particles().play();
        if (everyEffect)
            for (const char* p : {"Drops", "DryerParticles", "StarsParticles", "Gearparticles1"})
                rt.tryFind(p)->particles().play();
        pointer(PointerKind::press, towel.position());
        rt.frame();
        pointer(PointerKind::move, {-0.5f, -0.2f, 0});
        rt.frames(120);
    }
    void pointer(PointerKind kind, Vec3 world) {
        Runtime& rt = game.runtime();
        rt.pushPointer({kind, rt.camera().worldToScreen(world), PointerSource::script});
    }
    // One frame of the wipe.
    void frame() {
        Runtime& rt = game.runtime();
        for (const char* s : {"Spot1", "Spot2", "Spot3", "Spot4", "Spot5"}) setAlpha(*rt.tryFind(s), 1);
        if (everyEffect && ++frames % 60 == 0) {
            ParticleEffect& stars = rt.tryFind("StarsParticles")->particles();
            stars.stop();
            stars.play();
        }
        rt.frame();
    }
    bool wiping() { return game.runtime().tryFind("Towel")->tryGet<Drag>() != nullptr; }
};

}  // namespace pf
