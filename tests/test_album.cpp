// The album on the title menu: the pictures the child kept, newest first, turned
// by a tap, the arrows or a swipe; a folder of bad files never stops it; and a
// picture is removed only through the grown-ups' check.
#include <fstream>

#include "app/core/shell.hpp"
#include "game/album.hpp"
#include "platform/file_io.hpp"
#include "platform/picture_folder.hpp"
#include "tests/game_fixture.hpp"
#include "tests/gate_fixture.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// A PNG's first bytes: the signature and the header chunk with its sides; the rest is not read to list it.
std::string pngHead(std::uint32_t w, std::uint32_t h) {
    // The length 16 is given because the literal holds NUL bytes: from the pointer alone the
    // string would end after the eight signature bytes.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Both sides are stored with the high byte first, width before height: 1280 is 0x500 and goes
    // in as 00 00 05 00.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    // The rest of the header chunk is depth 8, colour type 6 (RGBA) and three zeros, then 200 zero
    // bytes as filler. The result is 16 + 8 + 5 + 200 = 229 bytes with no real pixel data, enough
    // to be listed but not a picture to draw.
    return s + std::string("\x08\x06\0\0\0", 5) + std::string(200, '\0');
}

// A folder that lives as long as the object. Its files get a set modification time, so the order
// by age does not depend on how fast the test writes them.
struct TempFolder {
    fs::path dir;
    TempFolder() {
        // The process id and test name keep tests run side by side apart. The name comes from the
        // running test, so the object must be made inside one, as a local or a fixture member.
        dir = fs::temp_directory_path() / ("pf-album-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same id and name is emptied first; its files
        // would change the lists and counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempFolder() {
        // With an error code remove_all does not throw on a file system error, and a destructor
        // must not throw.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path write(const std::string& name, const std::string& bytes, int minutesAgo = 0) {
        fs::path p = dir / name;
        // The temporary stream is closed at the end of this statement, so its bytes are on file
        // before the time is set; a later flush would move the time to now.
        std::ofstream(p, std::ios::binary) << bytes;
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
        return p;
    }
    // A copy as the camera keeps it: named by the date and time, the next one numbered.
    fs::path keep(int minutesAgo) {
        // The copies of one test are written within moments of each other, so the time is set back
        // afterwards to give them a clear order.
        std::string error;
        fs::path p = writeDatedFile(dir, "Phone Fixer", ".png", pngHead(1280, 720), error);
        EXPECT_EQ(error, "");
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
        return p;
    }
};

// The order must come from the time and not the name: sorted by name, "Phone Fixer older.png"
// would stand before "screenshot.png", yet it is 30 minutes old against 10 and must be last.
TEST(PictureFolder, ListsThePicturesNewestFirstAndLeavesEveryBadFileOutWithOneLineOnce) {
    TempFolder folder;
    fs::path older = folder.write("Phone Fixer older.png", pngHead(1280, 720), 30);
    fs::path newest = folder.write("Phone Fixer newest.png", pngHead(1280, 720), 1);
    fs::path middle = folder.write("screenshot.png", pngHead(640, 360), 10);
    // The field why is the end of the log line, after the path and a colon.
    struct Bad {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each file fails for a different reason: no signature, a signature cut at 6 of its 8 bytes, a
    // side of zero, sides over 4096, and plain text under another extension.
    const std::vector<Bad> bad = {
        {"damaged.png", std::string(300, 'x'), "not a PNG picture"},
        {"cut short.png", std::string("\x89PNG\r\n", 6), "not a PNG picture"},
        {"no sides.png", pngHead(0, 720), "a damaged PNG picture"},
        {"huge.png", pngHead(20000, 20000), "20000x20000 pixels, over 4096 a side"},
        {"notes.txt", "a grown-up's note", "not a PNG picture"},
    };
    // These get the time of now, so they are newer than the three good pictures and would head the
    // list if one slipped through.
    for (const Bad& b : bad) folder.write(b.name, b.bytes);
    // Too many bytes: a sparse file, nothing written.
    folder.write("heavy.png", pngHead(1280, 720));
    // One byte past the limit, behind a valid header with sides in range, so the byte count is the
    // only thing that can rule it out.
    fs::resize_file(folder.dir / "heavy.png", PictureFolder::kMaxBytes + 1);
    fs::create_directory(folder.dir / "a folder.png");
    // Quiet: the game's own log, half-written files and hidden ones.
    for (const char* quiet : {"phonefixer.log", "phonefixer.log.1", "x.png.tmp-1-abc", ".hidden.png"})
        folder.write(quiet, pngHead(10, 10));

    // The callback writes into this vector, so it is declared before the folder object and
    // outlives it.
    std::vector<std::string> lines;
    PictureFolder shelf(folder.dir, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(shelf.pictures(), (std::vector<std::string>{newest.string(), middle.string(), older.string()}));
    std::vector<std::string> want;
    for (const Bad& b : bad) want.push_back("album: left out " + (folder.dir / b.name).string() + ": " + b.why);
    want.push_back("album: left out " + (folder.dir / "heavy.png").string() + ": over 16777216 bytes");
    want.push_back("album: left out " + (folder.dir / "a folder.png").string() + ": not a file");
    // The order in which a directory is read is not fixed, so both lists are sorted. Comparing
    // whole lists also shows a line too many, a repeated one or one about the quiet files.
    std::sort(want.begin(), want.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, want);
    lines.clear();
    // The second call reads the same folder with the same bad files in it: the same three pictures
    // come back, but no line is logged again.
    EXPECT_EQ(shelf.pictures().size(), 3u);
    EXPECT_TRUE(lines.empty()) << "each bad file is one line, once";

    PictureFolder missing(folder.dir / "not yet made", [&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(missing.pictures().empty());
    EXPECT_TRUE(lines.empty()) << "no pictures folder yet is no fault";
}

// A path is removed only if it is one of the listed pictures. Being inside the folder is not
// enough, as the text file shows, and changes() counts real removals, not attempts.
TEST(PictureFolder, RemovesOnlyAPictureItLists) {
    TempFolder folder;
    fs::path kept = folder.keep(1);
    fs::path other = folder.write("notes.txt", "keep me");
    std::vector<std::string> lines;
    PictureFolder shelf(folder.dir, [&](const std::string& l) { lines.push_back(l); });
    shelf.remove(other.string());
    // Nothing exists at this path outside the folder, so what shows the refusal is the count of
    // changes staying at 0.
    shelf.remove((folder.dir / ".." / "elsewhere.png").string());
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(shelf.changes(), 0);
    shelf.remove(kept.string());
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(shelf.changes(), 1);
    EXPECT_EQ(lines.back(), "album: removed " + kept.string());
}

struct AlbumTest : GameFixture {
    TempFolder folder;
    std::vector<std::string> lines;
    // Declared after the lines and the folder, so it is destroyed before them; its callback writes
    // to the lines.
    std::unique_ptr<PictureFolder> shelf;

    // This replaces the base fixture's SetUp rather than adding to it: the picture folder must be
    // in the services before the Game is built from them. A failed launch is fatal here, so gtest
    // skips the test body.
    void SetUp() override {
        shelf = std::make_unique<PictureFolder>(folder.dir, [this](const std::string& l) { lines.push_back(l); });
        GameManager::reset();
        Services s = devices.services();
        s.pictures = shelf.get();
        game = std::make_unique<Game>(fs::path(PF_SOURCE_DIR) / "assets", s);
        std::string error;
        ASSERT_TRUE(game->launch(error)) << error;
        seconds(1);
    }
    // The path of the picture on the wall, or an empty string when there is none.
    std::string shown() { return object("Album_Picture").sprite().picture(); }
    // Drags along x by dx in all, where a negative dx goes to the left, then waits half a second
    // for the photo to come to rest before the test looks.
    void swipe(float dx) {
        pressAt({0, 0.1f, 0});
        rt().frame();
        // Ten moves with a frame after each, so the game sees a moving finger and not one jump:
        // swipe(-2) passes -0.2, -0.4 and so on to -2.
        for (int i = 1; i <= 10; ++i) {
            moveTo({dx * i / 10, 0.1f, 0});
            rt().frame();
        }
        release();
        rt().frame();
        seconds(0.5);
    }
};

// The pictures are kept after the game has launched, so the album must find them without a
// restart. Their places are third at 0, second at 1 and first at 2, the oldest.
TEST_F(AlbumTest, ThreeKeptPicturesAreFoundNewestFirstByTapsArrowsAndSwipes) {
    fs::path first = folder.keep(3), second = folder.keep(2), third = folder.keep(1);
    EXPECT_EQ(albumShows(rt()).open, false);
    EXPECT_EQ(albumShows(rt()).pictures, 3);
    tap("Album_Button");
    seconds(0.5);
    ASSERT_TRUE(albumShows(rt()).open);
    EXPECT_EQ(shown(), third.string()) << "the newest first";
    EXPECT_EQ(object("Album_RightPicture").sprite().picture(), second.string()) << "the next one peeks in";
    // An arrow with nowhere to lead is hidden by a scale of 0, not removed, so the object can
    // still be looked up.
    EXPECT_EQ(object("Album_Left").localScale().x, 0) << "nothing newer";
    tap("Album_Next");
    seconds(0.5);
    EXPECT_EQ(shown(), second.string());
    swipe(-2);
    EXPECT_EQ(shown(), first.string()) << "a swipe to the left shows an older one";
    // A swipe stops at the oldest picture; only the tap on the photo further down goes round.
    swipe(-2);
    EXPECT_EQ(shown(), first.string()) << "the oldest is the end";
    swipe(2);
    EXPECT_EQ(shown(), second.string());
    swipe(0.5f);
    EXPECT_EQ(shown(), second.string()) << "a small push turns nothing";
    EXPECT_NEAR(object("Album_Photo").localPosition().x, 0, 1e-3) << "and the photo goes back";
    tap("Album_Previous");
    seconds(0.5);
    EXPECT_EQ(shown(), third.string());
    // From place 0 the three taps go to 1, to 2, and back round to 0, which is the place the dump
    // must give.
    for (const fs::path& p : {second, first, third}) {  // a tap on the photo goes on, round to the newest
        tap("Album_Photo");
        seconds(0.5);
        EXPECT_EQ(shown(), p.string());
    }
    std::string dump = dumpState(rt());
    EXPECT_NE(dump.find("\"album\": {\"open\": true, \"pictures\": 3, \"at\": 0"), std::string::npos) << dump;
    tap("Album_Close");
    EXPECT_FALSE(albumShows(rt()).open);
    // The same button does nothing while the album is open, as the next test shows; here it must
    // lead to scene 1.
    tap("Play_Button");
    seconds(0.1);
    EXPECT_EQ(rt().currentScene(), 1) << "the menu works again";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(AlbumTest, WhileOpenTheMenuUnderItTakesNoTapAndAnEmptyAlbumShowsAnEmptyFrame) {
    tap("Album_Button");
    seconds(0.5);
    EXPECT_EQ(albumShows(rt()).pictures, 0);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(object("Album_Picture").sprite().name(), "empty");
    // With no pictures there is no next or previous one to go to, so each of these taps must leave
    // the album as it is, without an error.
    for (const char* arrow : {"Album_Next", "Album_Previous", "Album_Photo"}) tap(arrow);
    // The press and release land on the screen point of Play while the album covers it. A frame
    // runs between them so that they reach the game as two events.
    Vec2 play = rt().camera().worldToScreen(object("Play_Button").position());
    rt().pushPointer({PointerKind::press, play, PointerSource::script});
    rt().frame();
    rt().pushPointer({PointerKind::release, play, PointerSource::script});
    seconds(0.5);
    EXPECT_EQ(rt().currentScene(), 0) << "Play lies under the album";
    EXPECT_EQ(errorCount(), 0);
}

// One good picture among three bad files: the album shows the good one and logs three lines, one
// for each bad file.
TEST_F(AlbumTest, ABadFolderNeverStopsTheAlbum) {
    fs::path good = folder.keep(5);
    folder.write("damaged.png", std::string(1000, '\x7f'));
    folder.write("huge.png", pngHead(9000, 9000));
    folder.write("a letter.pdf", "%PDF-1.4");
    tap("Album_Button");
    seconds(0.5);
    EXPECT_EQ(albumShows(rt()).pictures, 1);
    EXPECT_EQ(shown(), good.string());
    EXPECT_EQ(lines.size(), 3u);
    fs::remove(good);  // gone while shown: the next turn finds what is there
    // The file was removed behind the album's back while on the wall. Turning must get by without
    // it, and after closing and opening again the count is 0.
    tap("Album_Next");
    tap("Album_Close");
    tap("Album_Button");
    seconds(0.5);
    EXPECT_EQ(albumShows(rt()).pictures, 0);
    // Still three: reading the folder again does not repeat the bad files, and the vanished
    // picture is not logged as one.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(errorCount(), 0);
}

// Through the shell, as the window and the runner have it: the bin asks the grown-ups' check.
struct AlbumShellTest : ::testing::Test {
    NullDevices devices;
    ShellPlatform platform;
    TempFolder folder;
    std::unique_ptr<PictureFolder> shelf;
    std::unique_ptr<Shell> shell;
    std::vector<std::string> lines;

    void SetUp() override {
        GameManager::reset();
        // The picture folder and the shell log to the same vector, so a test can ask for the last
        // line of either.
        shelf = std::make_unique<PictureFolder>(folder.dir, [this](const std::string& l) { lines.push_back(l); });
        Services s = devices.services();
        s.pictures = shelf.get();
        // The fixed seed keeps the random part of the checks the same from run to run.
        shell = std::make_unique<Shell>(Shell::Options{.assets = fs::path(PF_SOURCE_DIR) / "assets", .checks = {.seed = 7}},
                                        s, platform, [this](const std::string& l) { lines.push_back(l); });
        std::string error;
        ASSERT_TRUE(shell->launch(error)) << error;
        steps(60);
    }
    void TearDown() override {
        // The shell must go before the members are destroyed: lines is declared last and so
        // destroyed first, while the shell's callback still refers to it.
        shell.reset();
        GameManager::reset();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            shell->step();
            shell->poll();
        }
    }
    // Events go in through the shell's route and not straight to the runtime, so the checks get
    // their say. An object of that name must exist.
    void tap(const std::string& name) {
        Vec2 at = shell->runtime().camera().worldToScreen(shell->runtime().tryFind(name)->position());
        shell->route({PointerKind::press, at, PointerSource::script});
        steps(1);
        shell->route({PointerKind::release, at, PointerSource::script});
        steps(1);
    }
};

// The grown-ups' switches sit on the title menu, not over the album's wall that covers it.
TEST_F(AlbumShellTest, TheGrownUpsSwitchesGoWhileTheAlbumIsOpen) {
    // Draws the checks' overlay into a fresh list and counts the items with "switch" in their
    // name; each comparison adds 0 or 1.
    auto switchesDrawn = [this] {
        DrawList list;
        shell->checks().addOverlay(list);
        int n = 0;
        for (const DrawItem& item : list.items) n += item.name.find("switch") != std::string::npos;
        return n;
    };
    EXPECT_EQ(switchesDrawn(), 2);
    tap("Album_Button");
    steps(30);
    ASSERT_TRUE(albumShows(shell->runtime()).open);
    EXPECT_EQ(switchesDrawn(), 0);
    tap("Album_Close");
    steps(30);
    EXPECT_EQ(switchesDrawn(), 2);
}

// The bin only asks. The picture must outlast a check that is cancelled and go after one that is
// passed, and it must be the one shown, the newer, not its neighbour.
TEST_F(AlbumShellTest, NothingIsRemovedForAChildAndAGrownUpRemovesThePictureShown) {
    fs::path older = folder.keep(2), newer = folder.keep(1);
    tap("Album_Button");
    steps(30);
    tap("Album_Delete");
    GrownUpGate& gate = shell->checks().gate();
    ASSERT_TRUE(gate.isOpen());
    EXPECT_STREQ(unlockName(gate.unlocks()), "album");
    // Closing the check has to reach the album as a refusal; the two steps give the game time to
    // act on it before the file is looked for.
    shell->checks().cancel();
    steps(2);
    EXPECT_TRUE(fs::exists(newer)) << "a closed check removes nothing";
    EXPECT_EQ(lines.back(), "album: the grown-up gate closed, nothing removed");

    // The cancelled check leaves nothing granted: the second tap must open the check again.
    tap("Album_Delete");
    ASSERT_TRUE(gate.isOpen());
    gate_test::answer(gate, true);
    steps(2);
    EXPECT_FALSE(fs::exists(newer)) << "the grown-up removed the picture shown";
    EXPECT_TRUE(fs::exists(older));
    steps(2);
    EXPECT_EQ(albumShows(shell->runtime()).pictures, 1);
    EXPECT_EQ(shell->runtime().find("Album_Picture").sprite().picture(), older.string()) << "the wall shows what is left";
}

}  // namespace
}  // namespace pf
