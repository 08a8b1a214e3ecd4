// A child who only copies the hint hand: seeded sessions from the title menu in which the child now and then
// does a few random things (taps anywhere, taps that slide off a button, tools grabbed at any moment of their
// slide, drags from anywhere, the store buttons), then waits for the hand and does what it shows: a tap where
// it taps, or the tool pressed where the trip starts, carried to where it ends and rubbed there until it goes.
// Every session must reach the kept picture, for both phones, never by a Back button. The child is driven
// through the app shell, as the window is, so a grown-ups' card a store button opens stands in the way until it
// closes by itself, untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/core/shell.hpp"
#include "game/game_manager.hpp"
#include "game/guide.hpp"
#include "game/phones.hpp"
#include "platform/null/null_services.hpp"
#include "tools/drag.hpp"

namespace pf {
namespace {

constexpr int kSessionsPerPhone = 150;
constexpr double kSessionSeconds = 900;  // a session that has not kept its picture by then is stuck
constexpr double kHandWait = 12;         // seconds without a hand, past the idle spell, that mean it dropped out
constexpr float kRubRadius = 0.3f;
constexpr double kRubSeconds = 25;  // the longest rub a tool needs (the dryer's 700 frames), with room

bool isBack(const GameObject* o) { return o && o->tryButton() && o->tryButton()->handler == "Back_ButtonBtnAction"; }

struct HintChild {
    NullDevices devices;
    ShellPlatform platform;
    std::unique_ptr<Shell> shell;
    std::mt19937 rng;
    int phone;
    std::string trail;  // what the child did, for a failure's message

    HintChild(unsigned seed, int phone) : rng(seed), phone(phone) {
        GameManager::reset();
        shell = std::make_unique<Shell>(
            Shell::Options{.assets = std::filesystem::path(PF_SOURCE_DIR) / "assets", .checks = {.seed = seed}},
            devices.services(), platform, [](const std::string&) {});
    }
    ~HintChild() {
        shell.reset();
        GameManager::reset();
    }

    Runtime& rt() { return shell->runtime(); }
    HintHand& hand() { return Guide::of(rt())->hint; }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool kept() const { return !devices.capture.requested.empty() && devices.capture.pending.empty(); }

