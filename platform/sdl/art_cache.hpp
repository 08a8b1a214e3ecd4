// The art as textures: each SVG rasterised at the pixel size the view needs by a
// pool of worker threads, kept in a disk cache keyed by file content and size,
// and turned into textures on the main thread. A few sizes of one image are kept
// so a window resize or a capture at another size does not rasterise again.
//
//   ArtCache cache(renderer, art, cacheDir, 0, log);
//   cache.texture("menu", "play", 240, true);   // asks for it
//   cache.waitReady(2.0);
//   ArtCache::Version* v = cache.texture("menu", "play", 240, false);  // the closest ready size
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/math.hpp"
#include "platform/sdl/blit.hpp"

namespace pf {

class ArtLibrary;
struct ArtWants;

struct ImageRef {
    std::string_view collection;
    std::string_view name;
};

struct ImageKey {
    std::string collection;
    std::string name;
};

inline ImageRef refOf(const ImageRef& r) { return r; }
inline ImageRef refOf(const ImageKey& k) { return {k.collection, k.name}; }

struct ImageHash {
    using is_transparent = void;
    template <class K>
    std::size_t operator()(const K& k) const {
        ImageRef r = refOf(k);
        std::size_t h = std::hash<std::string_view>{}(r.collection);
        return h ^ (std::hash<std::string_view>{}(r.name) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};

struct ImageEq {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        ImageRef x = refOf(a), y = refOf(b);
        return x.collection == y.collection && x.name == y.name;
    }
};

class ArtCache {
public:
    using Log = std::function<void(const std::string&)>;
    static constexpr int kParticlePx = 64;  // particle art is rasterised at this width
    // The disk cache's most bytes; one play-through writes about 3.9 MB (77 MB as raw pixels).
    static constexpr std::uintmax_t kCacheBudget = 8u << 20;

    struct Version {
        int width = 0;  // the width asked for
        enum class State { pending, ready } state = State::pending;
        SDL_Texture* texture = nullptr;
        int texW = 0, texH = 0;
        bool opaque = false;
        long lastUsed = 0;
        long asked = 0;  // the frame it was asked for
        Mods mods;
    };
    struct Image {
        std::optional<Vec2> artSize;  // world units at scale 1
        bool failed = false;
        std::vector<Version> versions;
        std::vector<int> onDisk;  // widths in the disk cache or on the way there, not kept as textures
    };

    // threads: rasterising workers (0: one per core, at most 8). Lines for the log come on the calling thread.
    ArtCache(SDL_Renderer* renderer, const ArtLibrary& art, std::filesystem::path cacheDir, int threads, Log log);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The frame being drawn, so the sizes used least lately are the ones dropped.
    void setFrame(long frame) { this->frame = frame; }
    Image* image(std::string_view collection, std::string_view name);
    // The texture to draw an image with at about the wanted width: the closest ready size, null while
    // none is ready. exact (from prepare) rasterises the size when none close to it is ready or on the way.
    Version* texture(Image& img, std::string_view collection, std::string_view name, int want, bool exact);
    Version* texture(std::string_view collection, std::string_view name, float drawnWidthAtScaleOne, bool exact);
    // Every image of a collection at the size its sprites draw at.
    void prepareCollection(const std::string& collection, float spriteScale, float ppu);
    // Every image the runtime's objects can show, at the view's pixels a unit: the ones shown as textures, the
    // hidden ones and whole collections in the disk cache only (as textures when there is no disk cache).
    void prepare(const ArtWants& wants, float ppu);
    // Has the image at about the wanted width in the disk cache, so it is quickly a texture when first shown.
    void keepOnDisk(Image& img, std::string_view collection, std::string_view name, int want);
    // Its first size asked for this frame or the one before, and none ready yet.
    bool justAsked(const Image& img) const;
    // Turns finished images into textures and logs the workers' lines.
    void collect();
    // Drops the textures not drawn nor prepared for idleFrames frames (a scene left behind); how many went.
    int dropIdle(long idleFrames);
    bool waitReady(double maxSeconds);
    int pending() const { return pendingCount; }
    double rasterSeconds();
    int rasterCount();
    std::size_t textureBytes() const;  // of the textures made and kept
    // What turns an SVG text into pixels of the given size (the rasteriser; a test may stand in for it). Set it
    // before asking for anything. It must touch nothing of the cache: a worker still in it when the cache goes is
    // left to finish on its own.
    using Draw = std::function<SDL_Surface*(const std::string& svg, int w, int h)>;
    void drawWith(Draw draw);

private:
    // What the workers share with the cache and keep after it: a worker holds inUse (shared) whenever it touches the
    // cache, and lets go only while it draws; the cache takes it alone to say it is gone.
    struct Life {
        explicit Life(int workers) : drawing(static_cast<std::size_t>(workers)) {}
        std::shared_mutex inUse;
        bool gone = false;
        std::vector<std::atomic<bool>> drawing;  // each worker's: in the rasteriser now
    };

    struct Job {
        ImageKey key;
        int width = 0;
        std::filesystem::path file;
        bool toDisk = false;  // only into the disk cache, no pixels back
    };
    struct Done {
        ImageKey key;
        int width = 0;
        bool toDisk = false;
        int w = 0, h = 0;
        std::vector<unsigned char> pixels;  // in the texture format
        bool opaque = false;
        std::string error;
    };

    void noteCache(const std::string& what);
    void work(Life& life, int index);
    // False when the cache went while it drew: then nothing of the cache may be touched.
    bool rasterise(const Job& job, double& seconds, Life& life, int index, std::shared_lock<std::shared_mutex>& hold,
                   Done& d);
    void finish(Done& d);
    Version* closestReady(Image& img, int want);
    void ask(const ImageKey& key, int width, bool toDisk);
    void dropQueued();
    void diskDone(Image& image, Done& d);

    SDL_Renderer* renderer;
    const ArtLibrary& art;
    Log log;
    std::vector<std::string> workerLines;  // lines from the workers, logged on the main thread (under m)
    std::filesystem::path cacheDir;
    bool cacheOn = false;
    Uint32 textureFormat = SDL_PIXELFORMAT_ARGB8888;

    std::unordered_map<ImageKey, Image, ImageHash, ImageEq> images;
    int pendingCount = 0;
    long frame = 0;
    float preparedPpu = 0;

    std::mutex m;
    std::condition_variable workCv, doneCv;
    std::deque<Job> jobs;
    std::vector<Done> done;
    std::vector<Done> collected;
    bool stopping = false;
    double rasterSeconds_ = 0;
    int rasterCount_ = 0;
    std::atomic<bool> cacheNoted{false};
    std::atomic<std::uintmax_t> cacheBytes{0};  // on disk, as last counted and written since
    std::mutex trimming;
    Draw draw;
    std::shared_ptr<Life> life;
    std::vector<std::thread> workers;
};

}  // namespace pf
