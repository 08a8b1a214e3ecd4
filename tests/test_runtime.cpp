// The scene runtime. In this file, in order:
//   Scripts           the test scripts and the fixture
//   Hooks             awake, start and removal, at their times in the frame
//   Objects           found by name, reparented
//   The failure rule  a missing object ends the hook, handler, callback or sequence, or sends no tween
//   Timed sequences   restarts, conditions and their end
//   Messages          messages and notifications
//   The pointer       hit tests, drags, buttons, covered and off-screen presses
//   Scene loads       kept objects and a load that replaces another
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/notifications.hpp"
#include "platform/null/null_services.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace pf {
namespace {

// Tests the scene runtime with small scripts on null devices. The scripts add words to this list,
// which the whole file shares; SetUp empties it, and tests empty it again when only later events
// matter. A test queues input, sends messages or asks for a scene, runs frames, and then compares
// the list, the error lines in the log or the state of the objects. A Registry links the type and
// method names used in scene descriptions, buttons and messages to the scripts.
std::vector<std::string> events;

// Scripts

struct Recorder : Script<Recorder> {
    // A scene description asks for the script by this name, and componentNames lists it.
    static constexpr const char* kTypeName = "Recorder";
    // Put in front of each event, so that several recorders in one test can be told apart.
    std::string tag = "r";
    void awake() override { events.push_back(tag + ".awake"); }
    void start() override { events.push_back(tag + ".start"); }
    void update() override { events.push_back(tag + ".update"); }
    void onPress() override { events.push_back(tag + ".press"); }
    void onDrag() override { events.push_back(tag + ".drag"); }
    void onRelease() override { events.push_back(tag + ".release"); }
};

// Attaches a Recorder from inside its own update, once.
struct Attacher : Script<Attacher> {
    static constexpr const char* kTypeName = "Attacher";
    // Without it every update would attach one more Recorder.
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        auto& r = gameObject().add<Recorder>();
        r.tag = "late";
        // Asked inside the same update: add has returned, but the new script's start must not have
        // run.
        events.push_back(r.started() ? "started inside add" : "not started inside add");
    }
};

// Removes itself in its first drag, then still finishes the drag.
struct SelfRemover : Script<SelfRemover> {
    static constexpr const char* kTypeName = "SelfRemover";
    // The second line runs on a script that has already been removed. It works only because
    // removal waits for the end of the frame; destroying the script at once would pull it away
    // under its own method.
    void onDrag() override {
        events.push_back("drag begins");
        gameObject().remove(*this);
        events.push_back("drag goes on after remove");
    }
    void onRelease() override { events.push_back("release of removed"); }
    void update() override { events.push_back("update of remover"); }
};

// Uses an object by name in three steps; the middle one may be missing.
struct Stepper : Script<Stepper> {
    static constexpr const char* kTypeName = "Stepper";
    // Gives the methods that can be reached by name. Their parameters differ, none, an int and a
    // string, so that the tests can send a matching or a missing argument.
    static void bind(Methods<Stepper>& m) {
        m.on("Steps", &Stepper::Steps);
        m.on("Count", &Stepper::Count);
        m.on("Named", &Stepper::Named);
    }
    void Steps() {
        events.push_back("step 1");
        // Ends the call when no active object has this name, so "step 3" in the list means that
        // Middle was found.
        find("Middle");
        events.push_back("step 3");
    }
    void Count(int n) { events.push_back("count " + std::to_string(n)); }
    void Named(std::string s) { events.push_back("named " + s); }
    // Runs the steps in every frame, so an object with a Stepper also logs an error each frame
    // until Middle exists.
    void update() override { Steps(); }
    // The lookup that may fail sits between the two waits. Without Middle, "seq 2" still appears
    // and "seq 3" must not.
    Routine sequence() {
        events.push_back("seq 1");
        co_await wait(1.0);
        events.push_back("seq 2");
        find("Middle");
        co_await wait(1.0);
        events.push_back("seq 3");
    }
};

