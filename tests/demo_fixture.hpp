// The demo run to its end: the scenes it went through and the phone of each round.
#pragma once

#include <string>
#include <vector>

#include "app/core/demo.hpp"
#include "tests/game_fixture.hpp"

namespace pf {

struct DemoFixture : GameFixture {
    std::vector<std::string> scenes;  // each scene's digit as it loads
    std::vector<int> chosen;          // i_selectedMobile as each cleaning starts

    // Plays the rounds, for at most ten minutes of game time a round; false when the demo did not finish.
    bool runDemo(int rounds) {
        rt().addLogSink([this](const std::string& line) {
            if (line.rfind("scene: ", 0) == 0) scenes.push_back(line.substr(7, 1));
            if (line == "scene: 2 Cleaning_Scene loaded") chosen.push_back(GameManager::Instance().i_selectedMobile);
        });
        DemoPlayer demo(rt(), rounds);
        for (int frame = 0; frame < 60 * 300 * rounds && !demo.finished(); ++frame) {
            demo.beforeFrame();
            rt().frame();
            if (!devices.capture.pending.empty()) devices.capture.complete();  // the picture is written at once
        }
        return demo.finished();
    }
    // No error and no step given up in the log.
    void expectCleanLog() {
        for (const std::string& line : rt().logLines()) {
            EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
            EXPECT_EQ(line.rfind("demo: gave up", 0), std::string::npos) << line;
        }
    }
};

}  // namespace pf
