#include "platform/sdl/draw.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <numbers>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/art.hpp"
#include "platform/camera.hpp"
#include "platform/draw_list.hpp"
#include "platform/object.hpp"
#include "platform/particles.hpp"
#include "platform/runtime.hpp"

namespace pf {

namespace {

namespace fs = std::filesystem;

constexpr Uint8 kBarR = 0x2B, kBarG = 0x2D, kBarB = 0x42;
constexpr int kParticlePx = 64;
constexpr int kMaxImagePx = 4096;
constexpr int kVersionsKept = 3;                   // sizes of one image kept as textures (window resizes)
constexpr long kTextIdleFrames = 300;              // text textures unused this long are dropped
constexpr std::uint32_t kCacheMagic = 0x58504650;  // "PFPX" read little-endian
constexpr std::size_t kCacheHeader = 12;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
const char* const kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

float pixelsPerUnit(const Viewport& vp) { return static_cast<float>(vp.h) / (2 * Camera::kHalfHeight); }

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The width an image is rasterised at for a drawn width in pixels.
int wantedWidth(float px) {
    int w = static_cast<int>(std::ceil(px - 1e-3f));
    return std::clamp(w, 1, kMaxImagePx);
}

// A ready size within this distance of the wanted one is used as it is, so a
// small change of scale or window does not rasterise the image again.
bool closeEnough(int have, int want) { return std::abs(have - want) <= std::max(2, want / 25); }

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool readWhole(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(out.data(), size);
    return static_cast<std::streamoff>(in.gcount()) == size;
}

void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A cache file: "PFPX", width, height (little-endian 32-bit), then the RGBA bytes.
bool readCacheFile(const fs::path& path, int w, int h, std::vector<unsigned char>& rgba) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char head[kCacheHeader];
    if (!in.read(reinterpret_cast<char*>(head), kCacheHeader)) return false;
    if (get32(head) != kCacheMagic || get32(head + 4) != static_cast<std::uint32_t>(w) ||
        get32(head + 8) != static_cast<std::uint32_t>(h))
        return false;
    std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    rgba.resize(bytes);
    if (!in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(bytes))) return false;
    return in.peek() == std::char_traits<char>::eof();
}

