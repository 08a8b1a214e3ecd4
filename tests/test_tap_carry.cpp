// Tap to carry: taps in, the pointer hooks a held drag would give out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/null_services.hpp"
#include "platform/registry.hpp"
#include "platform/runtime.hpp"

namespace pf {
namespace {

// Plays taps, moves and frames into a runtime in tap mode and checks the press, drag and release
// hooks that a carried tool gets. Board builds the scene and turns world points into pointer
// events; Follower and Clicker answer through their hooks. What they record goes into this shared
// list, which the tests compare word for word. Drags are counted in the Follower instead, since
// their number varies with the frames run. Building a Board empties the list, so expectations must
// be read before the next one is made.
std::vector<std::string> hooks;

// A tool that follows the pointer, like the drag tools, and records its hooks.
struct Follower : Script<Follower> {
    static constexpr const char* kTypeName = "Follower";
    int drags = 0;
    void onPress() override { hooks.push_back("press"); }
    void onDrag() override {
        ++drags;
        // The same camera turns the pointer back into a world point that Board::send used to
        // project it, so a tap at x = -3 brings the tool to about -3. Setting z to 0 keeps the
        // tool in the plane of the scene.
        Vec2 p = runtime().pointerScreen();
        Vec3 w = runtime().camera().screenToWorld({p.x, p.y, 0});
        gameObject().setPosition({w.x, w.y, 0});
    }
    void onRelease() override {
        // The cast drops the fraction, so small rounding in the camera's projection near 0 still
        // reads "release at 0".
        hooks.push_back("release at " + std::to_string(static_cast<int>(gameObject().position().x)));
    }
    bool followsPointer() const override { return true; }
};

struct Clicker : Script<Clicker> {
    static constexpr const char* kTypeName = "Clicker";
    // The name given here must match the handler string that Board sets on its button, or the
    // click finds no method.
    static void bind(Methods<Clicker>& m) { m.on("Click", &Clicker::Click); }
    void Click() { hooks.push_back("click"); }
};

// A runtime in tap mode with a tool at the centre and a button at the top right.
struct Board {
    // Members are built in this order and destroyed in reverse: the runtime is made from the
    // devices and holds a pointer to the registry, so both must be declared before it.
    NullDevices devices;
    Registry handlers;
    Runtime rt{devices.services()};
    GameObject* tool = nullptr;
    // Borrowed from the runtime's objects; once a test removes the follower or destroys the tool,
    // the matching pointer must not be used again.
    Follower* follower = nullptr;

    explicit Board(TapModeLook look = {}) {
        hooks.clear();
        handlers.add<Clicker>();
        rt.setRegistry(&handlers);
        rt.setTapMode(look);
        tool = &rt.createObject("tool");
        tool->addCollider().size = {1, 1};
        follower = &tool->add<Follower>();
        GameObject& button = rt.createObject("button");
        button.setPosition({4, 2, 0});
        button.addCollider().size = {1, 1};
        button.addButton().handler = "Click";
        button.add<Clicker>();
        rt.frame();
    }
    void send(PointerKind kind, Vec3 at, PointerSource source = PointerSource::touch) {
        rt.pushPointer({kind, rt.camera().worldToScreen(at), source});
    }
    // A finger's tap: down, one frame, up, one frame.
    void tapAt(Vec3 at) {
        send(PointerKind::press, at);
        rt.frame();
        send(PointerKind::release, at);
        rt.frame();
    }
};

TEST(TapCarry, EventSequencesGiveTheHooksOfAHeldDrag) {
    struct Case {
        const char* name;
        std::function<void(Board&)> play;
        std::vector<std::string> hooks;
        // A lower bound, because the frames inside tapAt may add drags to those the case asks for.
        int minDrags;
    };
    const Vec3 toolAt{0, 0, 0}, elsewhere{-3, -1, 0}, buttonAt{4, 2, 0};
    const Case cases[] = {
        {"tap, move, tap",
         [&](Board& t) {
             t.tapAt(toolAt);
             t.send(PointerKind::move, elsewhere, PointerSource::mouse);
             t.rt.frames(30);
             t.tapAt(elsewhere);
         },
         {"press", "release at -3"},
         30},
        {"a tap elsewhere moves the carried tool there and keeps it working",
         [&](Board& t) {
             t.tapAt(toolAt);
             t.tapAt(elsewhere);
             t.rt.frames(10);
             t.tapAt(elsewhere);
         },
         {"press", "release at -3"},
         12},
        {"a button tap while carrying puts the tool down, then taps",
         [&](Board& t) {
             t.tapAt(toolAt);
             t.rt.frames(5);
             t.tapAt(buttonAt);
         },
         {"press", "release at 0", "click"},
         5},
        {"with nothing carried a button tap is a tap", [&](Board& t) { t.tapAt(buttonAt); }, {"click"}, 0},
    };
    for (const Case& c : cases) {
        Board b;
        c.play(b);
        // The left side is the shared list, the right side the case's own expected one.
        EXPECT_EQ(hooks, c.hooks) << c.name;
        EXPECT_GE(b.follower->drags, c.minDrags) << c.name;
        EXPECT_FALSE(b.rt.pointerDown()) << c.name;
    }
}

TEST(TapCarry, EveryFrameWhileCarriedIsADragFrame) {
    Board b;
    b.tapAt({0, 0, 0});
    // The tap that picks the tool up may already have made drags, so only the growth over the 400
    // idle frames counts.
    int before = b.follower->drags;
    b.rt.frames(400);
    EXPECT_EQ(b.follower->drags - before, 400);
    EXPECT_TRUE(b.rt.pointerDown());
}

TEST(TapCarry, AToolThatFinishesOrLeavesWithItsSceneIsLetGo) {
    struct Case {
        const char* name;
        std::function<void(Board&)> end;
    };
    const Case cases[] = {
        {"its work is done", [](Board& b) { b.tool->remove(*b.follower); }},
        {"it is gone", [](Board& b) { b.rt.destroy(*b.tool); }},
    };
    for (const Case& c : cases) {
        Board b;
        b.tapAt({0, 0, 0});
        b.rt.frames(3);
        c.end(b);
        b.rt.frames(2);
        EXPECT_FALSE(b.rt.pointerDown()) << c.name;
        b.tapAt({4, 2, 0});
        // No "release" entry stands between the two: a tool let go this way gets no onRelease, and
        // the next tap reaches the button as usual.
        EXPECT_EQ(hooks, (std::vector<std::string>{"press", "click"})) << c.name;
    }
}

TEST(TapCarry, TheCarriedToolGlowsUntilPutDown) {
    Board b(TapModeLook{.glowCollection = "common", .glowSprite = "glow"});
    b.tool->addSprite();
    b.tapAt({0, 0, 0});
    // No art library here, so the glow's sprite is missing: one error line, and the carry goes on.
    EXPECT_TRUE(b.rt.pointerDown());
    // The tool is tapped where it now lies, which puts it down.
    b.tapAt(b.tool->position());
    EXPECT_FALSE(b.rt.pointerDown());
    EXPECT_EQ(b.rt.tryFind("CarryGlow"), nullptr);
}

}  // namespace
}  // namespace pf
