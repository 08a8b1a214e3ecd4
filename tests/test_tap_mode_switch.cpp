// The grown-ups' tap mode switch: only the gate's approval of the switch's own
// request flips it; a child's tap, a wrong answer or a gate up for something
// else leaves it as it was.
#include "app/core/tap_mode_switch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gate_fixture.hpp"

namespace pf {
namespace {

using gate_test::answer;

// Each case gets a gate and a switch of its own, acts on them and then goes through the same
// checks, so a row holds only what differs.
TEST(TapModeSwitch, FlipsOnlyWhenAGrownUpLetsItsOwnRequestThrough) {
    struct Case {
        const char* name;
        bool startsOn;
        // A plain function pointer, so the lambdas below can capture nothing and reach the switch
        // and the gate through their parameters alone.
        void (*act)(TapModeSwitch&, GrownUpGate&);
        bool flipped;
    };
    const std::vector<Case> cases = {
        {"the right answer turns it on", false,
         [](TapModeSwitch& sw, GrownUpGate& g) {
             ASSERT_TRUE(sw.press(TapModeSwitch::kAt));
             sw.release(TapModeSwitch::kAt);
             ASSERT_TRUE(g.isOpen());
             answer(g, true);
         },
         true},
        {"and off again", true,
         [](TapModeSwitch& sw, GrownUpGate& g) {
             sw.press(TapModeSwitch::kAt);
             sw.release(TapModeSwitch::kAt);
             answer(g, true);
         },
         true},
        {"a wrong answer, then the gate closed", false,
         [](TapModeSwitch& sw, GrownUpGate& g) {
             sw.press(TapModeSwitch::kAt);
             sw.release(TapModeSwitch::kAt);
             answer(g, false);
             // A poll while the gate is still up must not report a flip; the outcome is read by
             // the shared poll, after the tap on the close button.
             EXPECT_FALSE(sw.poll()) << "the gate is still up, pausing";
             gate_test::tap(g, GrownUpGate::closeButton().centre);
         },
         false},
        {"a press that slides off the switch asks nothing", false,
         [](TapModeSwitch& sw, GrownUpGate& g) {
             sw.press(TapModeSwitch::kAt);
             sw.release({0, 0});
             EXPECT_FALSE(g.isOpen());
         },
         false},
        {"a press beside the switch is not the switch's", false,
         [](TapModeSwitch& sw, GrownUpGate&) {
             EXPECT_FALSE(sw.press({-3, 3}));
         },
         false},
        {"the gate approving a kiosk's quit does not flip it", false,
         [](TapModeSwitch& sw, GrownUpGate& g) {
             sw.press(TapModeSwitch::kAt);
             sw.release(TapModeSwitch::kAt);
             // This takes the gate over from the switch's request, so the right answer that
             // follows approves the quit. The switch has to give its own request up as well:
             // asked() must be false after the poll below.
             g.open(Unlock::quit, "quit");  // the window's close request comes while the gate is up
             answer(g, true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrownUpGate gate(21);
        TapModeSwitch sw(gate, c.startsOn);
        c.act(sw, gate);
        EXPECT_EQ(sw.poll(), c.flipped);
        // The two flags differ exactly when the switch should end up on: started on and flipped
        // gives off, started off and left alone gives off too.
        EXPECT_EQ(sw.on(), c.startsOn != c.flipped);
        EXPECT_FALSE(sw.asked());
        EXPECT_FALSE(sw.poll()) << "a flip is reported once";
        EXPECT_EQ(std::string(sw.sprite()), sw.on() ? "tap_switch_on" : "tap_switch_off");
    }
}

TEST(TapModeSwitch, SitsInTheViewClearOfTheKiosksQuitButton) {
    Vec2 a = TapModeSwitch::kAt, h = TapModeSwitch::kHalfSize;
    // Edges are compared, not centres: centre minus half size may not pass -6.4 on the left,
    // centre plus half size may not pass 3.6 at the top.
    EXPECT_GE(a.x - h.x, -6.4f);
    EXPECT_LE(a.y + h.y, 3.6f);
    EXPECT_LT(a.x + h.x, 0) << "the left side; the kiosk's cross is on the right";
    Vec2 b = TapModeSwitch::kOneSwitch.at;
    EXPECT_GT(b.x - h.x, a.x + h.x) << "the one-switch switch sits beside it, apart";
    EXPECT_LT(b.x + h.x, 0);
}

// The two switches share one gate: a grown-up's yes to one flips that one only.
TEST(TapModeSwitch, TheOneSwitchSwitchFlipsOnlyOnItsOwnRequest) {
    GrownUpGate gate(7);
    TapModeSwitch tap(gate, false), scan(gate, false, TapModeSwitch::kOneSwitch);
    EXPECT_FALSE(scan.press(TapModeSwitch::kAt)) << "a press on the tap mode switch is not its";
    ASSERT_TRUE(scan.press(TapModeSwitch::kOneSwitch.at));
    scan.release(TapModeSwitch::kOneSwitch.at);
    ASSERT_TRUE(gate.isOpen());
    answer(gate, true);
    // With tap polled first, it has the chance to take the approval: it must neither flip nor use
    // up the yes that scan collects next.
    EXPECT_FALSE(tap.poll());
    EXPECT_TRUE(scan.poll());
    EXPECT_TRUE(scan.on());
    EXPECT_FALSE(tap.on());
    EXPECT_EQ(std::string(scan.sprite()), "scan_switch_on");
}

}  // namespace
}  // namespace pf
