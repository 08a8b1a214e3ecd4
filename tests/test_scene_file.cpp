// Scene files: the real scenes load; a broken file is one message naming the
// file, the object and the field, and never a half-built scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/game.hpp"
#include "app/core/components.hpp"
#include "game/scene_flow.hpp"
#include "platform/art.hpp"
#include "platform/null/null_services.hpp"
#include "platform/scene.hpp"
#include "tests/game_content.hpp"

namespace pf {
namespace {

// Checks the scene loader from three sides: the shipped scene files, small JSON texts written in
// the tests, and a runtime told to switch to a scene that fails to parse. The scene file tests
// share a fixture that fills the content tables and bundles them into one SceneCheck, which goes
// into every parse so that names in a scene can be looked up. A parse gives back either a
// description or null with the reason in an error string, and the tests read both. The last test
// stands apart and covers how an SVG's size is read.
const std::filesystem::path kAssets = std::filesystem::path(PF_SOURCE_DIR) / "assets";

// The order of the members matters: registry takes the address of tables.shelf, and check takes
// the addresses of registry, art, sounds and looks, so those must be declared before it. SetUp
// fills the tables after check is built, which works because check was given pointers to them.
// GoogleTest builds a new fixture for each test, so content registered in one does not carry over.
struct SceneFileTest : ::testing::Test {
    GameTables tables;
    Registry registry{&tables.shelf};
    ArtLibrary art{kAssets / "art"};
    SoundBook sounds;
    ParticleLooks looks;
    SceneCheck check{&registry, &art, &sounds, &looks};
    void SetUp() override { registerGameContent(registry, sounds, looks); }

    // Expects the parse to fail and returns its message. A text that parses by mistake is printed
    // through a non-fatal EXPECT, as ASSERT cannot be used in a function that returns a value.
    std::string errorOf(const std::string& text) {
        std::string error;
        auto desc = parseScene(text, "test.json", check, error);
        EXPECT_EQ(desc, nullptr) << text;
        return error;
    }
};

TEST_F(SceneFileTest, EverySceneOfTheGameLoads) {
    for (const SceneInfo& info : kScenes) {
        std::string error;
        auto desc = loadSceneFile((kAssets / "scenes" / info.file).string(), check, error);
        // Fatal, because the lines below dereference desc; the loader's message tells which file
        // broke.
        ASSERT_NE(desc, nullptr) << error;
        EXPECT_EQ(desc->id, static_cast<int>(info.id));
        // The script may sit on any object of the scene, so all components are searched for the
        // type name that kScenes gives.
        bool hasScript = false;
        for (const ObjectDesc& o : desc->objects)
            for (const ComponentDesc& c : o.components) hasScript = hasScript || c.type == info.script;
        EXPECT_TRUE(hasScript) << info.file << " has no " << info.script;
    }
}

TEST_F(SceneFileTest, ParentsComeBeforeChildrenAndSettingsAreRead) {
    std::string error;
    // The objects are listed in the reverse of the order wanted: child, mid, root must come out as
    // root, mid, child. A loader that kept the file order would fail here.
    auto desc = parseScene(R"({"scene": 2, "objects": [
        {"name": "child", "parent": "mid", "position": [1, 2]},
        {"name": "mid", "parent": "root"},
        {"name": "root", "components": [{"type": "punchScale", "x": 0.5, "time": 2}]}]})",
                           "t.json", check, error);
    ASSERT_NE(desc, nullptr) << error;
    ASSERT_EQ(desc->objects.size(), 3u);
    EXPECT_EQ(desc->objects[0].name, "root");
    EXPECT_EQ(desc->objects[2].name, "child");
    // The file gives two numbers, [1, 2], and z is filled in as 0.
    EXPECT_EQ(desc->objects[2].position, (Vec3{1, 2, 0}));
    const auto& settings = desc->objects[0].components[0].settings;
    ASSERT_EQ(settings.size(), 2u);
    // Looks the value up by name, so the order of the settings is left open: x must be 0.5 and the
    // other one, time, 2.
    for (const auto& [name, value] : settings) EXPECT_EQ(value.number, name == "x" ? 0.5 : 2.0) << name;
}

