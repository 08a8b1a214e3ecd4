// Bad data cannot crash or stall the game: each broken scene file, picture, file on disk or play time gives one
// message naming what and where, and the game goes on with what it had.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/core/game.hpp"
#include "app/core/components.hpp"
#include "game/store_links.hpp"
#include "platform/art.hpp"
#include "platform/file_io.hpp"
#include "platform/null/null_services.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/shown_text.hpp"
#include "tests/game_content.hpp"
#include "tests/sdl/temp_dir.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Used by the fixture's ArtLibrary and by a case below that needs an absolute path.
const fs::path kAssets = fs::path(PF_SOURCE_DIR) / "assets";

// Wraps the objects of a case in a scene that is otherwise good. The text goes in as it is, so a
// case can hold broken JSON as well as bad values.
std::string objects(const std::string& list) { return R"({"scene": 1, "objects": [)" + list + "]}"; }

// Each object names the one before it as parent. The first has none, unless the cycle is closed
// through the last.
std::string chain(int length, bool cycle) {
    std::string list;
    for (int i = 0; i < length; ++i) {
        if (i) list += ",";
        list += R"({"name": "o)" + std::to_string(i) + "\"";
        // For length 3 with a cycle: o0 names o2, o1 names o0 and o2 names o1. Without it o0 gets
        // no parent field.
        if (i > 0 || cycle) list += R"(, "parent": "o)" + std::to_string(i > 0 ? i - 1 : length - 1) + "\"";
        list += "}";
    }
    return objects(list);
}

// The real art and the real sound and look lists are used, so a case fails for the one thing
// broken in it and not for an unknown name.
struct BadDataTest : ::testing::Test {
    Registry registry;
    ArtLibrary art{kAssets / "art"};
    // Holds pointers to the two members above, so it must stay below them. The registry is still
    // empty at this point and is filled in SetUp, before the first parse.
    SceneCheck check{&registry, &art, &gameSounds(), &gameLooks()};
    void SetUp() override { registerGameComponents(registry); }

    // Parses a text that must be refused and returns the message. Only the first 200 bytes are
    // printed on failure, as some cases run to hundreds of thousands.
    std::string errorOf(const std::string& text) {
        std::string error;
        auto desc = parseScene(text, "bad.json", check, error);
        EXPECT_EQ(desc, nullptr) << text.substr(0, 200);
        return error;
    }
};

