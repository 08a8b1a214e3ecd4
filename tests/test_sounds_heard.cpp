// Every action of a play-through is heard: the headless dump's "sounds" lists the
// clips started since the previous dump, and the demo plays both phones.
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/demo.hpp"
#include "game/sounds.hpp"
#include "tests/game_content.hpp"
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
    {"current", 2},    {"jumper", 1},     {"power_on", 1},
};
// The repair's successes: the box, the laser, the pliers, the jacks, the meter, the jumper and the display.
constexpr int kRepairSuccesses = 7;

bool isSuccess(const std::string& clip) {
    const std::vector<std::string> family = gameSounds().members(kSuccessSound);
    return std::find(family.begin(), family.end(), clip) != family.end();
}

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
        const std::vector<DemoStep>& steps = demo.steps();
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
    for (const auto& [round, sounds] : repairSounds) {
        for (const Heard& h : kRepairSounds)
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), h.sound), h.times) << "round " << round << ": " << h.sound;
        EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), isSuccess), kRepairSuccesses) << "round " << round;
    }
}

// Two rounds of the demo, every scene change included: each job ends with a clip of the success family and
// never the one the job before ended with; the result screen comes in with its fanfare; the music starts once.
TEST_F(SoundsHeard, NoTwoJobsInARowEndTheSameAndTheMusicIsNeverRestarted) {
    DemoPlayer demo(rt(), 2);
    std::vector<std::string> heard = soundsOf(dumpState(rt()));
    std::vector<int> finalEntries;
    int scene = rt().currentScene();
    for (int frame = 0; frame < 60 * 600 && !demo.finished(); ++frame) {
        demo.beforeFrame();
        rt().frame();
        if (!devices.capture.pending.empty()) devices.capture.complete();
        std::vector<std::string> now = soundsOf(dumpState(rt()));
        if (rt().currentScene() != scene && rt().currentScene() == 4) finalEntries.push_back(int(heard.size()));
        scene = rt().currentScene();
        heard.insert(heard.end(), now.begin(), now.end());
    }
    ASSERT_TRUE(demo.finished());
    std::vector<std::string> ends;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(ends), isSuccess);
    EXPECT_EQ(ends.size(), 2u * (4 + kRepairSuccesses)) << "the cleaning's box, spray, towel and dryer, the repair's";
    for (std::size_t i = 1; i < ends.size(); ++i) EXPECT_NE(ends[i], ends[i - 1]) << "job " << i;
    std::set<std::string> kinds(ends.begin(), ends.end());
    EXPECT_GE(kinds.size(), 4u);
    ASSERT_EQ(finalEntries.size(), 2u);
    for (int at : finalEntries) {
        const auto first = heard.begin() + at;
        EXPECT_NE(std::find(first, std::min(heard.end(), first + 3), "fanfare"), std::min(heard.end(), first + 3))
            << "the result screen comes in with its fanfare";
    }
    const std::string tune = rt().find("BgSound").audio().clip;
    EXPECT_EQ(std::count(heard.begin(), heard.end(), tune), 1);
    int starts = 0;
    for (const NullAudio::Voice& v : devices.audio.voices) starts += v.music;
    EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace pf
