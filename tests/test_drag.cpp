// The drag tool on a tiny scene outside the cleaning and repair scenes: it
// follows the finger with its grab offset, jumps back on release, raises its
// notifications in order, and pins the "Layer" objects instead of following.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/null_services.hpp"
#include "platform/runtime.hpp"
#include "tests/game_content.hpp"
#include "tools/drag.hpp"

namespace pf {
namespace {

// The member order matters: rt is built from devices and keeps a pointer to tables.shelf, and
// members are destroyed in reverse, so both outlive it.
struct DragTest : ::testing::Test {
    NullDevices devices;
    GameTables tables;  // the drag rules of every scene
    Runtime rt{devices.services()};
    void SetUp() override { rt.setContent(&tables.shelf); }

    // Places a one-by-one draggable object and runs one frame, so the tool has been through an
    // update before a test presses it. The position is set before Drag is added.
    Drag& tool(const std::string& name, Vec3 at) {
        GameObject& o = rt.createObject(name);
        o.setPosition(at);
        o.addCollider().size = {1, 1};
        Drag& d = o.add<Drag>();
        rt.frame();
        return d;
    }
    // Takes world coordinates and converts them to the screen coordinates the queue expects. The
    // event is only queued, so run a frame afterwards to have it handled.
    void pointer(PointerKind kind, Vec3 world) {
        rt.pushPointer({kind, rt.camera().worldToScreen(world), PointerSource::script});
    }
    // Counts the log lines that begin with "error:"; rfind with position 0 can match only at the
    // start of a line.
    int errors() const {
        int n = 0;
        for (auto& l : rt.logLines()) n += l.rfind("error:", 0) == 0;
        return n;
    }
};

TEST_F(DragTest, TheToolFollowsTheFingerWithItsGrabOffsetAndJumpsBackOnRelease) {
    Drag& d = tool("Sponge", {1, 1, 0.5f});
    GameObject& o = d.gameObject();
    std::vector<std::string> heard;
    d.ActionDownEvent.subscribe([&] { heard.push_back("down"); });
    d.ActionMoveEvent.subscribe([&] { heard.push_back("move"); });
    // Subscribed between the others and removed before any input, so "second move" in the heard
    // list would mean that unsubscribing failed.
    auto unheard = d.ActionMoveEvent.subscribe([&] { heard.push_back("second move"); });
    d.ActionUpEvent.subscribe([&] { heard.push_back("up"); });
    d.ActionMoveEvent.unsubscribe(unheard);

    // Pressed off centre: the tool at (1, 1) less the finger at (1.2, 0.9) gives an offset of
    // (-0.2, 0.1), which takes the later finger position (-2.8, -1.1) to (-3, -1).
    pointer(PointerKind::press, {1.2f, 0.9f, 0});
    rt.frame();
    EXPECT_EQ(o.position(), (Vec3{1, 1, 0.5f})) << "no drag on the frame of the press";
    pointer(PointerKind::move, {-2.8f, -1.1f, 0});
    rt.frame();
    EXPECT_EQ(o.position(), (Vec3{-3, -1, 0.5f})) << "the grab offset is kept, and the tool's depth";
    // No pointer event arrives in these two frames, yet each raises a move, which with the move
    // frame makes the three moves expected below.
    rt.frames(2);
    EXPECT_EQ(o.position(), (Vec3{-3, -1, 0.5f}));
    pointer(PointerKind::release, {-2.8f, -1.1f, 0});
    rt.frame();
    EXPECT_EQ(o.position(), (Vec3{1, 1, 0})) << "back where it was pressed, at depth 0";
    EXPECT_EQ((std::vector<std::string>{"down", "move", "move", "move", "up"}), heard);
    EXPECT_EQ(Drag::setPosOnUP.x, 1);
    EXPECT_EQ(Drag::setPosOnUP.y, 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(DragTest, TheLayerObjectsArePinnedInTheirBandAndOtherwiseStay) {
    struct Case {
        const char* name;
        float startX;
        float expectedX;  // after one drag frame; y always stays
    };
    const Case cases[] = {
        {"Layer", 0.8f, 1.048357f}, {"Layer", 0.573f, 0.573f},   {"Layer", 1.2f, 1.2f},    {"Layer1", 0.2f, 1.2f},
        {"Layer1", 1.249f, 1.249f}, {"Layer2", 1.0f, 1.148204f}, {"Layer2", 0.41f, 0.41f},
    };
    GameObject& hand = rt.createObject("Hand");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.startX));
        // The "Layer" cases bring the hand's scale to 0, even where the tool itself stays put, so
        // it is restored before each case.
        hand.setLocalScale({1, 1, 1});
        Drag& d = tool(c.name, {c.startX, -1, 0.3f});
        GameObject& o = d.gameObject();
        pointer(PointerKind::press, {c.startX, -1, 0});
        rt.frame();
        pointer(PointerKind::move, {-4, 2, 0});
        rt.frame();
        EXPECT_FLOAT_EQ(o.position().x, c.expectedX);
        EXPECT_FLOAT_EQ(o.position().y, -1);
        EXPECT_EQ(hand.localScale().x, std::string(c.name) == "Layer" ? 0 : 1);
        pointer(PointerKind::release, {-4, 2, 0});
        rt.frame();
        // The tool goes before the next case, which may create another object of the same name.
        rt.destroy(o);
        rt.frame();
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
}  // namespace pf
