// The app shell every backend shares: the kiosk's rules for the window's keys, the notice that takes one tap,
// the demo a real key ends, and a new scene held until its art is drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "app/core/shell.hpp"
#include "game/game_manager.hpp"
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
        DrawList all, checks;
        shell->frame(all);
        buildDrawList(rt(), checks);
        shell->checks().addOverlay(checks);
        return all.items.size() - checks.items.size();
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

}  // namespace
}  // namespace pf