TEST_F(SceneFileTest, BrokenFilesNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\"scene\": 0,\n \"objects\": [}", "test.json: line 2, column"},
        {R"([1, 2])", "test.json: the file must hold one JSON object"},
        {R"({"objects": [{"name": "a", "colour": 1}]})", "object \"a\", field \"colour\": unknown field"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Dragon"}]}]})",
         "object \"a\", field \"components[0] (Dragon)\": unknown component type \"Dragon\""},
        {R"({"objects": [{"name": "a", "components": [{"type": "punchScale", "z": 1}]}]})",
         "field \"components[0] (punchScale).z\": unknown setting of punchScale"},
        {R"({"objects": [{"name": "a", "components": [{"type": "punchScale", "x": "big"}]}]})",
         "field \"components[0] (punchScale).x\": must be a number"},
        {R"({"objects": [{"name": "a", "components": [{"type": "CloudEffect", "time": -32769}]}]})",
         "field \"components[0] (CloudEffect).time\": must be a number from 0 to 3600, not -32769"},
        {R"({"objects": [{"name": "a", "position": [1, "2"]}]})",
         "object \"a\", field \"position\": must hold numbers"},
        {R"({"objects": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
         "field \"parent\": the parents form a cycle"},
        {R"({"objects": [{"name": "a", "parent": "nobody"}]})", "field \"parent\": no object named \"nobody\""},
        {R"({"objects": [{"name": "a"}, {"name": "a"}]})",
         "field \"name\": another object of this file has the same name"},
        {R"({"objects": [{"name": "a", "sprite": {"collection": "menu", "name": "nope"}}]})",
         "field \"sprite.name\": missing art file"},
        {R"({"objects": [{"name": "a", "sprite": {"collection": "nowhere", "name": "x"}}]})",
         "field \"sprite.name\": no art folder \"nowhere\""},
        {R"({"objects": [{"name": "a", "audio": {"clip": "trumpet"}}]})",
         "field \"audio.clip\": no sound named \"trumpet\""},
        {R"({"objects": [{"name": "a", "particles": {"preset": "fireworks"}}]})",
         "field \"particles.preset\": no particle preset \"fireworks\""},
        {R"({"objects": [{"name": "a", "collider": {"size": [1, 1]}, "button": {"handler": "Go", "target": "x"}}]})",
         "field \"button.target\": no object named \"x\""},
        {R"({"objects": [{"name": "a", "button": {"handler": "Go"}}]})", "field \"button\": a button needs a collider"},
        {R"({"objects": [{"name": "a", "collider": {"size": [1, 1]}, "button": {"handler": "Go", "usedLook": "star"}}]})",
         "field \"button.usedLook\": must be \"tick\" or \"chosen\""},
        {R"({"objects": [{"name": "a", "collider": true}]})",
         "field \"collider\": needs a size when the object has no sprite"},
        {R"({"objects": [{"name": ""}]})", "objects[0], field \"name\": every object needs a non-empty name"},
        {R"({"scene": 1.5, "objects": []})", "field \"scene\": must be a whole number"},
        {R"({"objects": [{"name": "m", "components": [{"type": "Main_Menu"}]},
            {"name": "b", "collider": {"size": [1, 1]}, "button": {"target": "m", "handler": "Play_ButonBtnAction"}}]})",
         "object \"b\", field \"button.handler\": no script on \"m\" has a method \"Play_ButonBtnAction\""},
        {R"({"objects": [{"name": "b", "collider": {"size": [1, 1]}, "button": {"handler": "effect"}}]})",
         "field \"button.handler\": no script on \"b\" has a method \"effect\""},
    };
    for (const Case& c : cases) {
        std::string error = errorOf(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
        // The message must stay on one line even when the broken text spans several.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST_F(SceneFileTest, AFailedLoadLeavesTheRunningSceneWhole) {
    NullDevices devices;
    // Declared after devices, so it is destroyed before the services it was given.
    Runtime rt(devices.services());
    rt.setRegistry(&registry);
    rt.setSounds(&sounds);
    rt.setParticleLooks(&looks);
    rt.setArt(&art);
    // Scene 0 is the real menu and any other id gives a broken text. The good object "ok" stands
    // before the bad one, so a loader that built objects as it went would leave "ok" behind.
    rt.setSceneSource([&](int id, std::string& error) -> std::unique_ptr<SceneDesc> {
        if (id == 0) return loadSceneFile((kAssets / "scenes/main_menu.json").string(), check, error);
        return parseScene(
            R"({"scene": 1, "objects": [{"name": "ok"}, {"name": "bad", "components": [{"type": "Nope"}]}]})",
            "broken.json", check, error);
    });
    ASSERT_TRUE(rt.loadSceneNow(0));
    // Counted once the menu is in place, as the baseline for the failed switch.
    std::size_t before = rt.objectCount();
    rt.loadScene(1);
    // The checks wait for a frame, so that a load put off until then has had its turn.
    rt.frame();
    EXPECT_EQ(rt.currentScene(), 0);
    EXPECT_EQ(rt.objectCount(), before);
    EXPECT_EQ(rt.tryFind("ok"), nullptr);
    // Guards the next line, since back() on an empty list is undefined.
    ASSERT_FALSE(rt.logLines().empty());
    EXPECT_NE(rt.logLines().back().find("broken.json: object \"bad\""), std::string::npos) << rt.logLines().back();
}

TEST(SvgSize, ReadsWidthAndHeightOrTheViewBox) {
    struct Case {
        const char* svg;
        float w, h;
    };
    // None of the texts closes its svg element, so the size has to come from the opening tag. In
    // the second case stroke-width="3" must not pass for a width, and the viewBox gives 200 by
    // 100. In the third, width and height win over the 1 by 1 viewBox, with single quotes and a px
    // suffix accepted.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="90">)", 160, 90},
        {R"(<?xml version="1.0"?><svg viewBox="0 0 200 100" stroke-width="3">)", 200, 100},
        {R"(<svg width='12px' height='8px' viewBox='0,0,1,1'>)", 12, 8},
    };
    for (const Case& c : cases) {
        auto size = svgPixelSize(c.svg);
        ASSERT_TRUE(size) << c.svg;
        EXPECT_FLOAT_EQ(size->x, c.w);
        EXPECT_FLOAT_EQ(size->y, c.h);
    }
    EXPECT_FALSE(svgPixelSize("<png>"));
    // With no width, height or viewBox there is no size to return, and stroke-width does not stand
    // in for one.
    EXPECT_FALSE(svgPixelSize("<svg stroke-width=\"3\">"));
}

}  // namespace
}  // namespace pf