bool writeCacheFile(const fs::path& path, int w, int h, const std::vector<unsigned char>& rgba, std::string& error) {
    static std::atomic<unsigned> serial{0};
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        unsigned char head[kCacheHeader];
        put32(head, kCacheMagic);
        put32(head + 4, static_cast<std::uint32_t>(w));
        put32(head + 8, static_cast<std::uint32_t>(h));
        out.write(reinterpret_cast<const char*>(head), kCacheHeader);
        out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
        out.close();
        if (!out) {
            error = "cannot write " + tmp.string();
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

struct ImageRef {
    std::string_view collection;
    std::string_view name;
};

struct ImageKey {
    std::string collection;
    std::string name;
};

ImageRef refOf(const ImageRef& r) { return r; }
ImageRef refOf(const ImageKey& k) { return {k.collection, k.name}; }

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

struct TextRef {
    std::string_view text;
    int points;
    int outline;
};

struct TextKey {
    std::string text;
    int points;
    int outline;
};

TextRef refOf(const TextRef& r) { return r; }
TextRef refOf(const TextKey& k) { return {k.text, k.points, k.outline}; }

struct TextHash {
    using is_transparent = void;
    template <class K>
    std::size_t operator()(const K& k) const {
        TextRef r = refOf(k);
        return std::hash<std::string_view>{}(r.text) ^ (static_cast<std::size_t>(r.points) * 0x9e3779b1u) ^
               (static_cast<std::size_t>(r.outline) << 20);
    }
};

struct TextEq {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        TextRef x = refOf(a), y = refOf(b);
        return x.text == y.text && x.points == y.points && x.outline == y.outline;
    }
};

// Texture state as last set, so that unchanged modulation is not set again.
struct Mods {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

void applyMods(SDL_Texture* tex, Mods& have, Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend) {
    if (have.r != r || have.g != g || have.b != b) {
        SDL_SetTextureColorMod(tex, r, g, b);
        have.r = r;
        have.g = g;
        have.b = b;
    }
    if (have.a != a) {
        SDL_SetTextureAlphaMod(tex, a);
        have.a = a;
    }
    if (have.blend != blend) {
        SDL_SetTextureBlendMode(tex, blend);
        have.blend = blend;
    }
}

// The part of a copy of w x h pixels, turned by angle about (px, py) placed on (cx, cy), that can reach the
// clip rectangle: a rectangle of the copy's own unturned pixels, with a pixel to spare at each side.
SDL_FRect reachOfClip(const SDL_Rect& clip, float cx, float cy, float px, float py, float w, float h, float angle) {
    float a = -angle * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    float x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int corner = 0; corner < 4; ++corner) {
        float dx = static_cast<float>(clip.x + (corner & 1 ? clip.w : 0)) - cx;
        float dy = static_cast<float>(clip.y + (corner & 2 ? clip.h : 0)) - cy;
        float lx = px + dx * c - dy * s;
        float ly = py + dx * s + dy * c;
        x0 = std::min(x0, lx), x1 = std::max(x1, lx), y0 = std::min(y0, ly), y1 = std::max(y1, ly);
    }
    x0 = std::max(0.0f, x0 - 1), y0 = std::max(0.0f, y0 - 1);
    x1 = std::min(w, x1 + 1), y1 = std::min(h, y1 + 1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A copy far larger than the view is cut down to the texture pixels that can reach the clip rectangle:
// SDL's software renderer would otherwise allocate the whole turned or scaled destination (gigabytes
// for a sprite scaled far past the screen). False when nothing of it is in view.
bool copyClipped(SDL_Renderer* r, SDL_Texture* tex, float cx, float cy, float w, float h, float px, float py,
                 float angle, SDL_RendererFlip flip) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    if (clip.w <= 0 || clip.h <= 0) SDL_GetRendererOutputSize(r, &clip.w, &clip.h), clip.x = clip.y = 0;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0 || texW <= 0 || texH <= 0) return false;
    SDL_FRect part = reachOfClip(clip, cx, cy, px, py, w, h, angle);
    if (part.w <= 0 || part.h <= 0) return false;
    // Whole texture pixels, so the part is drawn exactly where it lies in the full copy.
    float perX = w / static_cast<float>(texW), perY = h / static_cast<float>(texH);
    int sx0 = std::clamp(static_cast<int>(std::floor(part.x / perX)), 0, texW - 1);
    int sy0 = std::clamp(static_cast<int>(std::floor(part.y / perY)), 0, texH - 1);
    int sx1 = std::clamp(static_cast<int>(std::ceil((part.x + part.w) / perX)), sx0 + 1, texW);
    int sy1 = std::clamp(static_cast<int>(std::ceil((part.y + part.h) / perY)), sy0 + 1, texH);
    // A flip mirrors the texture inside the copy, so the source rectangle is mirrored too.
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (flip & SDL_FLIP_HORIZONTAL) src.x = texW - sx1;
    if (flip & SDL_FLIP_VERTICAL) src.y = texH - sy1;
    float lx = static_cast<float>(sx0) * perX, ly = static_cast<float>(sy0) * perY;
    SDL_FRect dst{cx - px + lx, cy - py + ly, static_cast<float>(src.w) * perX, static_cast<float>(src.h) * perY};
    SDL_FPoint centre{px - lx, py - ly};
    SDL_RenderCopyExF(r, tex, &src, &dst, angle, &centre, flip);
    return true;
}

// Draws a texture with its pivot (default: its middle) on (cx, cy) in output pixels;
// unturned, unflipped copies go through the plain copy, which the software renderer does faster.
void copyAt(SDL_Renderer* r, SDL_Texture* tex, float cx, float cy, float w, float h, float angle, SDL_RendererFlip flip,
            const SDL_FPoint* pivot = nullptr) {
    float px = pivot ? pivot->x : w / 2;
    float py = pivot ? pivot->y : h / 2;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(angle))
        return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    if (w > 2.0f * static_cast<float>(outW + outH) || h > 2.0f * static_cast<float>(outW + outH)) {
        copyClipped(r, tex, cx, cy, w, h, px, py, angle, flip);
        return;
    }
    if (std::fabs(angle) < 0.01f && flip == SDL_FLIP_NONE) {
        SDL_Rect dst{static_cast<int>(std::lround(cx - px)), static_cast<int>(std::lround(cy - py)),
                     static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
        if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(r, tex, nullptr, &dst);
        return;
    }
    SDL_FRect dst{cx - px, cy - py, w, h};
    SDL_FPoint centre{px, py};
    SDL_RenderCopyExF(r, tex, nullptr, &dst, angle, &centre, flip);
}

}  // namespace

