// Every action of a play-through is heard: the headless dump's "sounds" lists the
// clips started since the previous dump, and the demo plays both phones.
#include <map>
#include <string>
#include <vector>

#include "app/core/demo.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

// The "sounds" list of a dump.
std::vector<std::string> soundsOf(const std::string& dump) {
    std::vector<std::string> names;
    const std::string key = "\"sounds\": [";
    std::size_t at = dump.find(key);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no sounds key in the dump";
        return names;
    }
    const std::size_t end = dump.find(']', at);
    for (at = dump.find('"', at + key.size()); at < end; at = dump.find('"', at + 1)) {
        const std::size_t close = dump.find('"', at + 1);
        names.push_back(dump.substr(at + 1, close - at - 1));
        at = close;
    }
    return names;
}

using SoundsHeard = GameFixture;

TEST_F(SoundsHeard, TheDumpListsTheSoundsStartedSinceTheLastDumpInOrder) {
    rt().frames(240);  // Play has dropped onto the screen
    dumpState(rt());
    tap("Play_Button");
    rt().frames(3);
    EXPECT_EQ(soundsOf(dumpState(rt())), std::vector<std::string>{"tap"});
    EXPECT_TRUE(soundsOf(dumpState(rt())).empty());
}

// What each repair action must be heard with, and how often in one repair.
struct Heard {
    const char* sound;
    int times;
};

constexpr Heard kRepairSounds[] = {
    {"screw_drop", 4}, {"screw_turn", 4}, {"laser", 1}, {"pliers", 1},
    {"current", 2},    {"jumper", 1},     {"stars", 4}, {"power_on", 1},
};

TEST_F(SoundsHeard, BothPhonesPlayedThroughEveryActionIsHeard) {
    DemoPlayer demo(rt(), 2);
    struct Window {
        int round, scene;
        DemoStep step;
        std::vector<std::string> sounds;
    };
    std::vector<Window> windows;
    std::map<int, std::vector<std::string>> repairSounds;  // by round
    int scene = -1;
    std::size_t step = 0;
    dumpState(rt());
    for (int frame = 0; frame < 60 * 600 && !demo.finished(); ++frame) {
        demo.beforeFrame();  // it follows a scene load here, so its step belongs to the scene now loaded
        const bool same = rt().currentScene() == scene && demo.step() == step;
        rt().frame();
        if (!devices.capture.pending.empty()) devices.capture.complete();
        if (same) continue;
        // Each window runs from a step's start to the next one's: the step's action and what it sets off.
        std::vector<std::string> sounds = soundsOf(dumpState(rt()));
        if (!windows.empty()) {
            Window& w = windows.back();
            w.sounds = sounds;
            if (w.scene == 3) repairSounds[w.round].insert(repairSounds[w.round].end(), sounds.begin(), sounds.end());
        }
        scene = rt().currentScene();
        step = demo.step();
        const std::vector<DemoStep> steps = DemoPlayer::stepsFor(scene, GameManager::Instance().i_selectedMobile);
        if (step < steps.size()) windows.push_back({demo.round(), scene, steps[step], {}});
    }
    ASSERT_TRUE(demo.finished());
    for (const Window& w : windows) {
        if (w.step.kind == DemoStep::pause || w.step.ifShown) continue;  // an album left shut is passed by
        EXPECT_FALSE(w.sounds.empty()) << "round " << w.round << ", scene " << w.scene << ": " << w.step.object;
        if (w.step.kind != DemoStep::drag) continue;
        int besidesTaps = 0;
        for (const std::string& s : w.sounds) besidesTaps += s != "tap";
        EXPECT_GT(besidesTaps, 0) << "round " << w.round << ", scene " << w.scene << ": " << w.step.object;
    }
    ASSERT_EQ(repairSounds.size(), 2u);
    for (const auto& [round, sounds] : repairSounds)
        for (const Heard& h : kRepairSounds)
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), h.sound), h.times) << "round " << round << ": " << h.sound;
}

}  // namespace
}  // namespace pf
