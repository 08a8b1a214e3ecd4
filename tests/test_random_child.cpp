// A child plays alone: seeded random taps, presses, drags and releases at random
// moments and places (never on a Back button), then the demo's player finishes
// the scene from whatever state the child left. Every scene must always be
// finished, and the repair's order must hold whatever the child did.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/core/demo.hpp"
#include "game/scene_flow.hpp"
#include "tests/game_fixture.hpp"
#include "tools/drag.hpp"

namespace pf {
namespace {

struct SceneRun {
    int scene;
    int sequences;
    float mischiefSeconds;  // the child's random play lasts up to this long
    float finishSeconds;    // the player's budget to finish from there
};

constexpr SceneRun kRuns[] = {
    {0, 300, 6, 20}, {1, 300, 9, 25}, {2, 300, 40, 120}, {3, 300, 90, 200}, {4, 300, 8, 30},
};

bool isBack(const GameObject* o) { return o && o->tryButton() && o->tryButton()->handler == "Back_ButtonBtnAction"; }

// The enabled buttons and the tools that can be dragged, where they are: what a stuck player had left.
std::string usable(Runtime& rt) {
    std::string out;
    for (GameObject* o : rt.objects()) {
        bool button = o->tryButton() && o->tryButton()->enabled;
        if (!button && !o->tryGet<Drag>()) continue;
        Vec3 p = o->position();
        out += "\n  " + o->name() + (button ? " (button)" : " (tool)") + " at " + std::to_string(p.x) + ", " +
               std::to_string(p.y) + ", scale " + std::to_string(o->localScale().x);
    }
    return out;
}

struct RandomChild {
    Runtime& rt;
    std::mt19937 rng;
    long releaseAt = -1;  // frame of the pending release, -1 when the finger is up
    bool dragging = false;
    Vec3 heading;

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void push(PointerKind kind, Vec3 world) {
        rt.pushPointer({kind, rt.camera().worldToScreen(world), PointerSource::touch});
    }
    // Anywhere on the screen and a little past its edges, or on something that has a collider.
    Vec3 somewhere() {
        if (below(3) == 0) return {uniform(-7, 7), uniform(-4, 4), 0};
        std::vector<GameObject*> targets;
        for (GameObject* o : rt.objects())
            if (o->tryCollider() && o->activeInHierarchy() && !isBack(o)) targets.push_back(o);
        if (targets.empty()) return {0, 0, 0};
        GameObject& o = *targets[std::size_t(below(int(targets.size())))];
        Vec3 c = o.collider().worldCentre(o);
        return {c.x + uniform(-0.4f, 0.4f), c.y + uniform(-0.4f, 0.4f), 0};
    }
    void press() {
        Vec3 at = somewhere();
        if (isBack(rt.objectAt(rt.camera().worldToScreen(at)))) return;
        push(PointerKind::press, at);
        dragging = below(2) == 0;
        heading = somewhere();
        releaseAt = rt.frameCount() + (dragging ? 5 + below(240) : 1 + below(20));
    }
    void beforeFrame() {
        if (releaseAt >= 0) {
            Vec3 now = rt.camera().screenToWorld({rt.pointerScreen().x, rt.pointerScreen().y, 0});
            if (dragging) {
                if (below(40) == 0) heading = somewhere();
                now = lerp(Vec3{now.x, now.y, 0}, heading, 0.08f);
                push(PointerKind::move, now);
            }
            if (rt.frameCount() >= releaseAt) {
                push(PointerKind::release, {now.x, now.y, 0});
                releaseAt = -1;
            }
            return;
        }
        if (below(12) == 0) press();
    }
    void letGo() {
        if (releaseAt < 0) return;
        push(PointerKind::release, {0, 0, 0});
        releaseAt = -1;
    }
};

struct RandomChildTest : GameFixture, ::testing::WithParamInterface<SceneRun> {
    std::vector<std::string> faults;  // the repair's order broken, with the frame it broke on

    // Watches the log lines as they are written, when the scene is as the step found it.
    void watchRepairOrder() {
        rt().addLogSink([this](const std::string& line) {
            if (rt().currentScene() != 3) return;
            int phone = GameManager::Instance().i_selectedMobile;
            if (line == "wire1 btn action") {
                GameObject* inner = rt().tryFind(phone == 2 ? "Mobile1InnerBlack" : "Mobile1Inner");
                if (!inner || inner->localScale().x < 1) faults.push_back("the wire before the phone is open");
            }
            if (line == "on mobile1" || line == "on mobile") {
                GameObject* display = rt().tryFind(phone == 2 ? "LcdMobile2" : "LcdMobile1");
                bool placed = display && !display->tryGet<Drag>() &&
                              std::fabs(display->position().x) < Camera::kHalfWidth &&
                              std::fabs(display->position().y) < Camera::kHalfHeight;
                if (!placed) faults.push_back("power-on before the display is in");
            }
        });
    }
};

TEST_P(RandomChildTest, EverySceneIsFinishedInTheRightOrderWhateverTheChildDid) {
    const SceneRun run = GetParam();
    watchRepairOrder();
    // Where the scene may lead, but by its Back button.
    std::vector<int> ends;
    for (const Transition& t : kTransitions)
        if (static_cast<int>(t.from) == run.scene && std::string(t.handler) != "Back_ButtonBtnAction")
            ends.push_back(static_cast<int>(t.to));
    auto step = [this] {
        rt().frame();
        if (!devices.capture.pending.empty()) devices.capture.complete();  // the picture is written at once
    };
    for (int seed = 1; seed <= run.sequences; ++seed) {
        GameManager::reset();
        RandomChild child{rt(), std::mt19937(static_cast<unsigned>(seed * 7919 + run.scene))};
        GameManager::Instance().i_selectedMobile = 1 + child.below(2);
        ASSERT_TRUE(rt().loadSceneNow(run.scene));
        const std::size_t logStart = rt().logLines().size();
        const double start = rt().time();
        const double mischief = child.uniform(0, run.mischiefSeconds);
        while (rt().time() - start < mischief && rt().currentScene() == run.scene) {
            child.beforeFrame();
            step();
        }
        child.letGo();
        step();
        DemoPlayer player(rt(), 1);
        player.finishFromAnyState(true);
        const double handover = rt().time();
        while (rt().currentScene() == run.scene && rt().time() - handover < run.finishSeconds) {
            player.beforeFrame();
            step();
        }
        const auto& log = rt().logLines();
        bool finished = std::find(ends.begin(), ends.end(), rt().currentScene()) != ends.end();
        if (!finished) {
            std::string tail;
            for (std::size_t i = std::max(logStart, log.size() - std::min<std::size_t>(log.size(), 8)); i < log.size();
                 ++i)
                tail += "\n  " + log[i];
            ADD_FAILURE() << "scene " << run.scene << ", seed " << seed << ": after " << mischief
                          << " s of random play, the player ended in scene " << rt().currentScene()
                          << "; the log ends:" << tail << "\nwhat could still be used:" << usable(rt());
        }
        for (std::size_t i = logStart; i < log.size(); ++i)
            EXPECT_NE(log[i].rfind("error:", 0), 0u) << "seed " << seed << ": " << log[i];
        EXPECT_TRUE(faults.empty()) << "seed " << seed << ": " << (faults.empty() ? "" : faults.front());
        faults.clear();
        if (HasFailure()) return;
    }
}

std::string sceneName(const ::testing::TestParamInfo<SceneRun>& info) {
    return "Scene" + std::to_string(info.param.scene);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RandomChildTest, ::testing::ValuesIn(kRuns), sceneName);

}  // namespace
}  // namespace pf
