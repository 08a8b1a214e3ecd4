// The SDL drawer: screenshots, the drawing order and transforms, what shows, the art's rasterising and textures,
// and the disk cache.
// In this file, in order:
//   Helpers               test art, surfaces, the canvas and the fixture
//   Screenshots           the asked size, the bars, paths it cannot write, a full disk
//   Order and transforms  sorting, visibility, turns and mirrors
//   Drawing               huge sprites, pressed buttons, text, particles, overlays
//   Rasterising           textures reused, only what shows, unused ones given back, the pixel limit, a stuck worker
//   The disk cache        read at the second start, edited art, damaged files, its budget, an unusable folder
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "platform/art.hpp"
#include "platform/draw_list.hpp"
#include "platform/particles.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/art_cache.hpp"
#include "platform/sdl/draw.hpp"
#include "tests/game_content.hpp"
#include "tests/sdl/temp_dir.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Helpers

void writeFile(const fs::path& path, const std::string& text) {
    // The collection folder under the art root may not exist yet. An existing folder is fine, so a
    // test can call this again to replace a file.
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it closes at the end of this statement and the whole text is
    // in the file before the next line runs. Opening it this way empties an older file first.
    std::ofstream(path, std::ios::binary) << text;
}

// Art of the tests' own: a white square and a bar red on the left, blue on the right.
void writeTestArt(const fs::path& root) {
    // 100 pixels of art make one world unit, so this is 1 by 1 unit at scale 1. White takes on the
    // sprite's tint unchanged, which lets a test choose the colour it will look for.
    writeFile(root / "test" / "square.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
              "<rect width=\"100\" height=\"100\" fill=\"#FFFFFF\"/></svg>");
    // 2 by 1 units at scale 1, with the seam exactly at the centre. The colour found at a point
    // therefore tells which way round the picture was drawn.
    writeFile(root / "test" / "halves.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
              "<rect width=\"100\" height=\"100\" fill=\"#FF0000\"/>"
              "<rect x=\"100\" width=\"100\" height=\"100\" fill=\"#0000FF\"/></svg>");
}

