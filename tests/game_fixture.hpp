// A whole game on the null devices, loaded from the real scene files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/game.hpp"
#include "game/game_manager.hpp"
#include "platform/null/null_services.hpp"

namespace pf {

struct GameFixture : ::testing::Test {
    NullDevices devices;
    std::vector<Phone> phones = standardPhones();  // the game's phones; a fixture may add one before SetUp
    std::unique_ptr<Game> game;

    void SetUp() override {
        GameManager::reset();
        game = std::make_unique<Game>(std::filesystem::path(PF_SOURCE_DIR) / "assets", devices.services(),
                                      storeIdentityOf({}), phones);
        std::string error;
        ASSERT_TRUE(game->launch(error)) << error;
    }
    void TearDown() override {
        game.reset();
        GameManager::reset();
    }

    Runtime& rt() { return game->runtime(); }
    GameObject& object(const std::string& name) {
        GameObject* o = rt().tryFind(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Where a finger would touch the object: its place, or the middle of what shows of it when that is off screen.
    Vec3 reachable(const std::string& name) {
        GameObject& o = object(name);
        Vec3 p = o.position();
        bool inView = std::fabs(p.x) <= Camera::kHalfWidth && std::fabs(p.y) <= Camera::kHalfHeight;
        if (inView || !o.tryRenderer()) return p;
        Box b = o.renderer().bounds();
        float x0 = std::max(b.min.x, -Camera::kHalfWidth), x1 = std::min(b.max.x, Camera::kHalfWidth);
        float y0 = std::max(b.min.y, -Camera::kHalfHeight), y1 = std::min(b.max.y, Camera::kHalfHeight);
        if (x0 >= x1 || y0 >= y1) return p;
        return {(x0 + x1) / 2, (y0 + y1) / 2, 0};
    }
    void tap(const std::string& name) {
        Vec2 at = rt().camera().worldToScreen(reachable(name));
        rt().pushPointer({PointerKind::press, at, PointerSource::script});
        rt().frame();
        rt().pushPointer({PointerKind::release, at, PointerSource::script});
        rt().frame();
    }
    void seconds(double s) { rt().frames(static_cast<int>(s * 60 + 0.5)); }

    // The pointer by world points, as a finger would move it; frames are stepped by the caller.
    void pointer(PointerKind kind, Vec3 world) {
        rt().pushPointer({kind, rt().camera().worldToScreen(world), PointerSource::script});
    }
    void press(const std::string& name) { pointer(PointerKind::press, object(name).position()); }
    void pressAt(Vec3 world) { pointer(PointerKind::press, world); }
    void moveTo(Vec3 world) { pointer(PointerKind::move, world); }
    void release() {
        pointer(PointerKind::release, rt().camera().screenToWorld({rt().pointerScreen().x, rt().pointerScreen().y, 0}));
    }
    // Presses the object, moves the pointer to a world point and holds it there for n drag frames.
    void dragTo(const std::string& name, Vec3 world, int n) {
        press(name);
        rt().frame();
        moveTo(world);
        rt().frames(n);
    }
    int logCount(const std::string& line) const {
        int n = 0;
        for (auto& l : game->runtime().logLines()) n += l == line;
        return n;
    }
    int errorCount() const {
        int n = 0;
        for (auto& l : game->runtime().logLines()) n += l.rfind("error:", 0) == 0;
        return n;
    }
};

}  // namespace pf
