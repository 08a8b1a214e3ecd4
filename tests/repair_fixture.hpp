// The repair scene on the null devices, with the player's moves that reach
// each step of its chain.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/looping_effects.hpp"
#include "scenes/repair/repair_scene.hpp"
#include "tests/game_fixture.hpp"
#include "tools/drag.hpp"

namespace pf {

struct RepairFixture : GameFixture {
    static constexpr Vec3 kOnThePhone{0, -1, 0};  // inside "Rect"

    void enter(int phone) {
        GameManager::Instance().i_selectedMobile = phone;
        ASSERT_TRUE(rt().loadSceneNow(3));
        rt().frame();
    }
    Repair_Scene& scene() { return object("Repair_Scene").get<Repair_Scene>(); }
    GameManager& gm() { return GameManager::Instance(); }

    // Game time from now on, stepped a frame at a time.
    double clockStart = 0;
    void startClock() { clockStart = rt().time(); }
    void until(double t) {
        while (rt().time() - clockStart < t - 1e-9) rt().frame();
    }

    // Presses a tool, moves it onto the phone for two drag frames and lets go.
    void dropOnPhone(const std::string& tool, Vec3 at = kOnThePhone) {
        press(tool);
        rt().frame();
        moveTo(at);
        rt().frames(2);
        release();
        rt().frame();
    }
    void openBox() {
        seconds(3);
        tap("Box");
        seconds(3);
    }
    void bringJacks() {
        tap("jeck_button");
        seconds(3);
    }
    // The jacks land stacked; apart they can be picked in any order.
    void spreadJacks() {
        const char* jacks[] = {"Jeck", "Jeck1", "Jeck2", "Jeck3"};
        for (int i = 0; i < 4; ++i) object(jacks[i]).setPosition({-4.5f + 0.7f * i, -2.5f, 0});
    }
    void placeAllJacks() {
        for (const char* jack : {"Jeck", "Jeck1", "Jeck2", "Jeck3"}) dropOnPhone(jack);
        seconds(2.5);
    }
    void runLaser() {
        tap("Laser_Button");
        seconds(4);
        dropOnPhone("Laser");
        seconds(15);
    }
    void liftPhone() {
        tap("Plass_Button");
        seconds(3);
        dropOnPhone("Plass", {0.5f, -1, 0});
        seconds(4);
    }
    void placeJumper() {
        tap("Wire1");
        seconds(10);
        dropOnPhone("jumper", {0.7f, -1.5f, 0});
        seconds(4);
    }
    // The meter in its place with its wire tappable, as the pliers' step leaves it.
    void meterReady() {
        object("Metre").setPosition({-2.433485f, -1.482704f, 0});
        object("Wire1").button().enabled = true;
    }
    // From the scene start to the meter waiting for the first wire tap.
    void reachMeter() {
        openBox();
        bringJacks();
        placeAllJacks();
        runLaser();
        liftPhone();
    }

    bool tweening(const std::string& name, TweenKind kind) {
        auto kinds = rt().tweens().running(object(name));
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }
    bool enabled(const std::string& name) { return object(name).button().enabled; }
    bool shown(const std::string& name) { return object(name).localScale() == Vec3{1, 1, 1}; }
    bool hidden(const std::string& name) { return object(name).localScale() == Vec3{0, 0, 0}; }
    float alpha(const std::string& name) { return object(name).sprite().color.a; }
    static bool near(float a, float b) { return std::fabs(a - b) < 1e-4f; }
    static bool sameAngle(float a, float b) {
        float d = std::fmod(std::fabs(a - b), 360.0f);
        return std::min(d, 360.0f - d) < 1e-3f;
    }
};

}  // namespace pf