struct SdlDraw::Impl {
    struct Version {
        int width = 0;  // the width asked for
        enum class State { pending, ready } state = State::pending;
        SDL_Texture* texture = nullptr;
        int texW = 0, texH = 0;
        bool opaque = false;
        long lastUsed = 0;
        Mods mods;
    };
    struct Image {
        std::optional<Vec2> artSize;  // world units at scale 1
        bool failed = false;
        std::vector<Version> versions;
    };
    struct Job {
        ImageKey key;
        int width = 0;
        fs::path file;
    };
    struct Done {
        ImageKey key;
        int width = 0;
        int w = 0, h = 0;
        std::vector<unsigned char> pixels;  // in the texture format
        bool opaque = false;
        std::string error;
    };
    struct TextEntry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int fw = 0, fh = 0, ow = 0, oh = 0;
        int capMid = 0;  // pixels from the top of the fill to the middle of the capitals
        long lastUsed = 0;
        Mods fillMods, outlineMods;
    };
    SDL_Renderer* renderer;
    const ArtLibrary& art;
    SdlDraw::Log log;
    std::vector<std::string> workerLines;  // lines from the workers, logged on the main thread (under m)
    fs::path cacheDir;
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
    double rasterSeconds = 0;
    int rasterCount = 0;
    std::atomic<bool> cacheNoted{false};
    std::vector<std::thread> workers;

    bool ttfUp = false;
    TTF_Font* font = nullptr;
    bool fontTried = false;
    float capPerPoint = 0.73f;
    int fontPoints = 0;
    int fontOutline = 0;
    std::unordered_map<TextKey, TextEntry, TextHash, TextEq> texts;

    DrawList list;  // the scene's, when asked to draw a runtime
    std::vector<Version*> particleArt;

    Impl(SDL_Renderer* r, const ArtLibrary& a, fs::path dir, int threads, SdlDraw::Log l)
        : renderer(r), art(a), log(std::move(l)), cacheDir(std::move(dir)) {
        if (!log) log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        // ARGB8888 is what the software renderer blits fastest; elsewhere SDL converts RGBA itself.
        SDL_RendererInfo info;
        textureFormat = SDL_PIXELFORMAT_RGBA32;
        if (SDL_GetRendererInfo(renderer, &info) == 0)
            for (Uint32 i = 0; i < info.num_texture_formats; ++i)
                if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) textureFormat = SDL_PIXELFORMAT_ARGB8888;
        if (!cacheDir.empty()) {
            std::error_code ec;
            fs::create_directories(cacheDir, ec);
            cacheOn = !ec && fs::is_directory(cacheDir, ec);
            if (!cacheOn) {
                log("art: no art cache in " + cacheDir.string() + ": " + (ec ? ec.message() : "not a folder"));
                cacheNoted = true;
            }
        }
        ttfUp = TTF_Init() == 0;
        if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        for (int i = 0; i < threads; ++i) workers.emplace_back([this] { work(); });
    }

    ~Impl() {
        {
            std::lock_guard<std::mutex> lock(m);
            stopping = true;
            jobs.clear();
        }
        workCv.notify_all();
        for (std::thread& t : workers) t.join();
        for (auto& [key, image] : images)
            for (Version& v : image.versions)
                if (v.texture) SDL_DestroyTexture(v.texture);
        for (auto& [key, t] : texts) destroyText(t);
        if (font) TTF_CloseFont(font);
        if (ttfUp) TTF_Quit();
    }

    void noteCache(const std::string& what) {
        if (cacheNoted.exchange(true)) return;
        std::lock_guard<std::mutex> lock(m);
        workerLines.push_back("art: art cache: " + what);
    }

    // Worker side: nothing here touches the renderer.
    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(m);
                workCv.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            double seconds = -1;
            Done result;
            try {
                result = rasterise(job, seconds);
            } catch (const std::exception& e) {
                result = Done{job.key, job.width};
                result.error = "cannot draw " + job.file.string() + ": " + e.what();
            } catch (...) {
                result = Done{job.key, job.width};
                result.error = "cannot draw " + job.file.string();
            }
            {
                std::lock_guard<std::mutex> lock(m);
                if (seconds >= 0) {
                    rasterSeconds += seconds;
                    ++rasterCount;
                }
                done.push_back(std::move(result));
            }
            doneCv.notify_all();
        }
    }

    Done rasterise(const Job& job, double& seconds) {
        Done d;
        d.key = job.key;
        d.width = job.width;
        std::string svg;
        if (!readWhole(job.file, svg)) {
            d.error = "cannot read " + job.file.string();
            return d;
        }
        // The size SDL_image gives for this width, worked out the way it does, names the cache file.
        int expectW = 0, expectH = 0;
        if (std::optional<Vec2> px = svgPixelSize(svg.substr(0, 4096))) {
            float scale = static_cast<float>(job.width) / px->x;
            expectW = static_cast<int>(std::ceil(px->x * scale));
            expectH = static_cast<int>(std::ceil(px->y * scale));
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(svg)));
        auto cacheFile = [&](int w, int h) {
            return cacheDir / (std::string(hex) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".px");
        };
        std::vector<unsigned char> rgba;
        bool have = false;
        if (cacheOn && expectW > 0 && expectH > 0 &&
            readCacheFile(cacheFile(expectW, expectH), expectW, expectH, rgba)) {
            d.w = expectW;
            d.h = expectH;
            have = true;
        }
        if (!have) {
            auto start = std::chrono::steady_clock::now();
            SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
            SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, job.width, 0) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (!surface || surface->w <= 0 || surface->h <= 0) {
                d.error = "cannot draw " + job.file.string() + ": " + IMG_GetError();
                if (surface) SDL_FreeSurface(surface);
                return d;
            }
            d.w = surface->w;
            d.h = surface->h;
            rgba.resize(static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h) * 4);
            int rc = SDL_ConvertPixels(d.w, d.h, surface->format->format, surface->pixels, surface->pitch,
                                       SDL_PIXELFORMAT_RGBA32, rgba.data(), d.w * 4);
            SDL_FreeSurface(surface);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (rc != 0) {
                d.error = "cannot convert " + job.file.string() + ": " + SDL_GetError();
                return d;
            }
            std::string error;
            if (cacheOn && !writeCacheFile(cacheFile(d.w, d.h), d.w, d.h, rgba, error)) noteCache(error);
        }
        d.opaque = true;
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            if (rgba[i] != 255) {
                d.opaque = false;
                break;
            }
        if (textureFormat == SDL_PIXELFORMAT_RGBA32) {
            d.pixels = std::move(rgba);
        } else {
            d.pixels.resize(rgba.size());
            if (SDL_ConvertPixels(d.w, d.h, SDL_PIXELFORMAT_RGBA32, rgba.data(), d.w * 4, textureFormat,
                                  d.pixels.data(), d.w * 4) != 0) {
                d.error = "cannot convert " + job.file.string() + ": " + SDL_GetError();
                d.pixels.clear();
            }
        }
        return d;
    }

    // Main thread: turns finished images into textures.
    void collect() {
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> lock(m);
            std::swap(lines, workerLines);
            std::swap(done, collected);
        }
        for (const std::string& line : lines) log(line);
        for (Done& d : collected) finish(d);
        collected.clear();
    }

    void finish(Done& d) {
        auto it = images.find(d.key);
        if (it == images.end()) return;
        Image& image = it->second;
        auto v = std::find_if(image.versions.begin(), image.versions.end(), [&](const Version& x) {
            return x.width == d.width && x.state == Version::State::pending;
        });
        if (v == image.versions.end()) return;
        --pendingCount;
        SDL_Texture* tex = nullptr;
        if (d.error.empty()) {
            tex = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, d.w, d.h);
            if (!tex || SDL_UpdateTexture(tex, nullptr, d.pixels.data(), d.w * 4) != 0) {
                d.error = std::string("cannot make a texture: ") + SDL_GetError();
                if (tex) SDL_DestroyTexture(tex);
                tex = nullptr;
            }
        }
        if (!tex) {
            log("art: " + d.error + ", the picture is skipped");
            image.failed = true;
            image.versions.erase(v);
            return;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        v->texture = tex;
        v->texW = d.w;
        v->texH = d.h;
        v->opaque = d.opaque;
        v->state = Version::State::ready;
        v->lastUsed = frame;
        int ready = 0;
        for (const Version& x : image.versions) ready += x.state == Version::State::ready;
        while (ready > kVersionsKept) {
            auto oldest = image.versions.end();
            for (auto x = image.versions.begin(); x != image.versions.end(); ++x)
                if (x->state == Version::State::ready && x->texture != tex &&
                    (oldest == image.versions.end() || x->lastUsed < oldest->lastUsed))
                    oldest = x;
            SDL_DestroyTexture(oldest->texture);
            image.versions.erase(oldest);
            --ready;
        }
    }

    Image* image(std::string_view collection, std::string_view name) {
        auto it = images.find(ImageRef{collection, name});
        if (it != images.end()) return &it->second;
        ImageKey key{std::string(collection), std::string(name)};
        Image fresh;
        fresh.artSize = art.size(key.collection, key.name);
        if (!fresh.artSize || fresh.artSize->x <= 0 || fresh.artSize->y <= 0) {
            fresh.failed = true;
            log("art: no art " + key.collection + "/" + key.name);
        }
        return &images.emplace(std::move(key), std::move(fresh)).first->second;
    }

    Version* closestReady(Image& img, int want) {
        Version* best = nullptr;
        for (Version& v : img.versions)
            if (v.state == Version::State::ready && (!best || std::abs(v.width - want) < std::abs(best->width - want)))
                best = &v;
        if (best) best->lastUsed = frame;
        return best;
    }

    // The texture to draw an image with at about the wanted width: the closest
    // ready size, null while none is ready. A request for the exact size (from
    // prepare) rasterises it when no size close to it is ready or on the way;
    // drawing only starts an image that has no size at all, so a capture at
    // another size reuses the window's textures.
    Version* texture(Image& img, std::string_view collection, std::string_view name, int want, bool exact) {
        if (img.failed) return nullptr;
        bool request = img.versions.empty();
        if (exact && !request)
            request = std::none_of(img.versions.begin(), img.versions.end(),
                                   [&](const Version& v) { return closeEnough(v.width, want); });
        if (request) {
            Version v;
            v.width = want;
            img.versions.push_back(v);
            ++pendingCount;
            {
                std::lock_guard<std::mutex> lock(m);
                jobs.push_back(Job{ImageKey{std::string(collection), std::string(name)}, want,
                                   art.file(std::string(collection), std::string(name))});
            }
            workCv.notify_one();
        }
        return closestReady(img, want);
    }

    Version* texture(std::string_view collection, std::string_view name, float drawnWidthAtScaleOne, bool exact) {
        Image* img = image(collection, name);
        return texture(*img, collection, name, wantedWidth(drawnWidthAtScaleOne), exact);
    }

    // After a change of view size the queued sizes are stale: drop the ones no worker has started.
    void dropQueued() {
        std::deque<Job> stale;
        {
            std::lock_guard<std::mutex> lock(m);
            stale.swap(jobs);
        }
        for (const Job& job : stale) {
            auto it = images.find(job.key);
            if (it == images.end()) continue;
            auto& versions = it->second.versions;
            auto v = std::find_if(versions.begin(), versions.end(), [&](const Version& x) {
                return x.width == job.width && x.state == Version::State::pending;
            });
            if (v == versions.end()) continue;
            versions.erase(v);
            --pendingCount;
        }
    }

    void prepareCollection(const std::string& collection, float spriteScale, float ppu) {
        const std::vector<std::string>* names = art.collection(collection);
        if (!names) return;
        for (const std::string& name : *names) {
            Image* img = image(collection, name);
            if (!img->failed) texture(*img, collection, name, wantedWidth(img->artSize->x * spriteScale * ppu), true);
        }
    }

    void prepare(const Runtime& rt, const Viewport& vp) {
        collect();
        float ppu = pixelsPerUnit(vp);
        if (ppu != preparedPpu) {
            if (preparedPpu > 0) dropQueued();
            preparedPpu = ppu;
        }
        for (const GameObject* o : rt.objects()) {
            if (const Sprite* s = o->trySprite(); s && !s->collection.empty())
                prepareCollection(s->collection, s->scale, ppu);
            if (const ParticleEffect* p = o->tryParticles())
                for (const std::string& name : p->system().artNames()) texture("particles", name, kParticlePx, true);
        }
    }

    bool waitReady(double maxSeconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, maxSeconds));
        for (;;) {
            collect();
            if (pendingCount == 0) return true;
            std::unique_lock<std::mutex> lock(m);
            if (!doneCv.wait_until(lock, deadline, [this] { return !done.empty(); })) {
                lock.unlock();
                collect();
                return pendingCount == 0;
            }
        }
    }

    void destroyText(TextEntry& t) {
        if (t.fill) SDL_DestroyTexture(t.fill);
        if (t.outline) SDL_DestroyTexture(t.outline);
        t.fill = t.outline = nullptr;
    }

    bool openFont() {
        if (fontTried) return font != nullptr;
        fontTried = true;
        if (!ttfUp) {
            log(std::string("art: no text: ") + TTF_GetError());
            return false;
        }
        for (const char* path : kFonts)
            if ((font = TTF_OpenFont(path, 100))) break;
        if (!font) {
            log(std::string("art: no text: cannot open ") + kFonts[0] + ": " + TTF_GetError());
            return false;
        }
        fontPoints = 100;
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > 0)
            capPerPoint = static_cast<float>(maxy) / 100.0f;
        return true;
    }

    SDL_Texture* renderText(std::string_view text, int outline, int& w, int& h) {
        if (fontOutline != outline) {
            TTF_SetFontOutline(font, outline);
            fontOutline = outline;
        }
        std::string s(text);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
        w = surface->w;
        h = surface->h;
        SDL_FreeSurface(surface);
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        return tex;
    }

    // Texts are drawn white and tinted at draw time, so a fading label keeps its textures.
    TextEntry* text(std::string_view s, int points, int outline) {
        auto it = texts.find(TextRef{s, points, outline});
        if (it != texts.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        if (!openFont()) return nullptr;
        if (fontPoints != points) {
            TTF_SetFontSize(font, points);
            fontPoints = points;
        }
        TextEntry t;
        t.lastUsed = frame;
        t.fill = renderText(s, 0, t.fw, t.fh);
        t.capMid = static_cast<int>(std::lround(TTF_FontAscent(font) - capPerPoint * points / 2));
        if (outline > 0) t.outline = renderText(s, outline, t.ow, t.oh);
        if (!t.fill) {
            destroyText(t);
            return nullptr;
        }
        return &texts.emplace(TextKey{std::string(s), points, outline}, t).first->second;
    }

    void dropIdleTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > kTextIdleFrames) {
                destroyText(it->second);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    void clip(const Viewport& vp) {
        SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
        SDL_RenderSetClipRect(renderer, &r);
    }

    void toPixels(const Viewport& vp, float ppu, float x, float y, float& px, float& py) const {
        px = static_cast<float>(vp.x) + (x + Camera::kHalfWidth) * ppu;
        py = static_cast<float>(vp.y) + (Camera::kHalfHeight - y) * ppu;
    }

    bool offView(const Viewport& vp, float cx, float cy, float w, float h) const {
        float reach = (w + h) / 2;  // covers any turn
        return cx + reach < vp.x || cx - reach > vp.x + vp.w || cy + reach < vp.y || cy - reach > vp.y + vp.h;
    }

    void drawImage(Version& v, float cx, float cy, float w, float h, float angle, SDL_RendererFlip flip, Rgba tint,
                   float shade) {
        Uint8 a = channel(tint.a);
        if (a == 0) return;
        SDL_BlendMode blend = v.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        applyMods(v.texture, v.mods, channel(tint.r * shade), channel(tint.g * shade), channel(tint.b * shade), a,
                  blend);
        copyAt(renderer, v.texture, cx, cy, w, h, angle, flip);
    }

    void drawSprite(const DrawItem& item, const Viewport& vp, float ppu) {
        const Affine& mat = item.world;
        if (item.tint.a <= 0) return;
        float sx = std::hypot(mat.a, mat.b);
        if (sx < 1e-4f) return;
        float sy = (mat.a * mat.d - mat.b * mat.c) / sx;
        if (std::fabs(sy) < 1e-4f) return;
        Vec2 size = item.size;
        if (size.x <= 0 || size.y <= 0) {
            Image* img = image(item.collection, item.name);
            if (img->failed) return;
            size = *img->artSize;
        }
        float w = size.x * sx * ppu;
        float h = size.y * std::fabs(sy) * ppu;
        float cx, cy;
        toPixels(vp, ppu, mat.tx, mat.ty, cx, cy);
        if (offView(vp, cx, cy, w, h)) return;
        Version* v = texture(item.collection, item.name, size.x * ppu, false);
        if (!v) return;
        int flip = SDL_FLIP_NONE;
        if (item.flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (sy < 0) flip |= SDL_FLIP_VERTICAL;
        drawImage(*v, cx, cy, w, h, -std::atan2(mat.b, mat.a) * kRadToDeg, static_cast<SDL_RendererFlip>(flip),
                  item.tint, item.shade);
    }

    void drawTextAt(std::string_view s, float cx, float cy, float scaleX, float scaleY, float angle, float size,
                    Rgba color, Rgba outline, float outlineWidth, float ppu) {
        if (s.empty() || color.a <= 0 || size <= 0) return;
        int points = std::clamp(static_cast<int>(std::lround(size * ppu / capPerPoint)), 1, 1000);
        int outlinePx =
            outlineWidth > 0 && outline.a > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
        TextEntry* t = text(s, points, outlinePx);
        if (!t) return;
        // The pivot is the middle of the capitals, so the text sits centred on its position.
        if (t->outline) {
            SDL_FPoint pivot{(t->fw / 2.0f + outlinePx) * scaleX, (t->capMid + outlinePx) * scaleY};
            applyMods(t->outline, t->outlineMods, channel(outline.r), channel(outline.g), channel(outline.b),
                      channel(outline.a * color.a), SDL_BLENDMODE_BLEND);
            copyAt(renderer, t->outline, cx, cy, t->ow * scaleX, t->oh * scaleY, angle, SDL_FLIP_NONE, &pivot);
        }
        SDL_FPoint pivot{t->fw / 2.0f * scaleX, t->capMid * scaleY};
        applyMods(t->fill, t->fillMods, channel(color.r), channel(color.g), channel(color.b), channel(color.a),
                  SDL_BLENDMODE_BLEND);
        copyAt(renderer, t->fill, cx, cy, t->fw * scaleX, t->fh * scaleY, angle, SDL_FLIP_NONE, &pivot);
    }

    void drawLabel(const DrawItem& item, const Viewport& vp, float ppu) {
        const Affine& mat = item.world;
        float sx = std::hypot(mat.a, mat.b);
        if (sx < 1e-4f) return;
        float sy = (mat.a * mat.d - mat.b * mat.c) / sx;
        if (std::fabs(sy) < 1e-4f) return;
        float cx, cy;
        toPixels(vp, ppu, mat.tx, mat.ty, cx, cy);
        drawTextAt(item.name, cx, cy, sx, std::fabs(sy), -std::atan2(mat.b, mat.a) * kRadToDeg, item.textSize,
                   item.tint, item.outline, item.outlineWidth, ppu);
    }

    void drawParticles(const ParticleSystem& ps, const Viewport& vp, float ppu) {
        if (ps.particles().empty()) return;
        particleArt.clear();
        for (const std::string& name : ps.artNames())
            particleArt.push_back(texture("particles", name, kParticlePx, false));
        for (const Particle& p : ps.particles()) {
            if (p.art < 0 || p.art >= static_cast<int>(particleArt.size()) || p.color.a <= 0) continue;
            Version* v = particleArt[static_cast<std::size_t>(p.art)];
            if (!v) continue;
            float w = p.size * ppu;
            float h = w * static_cast<float>(v->texH) / static_cast<float>(v->texW);
            if (w < 0.5f) continue;
            float cx, cy;
            toPixels(vp, ppu, p.position.x, p.position.y, cx, cy);
            if (offView(vp, cx, cy, w, h)) continue;
            drawImage(*v, cx, cy, w, h, -p.rotation, SDL_FLIP_NONE, p.color, 1.0f);
        }
    }

    void fill(Rgba color, const Viewport& vp) {
        if (color.a <= 0) return;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
        SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
        SDL_RenderFillRect(renderer, &r);
    }

    void draw(const DrawList& list, const Viewport& vp) {
        collect();
        ++frame;
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, kBarR, kBarG, kBarB, 255);
        SDL_RenderClear(renderer);
        Rgba bg = list.background;
        SDL_SetRenderDrawColor(renderer, channel(bg.r), channel(bg.g), channel(bg.b), 255);
        SDL_Rect view{vp.x, vp.y, vp.w, vp.h};
        SDL_RenderFillRect(renderer, &view);
        clip(vp);
        float ppu = pixelsPerUnit(vp);
        for (const DrawItem& item : list.items) {
            switch (item.kind) {
            case DrawItem::Kind::sprite: drawSprite(item, vp, ppu); break;
            case DrawItem::Kind::text: drawLabel(item, vp, ppu); break;
            case DrawItem::Kind::particles:
                if (item.particles) drawParticles(*item.particles, vp, ppu);
                break;
            case DrawItem::Kind::fill: fill(item.tint, vp); break;
            }
        }
        if (frame % kTextIdleFrames == 0) dropIdleTexts();
    }
};