// The same steps as a handler only, with no per-frame hook.
struct Handler : Script<Handler> {
    static constexpr const char* kTypeName = "Handler";
    static void bind(Methods<Handler>& m) { m.on("Steps", &Handler::Steps); }
    void Steps() {
        events.push_back("step 1");
        find("Middle");
        events.push_back("step 3");
    }
};

// A scene reference that was never set.
struct Holder : Script<Holder> {
    static constexpr const char* kTypeName = "Holder";
    GameObject* target = nullptr;
    void start() override {
        events.push_back("before");
        // ref turns a null pointer into the same kind of failure as a missing object, and its
        // second argument names the field in the error: "Holder.target is not set".
        ref(target, "target").setActive(false);
        events.push_back("after");
    }
};

struct RuntimeTest : ::testing::Test {
    NullDevices devices;
    Registry handlers;  // the classes whose messages the tests send
    // Declared last on purpose to keep: it is built from devices and is given the address of
    // handlers. Members are destroyed in reverse order, so the runtime goes before both.
    Runtime rt{devices.services()};
    void SetUp() override {
        events.clear();
        handlers.add<Stepper>();
        handlers.add<Handler>();
        rt.setRegistry(&handlers);
    }

    // Makes an object that the pointer can hit. The collider gives the area, centred on the
    // position, and the sorting order decides which of two overlapping boxes gets the press.
    GameObject& box(const std::string& name, Vec3 at, Vec2 size, int order = 0) {
        GameObject& o = rt.createObject(name);
        o.setPosition(at);
        o.addCollider().size = size;
        o.addRenderer().sortingOrder = order;
        return o;
    }
    // Takes a world position and queues the event in screen coordinates, as a device would send
    // it. Nothing is handled until the next frame.
    void pointer(PointerKind kind, Vec2 world) {
        rt.pushPointer({kind, rt.camera().worldToScreen({world.x, world.y, 0}), PointerSource::script});
    }
    // Counts whole entries, so "drag begins" does not match a longer text.
    std::size_t count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }
    // Picks the log lines that start with "error:"; searching backwards from position 0 can match
    // only at the start. Emptying events does not empty the log, so errors add up over a test.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : rt.logLines())
            if (l.rfind("error:", 0) == 0) out.push_back(l);
        return out;
    }
};

// Hooks

TEST_F(RuntimeTest, SceneObjectsAwakeTogetherThenStartBeforeTheirFirstFrame) {
    SceneDesc desc;
    for (const char* n : {"a", "b"}) {
        ObjectDesc od;
        od.name = n;
        od.components.push_back({"Recorder", {}});
        desc.objects.push_back(od);
    }
    // Takes the place of the fixture's registry, which does not know Recorder.
    Registry reg;
    reg.add<Recorder>();
    rt.setRegistry(&reg);
    rt.instantiate(desc);
    // Both awakes run inside instantiate, before any frame; the starts wait for the first one.
    EXPECT_EQ(events, (std::vector<std::string>{"r.awake", "r.awake"}));
    rt.frame();
    // The order goes by phase and not by object: both starts come before the first update.
    EXPECT_EQ(events, (std::vector<std::string>{"r.awake", "r.awake", "r.start", "r.start", "r.update", "r.update"}));
}

TEST_F(RuntimeTest, ComponentAttachedAtRunTimeStartsBeforeTheNextFrameNotInsideTheCall) {
    GameObject& o = rt.createObject("o");
    o.add<Attacher>();
    rt.frame();  // Attacher starts, its update attaches the Recorder
    EXPECT_EQ(count("not started inside add"), 1u);
    EXPECT_EQ(count("late.start"), 0u);
    events.clear();
    rt.frame();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "late.start");
    EXPECT_EQ(events[1], "late.update");
}