// Each case is looked for as part of the message, so a short expectation checks the field and the
// kind of fault while a long one fixes the whole wording.
TEST_F(BadDataTest, BrokenScenesAreOneMessageNamingTheFileTheObjectAndTheBound) {
    const std::string phone = R"("sprite": {"collection": "selection", "name": "phone_white"})";
    // The whole numbers are chosen to look harmless if cut short: 4294967297 is 2^32 + 1 and would
    // become 1 in 32 bits, a fine scene number, and -9223372036854775808 would become 0 in 16
    // bits. The range must be checked before the value is narrowed.
    struct Case {
        std::string text;
        std::string expected;
    };
    // Scales multiply down the parents and through the sprite: 4 times 4 is 16 and 5 times 3 is
    // 15, both over 10 though each factor is allowed. In the long chain o64 has 64 parents, just
    // allowed, and o65 is the first over. A cycle of 40 is short enough to be seen as a cycle; one
    // of 10000 reaches the limit of 64 first. Columns count from 1, so the first bad byte of the
    // name is at 24.
    const Case cases[] = {
        {objects(
             R"({"name": "P", )" + phone +
             R"(, "animator": {"playOnAwake": true, "clips": [{"name": "a", "frames": ["phone_white"], "fps": 1e30}]}})"),
         "bad.json: object \"P\", field \"animator.clips.fps\": must be a number above 0 and at most 1000, not 1e+30"},
        {objects(R"({"name": "P", )" + phone + R"(, "animator": {"clips": [{"frames": ["phone_white"], "fps": 0}]}})"),
         "field \"animator.clips.fps\": must be a number above 0"},
        {R"({"scene": 1e999, "objects": []})", "bad.json: line 1, column 11: number overflow parsing '1e999'"},
        {objects(R"({"name": "P", "sortingOrder": 18446744073709551615})"),
         "object \"P\", field \"sortingOrder\": must be a whole number from -32768 to 32767, not 18446744073709551615"},
        {objects(R"({"name": "P", "sortingOrder": -9223372036854775808})"), "field \"sortingOrder\": must be a whole"},
        {R"({"scene": 4294967297, "objects": []})", "field \"scene\": must be a whole number from 0 to 1000"},
        {objects(R"({"name": "P", "position": [1e39, 0]})"),
         "field \"position\": must be a number from -10000 to 10000, not 1e+39"},
        {objects(R"({"name": "P", "rotation": -1e300})"), "field \"rotation\": must be a number from -36000 to 36000"},
        {objects(R"({"name": "P", "audio": {"clip": "tap", "volume": -0.5}})"),
         "field \"audio.volume\": must be a number from 0 to 1, not -0.5"},
        {objects(R"({"name": "P", "audio": {"clip": "tap", "volume": 1e6}})"), "field \"audio.volume\""},
        {objects(
             R"({"name": "P", "scale": 15, "rotation": 45, "sprite": {"collection": "menu", "name": "background"}})"),
         "field \"scale\": must be a number from -10 to 10, not 15"},
        {objects(R"({"name": "A", "scale": 4}, {"name": "B", "parent": "A", "scale": [4, 1]})"),
         "object \"B\", field \"scale\": the scale through the parents comes to 16, over the limit of 10"},
        {objects(R"({"name": "A", "scale": 5, )" + phone +
                 R"(, "sprite": {"collection": "selection", "name": "phone_white", "scale": 3}})"),
         "object \"A\", field \"scale\": the scale through the parents comes to 15"},
        {objects(R"({"name": "P", "sprite": {"collection": "selection", "name": "phone_white", "scale": 1e20}})"),
         "field \"sprite.scale\": must be a number from -10 to 10"},
        {objects(R"({"name": "P", "sprite": {"collection": ")" + (kAssets / "art" / "selection").string() +
                 R"(", "name": "phone_white"}})"),
         "field \"sprite.name\": the art folder \"/"},
        {objects(R"({"name": "P", "sprite": {"collection": "../art/selection", "name": "phone_white"}})"),
         "must be a folder name inside"},
        {objects(R"({"name": "P", "sprite": {"collection": "selection", "name": "../menu/play"}})"),
         "field \"sprite.name\": missing art file"},
        {objects(R"({"name": "P", "sprite": {"collection": "selection", "name": "phone_white", "color": [2, 0, 0]}})"),
         "field \"sprite.color\": must be a number from 0 to 1, not 2"},
        {objects(R"({"name": "P", "text": {"text": "hi", "size": 1e9}})"),
         "field \"text.size\": must be a number above 0"},
        {objects(R"({"name": "P", "text": {"text": ")" + std::string(5000, 'a') + R"("}})"),
         "field \"text.text\": holds 5000 bytes, over the limit of 1000"},
        {objects(R"({"name": "P", "collider": {"size": [1e30, 1]}})"),
         "field \"collider.size\": must be a number from"},
        {objects(R"({"name": "P", "components": [{"type": "punchScale", "x": 1e39}]})"),
         "field \"components[0] (punchScale).x\": must be a number from -3.4e+38 to 3.4e+38"},
        {chain(50000, false), "field \"objects\": holds 50000 objects, over the limit of 10000"},
        {chain(10000, false), "object \"o65\", field \"parent\": the chain of parents is over the limit of 64"},
        {chain(10000, true), "field \"parent\": the chain of parents is over the limit of 64"},
        {chain(40, true), "field \"parent\": the parents form a cycle"},
        {objects(R"({"name": ")" + std::string(100000, 'x') + R"(", "audio": {"clip": "nope"}})"),
         "object \"" + std::string(60, 'x') + "...\", field \"audio.clip\""},
        {"{\"objects\": [{\"name\": \"\xff\xfe\x01\"}]}", "bad.json: line 1, column 24: syntax error"},
        {std::string(200000, '[') + std::string(200000, ']'), "bad.json: the file must hold one JSON object"},
        {"{\"objects\": [" + std::string(1000, '-') + "]}", "bad.json: line 1, column"},
    };
    for (const Case& c : cases) {
        std::string error = errorOf(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
        // The message must fit one log line even when the input holds line breaks or a name of
        // 100,000 letters, which is cut to 60 and three dots.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        EXPECT_LT(error.size(), 600u) << error.substr(0, 600);
        // Read as unsigned, since bytes from 0x80 up could be negative as char and would fail the
        // lower bound. Control bytes and DEL must not appear.
        for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch != 0x7F) << "raw byte in: " << error;
    }
}

