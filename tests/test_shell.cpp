// The app shell every backend shares: the kiosk's rules for the window's keys, the notice that takes one tap,
// the demo a real key ends, and a new scene held until its art is drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "app/core/shell.hpp"
#include "game/game_manager.hpp"
#include "platform/null/null_renderer.hpp"
#include "platform/null/null_services.hpp"

namespace pf {
namespace {

// The null platform, with what a backend would keep for the next run written down.
struct KeptPlatform : ShellPlatform {
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool on) override { fullscreen_ = on; }
    void keep(const std::string& key, bool on) override { kept[key] = on; }
    bool fullscreen_ = false;
    std::map<std::string, bool> kept;
};

struct ShellTest : ::testing::Test {
    NullDevices devices;
    KeptPlatform platform;
    std::unique_ptr<Shell> shell;

    void start(Settings settings, bool demo = false) {
        GameManager::reset();
        platform.setMuted(settings.mute);
        platform.fullscreen_ = settings.fullscreen || settings.kiosk;
        shell = std::make_unique<Shell>(
            Shell::Options{.assets = std::filesystem::path(PF_SOURCE_DIR) / "assets",
                           .settings = settings,
                           .checks = {.seed = 7},
                           .demo = demo},
            devices.services(), platform, [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(shell->launch(error)) << error;
    }
    void TearDown() override {
        shell.reset();
        GameManager::reset();
    }
    Runtime& rt() { return shell->runtime(); }
    // What the frame draws beyond the scene and the grown-ups' checks.
    std::size_t noticeItems() {
        NullRenderer renderer;
        shell->draw(renderer, letterbox(1280, 720), {.mayHold = false});
        DrawList checks;
        buildDrawList(rt(), checks);
        shell->checks().addOverlay(checks);
        return renderer.lastItems - checks.items.size();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) shell->step();
    }
    void tap(const std::string& name) {
        Vec2 at = rt().camera().worldToScreen(rt().tryFind(name)->position());
        shell->route({PointerKind::press, at, PointerSource::script});
        shell->step();
        shell->route({PointerKind::release, at, PointerSource::script});
        shell->step();
    }
};

TEST_F(ShellTest, AKioskKeepsItsWindowItsSettingsAndAsksAGrownUpBeforeQuitting) {
    struct Case {
        const char* what;
        bool kiosk;
        void (Shell::*key)();
        bool quits, gateOpens, fullscreenAfter;
        std::map<std::string, bool> kept;
    };
    const Case cases[] = {
        {"close, plain", false, &Shell::quitKey, true, false, false, {}},
        {"close, kiosk", true, &Shell::quitKey, false, true, true, {}},
        {"F11, plain", false, &Shell::fullscreenKey, false, false, true, {{"fullscreen", true}}},
        {"F11, kiosk", true, &Shell::fullscreenKey, false, false, true, {}},
        {"M, plain", false, &Shell::muteKey, false, false, false, {{"mute", true}}},
        {"M, kiosk", true, &Shell::muteKey, false, false, true, {}},
        {"Escape, kiosk", true, &Shell::backKey, false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.kept.clear();
        start(Settings{.kiosk = c.kiosk});
        (shell.get()->*c.key)();
        shell->poll();
        EXPECT_EQ(shell->quitAsked(), c.quits);
        EXPECT_EQ(shell->checks().gate().isOpen(), c.gateOpens);
        EXPECT_EQ(platform.fullscreen(), c.fullscreenAfter);
        EXPECT_EQ(platform.kept, c.kept);
        shell.reset();
    }
}

TEST_F(ShellTest, EscapeLeavesFullScreenAndClosesTheGateApprovingNothing) {
    start(Settings{.fullscreen = true, .kiosk = false});
    shell->checks().askToQuit();  // the gate up, as a store page's would be
    shell->backKey();
    shell->poll();
    EXPECT_FALSE(shell->checks().gate().isOpen());
    EXPECT_FALSE(shell->quitAsked());
    EXPECT_FALSE(platform.fullscreen());
    EXPECT_EQ(platform.kept, (std::map<std::string, bool>{{"fullscreen", false}}));
}

TEST_F(ShellTest, TheNoticeTakesOneTapAndTheNextReachesTheGame) {
    start(Settings{.mute = true});
    shell->showNotice();
    EXPECT_GT(noticeItems(), 0u);
    tap("MutedSign");
    EXPECT_TRUE(platform.muted()) << "the tap only put the notice away";
    EXPECT_EQ(noticeItems(), 0u);
    tap("MutedSign");
    EXPECT_FALSE(platform.muted());
}

TEST_F(ShellTest, TheNoticeGoesAfterSixSeconds) {
    start(Settings{});
    shell->showNotice();
    steps(Shell::kNoticeSteps - 1);
    EXPECT_GT(noticeItems(), 0u);
    steps(1);
    EXPECT_EQ(noticeItems(), 0u);
}

TEST_F(ShellTest, ARealKeyOrTapEndsTheDemoAndDoesNothingMore) {
    struct Case {
        const char* what;
        void (*act)(Shell&, Runtime&);
        bool ends;
    };
    const Case cases[] = {
        {"a key going up", [](Shell& s, Runtime&) { s.key("Space", false, false); }, false},
        {"a key going down", [](Shell& s, Runtime&) { s.key("Space", true, false); }, true},
        {"a pad's button", [](Shell& s, Runtime&) { s.key("a", true, true); }, true},
        {"M", [](Shell& s, Runtime&) { s.muteKey(); }, true},
        {"a press",
         [](Shell& s, Runtime&) {
             s.pointer({PointerKind::press, PointerSource::mouse, 0, {10, 10}}, {1280, 720, 1280, 720});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(Settings{}, true);
        steps(180);
        c.act(*shell, rt());
        EXPECT_EQ(shell->demoPlays(), !c.ends);
        EXPECT_FALSE(platform.muted()) << "ending the demo was all";
        shell.reset();
    }
}

TEST_F(ShellTest, ANewSceneWaitsUntilItIsShown) {
    start(Settings{});
    EXPECT_TRUE(shell->sceneChanged());
    shell->sceneShown();
    EXPECT_FALSE(shell->sceneChanged());
    rt().loadScene(1);
    shell->step();
    EXPECT_TRUE(shell->sceneChanged());
    shell->sceneShown();
    shell->forgetShownScene();  // a new window: its renderer has none of the art
    EXPECT_TRUE(shell->sceneChanged());
}

// Frames at 60 a second on a renderer whose art is ready from readyAt on: the first frame drawn after a new scene.
TEST_F(ShellTest, ANewSceneIsHeldUntilItsArtIsReadyAtMostTwoSeconds) {
    constexpr double kNever = 1e9;
    struct Case {
        const char* name;
        double readyAt;
        double drawnAt;
    } cases[] = {
        {"art ready at once", 0, 0},
        {"art ready after half a second", 0.5, 0.5},
        {"art never ready: shown after the wait", kNever, Shell::kArtWait},
    };
    const Viewport vp = letterbox(1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.reset();
        start(Settings{});
        NullRenderer renderer;
        double drawnAt = -1;
        for (int frame = 0; frame <= 200 && drawnAt < 0; ++frame) {
            double now = 10 + frame / 60.0;
            renderer.ready = now - 10 >= c.readyAt - 1e-9;
            if (shell->draw(renderer, vp, {.now = now}))
                drawnAt = now - 10;
            else EXPECT_TRUE(shell->holding());
        }
        EXPECT_NEAR(drawnAt, c.drawnAt, 1.5 / 60);
        EXPECT_EQ(renderer.drawn, 1);
        EXPECT_FALSE(shell->holding());
        EXPECT_FALSE(shell->sceneChanged());
        EXPECT_GT(renderer.lastItems, 0u);
    }
}

// Art a shown scene starts to want later (a collection switched to) is drawn as it comes: no hold.
TEST_F(ShellTest, AShownSceneIsNeverHeld) {
    start(Settings{});
    NullRenderer renderer;
    const Viewport vp = letterbox(1280, 720);
    ASSERT_TRUE(shell->draw(renderer, vp, {.now = 0}));
    renderer.ready = false;
    EXPECT_TRUE(shell->draw(renderer, vp, {.now = 0.1}));
    EXPECT_FALSE(shell->holding());
    // A new scene is held, and a picture asked for draws the frame all the same.
    rt().loadScene(1);
    shell->step();
    EXPECT_FALSE(shell->draw(renderer, vp, {.now = 0.2}));
    EXPECT_TRUE(shell->holding());
    EXPECT_TRUE(shell->draw(renderer, vp, {.now = 0.2, .mayHold = false}));
    EXPECT_FALSE(shell->holding());
    EXPECT_EQ(renderer.drawn, 3);
    // A new window has none of the art: the scene is held again, from its own start.
    shell->forgetShownScene();
    EXPECT_FALSE(shell->draw(renderer, vp, {.now = 5}));
    EXPECT_FALSE(shell->draw(renderer, vp, {.now = 5 + Shell::kArtWait - 0.1}));
    EXPECT_TRUE(shell->draw(renderer, vp, {.now = 5 + Shell::kArtWait}));
}

// The headless screenshot: a new scene whose art is late is waited for, then drawn at once, the checks over it.
TEST_F(ShellTest, AScreenshotWaitsForTheArtAndIsNeverHeld) {
    start(Settings{});
    NullRenderer renderer;
    renderer.ready = false;
    ASSERT_TRUE(shell->sceneChanged());
    EXPECT_TRUE(shell->draw(renderer, letterbox(1280, 720), {.mayHold = false, .artWait = 10}));
    EXPECT_EQ(renderer.waited, 1);
    EXPECT_FALSE(shell->holding());
    DrawList checks;
    shell->checks().addOverlay(checks);
    ASSERT_GT(checks.items.size(), 0u) << "the title menu shows the grown-ups' switches";
    DrawList scene;
    buildDrawList(rt(), scene);
    EXPECT_EQ(renderer.lastItems, scene.items.size() + checks.items.size());
    // A window's frame never waits for the art.
    EXPECT_TRUE(shell->draw(renderer, letterbox(1280, 720), {.now = 1}));
    EXPECT_EQ(renderer.waited, 1);
}

}  // namespace
}  // namespace pf