TEST_F(RuntimeTest, RemovalTakesEffectAtTheEndOfTheFrame) {
    GameObject& tool = box("tool", {0, 0, 0}, {1, 1});
    // Attached before the Recorder, so the removal happens while a later script still waits for
    // the same drag. That script must not be skipped.
    tool.add<SelfRemover>();
    auto& rec = tool.add<Recorder>();
    rec.tag = "other";
    rt.frame();
    pointer(PointerKind::press, {0, 0});
    rt.frame();  // press frame: no drag yet
    EXPECT_EQ(count("drag begins"), 0u);
    rt.frame();  // first drag: removes itself, keeps going; its update in the same frame still runs
    EXPECT_EQ(count("drag goes on after remove"), 1u);
    EXPECT_EQ(count("other.drag"), 1u);
    EXPECT_EQ(tool.tryGet<SelfRemover>(), nullptr);
    events.clear();
    rt.frame();
    // Three units away from a box that reaches only half a unit from its centre. The release still
    // goes to the object that was pressed.
    pointer(PointerKind::release, {3, 3});
    rt.frame();
    EXPECT_EQ(count("drag begins"), 0u);
    EXPECT_EQ(count("update of remover"), 0u);
    EXPECT_EQ(count("release of removed"), 0u);
    EXPECT_EQ(count("other.release"), 1u);
    EXPECT_EQ(tool.componentNames(), (std::vector<std::string>{"Renderer", "Collider", "Recorder"}));
}

// Objects

TEST_F(RuntimeTest, FindByNameSkipsInactiveAndDestroyedObjects) {
    GameObject& parent = rt.createObject("parent");
    GameObject& child = rt.createObject("child", &parent);
    rt.createObject("gone");
    GameObject& twin1 = rt.createObject("twin");
    GameObject& twin2 = rt.createObject("twin");
    struct Case {
        const char* name;
        std::function<void()> change;
        GameObject* expected;
    };
    // The cases run in order and build on each other. The parent is switched off and hides its
    // child, then it comes back and the child's own switch hides it. Of two twins the one created
    // first is found, and the second takes over once the first is inactive. A destroyed object
    // cannot be found even before the frame ends.
    std::vector<Case> cases = {
        {"child", [] {}, &child},
        {"child", [&] { parent.setActive(false); }, nullptr},
        {"child",
         [&] {
             parent.setActive(true);
             child.setActive(false);
         },
         nullptr},
        {"twin", [] {}, &twin1},
        {"twin", [&] { twin1.setActive(false); }, &twin2},
        {"gone", [&] { rt.destroy(*rt.tryFind("gone")); }, nullptr},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_EQ(rt.tryFind(c.name), c.expected) << c.name;
    }
    rt.frame();
    EXPECT_EQ(rt.tryFind("gone"), nullptr);
    // The two lookups differ on a missing name: tryFind returns null and find throws Missing.
    EXPECT_THROW(rt.find("gone"), Missing);
}

TEST_F(RuntimeTest, ReparentingKeepsTheWorldPosition) {
    GameObject& parent = rt.createObject("parent");
    parent.setPosition({2, 1, 0});
    parent.setLocalScale({2, 2, 1});
    // With a shift, a doubled size and a quarter turn, a conversion between world and local that
    // drops one of them or mixes up their order gives a wrong position.
    parent.setLocalEulerAngles({0, 0, 90});
    GameObject& o = rt.createObject("o");
    o.setPosition({3, -1, 0.5f});
    o.setParent(&parent);
    EXPECT_EQ(o.position(), (Vec3{3, -1, 0.5f}));
    // Moves the parent by (-2, -1), and the child's world position must follow by the same amount:
    // (3, -1) becomes (1, -2), with z unchanged.
    parent.setPosition({0, 0, 0});
    EXPECT_EQ(o.position(), (Vec3{1, -2, 0.5f}));
    o.setParent(nullptr);
    EXPECT_EQ(o.position(), (Vec3{1, -2, 0.5f}));
    // Within a tolerance, as going into a turned and scaled parent and out again may leave
    // rounding errors.
    EXPECT_NEAR(o.localScale().x, 1, 1e-5);
}

// The failure rule

