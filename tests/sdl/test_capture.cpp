/*
 * Follows a screenshot from request to file: a name is asked for, the next drawn frame is drawn
 * again at 1280 x 720 through a callback, and the PNG is then written. The order is capture(),
 * afterDraw(), finish() to wait for the file, then deliver() or takeLogLines() to collect the
 * outcome. A request's own failure goes to its completion when it has one, otherwise to the log.
 * The tests share a fixture with a fresh folder, a software renderer and a drawing callback that
 * counts its calls, and they judge results by reading the files back.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/capture.hpp"
#include "tests/sdl/temp_dir.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// A window stand-in: a software renderer on a surface smaller than the picture.
struct CaptureTest : ::testing::Test {
    // Each test's capture is a local, destroyed before the fixture, so the folder outlasts any
    // writing still under way.
    TempDir dir;
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    // Declared after the surface it draws on, because members are initialised in order of
    // declaration.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window);
    int draws = 0;
    // Starts at values no real drawing area has, so a callback that never ran cannot pass the size
    // checks.
    Viewport drawnAt{-1, -1, -1, -1};

    ~CaptureTest() override {
        // The renderer goes first, as it still refers to the surface.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(window);
    }
    // Stands in for the game's drawing: one flat colour, so a single pixel identifies the picture,
    // with the call counted and its viewport kept.
    SdlCapture::DrawFn fill(Uint8 r, Uint8 g, Uint8 b) {
        return [this, r, g, b](SDL_Renderer* target, const Viewport& vp) {
            ++draws;
            drawnAt = vp;
            SDL_SetRenderDrawColor(target, r, g, b, 255);
            SDL_RenderClear(target);
        };
    }
    std::vector<std::string> folderEntries(const fs::path& folder) {
        std::vector<std::string> names;
        // With an error code, a folder that cannot be opened gives an empty list where the plain
        // form would throw.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
        return names;
    }
};

// Reads the middle pixel and the size of a PNG. A file that cannot be loaded gives 0 x 0 and a
// clear black, so the callers' size checks catch it.
SDL_Color centreOf(const std::string& path, int& w, int& h) {
    SDL_Surface* png = IMG_Load(path.c_str());
    SDL_Color c{0, 0, 0, 0};
    w = h = 0;
    if (!png) return c;
    w = png->w;
    h = png->h;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    // RGBA32 means the bytes r, g, b, a in that order on any machine. Rows are stepped by pitch,
    // which may include padding: for 1280 x 720 the pixel is 2560 bytes into row 360.
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + (h / 2) * rgba->pitch + (w / 2) * 4;
    c = SDL_Color{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    return c;
}

TEST_F(CaptureTest, WritesTheFrameAndALaterCaptureReplacesIt) {
    fs::path folder = dir.path / "data" / "pictures";  // made when missing
    SdlCapture capture(folder);
    EXPECT_EQ(capture.dataFolder(), folder.string());
    std::string file = (folder / "phone.png").string();

    capture.afterDraw(renderer, fill(255, 0, 0));
    EXPECT_EQ(draws, 0) << "drew again with no capture asked for";

    capture.capture("phone.png");
    EXPECT_TRUE(capture.busy());
    capture.afterDraw(renderer, fill(255, 0, 0));
    capture.finish();
    EXPECT_FALSE(capture.busy());
    EXPECT_EQ(draws, 1);
    // Twice the window's width and height, so the picture is drawn afresh and not copied from the
    // window.
    EXPECT_EQ(drawnAt.w, 1280);
    EXPECT_EQ(drawnAt.h, 720);
    int w = 0, h = 0;
    SDL_Color c = centreOf(file, w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(c.r, 255);
    // Red first and blue later: a swap of the two channels would fail both checks.
    EXPECT_EQ(c.b, 0);

    capture.capture("phone.png");
    capture.afterDraw(renderer, fill(0, 0, 255));
    capture.finish();
    c = centreOf(file, w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.b, 255) << "the second capture did not replace the first";
    // The exact list also fails if a helper file stays beside the picture.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"phone.png"}) << "temp files left behind";
    EXPECT_TRUE(capture.takeLogLines().empty());
}

TEST_F(CaptureTest, ClosingWaitsForThePictureInFlight) {
    {
        // The scope ends without finish(), so the destructor alone must see the picture written
        // before it is read below.
        SdlCapture capture(dir.path);
        capture.capture("last.png");
        capture.afterDraw(renderer, fill(0, 255, 0));
    }
    int w = 0, h = 0;
    SDL_Color c = centreOf((dir.path / "last.png").string(), w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(c.g, 255);
}

TEST_F(CaptureTest, UnwritableFolderGivesOneLogLine) {
    // A regular file in the middle of the path stops the folder being made even for root, whom
    // permission bits would not stop.
    std::ofstream(dir.path / "file.txt") << "a file, not a folder";
    fs::path folder = dir.path / "file.txt" / "sub";
    SdlCapture capture(folder);
    capture.capture("phone.png");
    capture.afterDraw(renderer, fill(255, 0, 0));
    capture.finish();
    std::vector<std::string> lines = capture.takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("screenshot not saved: " + (folder / "phone.png").string() + ": ", 0), 0u) << lines[0];
    // Taking the lines also empties the list, so a failure is reported once.
    EXPECT_TRUE(capture.takeLogLines().empty());
    EXPECT_FALSE(capture.busy());
}

TEST_F(CaptureTest, ACompletionRunsOnDeliverAndCarriesTheFailureInsteadOfTheLog) {
    SdlCapture capture(dir.path);
    std::vector<std::string> outcomes;
    // An empty error means success; the word makes a completion that ran visible in the list.
    auto record = [&](const std::string& error) { outcomes.push_back(error.empty() ? "written" : error); };
    capture.capture("phone.png", record);
    // A repeated name may not swallow a request: both completions have to run.
    capture.capture("phone.png", record);  // the same picture asked for twice before the frame
    capture.afterDraw(renderer, fill(255, 0, 0));
    capture.finish();
    // finish() waits for the file but calls nobody back; that is left to deliver().
    EXPECT_TRUE(outcomes.empty()) << "completions run on the main thread only";
    capture.deliver();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"written", "written"}));

    std::ofstream(dir.path / "file.txt") << "a file, not a folder";
    SdlCapture broken(dir.path / "file.txt" / "sub");
    outcomes.clear();
    broken.capture("phone.png", record);
    broken.afterDraw(renderer, fill(255, 0, 0));
    broken.finish();
    broken.deliver();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].rfind("screenshot not saved: ", 0), 0u) << outcomes[0];
    EXPECT_TRUE(broken.takeLogLines().empty()) << "one line, from the completion's owner";

    outcomes.clear();
    // A refused name reaches its completion as well, with no frame drawn and no wait in between.
    broken.capture("../x.png", record);
    broken.deliver();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_NE(outcomes[0].find("screenshot refused"), std::string::npos);
}

TEST_F(CaptureTest, EachPictureIsCopiedToThePicturesFolderUnderItsDateAndTime) {
    fs::path pictures = dir.path / "Pictures" / "Phone Fixer";
    SdlCapture capture(dir.path / "data");
    capture.setPicturesFolder(pictures, "Phone Fixer");
    // The blue level marks each picture, so the copies can be told apart by content and not just
    // by name.
    for (Uint8 blue : {100, 200}) {
        capture.capture("screenshot.png");
        capture.afterDraw(renderer, fill(0, 0, blue));
        capture.finish();
    }
    std::vector<std::string> copies = folderEntries(pictures);
    std::sort(copies.begin(), copies.end());
    // Both are usually taken within one second, so the time alone cannot keep their names apart.
    ASSERT_EQ(copies.size(), 2u) << "two pictures in the same second keep both";
    for (const std::string& name : copies) {
        EXPECT_EQ(name.rfind("Phone Fixer 20", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".png");
    }
    int w = 0, h = 0;
    std::vector<int> blues;
    for (const std::string& name : copies) blues.push_back(centreOf((pictures / name).string(), w, h).b);
    // Sorted because the order of the names need not be the order in which the pictures were
    // taken.
    std::sort(blues.begin(), blues.end());
    EXPECT_EQ(blues, (std::vector<int>{100, 200}));
    // The data folder keeps one file, replaced each time, while the copies pile up in the other
    // folder.
    EXPECT_EQ(folderEntries(dir.path / "data"), std::vector<std::string>{"screenshot.png"});
    EXPECT_TRUE(capture.takeLogLines().empty());

    std::ofstream(dir.path / "not-a-folder") << "x";
    SdlCapture blocked(dir.path / "data");
    blocked.setPicturesFolder(dir.path / "not-a-folder" / "Phone Fixer", "Phone Fixer");
    // Starts as a word, so that a completion that never ran is not taken for success.
    std::string outcome = "none";
    blocked.capture("screenshot.png", [&](const std::string& error) { outcome = error; });
    blocked.afterDraw(renderer, fill(0, 0, 50));
    blocked.finish();
    blocked.deliver();
    EXPECT_EQ(outcome, "") << "the screenshot itself was written";
    // The completion answers for the screenshot alone, so a failed copy goes to the log even
    // though a completion was given.
    std::vector<std::string> lines = blocked.takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("picture not copied to ", 0), 0u) << lines[0];
}

TEST_F(CaptureTest, APictureWhereAFolderOrLinkStandsIsNotSavedAndTheyStay) {
    // A folder and a link already hold the two names asked for below; neither may be replaced or
    // written through.
    fs::create_directories(dir.path / "phone.png");
    std::ofstream(dir.path / "precious.txt") << "keep";
    fs::create_symlink(dir.path / "precious.txt", dir.path / "link.png");
    SdlCapture capture(dir.path);
    for (const char* name : {"phone.png", "link.png"}) {
        capture.capture(name);
        capture.afterDraw(renderer, fill(255, 0, 0));
        capture.finish();
        std::vector<std::string> lines = capture.takeLogLines();
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_NE(lines[0].find("the game writes only regular files"), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(fs::is_directory(dir.path / "phone.png"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.png"));
    // The three are the folder, the link and the text file it points to.
    EXPECT_EQ(folderEntries(dir.path).size(), 3u) << "temp files left behind";
}

class BadNameTest : public CaptureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadNameTest, IsRefusedWithoutDrawing) {
    SdlCapture capture(dir.path / "data");
    capture.capture(GetParam());
    // The name is judged inside capture() itself, so nothing is pending even before the next
    // frame.
    EXPECT_FALSE(capture.busy());
    capture.afterDraw(renderer, fill(255, 0, 0));
    capture.finish();
    EXPECT_EQ(draws, 0);
    std::vector<std::string> lines = capture.takeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("screenshot refused"), std::string::npos) << lines[0];
    // Not even the data folder is made for a refused name.
    EXPECT_TRUE(folderEntries(dir.path).empty());
}

// Among these are names that climb out of the folder, reach into another or start at the root. The
// backslash is refused too, though on Linux it is an ordinary character in a file name.
INSTANTIATE_TEST_SUITE_P(Names, BadNameTest,
                         ::testing::Values("../x.png", "sub/x.png", "/tmp/x.png", "..", "", "a\\b.png"));

}  // namespace
}  // namespace pf