// Owns the surface and frees it once, which is why copying is deleted. It may hold null after a
// failed load, so a test asserts on s before it calls at(), which checks neither the pointer nor
// the coordinates.
struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    SDL_Color at(int x, int y) const {
        // Zeroed because a format of three bytes a pixel, as a PNG without alpha may load, fills
        // only part of these four bytes.
        Uint32 pixel = 0;
        // Rows are pitch bytes apart, which can be more than the width times the bytes per pixel.
        auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        SDL_Color c;
        SDL_GetRGBA(pixel, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

// Each channel must lie within the tolerance by itself, and alpha is not compared. With the
// default of 12, a red of 243 still passes for 255 and 242 does not.
bool near(SDL_Color c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

const int kBgR = 204, kBgG = 235, kBgB = 255;  // the runtime's default sky background

// A software renderer on a surface of its own, the way the screenshot works.
struct Canvas {
    // Must stay declared before the renderer: members are initialised in this order, and the
    // renderer is created on surface.s.
    Surface surface;
    SDL_Renderer* renderer;
    Canvas(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.s)) {}
    // The body runs before the members are destroyed, so the renderer goes while the surface it
    // draws on still exists.
    ~Canvas() { SDL_DestroyRenderer(renderer); }
    Viewport view() const { return letterbox(surface.s->w, surface.s->h); }
    // The colour at a world point of the view.
    SDL_Color atWorld(float x, float y) const {
        // The view is 12.8 by 7.2 world units with the origin in its middle and y pointing up,
        // while pixel rows count down. On a 320x180 canvas a unit is 180 / 7.2 = 25 pixels, so
        // world (0, 0) is pixel (160, 90) and (3, 1) is (235, 65).
        Viewport vp = view();
        float ppu = vp.h / 7.2f;
        return surface.at(static_cast<int>(vp.x + (x + 6.4f) * ppu), static_cast<int>(vp.y + (3.6f - y) * ppu));
    }
    // Counts the pixels in the rectangle that differ from the sky by more than 6 in some channel.
    // x1 and y1 are left out, so bands that share a border count no pixel twice.
    int changedPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += !near(surface.at(x, y), kBgR, kBgG, kBgB, 6);
        return n;
    }
};

// Draws one frame with a drawer of its own: ask for the art the scene wants, wait until it is
// ready, then draw. The drawer and its textures are gone on return, and only the pixels on the
// canvas stay.
void drawOnce(Canvas& canvas, const Runtime& rt, const ArtLibrary& art, const fs::path& cache = {}) {
    SdlDraw draw(canvas.renderer, art, cache, 2);
    draw.prepare(wantedArt(rt), canvas.view());
    // An ASSERT leaves only this helper. If the art is not ready in ten seconds the test is marked
    // as failed, but the caller goes on and looks at a canvas nothing was drawn on.
    ASSERT_TRUE(draw.waitReady(10.0));
    draw.draw(drawListOf(rt), canvas.view());
    // SDL may hold draw commands back in a batch. Without the flush the surface could still lack
    // them when the test reads its pixels.
    SDL_RenderFlush(canvas.renderer);
}

// The order of the members matters: the art path is built from dir, and the runtime is handed a
// pointer to art. They are destroyed in reverse, so the runtime goes before the library and the
// library before the folder.
struct DrawTest : ::testing::Test {
    TempDir dir;
    ArtLibrary art{dir.path / "art"};
    Runtime rt;
    void SetUp() override {
        // The library object already exists by now but its folder does not, so these tests rely on
        // it reading the folder no earlier than its first use.
        writeTestArt(dir.path / "art");
        rt.setArt(&art);
        rt.setParticleLooks(&gameLooks());
    }
    // Makes a square 2 units wide around the origin, x and y from -1 to 1, so the world point (0,
    // 0) lies well inside it. Two of them cover each other exactly unless a test moves one.
    GameObject& square(const std::string& name, Rgba tint, int order = 0, float z = 0) {
        GameObject& o = rt.createObject(name);
        o.addSprite().collection = "test";
        o.sprite().setSprite("square");
        o.sprite().color = tint;
        o.addRenderer().sortingOrder = order;
        o.setLocalPosition({0, 0, z});
        o.setLocalScale({2, 2, 1});
        return o;
    }
};

// Screenshots

struct ScreenshotCase {
    int w, h;
    bool bars;  // the output is not 16:9, so the letterbox shows
};

// Needs no shared members: every case builds its own folder, library and scene, with the game's
// art instead of the test art.
class ScreenshotTest : public ::testing::TestWithParam<ScreenshotCase> {};

// Goes through the file on disk, so it covers the drawing, the size and the PNG that was written.
TEST_P(ScreenshotTest, SavesTheSceneAtTheAskedSize) {
    const ScreenshotCase& c = GetParam();
    TempDir dir;
    ArtLibrary art(fs::path(PF_SOURCE_DIR) / "assets" / "art");
    Runtime rt;
    rt.setArt(&art);
    GameObject& play = rt.createObject("Play");
    play.addSprite();
    play.addRenderer();
    play.sprite().collection = "menu";
    play.sprite().setSprite("play");
    play.setLocalPosition({2, 1, 0});

    std::string path = (dir.path / "shot.png").string();
    // renderToPng reports failure as text, and an empty string means the picture was written.
    ASSERT_EQ(renderToPng(rt, art, dir.path / "cache", c.w, c.h, path), "");
    Surface png(IMG_Load(path.c_str()));
    ASSERT_NE(png.s, nullptr) << IMG_GetError();
    EXPECT_EQ(png.s->w, c.w);
    EXPECT_EQ(png.s->h, c.h);

    Viewport vp = letterbox(c.w, c.h);
    // The same mapping as Canvas::atWorld, written out because the picture comes from a file. At
    // 320x320 the view is 320x180 starting at row 70, so the sprite's centre (2, 1) is pixel (210,
    // 135).
    float ppu = vp.h / 7.2f;
    SDL_Color sprite = png.at(static_cast<int>(vp.x + (2 + 6.4f) * ppu), static_cast<int>(vp.y + (3.6f - 1) * ppu));
    // An eighth of the way in is world x -4.8 on the middle row, far to the left of the sprite at
    // x 2.
    SDL_Color sky = png.at(vp.x + vp.w / 8, vp.y + vp.h / 2);
    EXPECT_TRUE(near(sky, kBgR, kBgG, kBgB, 2));
    EXPECT_FALSE(near(sprite, kBgR, kBgG, kBgB)) << "the sprite is missing";
    SDL_Color corner = png.at(0, 0);
    // Pixel (0, 0) belongs to a bar when the output is not 16:9, and otherwise to the scene's own
    // background.
    if (c.bars)
        EXPECT_TRUE(near(corner, 0x2B, 0x2D, 0x42, 2)) << "the bars are not the outline colour";
    else
        EXPECT_TRUE(near(corner, kBgR, kBgG, kBgB, 2));
    // The iterator does not go down into folders, so this looks for what writing the picture left
    // beside it, not at the files inside the cache. The whole path is searched, so the temporary
    // folder's own name must not contain ".tmp" either.
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// 320x320 leaves bars of 70 rows above and below the view, and 500x180 leaves bars of 90 columns
// at its sides, so both directions are covered.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotTest,
                         ::testing::Values(ScreenshotCase{320, 180, false}, ScreenshotCase{1280, 720, false},
                                           ScreenshotCase{320, 320, true}, ScreenshotCase{500, 180, true}));

// A scene's backdrop goes on into the letterbox bars: each bar shows the picture's edge, not the outline colour.
TEST(Screenshot, TheBackdropCarriesOnIntoTheBars) {
    struct Case {
        int w, h;
    };
    // 2520x1080 holds a 1920x1080 view with 300 columns to spare on each side. 800x600 holds an
    // 800x450 view with 75 rows to spare above and below. Each case thus takes a different branch
    // below.
    for (const Case c : {Case{2520, 1080}, Case{800, 600}}) {
        TempDir dir;
        ArtLibrary art(fs::path(PF_SOURCE_DIR) / "assets" / "art");
        Runtime rt;
        rt.setArt(&art);
        GameObject& bg = rt.createObject("BG");
        bg.addSprite().collection = "cleaning";
        bg.sprite().setSprite("background");
        // Far below the default order, as a backdrop that the other objects stand in front of.
        bg.addRenderer().sortingOrder = -10;
        std::string path = (dir.path / "shot.png").string();
        ASSERT_EQ(renderToPng(rt, art, dir.path / "cache", c.w, c.h, path), "");
        Surface png(IMG_Load(path.c_str()));
        ASSERT_NE(png.s, nullptr) << IMG_GetError();
        Viewport vp = letterbox(c.w, c.h);
        std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        if (vp.x > 0) {
            // Three heights, because the edge of the picture can change colour on its way down and
            // the bar has to follow it row by row.
            for (int y : {vp.h / 4, vp.h / 2, vp.h * 9 / 10}) {
                // Compares the middle of the left bar with the first column of the view in the
                // same row: at 2520x1080, column 150 with column 300.
                SDL_Color bar = png.at(vp.x / 2, vp.y + y), edge = png.at(vp.x, vp.y + y);
                EXPECT_TRUE(near(bar, edge.r, edge.g, edge.b, 8)) << size << " row " << y;
                // Matching the edge would prove nothing if the edge itself had the outline colour,
                // so this rules that out.
                EXPECT_FALSE(near(bar, 0x2B, 0x2D, 0x42, 8)) << size << " row " << y;
            }
        } else {
            for (int x : {vp.w / 4, vp.w / 2}) {
                SDL_Color top = png.at(x, vp.y / 2), edge = png.at(x, vp.y);
                // At 800x600 this is row 563, inside the bottom bar of rows 525 to 599, against
                // row 524, the last one of the view. The -1 matters: without it the bar would be
                // compared with itself.
                SDL_Color bottom = png.at(x, c.h - vp.y / 2), lowEdge = png.at(x, vp.y + vp.h - 1);
                EXPECT_TRUE(near(top, edge.r, edge.g, edge.b, 8)) << size << " column " << x;
                EXPECT_TRUE(near(bottom, lowEdge.r, lowEdge.g, lowEdge.b, 8)) << size << " column " << x;
            }
        }
    }
}

TEST(Screenshot, NamesThePathItCannotWrite) {
    Runtime rt;
    ArtLibrary art(fs::path(PF_SOURCE_DIR) / "assets" / "art");
    std::string path = "/nonexistent-folder/sub/shot.png";
    // The folder does not exist, so the write has to fail, and the message has to contain the path
    // that was asked for.
    std::string error = renderToPng(rt, art, {}, 64, 36, path);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // A width of zero must come back as an error text too, not as success.
    EXPECT_NE(renderToPng(rt, art, {}, 0, 36, path), "");
}

TEST(Screenshot, AFolderOrALinkWhereThePictureWouldGoStays) {
    TempDir dir;
    fs::create_directories(dir.path / "folder.png");
    std::ofstream(dir.path / "precious.txt") << "keep";
    // The link points to a real file, so a writer that followed it would write over that file, and
    // one that renamed its result into place would replace the link.
    fs::create_symlink(dir.path / "precious.txt", dir.path / "link.png");
    Runtime rt;
    ArtLibrary art(fs::path(PF_SOURCE_DIR) / "assets" / "art");
    for (const char* name : {"folder.png", "link.png"}) {
        std::string error = renderToPng(rt, art, {}, 64, 36, (dir.path / name).string());
        EXPECT_NE(error.find("the game writes only regular files"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(dir.path / "folder.png"));
    // is_symlink looks at the link itself and does not follow it, so a regular file put in its
    // place would fail here.
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.png"));
}

// A full disk, played by a file size limit: the old picture stays whole and the failure names the file.
TEST(Screenshot, AFullDiskKeepsTheOldPictureWhole) {
    TempDir dir;
    Runtime rt;
    ArtLibrary art(fs::path(PF_SOURCE_DIR) / "assets" / "art");
    std::string path = (dir.path / "screenshot.png").string();
    // The first picture has to succeed: its size sets the limit below, and it is the one that must
    // survive.
    ASSERT_EQ(renderToPng(rt, art, {}, 640, 360, path), "");
    std::uintmax_t good = fs::file_size(path);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with EFBIG instead, and the error can be reported.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. A process may raise that again up to its hard limit without
    // special rights, so the old value can be put back.
    small.rlim_cur = good / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept in a variable and the limit lifted before the checks, because it holds
    // for every file this process writes, the test's own output included.
    std::string error = renderToPng(rt, art, {}, 1280, 720, path);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // "File too large" is the system's text for EFBIG, so the cause reaches the message and not
    // just the fact that something failed.
    EXPECT_NE(error.find("cannot write " + path + ": File too large"), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(path), good);
    Surface kept(IMG_Load(path.c_str()));
    ASSERT_NE(kept.s, nullptr) << IMG_GetError();
    // The failed picture would have been 1280 wide, so 640 shows that the file is still the first
    // one.
    EXPECT_EQ(kept.s->w, 640);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1) << "a temp file stayed";
}

// Order and transforms

struct OrderCase {
    // Describes two squares in the same place, A made before B. A smaller z is nearer to the
    // viewer.
    const char* name;
    int orderA;
    float zA;
    int orderB;
    float zB;
    bool aInFront;
};

// DrawTest is already a Test, so the parameter comes through WithParamInterface. TestWithParam
// would bring in a second Test base.
class SortingTest : public DrawTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortingTest, FrontObjectCoversTheOther) {
    const OrderCase& c = GetParam();
    square("A", {1, 0, 0, 1}, c.orderA, c.zA);
    square("B", {0, 0, 1, 1}, c.orderB, c.zB);
    // At 320x180 a unit is 25 pixels, so the squares are 50 pixels wide and the centre is far from
    // any edge.
    Canvas canvas(320, 180);
    drawOnce(canvas, rt, art);
    SDL_Color centre = canvas.atWorld(0, 0);
    if (c.aInFront)
        EXPECT_TRUE(near(centre, 255, 0, 0)) << "expected the red A in front";
    else
        EXPECT_TRUE(near(centre, 0, 0, 255)) << "expected the blue B in front";
}

// The sorting order decides first: A with order 1 wins although its z of 5 lies behind B's -5.
// With equal orders the smaller z is in front, and with both equal the object made later covers
// the earlier one, here B.
INSTANTIATE_TEST_SUITE_P(Cases, SortingTest,
                         ::testing::Values(OrderCase{"HigherOrderInFront", 1, 0, 0, 0, true},
                                           OrderCase{"OrderBeatsDepth", 1, 5, 0, -5, true},
                                           OrderCase{"NearerInFront", 0, -1, 0, 0, true},
                                           OrderCase{"FartherBehind", 0, 3, 0, 0, false},
                                           OrderCase{"TiesKeepSceneOrder", 0, 0, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The change is applied to a plain red square at the origin before the frame is drawn. It also
// gets the runtime, because one case has to create another object.
struct VisibilityCase {
    const char* name;
    std::function<void(Runtime&, GameObject&)> change;
    bool drawn;
};

class VisibilityTest : public DrawTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTest, OnlyVisibleObjectsDraw) {
    GameObject& o = square("Square", {1, 0, 0, 1});
    GetParam().change(rt, o);
    Canvas canvas(320, 180);
    drawOnce(canvas, rt, art);
    // Checks both ways with one comparison: a square that should be hidden must leave something
    // other than red at the centre, and a visible one must leave red.
    EXPECT_EQ(near(canvas.atWorld(0, 0), 255, 0, 0), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VisibilityTest,
    ::testing::Values(VisibilityCase{"Plain", [](Runtime&, GameObject&) {}, true},
                      VisibilityCase{"Inactive", [](Runtime&, GameObject& o) { o.setActive(false); }, false},
                      VisibilityCase{"InactiveParent",
                                     [](Runtime& rt, GameObject& o) {
                                         // The square itself stays active here, so it can only be
                                         // hidden if the state of its parent counts.
                                         GameObject& parent = rt.createObject("Parent");
                                         o.setParent(&parent);
                                         parent.setActive(false);
                                     },
                                     false},
                      VisibilityCase{"ScaledToZero",
                                     [](Runtime&, GameObject& o) {
                                         o.setLocalScale({0, 0, 1});
                                     },
                                     false},
                      VisibilityCase{"FlatInY",
                                     [](Runtime&, GameObject& o) {
                                         // Still 2 units wide but with no height. It must vanish
                                         // like the fully collapsed square and not leave a thin
                                         // line through the centre.
                                         o.setLocalScale({2, 0, 1});
                                     },
                                     false},
                      VisibilityCase{"Transparent", [](Runtime&, GameObject& o) { o.sprite().color.a = 0; }, false},
                      VisibilityCase{"OffScreen",
                                     [](Runtime&, GameObject& o) {
                                         // Puts the square at y 8 to 10, wholly above the top of
                                         // the view at 3.6.
                                         o.setLocalPosition({0, 9, 0});
                                     },
                                     false}),
    [](const auto& info) { return std::string(info.param.name); });

struct MirrorCase {
    const char* name;
    std::function<void(GameObject&)> change;
    Vec2 probe;  // a world point inside the bar
    bool red;
};

class MirrorTest : public DrawTest, public ::testing::WithParamInterface<MirrorCase> {};

// At scale 2 the bar covers x -2 to 2 and y -1 to 1, red where x is negative. Each case changes
// the object and then names the colour that must appear at its probe point.
TEST_P(MirrorTest, TurnsAndMirrorsLikeTheTransform) {
    GameObject& o = rt.createObject("Bar");
    o.addSprite().collection = "test";
    o.sprite().setSprite("halves");
    o.addRenderer();
    o.setLocalScale({2, 2, 1});
    GetParam().change(o);
    Canvas canvas(320, 180);
    drawOnce(canvas, rt, art);
    SDL_Color c = canvas.atWorld(GetParam().probe.x, GetParam().probe.y);
    if (GetParam().red)
        EXPECT_TRUE(near(c, 255, 0, 0)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    else
        EXPECT_TRUE(near(c, 0, 0, 255)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

INSTANTIATE_TEST_SUITE_P(Cases, MirrorTest,
                         ::testing::Values(MirrorCase{"Plain", [](GameObject&) {}, {-1, 0}, true},
                                           MirrorCase{
                                               "FlipX", [](GameObject& o) { o.sprite().flipX = true; }, {-1, 0}, false},
                                           MirrorCase{"NegativeScaleX",
                                                      [](GameObject& o) {
                                                          // A negative scale mirrors the picture just as flipX
                                                          // does, so blue comes to the left.
                                                          o.setLocalScale({-2, 2, 1});
                                                      },
                                                      {-1, 0},
                                                      false},
                                           MirrorCase{"FlipXAndNegativeScaleX",
                                                      [](GameObject& o) {
                                                          // The two mirrors cancel each other and red is back
                                                          // on the left. Code that applied only one of them,
                                                          // or treated them as a single switch, would show
                                                          // blue.
                                                          o.sprite().flipX = true;
                                                          o.setLocalScale({-2, 2, 1});
                                                      },
                                                      {-1, 0},
                                                      true},
                                           MirrorCase{"NegativeScaleYKeepsSides",
                                                      [](GameObject& o) {
                                                          // Mirrors top and bottom only, so the left side must
                                                          // stay red.
                                                          o.setLocalScale({2, -2, 1});
                                                      },
                                                      {-1, 0},
                                                      true},
                                           MirrorCase{"HalfTurn",
                                                      [](GameObject& o) {
                                                          // Half a turn carries the blue right end to the
                                                          // left, where the probe looks.
                                                          o.setLocalEulerAngles({0, 0, 180});
                                                      },
                                                      {-1, 0},
                                                      false},
                                           MirrorCase{"QuarterTurnCounterClockwise",
                                                      [](GameObject& o) {
                                                          // A positive angle turns counter-clockwise: the red
                                                          // end at (-1, 0) goes to (0, -1). A turn in the
                                                          // wrong direction would show blue there.
                                                          o.setLocalEulerAngles({0, 0, 90});
                                                      },
                                                      {0, -1},
                                                      true},
                                           MirrorCase{"TurnedParent",
                                                      [](GameObject& o) {
                                                          GameObject& parent = o.runtime().createObject("Parent");
                                                          o.setParent(&parent);
                                                          // The turn belongs to the parent alone, set once the
                                                          // bar is its child. The red end goes down to (0,
                                                          // -1), so the probe at (0, 1) has to find the blue
                                                          // one.
                                                          parent.setLocalEulerAngles({0, 0, 90});
                                                      },
                                                      {0, 1},
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Drawing

// A sprite scaled far past the screen and turned is drawn from the part of it in view: each side of its
// red/blue seam shows the right colour, as a whole copy would draw it.
TEST_F(DrawTest, ASpriteFarLargerThanTheViewDrawsOnlyWhatIsInViewAndInTheRightPlace) {
    struct Case {
        const char* name;
        float scale, angle;
        bool flip;
        Vec2 blue, red;  // world points on each side of the seam
    };
    // At scale 40 the bar is 80 by 40 units against a view of 12.8 by 7.2. Turned by 45 degrees
    // its blue end points to the upper right, so (1.5, 1.5) is blue and (-1.5, -1.5) red, and
    // flipX swaps the two. At -30 degrees the blue end points to the lower right.
    for (const Case& c : std::vector<Case>{
             {"turned", 40, 45, false, {1.5f, 1.5f}, {-1.5f, -1.5f}},
             {"turned and flipped", 40, 45, true, {-1.5f, -1.5f}, {1.5f, 1.5f}},
             {"turned the other way", 60, -30, false, {1.5f, -1.0f}, {-1.5f, 1.0f}},
             {"scaled only", 15, 0, false, {1.0f, 0}, {-1.0f, 0}},
         }) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case, so that the huge bar of the case before is not drawn too.
        Runtime local;
        local.setArt(&art);
        GameObject& o = local.createObject("Huge");
        o.addSprite().collection = "test";
        o.sprite().setSprite("halves");
        o.sprite().flipX = c.flip;
        o.addRenderer();
        o.setLocalScale({c.scale, c.scale, 1});
        o.setLocalEulerAngles({0, 0, c.angle});
        Canvas canvas(320, 180);
        drawOnce(canvas, local, art);
        EXPECT_TRUE(near(canvas.atWorld(c.blue.x, c.blue.y), 0, 0, 255, 40));
        EXPECT_TRUE(near(canvas.atWorld(c.red.x, c.red.y), 255, 0, 0, 40));
        // Near the top left corner either colour will do. Only sky would mean that the part cut
        // out for drawing was too small.
        EXPECT_TRUE(near(canvas.atWorld(-6.2f, 3.4f), 255, 0, 0, 40) ||
                    near(canvas.atWorld(-6.2f, 3.4f), 0, 0, 255, 40))
            << "the sprite covers the whole view";
    }
}

TEST_F(DrawTest, PressedButtonDrawsDarker) {
    GameObject& o = square("Button", {1, 1, 1, 1});
    o.addButton();
    Canvas up(320, 180);
    drawOnce(up, rt, art);
    // Set directly on the button, without any input, so the pressed state is the only thing that
    // differs between the two pictures.
    o.button().pressed = true;
    Canvas down(320, 180);
    drawOnce(down, rt, art);
    EXPECT_TRUE(near(up.atWorld(0, 0), 255, 255, 255, 2));
    // A pressed button is drawn at 0.85 of its colour: 255 * 0.85 is 216.75, which rounds to 217.
    EXPECT_TRUE(near(down.atWorld(0, 0), 217, 217, 217, 3));
}

TEST_F(DrawTest, TextSitsCentredOnItsObject) {
    GameObject& o = rt.createObject("Label");
    o.addRenderer();
    TextLabel& label = o.addText();
    // H has no part below the baseline and looks the same upside down, so centred text has as many
    // pixels above its middle as below it.
    label.text = "HHHH";
    label.size = 1.0f;
    label.color = {1, 0, 0, 1};
    Canvas canvas(640, 360);  // 50 px a unit
    drawOnce(canvas, rt, art);
    // The object sits at pixel (320, 180). The two bands are 240 columns wide around it and reach
    // 50 rows up and 50 rows down.
    int above = canvas.changedPixels(200, 130, 440, 180);
    int below = canvas.changedPixels(200, 180, 440, 230);
    EXPECT_GT(above, 500) << "no text drawn";
    // The two halves may differ by a sixth of their sum. With 3000 pixels in all, 1750 above and
    // 1250 below would just pass.
    EXPECT_NEAR(above, below, (above + below) / 6) << "the capitals are not centred on the position";
    // The capitals are about 50 px tall: nothing far above or below them.
    EXPECT_EQ(canvas.changedPixels(200, 100, 440, 145), 0);
    // Starts 35 rows below the centre, as the check above ends 35 rows over it. Capitals 50 pixels
    // tall reach only 25 rows each way.
    EXPECT_EQ(canvas.changedPixels(200, 215, 440, 260), 0);
}

TEST_F(DrawTest, ParticlesDrawOnlyWhileTheirObjectIsActive) {
    GameObject& o = rt.createObject("Sparkles");
    o.addRenderer();
    o.addParticles().setPreset("gear_sparkles");
    o.particles().play();
    // 90 steps of the game give the effect time to send out particles before anything is drawn.
    rt.frames(90);
    // Without live particles the hidden picture would be empty for the wrong reason, so the test
    // stops here if there are none.
    ASSERT_FALSE(o.particles().system().particles().empty());
    ArtLibrary gameArt(fs::path(PF_SOURCE_DIR) / "assets" / "art");
    Canvas shown(320, 180);
    drawOnce(shown, rt, gameArt);
    EXPECT_GT(shown.changedPixels(0, 0, 320, 180), 20);
    // No frames run between the two pictures, so the object's active state is all that was
    // changed.
    o.setActive(false);
    Canvas hidden(320, 180);
    drawOnce(hidden, rt, gameArt);
    EXPECT_EQ(hidden.changedPixels(0, 0, 320, 180), 0);
}

// The runtime has no objects here. The overlay is added by hand to the end of the draw list, as a
// layer over the scene would be.
TEST_F(DrawTest, OverlaysDrawInWorldUnits) {
    Canvas canvas(320, 180);
    SdlDraw draw(canvas.renderer, art, {}, 1);
    Viewport vp = canvas.view();
    // No object shows this art, so wantedArt would not ask for it. The collection has to be
    // prepared by name.
    draw.prepareCollection("test", vp);
    ASSERT_TRUE(draw.waitReady(10.0));
    DrawList list;
    buildDrawList(rt, list);
    // Entries added later are drawn later. The half black sheet dims the sky to about 102, 117,
    // 127, and the green square after it keeps its full colour.
    list.fill({0, 0, 0, 0.5f});
    // At scale 2 around (3, 1) the square covers x 2 to 4 and y 0 to 2. The points at 3.9, 1.9 and
    // at 4.1, 2.1 lie just inside and just outside its upper right corner.
    list.sprite("test", "square", {3, 1}, 2, {0, 1, 0, 1});
    draw.draw(list, vp);
    SDL_RenderFlush(canvas.renderer);
    EXPECT_TRUE(near(canvas.atWorld(-3, -1), kBgR / 2, kBgG / 2, kBgB / 2, 3)) << "the dimming is not half";
    EXPECT_TRUE(near(canvas.atWorld(3.9f, 1.9f), 0, 255, 0));
    EXPECT_FALSE(near(canvas.atWorld(4.1f, 2.1f), 0, 255, 0)) << "scale 2 is twice the art's 1 unit";
}

// Rasterising

TEST_F(DrawTest, DrawingAtAnotherSizeReusesTheTexturesUntilPrepared) {
    square("A", {1, 1, 1, 1});
    Canvas canvas(640, 360);
    SdlDraw draw(canvas.renderer, art, {}, 1);
    // Prepared for half the canvas's size, so the draw call below has to stretch textures made for
    // 320x180.
    Viewport small = letterbox(320, 180);
    draw.prepare(wantedArt(rt), small);
    ASSERT_TRUE(draw.waitReady(10.0));
    int first = draw.rasterCount();
    draw.draw(drawListOf(rt), canvas.view());  // as a capture at another size does
    EXPECT_TRUE(draw.ready());
    EXPECT_EQ(draw.rasterCount(), first);
    // Preparing, not drawing, is what asks for new sizes. The count is a running total, so one new
    // raster for each picture doubles it.
    draw.prepare(wantedArt(rt), canvas.view());
    ASSERT_TRUE(draw.waitReady(10.0));
    EXPECT_EQ(draw.rasterCount(), 2 * first);
}

// Only the pictures the objects show are rasterised, once for each scale they are shown at, not their whole
// collection at every scale in use; a picture a script switches to later is drawn in the frame that shows it.
TEST_F(DrawTest, OnlyThePicturesShownAreRasterisedAndOneSwitchedToDrawsAtOnce) {
    GameObject& a = square("A", {1, 1, 1, 1});
    // B shows the same picture at half the sprite scale, which needs a raster of its own. The
    // scale of the object's transform is left at 2 for both.
    square("B", {1, 1, 1, 1}).sprite().scale = 0.5f;
    Canvas canvas(320, 180);
    SdlDraw draw(canvas.renderer, art, {}, 1);
    draw.prepare(wantedArt(rt), canvas.view());
    ASSERT_TRUE(draw.waitReady(10.0));
    EXPECT_EQ(draw.rasterCount(), 2) << "the square at its two scales, and not the bar no object shows";
    a.sprite().setSprite("halves");
    // z -1 brings the bar in front of B, and x -3 spreads it from -5 to -1, so the probe at (-4,
    // 0) is in its red half.
    a.setLocalPosition({-3, 0, -1});
    draw.prepare(wantedArt(rt), canvas.view());
    // There is no waitReady between prepare and draw on purpose: the bar's raster has to be there
    // within this very frame.
    draw.draw(drawListOf(rt), canvas.view());
    SDL_RenderFlush(canvas.renderer);
    EXPECT_EQ(draw.rasterCount(), 3);
    EXPECT_TRUE(near(canvas.atWorld(-4, 0), 255, 0, 0)) << "the bar switched to is missing from its first frame";
}

// A picture of one colour all over (a dimming sheet) keeps a texture of a few pixels, stretched over the same place.
TEST_F(DrawTest, APictureOfOneColourKeepsOnlyAFewPixelsAndCoversTheSamePlace) {
    square("A", {1, 1, 1, 1}).setLocalPosition({-3, 0, 0});
    // The object's scale of 2 makes the bar cover x 0 to 4, yet the texture is expected at the
    // size of the art itself. The transform's scale plays no part in the size of a raster, only in
    // where it is stretched to.
    GameObject& bar = square("B", {1, 1, 1, 1});
    bar.sprite().setSprite("halves");
    bar.setLocalPosition({2, 0, 0});
    Canvas canvas(640, 360);
    SdlDraw draw(canvas.renderer, art, {}, 1);
    draw.prepare(wantedArt(rt), canvas.view());
    ASSERT_TRUE(draw.waitReady(10.0));
    draw.draw(drawListOf(rt), canvas.view());
    SDL_RenderFlush(canvas.renderer);
    // The bar 2 units wide at 50 pixels a unit: 100 x 50; the square 4 x 4.
    EXPECT_EQ(draw.textureBytes(), std::size_t(100 * 50 * 4 + 4 * 4 * 4));
    // The square spans x -4..-2 and y -1..1: white up to its edges, the sky just outside them.
    const float in = 0.05f, out = 0.05f;
    // 0.05 units are 2.5 pixels here. The tolerance is 0, so a small texture that blended towards
    // its edges while being stretched would fail.
    for (float x : {-4 + in, -3.0f, -2 - in})
        for (float y : {-1 + in, 0.0f, 1 - in}) EXPECT_TRUE(near(canvas.atWorld(x, y), 255, 255, 255, 0)) << x << "," << y;
    for (auto [x, y] : {std::pair{-4 - out, 0.0f}, {-2 + out, 0.0f}, {-3.0f, -1 - out}, {-3.0f, 1 + out}})
        EXPECT_TRUE(near(canvas.atWorld(x, y), kBgR, kBgG, kBgB, 0)) << x << "," << y;
}

// A picture no object has shown for ten seconds (a scene left behind) gives back its texture, and is made again when
// it is shown again.
TEST_F(DrawTest, APictureUnusedForTenSecondsGivesBackItsTexture) {
    GameObject& a = square("A", {1, 1, 1, 1});
    Canvas canvas(320, 180);
    // Without a cache folder a picture that was let go can only return by being rasterised again,
    // so rasterCount shows whether its texture had been kept.
    SdlDraw draw(canvas.renderer, art, {}, 1);
    // Time is counted in drawn frames, 60 to the second, so the test does not have to wait in real
    // time.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            draw.prepare(wantedArt(rt), canvas.view());
            ASSERT_TRUE(draw.waitReady(10.0));
            draw.draw(drawListOf(rt), canvas.view());
        }
    };
    frames(1);
    a.sprite().setSprite("halves");
    // 300 frames are five seconds, half of what it takes to lose a texture, so showing the square
    // again must not raise the count.
    frames(300);
    a.sprite().setSprite("square");
    frames(1);
    EXPECT_EQ(draw.rasterCount(), 2) << "five seconds away keeps the square";
    a.sprite().setSprite("halves");
    // 900 frames are fifteen seconds and past the limit of ten. The square's return costs the
    // third raster.
    frames(900);
    a.sprite().setSprite("square");
    frames(1);
    EXPECT_EQ(draw.rasterCount(), 3) << "fifteen seconds away let it go";
}

// Pictures the rasteriser would make too large are refused or drawn smaller, never rasterised as they ask.
TEST_F(DrawTest, APictureIsRasterisedAtTheSizeReadAndWithinThePixelLimit) {
    // The comment in front holds a harmless 100x100 tag, while the real one asks for a height of
    // 100000. A size taken from the first "<svg" in the text would let the picture through.
    writeFile(dir.path / "art" / "odd" / "sneaky.svg",
              R"(<!-- <svg width="100" height="100"> --><svg xmlns="http://www.w3.org/2000/svg" width="100")"
              R"( height="100000"><rect width="100" height="100000" fill="#00FF00"/></svg>)");
    // Its 4096 pixels are exactly the limit for a side, so it is accepted. Ten times the size
    // would be 4100 by 40960, about 168 million pixels, so it has to be drawn smaller than asked.
    writeFile(dir.path / "art" / "odd" / "tall.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="410" height="4096">)"
              R"(<rect width="410" height="4096" fill="#00FF00"/></svg>)");
    // Gradient a refers to b and b back to a. Code that followed the references without a limit
    // would never come to an end.
    writeFile(dir.path / "art" / "odd" / "ring.svg", R"(<svg width="10" height="10"><linearGradient id="a" )"
                                                     R"(xlink:href="#b"/><linearGradient id="b" xlink:href="#a"/>)"
                                                     R"svg(<rect width="10" height="10" fill="url(#a)"/></svg>)svg");
    Canvas canvas(64, 36);
    std::vector<std::string> lines;
    ArtCache cache(canvas.renderer, art, {}, 2, [&](const std::string& line) { lines.push_back(line); });
    // Written when the cache already exists. The width is almost nothing beside a height of 4000,
    // an extreme shape for any code that works out one side from the other.
    writeFile(dir.path / "art" / "odd" / "thin.svg", R"(<svg width="1e-9" height="4000"><rect width="1"/></svg>)");
    // This pass only asks for the four pictures and ignores what comes back. The results are
    // looked up after waitReady.
    for (const char* name : {"sneaky", "tall", "ring", "thin"}) cache.texture("odd", name, 4100, true);  // scale 10
    ASSERT_TRUE(cache.waitReady(20.0));
    ArtCache::Version* tall = cache.texture("odd", "tall", 4100, false);
    ASSERT_NE(tall, nullptr) << ::testing::PrintToString(lines);
    EXPECT_LE(static_cast<double>(tall->texW) * tall->texH, ArtLibrary::kMaxRasterPixels);
    // Made smaller without being distorted: the height stays about 9.99 times the width.
    EXPECT_NEAR(static_cast<double>(tall->texH) / tall->texW, 4096.0 / 410.0, 0.02);
    EXPECT_EQ(cache.texture("odd", "sneaky", 4100, false), nullptr);
    EXPECT_EQ(cache.texture("odd", "ring", 4100, false), nullptr);
    // Refusing this one or drawing it are both accepted. If it is drawn, it has to keep to the
    // pixel limit.
    if (ArtCache::Version* thin = cache.texture("odd", "thin", 4100, false)) {
        EXPECT_LE(static_cast<double>(thin->texW) * thin->texH, ArtLibrary::kMaxRasterPixels);
    }
    // The order is checked as well: sneaky is reported first and ring second, with nothing about
    // tall in between. A line about thin may follow.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("sneaky.svg is 100x100000 px, over the limit of 4096 px a side"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("ring.svg gradient \"a\" names more than 2 gradients in a row"), std::string::npos)
        << lines[1];
}

// A picture the rasteriser never finishes must not keep the game from closing: the cache goes without waiting
// for a worker still drawing, and that worker touches nothing of it when it comes back.
TEST_F(DrawTest, AWorkerThatNeverComesBackDoesNotHoldTheCacheFromClosing) {
    Canvas canvas(64, 36);
    std::promise<void> entered, release;
    // A shared_future can be copied, so the drawing function can carry its own copy and wait on it
    // in whichever thread it runs.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> once{false};
    std::vector<std::string> lines;
    auto cache = std::make_unique<ArtCache>(canvas.renderer, art, fs::path{}, 1,
                                            [&](const std::string& line) { lines.push_back(line); });
    cache->drawWith([&entered, &once, released](const std::string&, int w, int h) {
        // exchange returns the old value, so only the first call signals. Setting a promise a
        // second time would throw.
        if (!once.exchange(true)) entered.set_value();
        released.wait();  // as long as the test likes: as a rasteriser that never finishes
        return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    });
    cache->texture("test", "square", 128, true);
    // Closing must not start before a worker is really inside the drawing function, or the test
    // would pass without ever meeting a busy worker.
    entered.get_future().wait();
    std::promise<void> closed;
    std::future<void> closing = closed.get_future();
    // The cache is closed in a thread of its own, so that a destructor that waits shows up as a
    // failed check and not as a test that hangs.
    std::thread closer([&] {
        cache.reset();
        closed.set_value();
    });
    bool closedWhileDrawing = closing.wait_for(std::chrono::seconds(60)) == std::future_status::ready;  // hang guard
    // Must come before the join. If the cache did wait for its worker, the closing thread could
    // only finish once that worker is let go.
    release.set_value();
    closer.join();
    EXPECT_TRUE(closedWhileDrawing) << "the cache waited for a worker still drawing";
    // Read after the join, so whatever the closing thread logged is complete. Exactly this one
    // line is allowed.
    EXPECT_EQ(lines, std::vector<std::string>{"art: a picture is still being drawn; it is left behind"});
}

// The disk cache

std::vector<fs::path> cacheFiles(const fs::path& dir) {
    // Lists the folder's own entries, in no particular order. With the error code a missing folder
    // gives an empty list instead of an exception.
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) out.push_back(entry.path());
    return out;
}

struct CacheTest : DrawTest {
    fs::path cache = dir.path / "cache";
    Canvas canvas{320, 180};
    void SetUp() override {
        DrawTest::SetUp();
        square("A", {1, 1, 1, 1});
        // The bar gets no renderer, so it never covers the white square at the centre. Its picture
        // is still wanted, which is why a start with an empty cache counts two rasters.
        GameObject& bar = rt.createObject("Bar");
        bar.addSprite().collection = "test";
        bar.sprite().setSprite("halves");
    }
    // Plays one start of the game: a new drawer has no textures, so whatever it does not rasterise
    // it must have read from the cache folder. 0 means that everything came from disk.
    int rasterised() {
        SdlDraw draw(canvas.renderer, art, cache, 2);
        draw.prepare(wantedArt(rt), canvas.view());
        // An EXPECT, because ASSERT macros can only be used in functions that return void.
        EXPECT_TRUE(draw.waitReady(10.0));
        draw.draw(drawListOf(rt), canvas.view());
        SDL_RenderFlush(canvas.renderer);
        return draw.rasterCount();
    }
};

TEST_F(CacheTest, SecondStartReadsTheRasterisedArtFromDisk) {
    EXPECT_EQ(rasterised(), 2);
    EXPECT_EQ(cacheFiles(cache).size(), 2u);
    EXPECT_EQ(rasterised(), 0);
    EXPECT_TRUE(near(canvas.atWorld(0, 0), 255, 255, 255, 2)) << "the cached pixels are wrong";
}

// A picture of an object kept hidden (the album's wall waits at scale zero) and an overlay's collection wanted whole are
// only in the disk cache, with no texture, until a frame shows them; that frame has them, read back from the disk.
TEST_F(CacheTest, HiddenPicturesHaveNoTextureUntilTheFrameThatShowsThem) {
    writeFile(dir.path / "art" / "overlay" / "green.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
              "<rect width=\"100\" height=\"100\" fill=\"#00FF00\"/></svg>");
    // Hides the bar by its parent's scale of zero while the bar itself stays active, so its art is
    // still wanted.
    GameObject& wall = rt.createObject("Wall");
    GameObject& bar = rt.find("Bar");
    bar.setParent(&wall);
    bar.setLocalPosition({3, 0, 0});
    bar.addRenderer().sortingOrder = 1;
    wall.setLocalScale({0, 0, 0});
    SdlDraw draw(canvas.renderer, art, cache, 2);
    auto wants = [&] {
        // The scene's own wants come first, then the overlay's whole collection, which no object
        // refers to.
        ArtWants w = wantedArt(rt);
        w.collection("overlay");
        return w;
    };
    draw.prepare(wants(), canvas.view());
    ASSERT_TRUE(draw.waitReady(10.0));
    const std::size_t square = 4 * 4 * 4, halves = 50 * 25 * 4, green = 4 * 4 * 4;  // one colour: a few pixels
    EXPECT_EQ(draw.textureBytes(), square) << "only the square is shown";
    // The square, the bar and the green picture are all on disk, although only the first has a
    // texture.
    EXPECT_EQ(cacheFiles(cache).size(), 3u);
    int rasterised = draw.rasterCount();

    wall.setLocalScale({1, 1, 1});
    DrawList list = drawListOf(rt);
    list.sprite("overlay", "green", {-4, 2});
    draw.prepare(wants(), canvas.view());
    // Drawn straight after prepare with no wait, so the two missing textures have to be loaded for
    // this frame.
    draw.draw(list, canvas.view());
    SDL_RenderFlush(canvas.renderer);
    // The bar hangs at x 3 and is 2 units wide, so 2.5 is in its red half and 3.5 in its blue one.
    EXPECT_TRUE(near(canvas.atWorld(2.5f, 0), 255, 0, 0)) << "the bar is missing from the frame that shows it";
    EXPECT_TRUE(near(canvas.atWorld(3.5f, 0), 0, 0, 255));
    EXPECT_TRUE(near(canvas.atWorld(-4, 2), 0, 255, 0)) << "the overlay is missing from the frame that shows it";
    EXPECT_EQ(draw.rasterCount(), rasterised) << "read from the disk cache, not drawn again";
    EXPECT_EQ(draw.textureBytes(), square + halves + green);
}

TEST_F(CacheTest, EditedArtIsRasterisedAgain) {
    EXPECT_EQ(rasterised(), 2);
    // The new text differs only in its colour and is as long as the old one, so neither the file's
    // name nor its size gives the change away.
    writeFile(dir.path / "art" / "test" / "square.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
              "<rect width=\"100\" height=\"100\" fill=\"#00FF00\"/></svg>");
    // Only the square is made again. The bar's entry still fits its art and is read from disk.
    EXPECT_EQ(rasterised(), 1);
    EXPECT_TRUE(near(canvas.atWorld(0, 0), 0, 255, 0, 2));
}

// Applied to every file in the cache between two starts.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

class CorruptCacheTest : public CacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CorruptCacheTest, DamagedFilesAreIgnoredAndRewritten) {
    ASSERT_EQ(rasterised(), 2);
    std::vector<fs::path> files = cacheFiles(cache);
    std::vector<std::uintmax_t> sizes;
    for (const fs::path& f : files) {
        // Taken before the damage, so that the rewritten files can be compared with the ones first
        // written.
        sizes.push_back(fs::file_size(f));
        GetParam().apply(f);
    }
    // Both entries must be turned down and both pictures made again, whatever the kind of damage.
    EXPECT_EQ(rasterised(), 2);
    EXPECT_TRUE(near(canvas.atWorld(0, 0), 255, 255, 255, 2));
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(fs::file_size(files[i]), sizes[i]) << files[i];
    EXPECT_EQ(cacheFiles(cache).size(), 2u) << "temp files left behind";
    // A third start finds both entries usable, so the second one replaced them and did not merely
    // draw without them.
    EXPECT_EQ(rasterised(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptCacheTest,
    ::testing::Values(Damage{"Empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
                      Damage{"Truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
                      Damage{"TrailingBytes", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "junk"; }},
                      Damage{"WrongMagic",
                             [](const fs::path& f) {
                                 // Opened for reading and writing so that the file is not emptied:
                                 // only the first four bytes change and the length stays right.
                                 std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                                 io.write("JUNK", 4);
                             }},
                      Damage{"Fifo",
                             [](const fs::path& f) {
                                 // Opening a pipe for reading normally blocks until someone opens
                                 // it for writing, so a start that simply opened the entry would
                                 // hang here.
                                 fs::remove(f);
                                 ::mkfifo(f.c_str(), 0600);
                             }},
                      Damage{"Folder",
                             [](const fs::path& f) {
                                 // A file cannot be renamed over a folder, so this entry has to be
                                 // cleared away before a new one can take its name.
                                 fs::remove(f);
                                 fs::create_directory(f);
                             }},
                      Damage{"WrongWidth",
                             [](const fs::path& f) {
                                 std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                                 // Skips the first four bytes. They and the file's length stay as
                                 // they were, so only the changed field can give the damage away.
                                 io.seekp(4);
                                 io.write("\x01\x00\x00\x00", 4);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CacheTest, EntriesAreCompressedAndTheCacheKeepsToItsBudget) {
    // Left from earlier plays: 12 MB of entries last used a day ago, and a writer's temp file it was killed during.
    fs::create_directories(cache);
    auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (int i = 0; i < 12; ++i) {
        // Starting from 10 keeps the number at two digits, so all twelve names have the same
        // length.
        fs::path old = cache / ("00000000000000" + std::to_string(10 + i) + "-512x512.px");
        std::ofstream(old, std::ios::binary) << std::string(1 << 20, 'x');
        // Has to follow the writing, which would set the time to now.
        fs::last_write_time(old, dayAgo);
    }
    std::ofstream(cache / "0123-10x10.px.tmp-999999999-abcdef") << "half";
    EXPECT_EQ(rasterised(), 2);
    std::uintmax_t total = 0;
    int fresh = 0;
    for (const fs::path& f : cacheFiles(cache)) {
        EXPECT_EQ(f.string().find(".tmp-"), std::string::npos) << f;
        total += fs::file_size(f);
        // The hour of slack separates the old entries from the two just written. Those must stay
        // under 64 * 64 * 4 / 10, which is 1638 bytes each.
        if (fs::last_write_time(f) > dayAgo + std::chrono::hours(1)) {
            ++fresh;
            // The test art is flat colour, 64 to 128 pixels a side: a tenth of its raw pixels is plenty.
            EXPECT_LT(fs::file_size(f), 64u * 64u * 4u / 10u) << f;
        }
    }
    EXPECT_EQ(fresh, 2);
    // 8 MB against twelve old entries of 1 MB each: eight of them would fill the budget exactly,
    // so with the two new ones at most seven can stay.
    EXPECT_LE(total, 8u << 20);
    EXPECT_EQ(rasterised(), 0) << "the entries just written were the ones kept";
}

TEST_F(CacheTest, UnusableCacheFolderStillDraws) {
    writeFile(dir.path / "file.txt", "not a folder");
    // The parent is a regular file, so no folder can be created under it, whatever rights the test
    // runs with.
    cache = dir.path / "file.txt" / "cache";
    EXPECT_EQ(rasterised(), 2);
    EXPECT_TRUE(near(canvas.atWorld(0, 0), 255, 255, 255, 2));
    // Nothing could be stored, so the second start does all the work again, and it must do so
    // without failing.
    EXPECT_EQ(rasterised(), 2);
}

}  // namespace
}  // namespace pf