TEST_F(RuntimeTest, MissingObjectStopsAHookAtThatStepAndTheNextFrameStartsAfresh) {
    rt.createObject("s").add<Stepper>();
    rt.frames(2);
    EXPECT_EQ(count("step 1"), 2u);
    EXPECT_EQ(count("step 3"), 0u);
    // Asserted, because the next line reads the first entry and would run past the end of an empty
    // list.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0], "error: Stepper.update on \"s\": no active object named \"Middle\"");
    // The hook was not switched off by its two failures. Once Middle exists, the next frame gets
    // through all the steps.
    rt.createObject("Middle");
    rt.frame();
    EXPECT_EQ(count("step 3"), 1u);
}

TEST_F(RuntimeTest, MissingObjectStopsAButtonHandlerAndATweenCallback) {
    GameObject& target = rt.createObject("target");
    // Handler has no update, so the two "step 1" events can only come from the button and from the
    // tween.
    target.add<Handler>();
    GameObject& button = box("button", {0, 0, 0}, {1, 1});
    button.addButton().target = "target";
    button.tryButton()->handler = "Steps";
    rt.frame();
    pointer(PointerKind::press, {0, 0});
    pointer(PointerKind::release, {0, 0});
    // A tween of zero length ends in the next frame. No receiver is given, so its callback goes to
    // the target itself.
    rt.tweens().submit(
        {.kind = TweenKind::moveTo, .target = &target, .to = {.x = 1}, .time = 0.0f, .onComplete = "Steps"});
    rt.frame();
    EXPECT_EQ(count("step 1"), 2u);
    EXPECT_EQ(count("step 3"), 0u);
    // The order matters: within the frame the button's handler runs before the tween's callback.
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "error: button \"button\" handler Steps: no active object named \"Middle\"",
                            "error: tween callback Steps on \"target\": no active object named \"Middle\""}));
}

TEST_F(RuntimeTest, AnUnsetReferenceStopsTheHookLikeAMissingObject) {
    rt.createObject("h").add<Holder>();
    rt.frame();
    EXPECT_EQ(events, (std::vector<std::string>{"before"}));
    EXPECT_EQ(errors(), (std::vector<std::string>{"error: Holder.start on \"h\": Holder.target is not set"}));
}

