// A small scene for the fading tools and the path effects: objects from an inline
// scene file, built with the game's registry and art on the null devices, and a
// pointer driven by world points.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/components.hpp"
#include "platform/art.hpp"
#include "platform/null/null_services.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "tests/game_content.hpp"

namespace pf {

// Hears every message named in its table, with whatever argument, and keeps them in order.
class Heard : public Component {
public:
    explicit Heard(std::vector<std::string> names) {
        for (const std::string& n : names) table_[n] = [this, n](Component&, const MessageArg& a) { got.push_back(a); };
    }
    const char* typeName() const override { return "Heard"; }
    const MethodTable& methods() const override { return table_; }
    std::vector<MessageArg> got;

private:
    MethodTable table_;
};

struct FadingFixture : ::testing::Test {
    NullDevices devices;
    Registry registry;
    ArtLibrary art{std::filesystem::path(PF_SOURCE_DIR) / "assets" / "art"};
    std::unique_ptr<Runtime> rt;

    // Builds the objects (a JSON list without its brackets) and runs the first frame.
    void build(const std::string& objects) {
        registerGameComponents(registry);
        rt = std::make_unique<Runtime>(devices.services());
        rt->setRegistry(&registry);
        rt->setSounds(&gameSounds());
        rt->setParticleLooks(&gameLooks());
        rt->setArt(&art);
        std::string error;
        auto desc =
            parseScene("{\"scene\": 4, \"objects\": [" + objects + "]}", "fading.json", {&registry, &art, &gameSounds(), &gameLooks()}, error);
        ASSERT_NE(desc, nullptr) << error;
        rt->instantiate(*desc);
        rt->frame();
    }
    GameObject& object(const std::string& name) { return rt->find(name); }
    Heard& hear(const std::string& object, std::vector<std::string> names) {
        return static_cast<Heard&>(rt->find(object).addComponent(std::make_unique<Heard>(std::move(names))));
    }

    void pointer(PointerKind kind, Vec3 world) {
        rt->pushPointer({kind, rt->camera().worldToScreen(world), PointerSource::script});
    }
    // The press runs in its own frame; drag frames start on the next one.
    void press(Vec3 world) {
        pointer(PointerKind::press, world);
        rt->frame();
    }
    // Moves the pointer and holds it there for n drag frames.
    void drag(Vec3 world, int n) {
        pointer(PointerKind::move, world);
        rt->frames(n);
    }
    void release() {
        Vec2 p = rt->pointerScreen();
        rt->pushPointer({PointerKind::release, p, PointerSource::script});
        rt->frame();
    }
    int errorCount() const {
        int n = 0;
        for (auto& l : rt->logLines()) n += l.rfind("error:", 0) == 0;
        return n;
    }
    float alpha(const std::string& name) { return object(name).sprite().color.a; }
};

// The single-precision sum of n equal steps.
inline float sumOf(int n, float step) {
    float s = 0;
    for (int i = 0; i < n; ++i) s += step;
    return s;
}

}  // namespace pf