    void frame() {
        shell->step();
        if (!devices.capture.pending.empty()) devices.capture.complete();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void finger(PointerKind kind, Vec3 world) {
        shell->route({kind, rt().camera().worldToScreen(world), PointerSource::touch});
    }
    bool onBack(Vec3 world) { return isBack(rt().objectAt(rt().camera().worldToScreen(world))); }
    void tapAt(Vec3 at) {
        finger(PointerKind::press, at);
        frame();
        finger(PointerKind::release, at);
        frame();
    }
    // Press, a path of n frames to the end, release.
    void dragAlong(Vec3 from, Vec3 to, int n) {
        finger(PointerKind::press, from);
        frame();
        for (int i = 1; i <= n; ++i) {
            finger(PointerKind::move, lerp(from, to, static_cast<float>(i) / n));
            frame();
        }
        finger(PointerKind::release, to);
        frame();
    }
    Vec3 anywhere() { return {uniform(-6.6f, 6.6f), uniform(-3.8f, 3.8f), 0}; }
    // The visible part of an object (a tool half in at the edge is grabbed by what shows).
    Vec3 visiblePoint(GameObject& o) {
        Vec3 c = actionPoint(o);
        return {std::fmax(-6.2f, std::fmin(6.2f, c.x)), std::fmax(-3.4f, std::fmin(3.4f, c.y)), 0};
    }
    std::vector<GameObject*> present(bool (*keep)(GameObject&)) {
        std::vector<GameObject*> out;
        for (GameObject* o : rt().objects())
            if (o->activeInHierarchy() && o->tryCollider() && keep(*o) && !isBack(o)) out.push_back(o);
        return out;
    }
    GameObject* pick(const std::vector<GameObject*>& from) {
        return from.empty() ? nullptr : from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    // One random thing, never on a Back button.
    void mischief() {
        switch (below(5)) {
        case 0: {
            Vec3 at = anywhere();
            if (!onBack(at)) tapAt(at), trail += " tap-anywhere";
            break;
        }
        case 1:
            if (GameObject* b = pick(present([](GameObject& o) { return o.tryButton() != nullptr; }))) {
                Vec3 at = actionPoint(*b);
                dragAlong(at, at + Vec3{uniform(-2, 2), uniform(1.2f, 2) * (at.y > 0 ? -1 : 1), 0}, 5);
                trail += " slide-off:" + b->name();
            }
            break;
        case 2:
            if (GameObject* t = pick(present([](GameObject& o) { return o.tryGet<Drag>() != nullptr; }))) {
                Vec3 at = visiblePoint(*t);
                if (onBack(at)) break;
                finger(PointerKind::press, at);
                frames(1 + below(30));
                finger(PointerKind::release, at);
                frame();
                trail += " grab:" + t->name();
            }
            break;
        case 3: {
            Vec3 from = anywhere();
            if (!onBack(from)) dragAlong(from, anywhere(), 10 + below(80)), trail += " drag";
            break;
        }
        default:
            for (const char* store : {"MoreGames_Button", "Rateus_Button"})
                if (GameObject* b = rt().tryFind(store); b && below(2)) {
                    tapAt(actionPoint(*b));
                    trail += std::string(" store:") + store;
                }
        }
        frames(below(90));
    }

    // What the hand shows, done once; false when no hand came.
    bool followTheHand() {
        // Counted in steps: the game's clock stands still behind a grown-ups' card, which closes by itself when
        // nobody touches it; the hand comes after the idle spell that follows.
        int card = 0;
        for (int waited = 0; !hand().trip(); ++waited) {
            if (shell->checks().gate().isOpen()) card = static_cast<int>(GrownUpGate::kIdleSeconds * 60) + 1;
            if (waited > (HintHand::kIdleSeconds + kHandWait) * 60 + card || kept()) return kept();
            frame();
        }
        if (card) trail += " card-closed-by-itself";
        const HintHand::Trip trip = *hand().trip();
        const std::string shown = hand().pointsAt();
        trail += " hand:" + shown;
        if (trip.from.x == trip.to.x && trip.from.y == trip.to.y) {
            // The phone choice: the hand shows a phone; the child taps the one it likes.
            Vec3 at = trip.from;
            if (GameObject* body = phone ? rt().tryFind(phoneById(rt(), phone)->body) : nullptr;
                body && shown.rfind("Mobile", 0) == 0)
                at = actionPoint(*body);
            tapAt(at);
            return true;
        }
        GameObject* tool = rt().objectAt(rt().camera().worldToScreen(trip.from));
        finger(PointerKind::press, trip.from);
        frame();
        const Vec3 grip = tool ? tool->position() - trip.from : Vec3{};
        Vec3 at = trip.from;
        for (int i = 1; i <= 40; ++i) {
            at = lerp(trip.from, trip.to, static_cast<float>(i) / 40);
            finger(PointerKind::move, at);
            frame();
        }
        // Rubbed there until the tool leaves the finger (it flies off or clicks into place).
        for (int f = 0; f < kRubSeconds * 60; ++f) {
            if (!tool || tool->destroyed()) break;
            Vec3 d = tool->position() - (at + grip);
            if (d.x * d.x + d.y * d.y > 1) break;
            double t = f / 60.0;
            at = trip.to + Vec3{kRubRadius * static_cast<float>(std::sin(t * 4)),
                                kRubRadius * static_cast<float>(std::sin(t * 6.3)), 0};
            finger(PointerKind::move, at);
            frame();
        }
        finger(PointerKind::release, at);
        frame();
        return true;
    }
};

struct HintChildTest : ::testing::TestWithParam<int> {};

TEST_P(HintChildTest, AChildWhoCopiesTheHandAfterRandomPlayKeepsThePicture) {
    const int phone = GetParam();
    for (int session = 0; session < kSessionsPerPhone; ++session) {
        HintChild child(static_cast<unsigned>(session * 7919 + phone), phone);
        std::string error;
        ASSERT_TRUE(child.shell->launch(error)) << error;
        bool stuck = false;
        while (!child.kept() && child.rt().time() < kSessionSeconds) {
            if (child.below(3) == 0)
                for (int n = 1 + child.below(3); n > 0; --n) child.mischief();
            if (!child.followTheHand()) {
                stuck = true;
                break;
            }
        }
        int chosen = GameManager::Instance().i_selectedMobile;
        if (!child.kept() || chosen != phone) {
            std::string due;
            for (const StepTracker::Due& d : Guide::of(child.rt())->steps.due()) due += " " + d.name;
            ADD_FAILURE() << "phone " << phone << ", session " << session << ": "
                          << (stuck ? "no hand came" : "out of time") << " in scene " << child.rt().currentScene()
                          << " at " << child.rt().time() << " s, phone chosen " << chosen << "; due:" << due
                          << "\nwhat the child did:" << child.trail;
            return;
        }
        for (const std::string& line : child.rt().logLines())
            ASSERT_NE(line.rfind("error:", 0), 0u) << "session " << session << ": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPhones, HintChildTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace pf
