// Fitting the 16:9 view into windows of every shape, and turning mouse and
// touch into the one pointer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/pointer_tracker.hpp"
#include "platform/viewport.hpp"

namespace pf {
namespace {

// One window shape and the view rectangle it must give. The geometry lists the window's width and
// height first, then the output's; expected is in output pixels, with y counted down from the top.
struct Shape {
    const char* name;
    WindowGeometry g;
    Viewport expected;
};

// The rectangles follow from the largest 16:9 fit. 800 wide gives 450 high, leaving a bar of (800
// - 450) / 2 = 175 above; 1080 high gives 1920 wide, leaving (2560 - 1920) / 2 = 320 at the left.
// On the 1200 square, half of the spare 525 pixels is 262.5, which is cut to 262.
const Shape kShapes[] = {
    {"1280x720", {1280, 720, 1280, 720}, {0, 0, 1280, 720}},
    {"1920x1080", {1920, 1080, 1920, 1080}, {0, 0, 1920, 1080}},
    {"square 800x800", {800, 800, 800, 800}, {0, 175, 800, 450}},
    {"wide 2560x1080", {2560, 1080, 2560, 1080}, {320, 0, 1920, 1080}},
    {"HiDPI 1280x720 window, 2560x1440 output", {1280, 720, 2560, 1440}, {0, 0, 2560, 1440}},
    {"HiDPI square 600x600 window, 1200x1200 output", {600, 600, 1200, 1200}, {0, 262, 1200, 675}},
};

// An empty result means that the window point lies in a bar.
std::optional<Vec2> toView(Vec2 w, const WindowGeometry& g) {
    return windowToView(w, g.windowWidth, g.windowHeight, g.outputWidth, g.outputHeight);
}

Vec2 toWindow(Vec2 v, const WindowGeometry& g) {
    return viewToWindow(v, g.windowWidth, g.windowHeight, g.outputWidth, g.outputHeight);
}

// EXPECT rather than ASSERT, so one wrong number does not hide the others; the trace names the
// shape that failed.
TEST(Viewport, LetterboxIsTheLargestCentredSixteenByNine) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Viewport v = letterbox(s.g.outputWidth, s.g.outputHeight);
        EXPECT_EQ(v.x, s.expected.x);
        EXPECT_EQ(v.y, s.expected.y);
        EXPECT_EQ(v.w, s.expected.w);
        EXPECT_EQ(v.h, s.expected.h);
    }
    // With no width there is no view, so the size must come back as 0 by 0. The position is left
    // unchecked.
    Viewport none = letterbox(0, 720);
    EXPECT_EQ(none.w, 0);
    EXPECT_EQ(none.h, 0);
}

// Sends view points to the window and back. Errors that cancel out over the round trip would pass,
// so the top-left check at the end pins the window side on its own.
TEST(Viewport, TheViewsCornersAndCentreMapBothWays) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        float w = static_cast<float>(s.expected.w), h = static_cast<float>(s.expected.h);
        // View pixels, origin bottom-left: the corners and the middle.
        const Vec2 points[] = {{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, h / 2}, {w / 4, h * 3 / 4}};
        // Four of these points lie exactly on the view's edge, so the edge has to count as inside
        // the view.
        for (Vec2 p : points) {
            Vec2 win = toWindow(p, s.g);
            std::optional<Vec2> back = toView(win, s.g);
            // Has to be an ASSERT, because back is dereferenced next and an empty optional must
            // not be.
            ASSERT_TRUE(back) << "view point " << p.x << "," << p.y << " fell in a bar";
            EXPECT_NEAR(back->x, p.x, 0.01);
            EXPECT_NEAR(back->y, p.y, 0.01);
        }
        // The view's top-left corner is where the bars end, in window coordinates.
        float scale = static_cast<float>(s.g.windowWidth) / s.g.outputWidth;
        // View y grows upwards and window y downwards, so the top-left corner is {0, h}. For the
        // 600 square the scale is 600 / 1200 = 0.5, which puts the corner at window y 262 * 0.5 =
        // 131.
        Vec2 topLeft = toWindow({0, h}, s.g);
        EXPECT_NEAR(topLeft.x, s.expected.x * scale, 0.01);
        EXPECT_NEAR(topLeft.y, s.expected.y * scale, 0.01);
    }
}

