// The headless runner's script language.
#include <fstream>
#include <sstream>

#include "app/core/script.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

// Runs short script texts through runScript against the fixture's game and checks the exit code,
// the error text and the state the game ends in. The run helper wraps the text in a stream, names
// it play.txt for the messages and keeps what was written as errors in err. The game lives as long
// as the test, so a second run goes on from where the first one stopped, with the pointer still
// held if it was. A script that fails returns 1, and its message carries the script's name and
// line.
struct ScriptTest : GameFixture {
    std::string dumped;
    std::string err;
    int run(const std::string& text) {
        std::istringstream in(text);
        std::ostringstream errors;
        ScriptHooks hooks;
        // The state is read when the runner calls the hook, so a dump shows the game as it stands
        // at that line of the script and not as it was at the start.
        hooks.dump = [&] { return dumpState(rt()); };
        int code = runScript(rt(), in, "play.txt", hooks, errors);
        err = errors.str();
        return code;
    }
};

TEST_F(ScriptTest, FramesWaitAndTapDriveTheGame) {
    ASSERT_EQ(run("# the title settles, then Play\nframes 60\nwait 5.5\n\ntap Play_Button\n"), 0) << err;
    EXPECT_EQ(rt().currentScene(), 1);
    // 60 frames from the first command, 5.5 s at 60 frames a second = 330 from the wait, and 2 for
    // the tap, 392 in all. The comment and the blank line cost no frames.
    EXPECT_EQ(rt().frameCount(), 60 + 330 + 2);
}

TEST_F(ScriptTest, PressMoveAndReleaseHoldThePointerAtWorldPoints) {
    ASSERT_EQ(run("press 1 1\nframes 3\nmove -2 0.5\nframes 2\n"), 0) << err;
    // The script ended without a release, so the pointer must stay down between the two runs.
    EXPECT_TRUE(rt().pointerDown());
    // The script speaks in world units but the game keeps the pointer in screen units, so the
    // point is turned back through the camera; the tolerance covers the rounding of the two
    // conversions.
    Vec3 w = rt().camera().screenToWorld({rt().pointerScreen().x, rt().pointerScreen().y, 0});
    EXPECT_NEAR(w.x, -2, 1e-4);
    EXPECT_NEAR(w.y, 0.5, 1e-4);
    ASSERT_EQ(run("release\nframes 1\n"), 0) << err;
    EXPECT_FALSE(rt().pointerDown());
}

TEST_F(ScriptTest, LoadChangesTheSceneAtOnce) {
    // No frames follow the load, so the new scene must be in place when the command returns.
    ASSERT_EQ(run("load 4\n"), 0) << err;
    EXPECT_EQ(rt().currentScene(), 4);
}

TEST_F(ScriptTest, BadLinesStopTheScriptWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\njump 3\n", "play.txt:2: unknown command \"jump\""},
        {"tap Nobody\n", "play.txt:1: unknown object \"Nobody\""},
        {"# fine\nframes ten\n", "play.txt:2: bad number for frames: \"ten\""},
        {"frames -4\n", "play.txt:1: frames must be a whole number from 0 to 1000000"},
        {"frames 99999999999\n", "play.txt:1: frames must be a whole number from 0 to 1000000"},
        {"frames 0x10\n", "play.txt:1: bad number for frames: \"0x10\""},
        {"wait inf\n", "play.txt:1: bad number for seconds: \"inf\""},
        {"wait nan\n", "play.txt:1: bad number for seconds: \"nan\""},
        {"wait 1e300\n", "play.txt:1: seconds must be from 0 to 16667"},
        {"frames 600000\nframes 400000\nframes 1\n", "play.txt:3: the script would run past 1000000 frames in all"},
        {"press 1e30 0\n", "play.txt:1: x must be from -10000 to 10000"},
        {"load 99999999999\n", "play.txt:1: scene must be a whole number from 0 to 1000"},
        {"tap \xff\x01name\n", "play.txt:1: unknown object \"??name\""},
        {"dump /dev/null\n", "play.txt:1: cannot write /dev/null is a device; the game writes only regular files"},
        {"press 1\n", "play.txt:1: unknown object \"1\""},
        {"press 1 y\n", "play.txt:1: bad number for y: \"y\""},
        {"load 7\n", "play.txt:1: scene 7 could not be loaded"},
        {"dump\n", "play.txt:1: usage: dump FILE"},
        {"wait 1 2\n", "play.txt:1: usage: wait SECONDS"},
        {"key Escape\n", "play.txt:1: unknown key \"Escape\" (Tab, Space, Return, Up, Down, Left, Right)"},
        {"key\n", "play.txt:1: usage: key NAME"},
        {"pad Space\n", "play.txt:1: unknown gamepad button \"Space\""},
        {"dump /nonexistent-folder/x.json\n", "play.txt:1: cannot write /nonexistent-folder/x.json: No such file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << "got: " << err << "wanted: " << c.message;
    }
}

TEST_F(ScriptTest, AHugeTokenIsCutInItsMessage) {
    // The name is 1048576 characters long; the message keeps the first 60 and adds three dots.
    EXPECT_EQ(run("tap " + std::string(1 << 20, 'x') + "\n"), 1);
    EXPECT_NE(err.find("unknown object \"" + std::string(60, 'x') + "...\""), std::string::npos);
    // Catches a message that shows the cut name but also repeats the long one somewhere else.
    EXPECT_LT(err.size(), 200u);
}

TEST_F(ScriptTest, TheDumpHasTheDocumentedKeys) {
    std::string path = ::testing::TempDir() + "dump.json";
    ASSERT_EQ(run("frames 2\ndump " + path + "\n"), 0) << err;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string d = text.str();
    // The keys are matched as plain text, spaces included, so a change in the dump's layout fails
    // here too. Both forms of "button" must occur, which takes one object with a button and one
    // without. The frame number 2 comes from the script's own "frames 2".
    for (const char* key : {"\"scene\": 0",
                            "\"frame\": 2",
                            "\"time\": ",
                            "\"game\": {\"i_selectedMobile\": 1",
                            "\"check21\": false",
                            "\"objects\": [",
                            "\"name\": \"Title\"",
                            "\"active\": true",
                            "\"position\": [",
                            "\"localPosition\": [",
                            "\"localScale\": [1, 1, 1]",
                            "\"rotation\": [",
                            "\"tint\": [1, 1, 1, 1]",
                            "\"sprite\": \"title\"",
                            "\"flipX\": false",
                            "\"button\": true",
                            "\"button\": null",
                            "\"sortingOrder\": 5",
                            "\"components\": [\"Sprite\", \"Renderer\"]",
                            "\"tweens\": [\"moveTo\"]",
                            "\"name\": \"BgSound\""})
        EXPECT_NE(d.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace pf