TEST_F(RuntimeTest, MissingObjectEndsATimedSequenceForGood) {
    GameObject& s = rt.createObject("s");
    auto& stepper = s.add<Stepper>();
    s.setActive(false);
    s.setActive(true);
    // Middle exists but is inactive, which counts as missing.
    rt.createObject("Middle").setActive(false);
    rt.frame();
    events.clear();
    stepper.startRoutine(stepper.sequence());
    EXPECT_EQ(events, (std::vector<std::string>{"seq 1"}));  // runs at once up to its first wait
    events.clear();
    // The update hook also fails every frame; watch only the sequence.
    rt.frames(59);
    // 59 frames at 60 a second fall just short of the one-second wait.
    EXPECT_EQ(count("seq 2"), 0u);
    rt.frame();  // one second of game time later
    EXPECT_EQ(count("seq 2"), 1u);
    rt.tryFind("s");
    // Two more seconds, well past the second wait, to show that the failed sequence is not taken
    // up again.
    rt.frames(120);
    EXPECT_EQ(count("seq 3"), 0u);
    bool logged = false;
    // Searched by text, as the failing update has filled the list with its own errors.
    for (auto& e : errors()) logged = logged || e.find("Stepper timed sequence on \"s\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A tween whose receiver is looked up in the same statement.
struct Mover : Script<Mover> {
    static constexpr const char* kTypeName = "Mover";
    // The tween is already being built when the lookup of its receiver throws, so the statement is
    // left half-way. A tween may be sent only when its whole statement has succeeded, or A would
    // move with nobody to tell.
    void start() override { tween(find("A")).moveTo({.x = 3}).time(1).onComplete("Done", &find("Receiver")); }
};

TEST_F(RuntimeTest, AStatementThatFailsPartWaySendsNoTween) {
    GameObject& a = rt.createObject("A");
    rt.createObject("m").add<Mover>();
    // Longer than the tween's one second, so a tween sent by mistake would have moved A to x 3 by
    // now.
    rt.frames(90);
    EXPECT_EQ(a.position(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(rt.tweens().running(a).empty());
    EXPECT_EQ(errors(), (std::vector<std::string>{"error: Mover.start on \"m\": no active object named \"Receiver\""}));
}

// Timed sequences

// Restarts itself after a wait that may be zero or negative, as a cloud with a bad time setting would.
struct Restarter : Script<Restarter> {
    static constexpr const char* kTypeName = "Restarter";
    // Read by the sequence once start has run, so a test sets it after add and before the first
    // frame.
    double seconds = 0;
    int runs = 0;
    void start() override { startRoutine(again()); }
    // Each run starts one successor and then ends, so one sequence is waiting at a time. If a wait
    // of zero let the successor go on in the same frame, that frame would never end.
    Routine again() {
        co_await wait(seconds);
        ++runs;
        startRoutine(again());
    }
};

TEST_F(RuntimeTest, ASequenceThatRestartsItselfWithNoWaitRunsOnceAFrame) {
    for (double seconds : {0.0, -32769.0}) {
        auto& r = rt.createObject("r").add<Restarter>();
        r.seconds = seconds;
        rt.frames(10);
        EXPECT_EQ(r.runs, 10) << seconds;  // once in each frame (before, the first frame never ended)
        // Clears the object away, so the next wait is tested with a fresh one of the same name.
        rt.destroy(r.gameObject());
        rt.frame();
    }
}

// Waits until a flag is up (or its question throws), then says so.
struct Waiter : Script<Waiter> {
    static constexpr const char* kTypeName = "Waiter";
    bool up = false, throws = false;
    int asked = 0;
    Routine sequence() {
        // The question counts how often it is asked, and may itself fail in find before it gives
        // an answer.
        co_await until([&] {
            ++asked;
            if (throws) find("Nowhere");
            return up;
        });
        events.push_back("flag up");
    }
};

TEST_F(RuntimeTest, ASequenceWaitsUntilItsConditionHoldsAskedOnceAFrame) {
    struct Case {
        const char* name;
        bool upAtStart;
        bool throws;
        int upAfterFrames;
        int askedWhenDone;  // -1: the sequence ends by failure and is never asked again
        std::size_t errors;
    };
    // In the first case the single question is the one at the start. In the second it is asked at
    // the start, in the three frames of the loop and once more after up is set, 1 + 3 + 1 = 5, and
    // not in the two frames left. In the third the question in the first frame fails, which makes
    // two.
    for (const Case& c : {Case{"already up: no wait at all", true, false, 0, 1, 0},
                          Case{"up after three frames: runs on in the frame it holds", false, false, 3, 5, 0},
                          Case{"a question that fails: one error, the sequence ends", false, true, 0, -1, 1}}) {
        events.clear();
        GameObject& o = rt.createObject("w");
        auto& w = o.add<Waiter>();
        rt.frame();
        w.up = c.upAtStart;
        w.startRoutine(w.sequence());
        // Set after startRoutine, which has already asked once, so the failure comes inside a
        // frame and not in this call.
        w.throws = c.throws;
        for (int f = 0; f < c.upAfterFrames; ++f) {
            EXPECT_EQ(count("flag up"), 0u) << c.name;
            rt.frame();
        }
        // Raised in the failing case too, where it must change nothing: the question throws before
        // it reads up, and then is not asked again.
        w.up = true;
        rt.frames(3);
        if (c.askedWhenDone >= 0) {
            EXPECT_EQ(count("flag up"), 1u) << c.name;
            EXPECT_EQ(w.asked, c.askedWhenDone) << c.name;
        } else {
            EXPECT_EQ(count("flag up"), 0u) << c.name;
            EXPECT_EQ(w.asked, 2) << c.name << ": at start, then once in the frame that failed";
        }
        std::size_t errs = 0;
        // The log is not emptied between the cases, so the failing case has to stay last for the
        // others to count zero.
        for (auto& e : errors()) errs += e.find("Waiter timed sequence on \"w\"") != std::string::npos;
        EXPECT_EQ(errs, c.errors) << c.name;
        rt.destroy(o);
        rt.frame();
    }
}

TEST_F(RuntimeTest, TimedSequencesEndWithTheirComponent) {
    GameObject& s = rt.createObject("s");
    auto& stepper = s.add<Stepper>();
    // With Middle there the sequence has no reason to fail, so only the removal can keep "seq 2"
    // away.
    rt.createObject("Middle");
    rt.frame();
    stepper.startRoutine(stepper.sequence());
    s.remove(stepper);
    // Over three seconds, past both of the sequence's waits.
    rt.frames(200);
    EXPECT_EQ(count("seq 2"), 0u);
}

// Messages

TEST_F(RuntimeTest, MessagesReachEveryScriptWithTheMethodAndReportAMissingReceiver) {
    GameObject& o = rt.createObject("o");
    o.add<Stepper>();
    // Two scripts of the same type on one object; one message must reach both, hence the counts of
    // two below.
    o.add<Stepper>();
    o.add<Recorder>();
    rt.sendMessage(o, "Count", 3);
    EXPECT_EQ(count("count 3"), 2u);
    // A name without a receiver is only logged. Nothing is thrown, so this call needs no guard
    // around it.
    rt.sendMessage(o, "NoSuchMethod");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "error: message \"NoSuchMethod\" has no receiver on \"o\"");
    // Count needs an int. Leaving it out is a failure that guard catches and reports as false,
    // while a call that goes through gives true.
    EXPECT_FALSE(rt.guard("test", [&] { rt.sendMessage(o, "Count"); }));
    EXPECT_TRUE(rt.guard("test", [&] { rt.sendMessage(o, "Named", std::string("x")); }));
    EXPECT_EQ(count("named x"), 2u);
}

TEST(Notifications, RaiseInSubscriptionOrderAndUnsubscribeOne) {
    Notifications list;
    std::string order;
    list.subscribe([&] { order += "a"; });
    // Only this subscription's token is kept, as it is the one to be taken out again.
    auto b = list.subscribe([&] { order += "b"; });
    list.subscribe([&] { order += "c"; });
    list.raise();
    list.unsubscribe(b);
    list.raise();
    // "abc" from the first raise and "ac" from the second: the others keep their order when one
    // leaves.
    EXPECT_EQ(order, "abcac");
    EXPECT_EQ(list.size(), 2u);
}

// The pointer

TEST_F(RuntimeTest, PointerGoesToTheTopmostColliderAndDragsEveryFrameWhileDown) {
    // At x 0.2 the pointer is over both boxes, as this one spans -1 to 1 and the other -0.5 to
    // 1.5. The higher sorting order, 5 against 1, decides.
    box("below", {0, 0, 0}, {2, 2}, 1).add<Recorder>().tag = "below";
    box("above", {0.5f, 0, 0}, {2, 2}, 5).add<Recorder>().tag = "above";
    rt.frame();
    events.clear();
    pointer(PointerKind::press, {0.2f, 0});
    rt.frame();
    // Only "below" lies under this point, so taking the second press would show up as
    // "below.press".
    pointer(PointerKind::press, {-0.8f, 0});  // a second press while down is ignored
    rt.frames(3);
    pointer(PointerKind::move, {5, 3});
    pointer(PointerKind::release, {5, 3});  // released far away: still the pressed object's release
    rt.frame();
    EXPECT_EQ(count("above.press"), 1u);
    // One for each of the three frames in which the pointer stays down; the frames of the press
    // and of the release add none.
    EXPECT_EQ(count("above.drag"), 3u);
    EXPECT_EQ(count("above.release"), 1u);
    EXPECT_EQ(count("below.press"), 0u);
    EXPECT_EQ(count("below.release"), 0u);
}

TEST_F(RuntimeTest, ButtonsFireOnReleaseOverThemOnlyWhenEnabled) {
    GameObject& b = box("b", {0, 0, 0}, {1, 1});
    b.addButton().handler = "Count";
    rt.createObject("t").add<Stepper>();
    b.tryButton()->target = "t";
    // Lets the Stepper's own update succeed, so it adds no errors to the log that the test
    // searches.
    rt.createObject("Middle");
    struct Case {
        bool enabled;
        Vec2 releaseAt;
        std::size_t handled;
    };
    // A tap on the enabled button, the same tap with the button disabled, and a release at x 3,
    // outside a box that ends at 0.5.
    for (const Case& c : std::vector<Case>{{true, {0, 0}, 1}, {false, {0, 0}, 0}, {true, {3, 0}, 0}}) {
        events.clear();
        b.tryButton()->enabled = c.enabled;
        pointer(PointerKind::press, {0, 0});
        rt.frame();
        pointer(PointerKind::release, c.releaseAt);
        rt.frame();
        std::size_t handled = 0;
        for (auto& e : errors()) handled += e.find("handler Count") != std::string::npos;
        // Count takes an int, so a tap reaches it with no argument and is reported.
        EXPECT_EQ(handled, c.handled) << c.enabled << " " << c.releaseAt.x;
        devices.audio.voices.clear();
        rt.frame();
        // Starts the next case with an empty log, since errors counts all the lines it holds.
        const_cast<std::vector<std::string>&>(rt.logLines()).clear();
    }
}

TEST_F(RuntimeTest, OnlyWhatShowsOnScreenAndIsNotCoveredTakesAPress) {
    // "edge" straddles the right edge of the view (5.9 to 7.9); "cover" lies over its top half.
    box("edge", {6.9f, 0, 0}, {2, 2}, 1).add<Recorder>().tag = "edge";
    // Has no script, yet as the topmost collider it still takes the presses that land on it.
    box("cover", {6.9f, 1, 0}, {2, 1}, 5);
    rt.frame();
    struct Case {
        Vec2 at;
        std::size_t pressed;
    };
    for (const Case& c : std::vector<Case>{{{6.2f, -0.5f}, 1}, {{7.0f, -0.5f}, 0}, {{6.2f, 1.2f}, 0}}) {
        events.clear();
        pointer(PointerKind::press, c.at);
        rt.frame();
        pointer(PointerKind::release, c.at);
        rt.frame();
        EXPECT_EQ(count("edge.press"), c.pressed) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(RuntimeTest, AFingerHeldPastTheViewsEdgeStaysAtTheEdge) {
    box("tool", {0, 0, 0}, {1, 1});
    rt.frame();
    pointer(PointerKind::press, {0, 0});
    rt.frame();
    // Beyond the right and the lower edge. Screen y runs upwards from 0 at the bottom, so the
    // pointer is held at the full width and at 0.
    pointer(PointerKind::move, {9, -5});
    rt.frame();
    EXPECT_EQ(rt.pointerScreen().x, rt.camera().viewWidth());
    EXPECT_EQ(rt.pointerScreen().y, 0);
    // The position of a release is held at the edges in the same way, here at the left and the
    // top.
    pointer(PointerKind::release, {-8, 4});
    rt.frame();
    EXPECT_EQ(rt.pointerScreen().x, 0);
    EXPECT_EQ(rt.pointerScreen().y, rt.camera().viewHeight());
}

TEST_F(RuntimeTest, ATapOnADisabledButtonRunsNoHandlerButSaysNotYet) {
    rt.setButtonSound("tap");
    rt.setRefusedSound("not_yet");
    GameObject& b = box("b", {0, 0, 0}, {1, 1});
    b.addButton().handler = "Steps";
    rt.createObject("t").add<Handler>();
    b.tryButton()->target = "t";
    struct Case {
        bool enabled;
        const char* sound;
        std::size_t handled;
        bool used, refused;
    };
    // The refused tap comes first, before the button has taken any, because used is not reset
    // between the cases.
    for (const Case& c : std::vector<Case>{{false, "not_yet", 0, false, true}, {true, "tap", 1, true, false}}) {
        events.clear();
        // Emptied so that the single sound expected below belongs to this tap.
        devices.audio.voices.clear();
        b.tryButton()->enabled = c.enabled;
        // Below zero means that no tap was refused. A refusal writes a value of zero or more, so
        // the mark is reset before each case.
        b.tryButton()->refusedAt = -1;
        pointer(PointerKind::press, {0, 0});
        rt.frame();
        pointer(PointerKind::release, {0, 0});
        rt.frame();
        EXPECT_EQ(count("step 1"), c.handled) << c.enabled;
        ASSERT_EQ(devices.audio.voices.size(), 1u) << c.enabled;
        EXPECT_EQ(devices.audio.voices[0].clip, c.sound);
        EXPECT_EQ(b.tryButton()->used, c.used);
        EXPECT_EQ(b.tryButton()->refusedAt >= 0, c.refused);
    }
}

// Scene loads

TEST_F(RuntimeTest, SceneLoadsKeepOnlyKeptObjectsWithTheirTweens) {
    Registry reg;
    reg.add<Recorder>();
    rt.setRegistry(&reg);
    // Id 9 plays a scene that cannot be read: no description and an error text. Other ids give a
    // scene with one object named after the id.
    rt.setSceneSource([](int id, std::string& error) -> std::unique_ptr<SceneDesc> {
        if (id == 9) {
            error = "broken";
            return nullptr;
        }
        auto d = std::make_unique<SceneDesc>();
        d->id = id;
        ObjectDesc od;
        od.name = "scene" + std::to_string(id);
        od.components.push_back({"Recorder", {}});
        d->objects.push_back(od);
        return d;
    });
    ASSERT_TRUE(rt.loadSceneNow(0));
    GameObject& kept = rt.createObject("kept");
    GameObject& keptChild = rt.createObject("keptChild", &kept);
    // Only the parent is marked; its child must live through the load with it.
    rt.keep(kept);
    GameObject& doomed = rt.createObject("doomed");
    // Ten seconds is far longer than the test runs, so a tween missing after the load was dropped
    // by the load and did not simply finish.
    rt.tweens().submit({.kind = TweenKind::moveTo, .target = &kept, .to = {.x = 5}, .time = 10.0f});
    rt.tweens().submit({.kind = TweenKind::moveTo, .target = &doomed, .to = {.x = 5}, .time = 10.0f});
    rt.frame();
    rt.loadScene(1);
    EXPECT_EQ(rt.currentScene(), 0);  // at the end of the frame
    rt.frame();
    EXPECT_EQ(rt.currentScene(), 1);
    EXPECT_EQ(rt.tryFind("scene0"), nullptr);
    EXPECT_EQ(rt.tryFind("doomed"), nullptr);
    // Compared by address: the kept objects must be the very same ones, not copies made again.
    EXPECT_EQ(rt.tryFind("kept"), &kept);
    EXPECT_EQ(rt.tryFind("keptChild"), &keptChild);
    EXPECT_NE(rt.tryFind("scene1"), nullptr);
    // The kept object's tween is left; the one on the object that went with the old scene has to
    // go with it.
    EXPECT_EQ(rt.tweens().count(), 1u);
    EXPECT_FALSE(rt.loadSceneNow(9));
    EXPECT_EQ(rt.currentScene(), 1);
    EXPECT_NE(rt.tryFind("scene1"), nullptr);  // a failed load leaves the scene as it was
}

TEST_F(RuntimeTest, AnImmediateLoadReplacesAPendingOneInsteadOfBuildingBoth) {
    rt.setSceneSource([](int id, std::string&) {
        auto d = std::make_unique<SceneDesc>();
        d->id = id;
        ObjectDesc od;
        od.name = "scene" + std::to_string(id);
        d->objects.push_back(od);
        return d;
    });
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.loadScene(1);  // a handler's load, due at the end of the frame
    // Builds scene 2 at once and must also cancel the waiting load, or the end of the next frame
    // would put scene 1 in its place.
    ASSERT_TRUE(rt.loadSceneNow(2));
    rt.frame();
    EXPECT_EQ(rt.currentScene(), 2);
    EXPECT_EQ(rt.tryFind("scene1"), nullptr);
    EXPECT_NE(rt.tryFind("scene2"), nullptr);
    // Just the one object of scene 2, so nothing of scene 0 or 1 is left behind under any name.
    EXPECT_EQ(rt.objectCount(), 1u);
}

}  // namespace
}  // namespace pf