TEST(Viewport, PointsInTheBarsAreNotInTheView) {
    struct Case {
        const char* name;
        WindowGeometry g;
        Vec2 window;
    };
    // The points are in window coordinates. The 800 square shows the view from y 175 to 625, the
    // wide window from x 320 to 2240. In the HiDPI square, y 100 is output row 200, still above
    // the view's start at 262.
    const Case cases[] = {
        {"top bar of a square window", {800, 800, 800, 800}, {400, 100}},
        {"bottom bar of a square window", {800, 800, 800, 800}, {400, 700}},
        {"left bar of a wide window", {2560, 1080, 2560, 1080}, {100, 500}},
        {"right bar of a wide window", {2560, 1080, 2560, 1080}, {2300, 500}},
        {"top bar of a HiDPI square window", {600, 600, 1200, 1200}, {300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(toView(c.window, c.g));
    }
}

// Both coordinates double, 320 to 640 and 180 to 360. The 360 is counted from the top, so it is
// turned over against the output height and gives 1080 from the bottom.
TEST(Viewport, AHiDPIWindowPointLandsOnTheOutputPixelUnderIt) {
    WindowGeometry hidpi{1280, 720, 2560, 1440};
    std::optional<Vec2> v = toView({320, 180}, hidpi);
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->x, 640, 0.01);
    EXPECT_NEAR(v->y, 1440 - 360, 0.01);
}

// One raw input and what the tracker must return for it; nullopt means that no event comes out.
struct Step {
    RawPointer in;
    std::optional<PointerEvent> out;
};

RawPointer mouse(PointerKind k, Vec2 at) { return {k, PointerSource::mouse, 0, at, false}; }
// The last field marks a mouse event made from a touch. It differs from a real mouse event in
// nothing else, so that flag alone tells the two apart.
RawPointer emulated(PointerKind k, Vec2 at) { return {k, PointerSource::mouse, 0, at, true}; }
RawPointer finger(PointerKind k, std::int64_t id, Vec2 at) { return {k, PointerSource::touch, id, at, false}; }
PointerEvent event(PointerKind k, Vec2 view, PointerSource s) { return {k, view, s}; }

constexpr PointerKind kDown = PointerKind::press;
constexpr PointerKind kMove = PointerKind::move;
constexpr PointerKind kUp = PointerKind::release;
constexpr PointerSource kTouch = PointerSource::touch;
constexpr PointerSource kMouse = PointerSource::mouse;

TEST(Viewport, TheFirstWindowFitsTheUsableAreaWithItsFrame) {
    struct Case {
        const char* name;
        WindowSize wanted;
        int usableW, usableH, frameW, frameH;
        WindowSize want;
    };
    // The frame comes off the usable area before the fit. In the first case 692 - 32 leaves 660
    // rows, and 660 * 16 / 9 = 1173.3 is cut to 1173. "exactly room" needs 1280 + 4 and 720 + 32,
    // so a size that just fits must not shrink. A usable area of 0 by 0 leaves the wanted size as
    // it is.
    const Case cases[] = {
        {"a 720 px screen with a panel and a title bar", {1280, 720}, 1280, 692, 0, 32, {1173, 660}},
        {"room to spare", {1280, 720}, 1920, 1050, 4, 32, {1280, 720}},
        {"exactly room", {1280, 720}, 1284, 752, 4, 32, {1280, 720}},
        {"too wide", {1280, 720}, 1024, 740, 0, 20, {1024, 576}},
        {"no usable area known", {1280, 720}, 0, 0, 0, 0, {1280, 720}},
    };
    for (const Case& c : cases) {
        WindowSize got = fitWindow(c.wanted, c.usableW, c.usableH, c.frameW, c.frameH);
        EXPECT_EQ(got.w, c.want.w) << c.name;
        EXPECT_EQ(got.h, c.want.h) << c.name;
    }
}

// Each case plays its steps in order through one tracker, since the answer to a step depends on
// which pointer the earlier steps left down.
TEST(PointerTracker, MouseAndTouchBecomeOnePointer) {
    const WindowGeometry plain{1280, 720, 1280, 720};
    const WindowGeometry square{800, 800, 800, 800};  // bars above and below the view (y 0..175, 625..800)
    struct Case {
        const char* name;
        WindowGeometry g;
        std::vector<Step> steps;
        bool hover = false;  // tap mode: the mouse moves a carried tool with no button held
    };
    // In the plain window, y 620 comes out as 720 - 620 = 100. In the square one, y 400 gives 450
    // - (400 - 175) = 225, while y 50 lies above the view and is held at 450. In the HiDPI case x
    // 1300 doubles to 2600 and is clamped to 2560.
    const std::vector<Case> cases = {
        {"one touch is one press and one release, its emulated mouse dropped",
         plain,
         {{finger(kDown, 5, {100, 620}), event(kDown, {100, 100}, kTouch)},
          {emulated(kDown, {100, 620}), std::nullopt},
          {finger(kMove, 5, {200, 620}), event(kMove, {200, 100}, kTouch)},
          {emulated(kMove, {200, 620}), std::nullopt},
          {finger(kUp, 5, {200, 620}), event(kUp, {200, 100}, kTouch)},
          {emulated(kUp, {200, 620}), std::nullopt}}},
        {"a second finger is ignored while the first is down",
         plain,
         {{finger(kDown, 1, {100, 100}), event(kDown, {100, 620}, kTouch)},
          {finger(kDown, 2, {900, 300}), std::nullopt},
          {finger(kMove, 2, {950, 300}), std::nullopt},
          {finger(kUp, 2, {950, 300}), std::nullopt},
          {finger(kMove, 1, {110, 100}), event(kMove, {110, 620}, kTouch)},
          {finger(kUp, 1, {110, 100}), event(kUp, {110, 620}, kTouch)},
          {finger(kDown, 2, {900, 300}), event(kDown, {900, 420}, kTouch)}}},
        {"the mouse is ignored while a finger is down, and a finger while the mouse is",
         plain,
         {{finger(kDown, 1, {100, 100}), event(kDown, {100, 620}, kTouch)},
          {mouse(kDown, {500, 500}), std::nullopt},
          {mouse(kUp, {500, 500}), std::nullopt},
          {finger(kUp, 1, {100, 100}), event(kUp, {100, 620}, kTouch)},
          {mouse(kDown, {500, 500}), event(kDown, {500, 220}, kMouse)},
          {finger(kDown, 3, {10, 10}), std::nullopt},
          {finger(kUp, 3, {10, 10}), std::nullopt},
          {mouse(kUp, {500, 500}), event(kUp, {500, 220}, kMouse)}}},
        {"a press in a bar is ignored, and so are its moves and release",
         square,
         {{mouse(kDown, {400, 100}), std::nullopt},
          {mouse(kMove, {400, 400}), std::nullopt},
          {mouse(kUp, {400, 400}), std::nullopt},
          {finger(kDown, 4, {400, 790}), std::nullopt},
          {finger(kUp, 4, {400, 400}), std::nullopt}}},
        {"moves and a release outside the view are clamped to its edge",
         square,
         {{mouse(kDown, {400, 400}), event(kDown, {400, 225}, kMouse)},
          {mouse(kMove, {400, 50}), event(kMove, {400, 450}, kMouse)},
          {mouse(kMove, {-30, 700}), event(kMove, {0, 0}, kMouse)},
          {mouse(kUp, {900, 20}), event(kUp, {800, 450}, kMouse)}}},
        {"moves without a press are not pushed",
         plain,
         {{mouse(kMove, {400, 400}), std::nullopt}, {mouse(kUp, {400, 400}), std::nullopt}}},
        {"in tap mode the mouse's moves without a press are pushed, a finger's not",
         plain,
         {{mouse(kMove, {400, 400}), event(kMove, {400, 320}, kMouse)},
          {mouse(kUp, {400, 400}), std::nullopt},
          {finger(kMove, 2, {400, 400}), std::nullopt}},
         true},
        {"HiDPI: window points are scaled to output pixels",
         {1280, 720, 2560, 1440},
         {{finger(kDown, 9, {640, 360}), event(kDown, {1280, 720}, kTouch)},
          {finger(kUp, 9, {1300, 360}), event(kUp, {2560, 720}, kTouch)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tracker for each case: the second-finger case ends with finger 2 still down, which
        // would make the next case's presses be ignored.
        PointerTracker tracker;
        tracker.hoverMoves = c.hover;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& s = c.steps[i];
            std::optional<PointerEvent> got = tracker.feed(s.in, c.g);
            // Ends the whole test on a mismatch, since the steps after it would build on a tracker
            // in an unexpected state.
            ASSERT_EQ(got.has_value(), s.out.has_value());
            // Both sides are empty here, so there is no event to compare.
            if (!got) continue;
            EXPECT_EQ(got->kind, s.out->kind);
            EXPECT_EQ(got->source, s.out->source);
            EXPECT_NEAR(got->screen.x, s.out->screen.x, 0.01);
            EXPECT_NEAR(got->screen.y, s.out->screen.y, 0.01);
        }
    }
}

}  // namespace
}  // namespace pf