// The side limit is on the size the file declares, so a few bytes of text are enough to test it;
// both the scene check and the library itself must refuse.
TEST_F(BadDataTest, APictureOverTheSizeLimitIsRefusedAndHasNoSize) {
    TempDir dir;
    fs::create_directories(dir.path / "big");
    std::ofstream(dir.path / "big" / "wide.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10">)";
    std::ofstream(dir.path / "big" / "fine.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="10">)";
    // Opening a FIFO to read waits until someone writes, so a library that simply opened it would
    // hang this test instead of failing it.
    ASSERT_EQ(::mkfifo((dir.path / "big" / "pipe.svg").c_str(), 0600), 0);
    fs::create_directories(dir.path / "big" / "folder.svg");
    // 17 << 20 is 17825792 spaces, and the tag adds 28 bytes: the 17825820 of the message below.
    std::ofstream(dir.path / "big" / "heavy.svg") << R"(<svg width="10" height="10">)" << std::string(17 << 20, ' ');
    ArtLibrary big(dir.path);
    // No sound or look lists are given; the scenes below use neither.
    SceneCheck bigCheck{&registry, &big};
    std::string error;
    EXPECT_FALSE(parseScene(objects(R"({"name": "W", "sprite": {"collection": "big", "name": "wide"}})"), "w.json",
                            bigCheck, error));
    EXPECT_NE(error.find("w.json: object \"W\", field \"sprite.name\": art file "), std::string::npos) << error;
    EXPECT_NE(error.find("wide.svg is 100000x10 px, over the limit of 4096 px a side"), std::string::npos) << error;
    // Asked directly, the library gives no size either, so the refusal does not hang on the scene
    // check alone.
    EXPECT_FALSE(big.size("big", "wide"));
    const std::pair<const char*, const char*> refused[] = {
        {"pipe", "pipe.svg is not a regular file"},
        {"folder", "folder.svg is not a regular file"},
        {"heavy", "heavy.svg is 17825820 bytes, over the limit of 1 MB"},
    };
    // The same error string serves each round, so every refusal has to write its own message over
    // the last one.
    for (const auto& [name, expected] : refused) {
        EXPECT_FALSE(parseScene(
            objects(std::string(R"({"name": "W", "sprite": {"collection": "big", "name": ")") + name + "\"}}"),
            "w.json", bigCheck, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_FALSE(big.size("big", name)) << name;
    }
    ASSERT_TRUE(big.size("big", "fine"));
    // 4096 is exactly the limit and still accepted. Sizes come back in world units of 100 pixels,
    // so the width is 40.96.
    EXPECT_FLOAT_EQ(big.size("big", "fine")->x, 40.96f);
}

// Playing past what a clip's frame count and rate can index, at any rate, stays on the clip's frames.
TEST_F(BadDataTest, AnAnimatorAtAnyRateShowsOnlyItsOwnFrames) {
    // The clip is filled in directly and not through parseScene, which would refuse these rates:
    // its bounds are above 0 and at most 1000.
    NullDevices devices;
    Runtime rt(devices.services());
    rt.setArt(&art);
    GameObject& o = rt.createObject("P");
    Sprite& sprite = o.addSprite();
    sprite.collection = "selection";
    const std::vector<std::string> frames{"phone_white", "phone_black", "background"};
    // At 1e8 frames a second the frames due pass the range of a 32-bit int after about 1289 steps
    // of 1/60 second, at 3e9 after 43, and at 1e30 in the first step. At 1e-30 the second frame is
    // not reached in the whole run.
    for (float fps : {1e30f, 1e8f, 3.0e9f, 1e-30f}) {
        for (bool loop : {true, false}) {
            // A new animator for each rate and loop setting, so each run starts at the beginning
            // of the clip.
            SpriteAnimator animator;
            animator.clips.push_back({"a", frames, fps, loop});
            animator.play();
            for (int i = 0; i < 3000; ++i) {
                // 2000 steps of a normal frame, about 33 seconds, then 1000 steps of a million
                // seconds each, to take the play time itself out of its usual range.
                animator.step(i < 2000 ? 1.0f / 60 : 1e6f, sprite);
                ASSERT_NE(std::find(frames.begin(), frames.end(), sprite.name()), frames.end()) << fps;
            }
        }
    }
}

// The dump's world values are compared with those the objects compute themselves. Built by hand,
// the chain can be 300 deep, past the 64 a scene file may have.
TEST_F(BadDataTest, TheDumpOfADeepChainGivesTheSameWorldValues) {
    NullDevices devices;
    Runtime rt(devices.services());
    GameObject* parent = nullptr;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = rt.createObject("o" + std::to_string(i), parent);
        // Every level adds its own offset and turn to the parent's, so an ancestor left out or
        // applied in the wrong order shifts the world position further down.
        o.setLocalPosition({0.5f, -0.25f, 0});
        o.setLocalEulerAngles({0, 0, 1});
        // Switching off one object takes its children with it: o0 to o149 stay active and o150 to
        // o299 do not. The samples below lie on both sides of that border and at both ends.
        if (i == 150) o.setActive(false);
        parent = &o;
    }
    std::string dump = dumpState(rt);
    for (int i : {0, 149, 150, 299}) {
        // The runtime holds only this chain, created in order, so the index is the number in the
        // name.
        const GameObject& o = *rt.objects()[i];
        // The closing quote belongs to the search: without it "o0" could not be told from a longer
        // name that starts the same way.
        std::size_t at = dump.find("{\"name\": \"o" + std::to_string(i) + "\", \"active\": ");
        ASSERT_NE(at, std::string::npos) << i;
        char active[8] = {};
        float x = 0, y = 0;
        // An offset of 20 lands inside the word "active" for the one- and three-digit numbers used
        // here, past the colon after "name". The first pattern then skips to the next colon and is
        // not counted, which leaves 3 values. At most 5 letters are read, so "false" and its end
        // fit into 8 bytes.
        ASSERT_EQ(std::sscanf(dump.c_str() + at + 20, "%*[^:]: %5[a-z], \"position\": [%f, %f", active, &x, &y), 3);
        EXPECT_EQ(std::string(active), o.activeInHierarchy() ? "true" : "false") << i;
        EXPECT_NEAR(x, o.position().x, 1e-3) << i;
        EXPECT_NEAR(y, o.position().y, 1e-3) << i;
    }
}

// Names and texts come from files; whatever bytes they hold, the dump is JSON that parses.
TEST_F(BadDataTest, TheDumpParsesWhateverBytesANameHolds) {
    NullDevices devices;
    Runtime rt(devices.services());
    // In turn: a lead byte with nothing after it, one followed by a plain character, bytes UTF-8
    // does not use, a surrogate, an overlong slash, and valid text that JSON has to escape.
    const std::string names[] = {"Sp\xC3", "\xC3\x28", "\xFF\xFE", "\xED\xA0\x80", "\xC0\xAF", "ok\x01\"\\"};
    for (const std::string& name : names) rt.createObject(name, nullptr);
    nlohmann::json dump;
    ASSERT_NO_THROW(dump = nlohmann::json::parse(dumpState(rt)));
    // Writing a string that is not UTF-8 makes this library throw, so this checks that the strings
    // it parsed are good text as well as good syntax.
    ASSERT_NO_THROW(dump.dump());
    ASSERT_EQ(dump["objects"].size(), std::size(names));
    // The incomplete byte is replaced by U+FFFD, the three bytes EF BF BD, and the letters before
    // it stay.
    EXPECT_EQ(dump["objects"][0]["name"], "Sp\xEF\xBF\xBD");
    // Control byte, quote and backslash are valid text: they are escaped on the way out and come
    // back unchanged, not replaced.
    EXPECT_EQ(dump["objects"][5]["name"], "ok\x01\"\\");
    // One string with characters of two, three and four bytes. The bad ones below are two cut
    // short, one past U+10FFFF and a surrogate.
    EXPECT_TRUE(validUtf8("Sch\xC3\xB6n \xE7\x82\xB9 \xF0\x9F\x94\xA7"));
    for (const char* bad : {"\xC3", "\xE7\x82", "\xF4\x90\x80\x80", "\xED\xBF\xBF"}) EXPECT_FALSE(validUtf8(bad)) << bad;
}

TEST(SmallFile, OnlyARegularFileWithinItsCapIsRead) {
    TempDir dir;
    std::ofstream(dir.path / "ok.txt") << "frames 1\n";
    std::ofstream(dir.path / "big.txt") << std::string(2000, 'x');
    fs::create_directories(dir.path / "folder");
    // Reading it would wait for a writer that does not come, so the kind of file must be known
    // before a read that can block.
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* expected;  // empty when the file is read
    };
    // The cap given below is 1024 bytes. /dev/zero has no end, so a reader that relied on reaching
    // the end of the file would not return.
    const Case cases[] = {
        {dir.path / "ok.txt", ""},
        {dir.path / "big.txt", "big.txt: is 2000 bytes, over the limit of 1 KB"},
        {dir.path / "folder", "folder: is a folder, not a regular file"},
        {dir.path / "fifo", "fifo: is a FIFO, not a regular file"},
        {"/dev/zero", "/dev/zero: is a device, not a regular file"},
        {dir.path / "missing", "missing: cannot open: No such file"},
    };
    for (const Case& c : cases) {
        std::string text, error;
        bool read = readSmallFile(c.path, 1024, text, error);
        EXPECT_EQ(read, *c.expected == '\0') << c.path << ": " << error;
        if (read)
            EXPECT_EQ(text, "frames 1\n");
        else
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// A write that is refused must leave what was there untouched and clean up after itself, which the
// checks after the loop look at.
TEST(SmallFile, ReplacesOnlyRegularFilesAndSaysWhyNot) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(replaceFile(dir.path / "a.json", "one", error)) << error;
    // The second write meets an existing file and must replace its content, not add to it.
    ASSERT_TRUE(replaceFile(dir.path / "a.json", "two", error)) << error;
    std::string text;
    ASSERT_TRUE(readSmallFile(dir.path / "a.json", 100, text, error));
    EXPECT_EQ(text, "two");

    std::ofstream(dir.path / "precious") << "keep";
    // The link leads to a real file with known content, so a write that followed it would show up
    // in "precious".
    fs::create_symlink(dir.path / "precious", dir.path / "link");
    fs::create_directories(dir.path / "folder");
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    const std::pair<fs::path, const char*> refused[] = {
        {dir.path / "link", "is a symbolic link; the game writes only regular files"},
        {dir.path / "folder", "is a folder"},
        {dir.path / "fifo", "is a FIFO"},
        {"/dev/null", "cannot write /dev/null is a device"},
        {dir.path / "no" / "such" / "folder.json", "cannot write"},
    };
    for (const auto& [path, expected] : refused) {
        EXPECT_FALSE(replaceFile(path, "x", error)) << path;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
    ASSERT_TRUE(readSmallFile(dir.path / "precious", 100, text, error));
    EXPECT_EQ(text, "keep");
    // Putting a finished file in the link's place would leave "precious" intact but turn the link
    // into a plain file; this catches that case.
    EXPECT_TRUE(fs::is_symlink(dir.path / "link"));
    // Counts what is left of temporary files after the refused writes; each name with the mark in
    // it adds 1.
    int left = 0;
    for (const auto& entry : fs::directory_iterator(dir.path))
        left += entry.path().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(left, 0);
}

TEST(StoreLinks, TheQueryIsEncodedAndOnlyADnsNameIsTheHost) {
    // Unencoded, the '&' would start a second parameter and the '#' would cut off the rest as a
    // fragment.
    EXPECT_EQ(appDetailsLink("store.example", "a&b=c#frag"),
              "https://store.example/store/apps/details?id=a%26b%3Dc%23frag");
    EXPECT_EQ(appDetailsLink("store.example", "com.a.b"), "https://store.example/store/apps/details?id=com.a.b");
    // Addresses, an empty host, one with a path, an empty label, a label that starts with a hyphen
    // and names without a dot are not taken; the link then goes to the default store host.
    for (const char* host : {"10.0.0.1", "[::1]", "127.1", "", "evil.example/x", "a..b", "x.-y", "localhost", "store"})
        EXPECT_EQ(appDetailsLink(host, "id"), "https://play.google.com/store/apps/details?id=id") << host;
    // In this link a space is written as '+', and a numeric host falls back in the same way.
    EXPECT_EQ(developerPageLink("192.168.1.1", "A B"), "https://play.google.com/store/apps/developer?id=A+B");
    EXPECT_TRUE(storeHostName("play.google.com"));
    EXPECT_TRUE(storeHostName("store1.example"));
}

// A long run must not let the history grow without end, yet a voice that is still playing has to
// stay reachable however old it is.
TEST(NullDevices, KeepABoundedHistoryAndStillStopAnOldVoice) {
    NullAudio audio;
    int music = audio.play("music_menu", true, true, 1, 0);
    int last = -1;
    for (int i = 0; i < 100000; ++i) {
        last = audio.play("tap", false, false, 1, 0);
        // The voices at 0, 100, 200 and so on are not stopped, so 1000 are left playing besides
        // the music, and the bound must hold with them too.
        if (i % 100) audio.stop(last);
    }
    EXPECT_LE(audio.voices.size(), NullAudio::kKeptVoices);
    EXPECT_EQ(audio.voices.back().handle, last);
    // The music is the oldest voice, with 100,000 started after it, so dropping simply from the
    // front would have lost it.
    EXPECT_EQ(audio.playingCount("music_menu"), 1);
    audio.stop(music);
    EXPECT_EQ(audio.playingCount("music_menu"), 0);
    // Two handles that were not given out here: they must be ignored and not used as an index.
    audio.stop(-5);
    audio.stop(1 << 30);

    NullLinks links;
    for (int i = 0; i < 5000; ++i) links.open("https://x.example/" + std::to_string(i));
    EXPECT_LE(links.opened.size(), NullLinks::kKeptLinks);
    // The newest link is kept and older ones make room for it.
    EXPECT_EQ(links.opened.back(), "https://x.example/4999");
}

TEST(SmallFile, AFullDiskIsReportedAndLeavesTheOldFile) {
    TempDir dir;
    std::string error, text;
    ASSERT_TRUE(replaceFile(dir.path / "dump.json", "old", error)) << error;
    // A file size limit plays the full disk: writes past it fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    // The old limit is saved to be put back. Going past the limit also raises SIGXFSZ, which ends
    // the process by default; with the signal ignored the write just fails.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. The hard one stays, so the process can raise the soft limit
    // again without special rights.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 5000 bytes against a limit of 1000. The result is stored and the limit lifted before the
    // first check, because it holds for the whole process, files written by gtest included.
    bool written = replaceFile(dir.path / "dump.json", std::string(5000, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("dump.json: File too large"), std::string::npos) << error;
    ASSERT_TRUE(readSmallFile(dir.path / "dump.json", 100, text, error)) << error;
    EXPECT_EQ(text, "old");
    // One entry means that the unfinished temporary file was removed as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(ShownText, InvalidBytesBecomeMarksAndLongTokensAreCut) {
    // Each bad byte gets its own mark, so three bytes of a surrogate give three. A valid two-byte
    // letter passes whole, while tab and line break become marks and keep the text on one line. 70
    // letters are cut to 60 and three dots.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"tab\there\n", "tab?here?"},
        {"\xff\xfe", "??"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xc0\xaf", "??"},       // overlong '/'
        {"\xed\xa0\x80", "???"},  // a surrogate
        {"\xe2\x82", "??"},       // cut short
        {std::string(70, 'a'), std::string(60, 'a') + "..."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(shownText(in), out);
}

}  // namespace
}  // namespace pf
