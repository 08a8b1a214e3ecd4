// Drawing the engine's draw list with an SDL_Renderer: sprites rasterised from
// their SVG at the pixel size the view needs (in parallel, with a disk cache keyed
// by file content and size), text through SDL2_ttf, particles, fills. It knows
// only the list and the art wanted, never the runtime's objects.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/math.hpp"
#include "platform/frame_renderer.hpp"
#include "platform/viewport.hpp"

struct SDL_Renderer;

namespace pf {

class ArtLibrary;
class Runtime;
struct ArtWants;
struct DrawList;

class SdlDraw : public FrameRenderer {
public:
    using Log = std::function<void(const std::string&)>;

    // cacheDir may be empty (no disk cache). threads: rasterising workers (0: one per core, at most 8).
    // Problems (missing art, a picture that cannot be drawn) go to log, on the calling thread; no log: stderr.
    SdlDraw(SDL_Renderer* renderer, const ArtLibrary& art, std::filesystem::path cacheDir, int threads = 0,
            Log log = {});
    ~SdlDraw() override;
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;

    // Starts rasterising every image wanted (see wantedArt) at the size the viewport
    // needs; true when all are ready. Cheap when they are.
    bool prepare(const ArtWants& wants, const Viewport& vp) override;
    // Also rasterises one collection (overlays use this).
    void prepareCollection(const std::string& collection, const Viewport& vp);
    bool ready() const;
    // The most a frame waits for pictures it shows for the first time (half a second unless set).
    void waitForShown(double maxSeconds);
    // Waits for the pending images, at most maxSeconds; true when all are ready.
    bool waitReady(double maxSeconds) override;

    // Clears the output (bars in the outline colour) and draws the list into the viewport.
    void draw(const DrawList& list, const Viewport& vp) override;
    void present() override;

    // The time spent rasterising so far, for benchmarks.
    double rasterSeconds() const;
    int rasterCount() const;
    std::size_t textureBytes() const;  // the pictures' textures kept, for tests

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws one picture with SDL's software renderer into a surface of the given size
// and saves it as a PNG: paint draws it with a drawer on that surface, into the
// letterboxed viewport. Returns an error message, empty on success.
using Paint = std::function<void(SdlDraw& draw, const Viewport& vp)>;
std::string paintToPng(const ArtLibrary& art, const std::filesystem::path& cacheDir, int width, int height,
                       const std::string& path, SdlDraw::Log log, const Paint& paint);
// The runtime's scene alone, its art waited for (a picture the game takes, a test's).
std::string renderToPng(const Runtime& rt, const ArtLibrary& art, const std::filesystem::path& cacheDir, int width,
                        int height, const std::string& path, SdlDraw::Log log = {});

}  // namespace pf
