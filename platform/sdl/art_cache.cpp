#include "platform/sdl/art_cache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/art.hpp"
#include "platform/draw_list.hpp"
#include "platform/file_io.hpp"

namespace pf {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxImagePx = 4096;
constexpr int kVersionsKept = 3;                   // sizes of one image kept as textures (window resizes)
constexpr std::uint32_t kCacheMagic = 0x58504650;  // "PFPX" read little-endian
constexpr std::size_t kCacheHeader = 12;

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
    if (std::string refused = refusedTarget(path); !refused.empty()) {
        error = "cannot write " + refused;
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

ArtCache::ArtCache(SDL_Renderer* r, const ArtLibrary& a, fs::path dir, int threads, Log l)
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
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    for (int i = 0; i < threads; ++i) workers.emplace_back([this] { work(); });
}

ArtCache::~ArtCache() {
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
}

void ArtCache::noteCache(const std::string& what) {
    if (cacheNoted.exchange(true)) return;
    std::lock_guard<std::mutex> lock(m);
    workerLines.push_back("art: art cache: " + what);
}

// Worker side: nothing here touches the renderer.
void ArtCache::work() {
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
                rasterSeconds_ += seconds;
                ++rasterCount_;
            }
            done.push_back(std::move(result));
        }
        doneCv.notify_all();
    }
}

ArtCache::Done ArtCache::rasterise(const Job& job, double& seconds) {
    Done d;
    d.key = job.key;
    d.width = job.width;
    std::string svg;
    if (!readSmallFile(job.file, ArtLibrary::kMaxFileBytes, svg, d.error)) return d;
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
    if (cacheOn && expectW > 0 && expectH > 0 && readCacheFile(cacheFile(expectW, expectH), expectW, expectH, rgba)) {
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
        if (SDL_ConvertPixels(d.w, d.h, SDL_PIXELFORMAT_RGBA32, rgba.data(), d.w * 4, textureFormat, d.pixels.data(),
                              d.w * 4) != 0) {
            d.error = "cannot convert " + job.file.string() + ": " + SDL_GetError();
            d.pixels.clear();
        }
    }
    return d;
}

// Main thread: turns finished images into textures.
void ArtCache::collect() {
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

void ArtCache::finish(Done& d) {
    auto it = images.find(d.key);
    if (it == images.end()) return;
    Image& image = it->second;
    auto v = std::find_if(image.versions.begin(), image.versions.end(),
                          [&](const Version& x) { return x.width == d.width && x.state == Version::State::pending; });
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

ArtCache::Image* ArtCache::image(std::string_view collection, std::string_view name) {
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

ArtCache::Version* ArtCache::closestReady(Image& img, int want) {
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
ArtCache::Version* ArtCache::texture(Image& img, std::string_view collection, std::string_view name, int want,
                                     bool exact) {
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

ArtCache::Version* ArtCache::texture(std::string_view collection, std::string_view name, float drawnWidthAtScaleOne,
                                     bool exact) {
    Image* img = image(collection, name);
    return texture(*img, collection, name, wantedWidth(drawnWidthAtScaleOne), exact);
}

// After a change of view size the queued sizes are stale: drop the ones no worker has started.
void ArtCache::dropQueued() {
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

void ArtCache::prepareCollection(const std::string& collection, float spriteScale, float ppu) {
    const std::vector<std::string>* names = art.collection(collection);
    if (!names) return;
    for (const std::string& name : *names) {
        Image* img = image(collection, name);
        if (!img->failed) texture(*img, collection, name, wantedWidth(img->artSize->x * spriteScale * ppu), true);
    }
}

void ArtCache::prepare(const ArtWants& wants, float ppu) {
    collect();
    if (ppu != preparedPpu) {
        if (preparedPpu > 0) dropQueued();
        preparedPpu = ppu;
    }
    for (const ArtWants::Collection& c : wants.collections) prepareCollection(std::string(c.name), c.scale, ppu);
    for (std::string_view name : wants.particles) texture("particles", name, static_cast<float>(kParticlePx), true);
}

bool ArtCache::waitReady(double maxSeconds) {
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

double ArtCache::rasterSeconds() {
    std::lock_guard<std::mutex> lock(m);
    return rasterSeconds_;
}

int ArtCache::rasterCount() {
    std::lock_guard<std::mutex> lock(m);
    return rasterCount_;
}

}  // namespace pf