SdlDraw::SdlDraw(SDL_Renderer* renderer, const ArtLibrary& art, std::filesystem::path cacheDir, int threads, Log log)
    : impl_(std::make_unique<Impl>(renderer, art, std::move(cacheDir), threads, std::move(log))) {}

SdlDraw::~SdlDraw() = default;

void SdlDraw::prepare(const Runtime& rt, const Viewport& vp) { impl_->prepare(rt, vp); }

void SdlDraw::prepareCollection(const std::string& collection, const Viewport& vp) {
    impl_->collect();
    impl_->prepareCollection(collection, 1.0f, pixelsPerUnit(vp));
}

bool SdlDraw::ready() const { return impl_->pendingCount == 0; }

bool SdlDraw::waitReady(double maxSeconds) { return impl_->waitReady(maxSeconds); }

void SdlDraw::draw(const DrawList& list, const Viewport& vp) { impl_->draw(list, vp); }

void SdlDraw::draw(const Runtime& rt, const Viewport& vp) {
    buildDrawList(rt, impl_->list);
    impl_->draw(impl_->list, vp);
}

double SdlDraw::rasterSeconds() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->rasterSeconds;
}

int SdlDraw::rasterCount() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->rasterCount;
}

std::string renderToPng(const Runtime& rt, const ArtLibrary& art, const std::filesystem::path& cacheDir, int width,
                        int height, const std::string& path, SdlDraw::Log log) {
    if (width <= 0 || height <= 0)
        return "cannot draw " + path + ": bad size " + std::to_string(width) + "x" + std::to_string(height);
    if (!SDL_WasInit(0) && SDL_Init(0) != 0) return "cannot draw " + path + ": " + SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return "cannot draw " + path + ": " + SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        std::string error = "cannot draw " + path + ": " + SDL_GetError();
        SDL_FreeSurface(surface);
        return error;
    }
    {
        SdlDraw draw(renderer, art, cacheDir, 0, std::move(log));
        Viewport vp = letterbox(width, height);
        draw.prepare(rt, vp);
        draw.waitReady(10.0);
        draw.draw(rt, vp);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);

    std::string error;
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
    } else {
        ::fchmod(fd, 0644);
        ::close(fd);
        if (IMG_SavePNG(surface, tmp.c_str()) != 0) {
            error = "cannot write " + path + ": " + IMG_GetError();
        } else {
            std::error_code ec;
            std::filesystem::rename(tmp, path, ec);
            if (ec) error = "cannot write " + path + ": " + ec.message();
        }
        if (!error.empty()) ::unlink(tmp.c_str());
    }
    SDL_FreeSurface(surface);
    return error;
}

}  // namespace pf
