// In this file, in order:
//   Sizes and cache files   the sizes an image is rasterised at, and the disk cache's files and budget
//   Start and end           the workers and the disk cache set up, and their end
//   Workers                 rasterising off the main thread
//   Textures                finished images made textures on the main thread, idle ones dropped
//   Finding a texture       the closest ready size, or a new one asked for
//   Preparing               what a frame wants, asked for ahead and waited for
#include "platform/sdl/art_cache.hpp"

#include <SDL_image.h>

#include <zlib.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/art.hpp"
#include "platform/draw_list.hpp"
#include "platform/file_io.hpp"

namespace pf {

namespace {

namespace fs = std::filesystem;

// Sizes and cache files

constexpr int kMaxImagePx = 4096;
constexpr int kMaxRasterSide = 16384;  // the longer side, for a picture whose shape stretches the pixel limit
constexpr int kVersionsKept = 3;       // sizes of one image kept as textures (window resizes)
constexpr std::uint32_t kCacheMagic = 0x5a584650;  // "PFXZ" read little-endian
constexpr std::size_t kCacheHeader = 12;
constexpr int kCacheLevel =
    1;  // deflate's quickest: 20 times smaller for flat art, 6 would be 29 times at twice the time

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

std::size_t rgbaBytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

// A cache file: "PFXZ", width, height (little-endian 32-bit), then the RGBA bytes deflated. It is named by the size
// read from the SVG, and holds what the rasteriser made of it, a pixel more or less. Read with the bounded reader,
// so a FIFO or a device in its place is refused at once.
bool readCacheFile(const fs::path& path, int& w, int& h, std::vector<unsigned char>& rgba) {
    std::string bytes, error;
    if (!readSmallFile(path, kCacheHeader + compressBound(static_cast<uLong>(rgbaBytes(w + 1, h + 1))), bytes, error))
        return false;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < kCacheHeader || get32(head) != kCacheMagic) return false;
    int fileW = static_cast<int>(get32(head + 4) & 0xffff), fileH = static_cast<int>(get32(head + 8) & 0xffff);
    if (std::abs(fileW - w) > 1 || std::abs(fileH - h) > 1 || fileW <= 0 || fileH <= 0) return false;
    rgba.resize(rgbaBytes(fileW, fileH));
    uLongf size = static_cast<uLongf>(rgba.size());
    uLong packed = static_cast<uLong>(bytes.size() - kCacheHeader);
    if (uncompress2(rgba.data(), &size, head + kCacheHeader, &packed) != Z_OK || size != rgba.size() ||
        packed != bytes.size() - kCacheHeader)
        return false;
    w = fileW;
    h = fileH;
    return true;
}

bool writeCacheFile(const fs::path& path, int w, int h, const std::vector<unsigned char>& rgba, std::size_t& written,
                    std::string& error) {
    std::string bytes(kCacheHeader + compressBound(static_cast<uLong>(rgba.size())), '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    put32(out, kCacheMagic);
    put32(out + 4, static_cast<std::uint32_t>(w));
    put32(out + 8, static_cast<std::uint32_t>(h));
    uLongf size = static_cast<uLongf>(bytes.size() - kCacheHeader);
    if (compress2(out + kCacheHeader, &size, rgba.data(), static_cast<uLong>(rgba.size()), kCacheLevel) != Z_OK) {
        error = "cannot compress " + path.string();
        return false;
    }
    bytes.resize(kCacheHeader + size);
    written = bytes.size();
    return replaceFile(path, bytes, error);
}

// The size the rasteriser makes of a picture asked for at width: its height follows the picture's shape, and both
// shrink together when the whole would be over the pixel limit or cost more than the drawing limit.
void rasterSize(const SvgFacts& facts, int width, int& w, int& h) {
    Vec2 px = *facts.size;
    double scale = static_cast<double>(width) / px.x;
    double area = px.x * scale * px.y * scale;
    double most =
        std::min(ArtLibrary::kMaxRasterPixels, SvgLimits::kMaxDrawCost / std::max(1.0, facts.partsPerPixel()));
    bool shrunk = area > most;
    if (shrunk) scale *= std::sqrt(most / area) * 0.99;  // room for the rasteriser rounding each side up
    // Rounded up as the rasteriser does, but down when shrunk, to stay within the limit.
    auto side = [shrunk](double v) {  // a picture far thinner than it is long is then refused for its drawn size
        return static_cast<int>(std::clamp(shrunk ? std::floor(v) : std::ceil(v - 1e-3), 1.0, double(kMaxRasterSide)));
    };
    w = side(px.x * scale);
    h = side(px.y * scale);
}

// RGBA bytes turned into ARGB8888 words where they are, with no second buffer of the picture's size.
void toArgb8888(std::vector<unsigned char>& px) {
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        std::uint32_t argb = static_cast<std::uint32_t>(px[i + 3]) << 24 | static_cast<std::uint32_t>(px[i]) << 16 |
                             static_cast<std::uint32_t>(px[i + 1]) << 8 | px[i + 2];
        std::memcpy(&px[i], &argb, 4);
    }
}

// Keeps the cache within its budget: over it, the files used least lately go until a quarter of it is free again.
// How many bytes are kept.
std::uintmax_t trimCache(const fs::path& dir, std::uintmax_t budget) {
    struct Entry {
        fs::path path;
        std::uintmax_t bytes;
        fs::file_time_type used;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::error_code one;
        if (!e.is_regular_file(one) || e.path().extension() != ".px") continue;
        Entry entry{e.path(), e.file_size(one), e.last_write_time(one)};
        if (one) continue;
        total += entry.bytes;
        entries.push_back(std::move(entry));
    }
    if (total <= budget) return total;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= budget / 4 * 3) break;
        if (fs::remove(e.path, ec)) total -= e.bytes;
    }
    return total;
}

}  // namespace

// Start and end

ArtCache::ArtCache(SDL_Renderer* r, const ArtLibrary& a, fs::path dir, int threads, Log l)
    : renderer(r), art(a), log(std::move(l)), cacheDir(std::move(dir)) {
    if (!log) log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
#ifdef __GLIBC__
    // glibc gives each thread that allocates an arena of its own and keeps what it freed there: the workers' pixel
    // buffers held eight or more arenas of 6-15 MB after a round (103 MB at two minutes of the demo, 69 MB with two).
    mallopt(M_ARENA_MAX, 2);
#endif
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
        } else {
            removeStaleTemporaryFiles(cacheDir);
            cacheBytes = trimCache(cacheDir, kCacheBudget);
        }
    }
    draw = [](const std::string& svg, int w, int h) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        // Both sides given, so the rasteriser fits the picture in this box and can never make a larger one.
        SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        return surface;
    };
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    life = std::make_shared<Life>(threads);
    for (int i = 0; i < threads; ++i) workers.emplace_back([this, keep = life, i] { work(*keep, i); });
}

ArtCache::~ArtCache() {
    {
        std::lock_guard<std::mutex> lock(m);
        stopping = true;
        jobs.clear();
    }
    workCv.notify_all();
    // Waits for the workers touching the cache, not for those drawing: a picture the rasteriser never finishes
    // must not keep the game from closing. Those are left to end on their own, and touch nothing when they do.
    {
        std::unique_lock<std::shared_mutex> alone(life->inUse);
        life->gone = true;
    }
    for (std::size_t i = 0; i < workers.size(); ++i) {
        if (life->drawing[i]) {
            log("art: a picture is still being drawn; it is left behind");
            workers[i].detach();
        } else {
            workers[i].join();
        }
    }
    for (auto& [key, image] : images)
        for (Version& v : image.versions)
            if (v.texture) SDL_DestroyTexture(v.texture);
}

void ArtCache::noteCache(const std::string& what) {
    if (cacheNoted.exchange(true)) return;
    std::lock_guard<std::mutex> lock(m);
    workerLines.push_back("art: art cache: " + what);
}

void ArtCache::drawWith(Draw d) {
    std::lock_guard<std::mutex> lock(m);
    draw = std::move(d);
}

// Workers

// Worker side: nothing here touches the renderer.
void ArtCache::work(Life& life, int index) {
    std::shared_lock<std::shared_mutex> hold(life.inUse);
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
            if (!rasterise(job, seconds, life, index, hold, result)) return;
        } catch (const std::exception& e) {
            result = Done{job.key, job.width};
            result.error = "cannot draw " + job.file.string() + ": " + e.what();
        } catch (...) {
            result = Done{job.key, job.width};
            result.error = "cannot draw " + job.file.string();
        }
        if (!hold.owns_lock()) return;  // the cache went while this worker drew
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

bool ArtCache::rasterise(const Job& job, double& seconds, Life& life, int index,
                         std::shared_lock<std::shared_mutex>& hold, Done& d) {
    d.key = job.key;
    d.width = job.width;
    std::string svg;
    if (!readSmallFile(job.file, ArtLibrary::kMaxFileBytes, svg, d.error)) return true;
    // The file read now is the one drawn, so it is checked again here: it may have changed since its size was read.
    SvgFacts facts = checkedSvg(svg, job.file.string());
    if (!facts.problem.empty()) {
        d.error = facts.problem;
        return true;
    }
    int expectW = 0, expectH = 0;
    rasterSize(facts, job.width, expectW, expectH);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(svg)));
    fs::path cached =
        cacheDir / (std::string(hex) + "-" + std::to_string(expectW) + "x" + std::to_string(expectH) + ".px");
    std::vector<unsigned char> rgba;
    bool have = false;
    d.toDisk = job.toDisk;
    if (job.toDisk) {
        std::error_code ec;
        if (fs::is_regular_file(cached, ec)) return true;  // read, and checked, when it is first shown
    } else if (cacheOn) {
        d.w = expectW;
        d.h = expectH;
        have = readCacheFile(cached, d.w, d.h, rgba);
        std::error_code ec;
        if (have)
            fs::last_write_time(cached, fs::file_time_type::clock::now(), ec);  // the least lately used go first
        else if (fs::exists(fs::symlink_status(cached, ec)))
            fs::remove(cached, ec);  // a damaged entry, or something else in its place: drawn again below
    }
    if (!have) {
        auto start = std::chrono::steady_clock::now();
        Draw drawNow;
        {
            std::lock_guard<std::mutex> lock(m);
            drawNow = draw;
        }
        life.drawing[index] = true;
        hold.unlock();
        SDL_Surface* surface = nullptr;
        try {
            surface = drawNow(svg, expectW, expectH);
        } catch (...) {
            IMG_SetError("the rasteriser failed");  // the cache is taken back before anything is said
        }
        hold.lock();
        life.drawing[index] = false;
        if (life.gone) {
            if (surface) SDL_FreeSurface(surface);
            hold.unlock();
            return false;
        }
        if (!surface || surface->w <= 0 || surface->h <= 0) {
            d.error = "cannot draw " + job.file.string() + ": " + IMG_GetError();
            if (surface) SDL_FreeSurface(surface);
            return true;
        }
        if (std::abs(surface->w - expectW) > 1 || std::abs(surface->h - expectH) > 1) {
            d.error = "cannot draw " + job.file.string() + ": it drew at " + std::to_string(surface->w) + "x" +
                      std::to_string(surface->h) + ", not at the size read, " + std::to_string(expectW) + "x" +
                      std::to_string(expectH);
            SDL_FreeSurface(surface);
            return true;
        }
        d.w = surface->w;
        d.h = surface->h;
        rgba.resize(rgbaBytes(d.w, d.h));
        int rc = SDL_ConvertPixels(d.w, d.h, surface->format->format, surface->pixels, surface->pitch,
                                   SDL_PIXELFORMAT_RGBA32, rgba.data(), d.w * 4);
        SDL_FreeSurface(surface);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0) {
            d.error = "cannot convert " + job.file.string() + ": " + SDL_GetError();
            return true;
        }
        std::string error;
        std::size_t written = 0;
        if (cacheOn && !writeCacheFile(cached, d.w, d.h, rgba, written, error)) noteCache(error);
        if ((cacheBytes += written) > kCacheBudget) {
            std::lock_guard<std::mutex> lock(trimming);
            if (cacheBytes > kCacheBudget) cacheBytes = trimCache(cacheDir, kCacheBudget);
        }
    }
    if (job.toDisk) return true;
    d.opaque = true;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) {
            d.opaque = false;
            break;
        }
    if (textureFormat == SDL_PIXELFORMAT_ARGB8888) toArgb8888(rgba);
    d.pixels = std::move(rgba);
    return true;
}

// Textures

// Main thread: turns finished images into textures.
void ArtCache::collect() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(m);
        std::swap(lines, workerLines);
        std::swap(done, collected);
    }
    for (const std::string& line : lines) log(line);
    for (Done& d : collected) {
        finish(d);
        std::vector<unsigned char>().swap(d.pixels);  // each picture's pixels go once it is a texture
    }
    collected.clear();
}

namespace {

constexpr int kOneColourSide = 4;

// Every pixel the same (a dimming sheet): such a picture is kept as a few pixels of its colour, stretched where it
// is drawn, the same on screen without a texture the size of the screen.
bool oneColour(const std::vector<unsigned char>& pixels) {
    if (pixels.size() <= 4 * kOneColourSide * kOneColourSide) return false;
    for (std::size_t i = 4; i < pixels.size(); i += 4)
        if (std::memcmp(pixels.data() + i, pixels.data(), 4) != 0) return false;
    return true;
}

}  // namespace

void ArtCache::diskDone(Image& image, Done& d) {
    if (std::find(image.onDisk.begin(), image.onDisk.end(), d.width) == image.onDisk.end()) return;
    --pendingCount;
    if (d.error.empty()) return;
    log("art: " + d.error + ", the picture is skipped");
    image.failed = true;
}

void ArtCache::finish(Done& d) {
    auto it = images.find(d.key);
    if (it == images.end()) return;
    Image& image = it->second;
    if (d.toDisk) return diskDone(image, d);
    auto v = std::find_if(image.versions.begin(), image.versions.end(),
                          [&](const Version& x) { return x.width == d.width && x.state == Version::State::pending; });
    if (v == image.versions.end()) return;
    --pendingCount;
    SDL_Texture* tex = nullptr;
    if (d.error.empty() && oneColour(d.pixels)) {
        d.w = d.h = kOneColourSide;
        d.pixels.resize(4 * kOneColourSide * kOneColourSide);
    }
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

int ArtCache::dropIdle(long idleFrames) {
    int dropped = 0;
    for (auto& [key, image] : images)
        std::erase_if(image.versions, [&](Version& v) {
            if (v.state != Version::State::ready || frame - v.lastUsed <= idleFrames) return false;
            SDL_DestroyTexture(v.texture);
            ++dropped;
            return true;
        });
    return dropped;
}

// Finding a texture

ArtCache::Image* ArtCache::image(std::string_view collection, std::string_view name) {
    auto it = images.find(ImageRef{collection, name});
    if (it != images.end()) return &it->second;
    ImageKey key{std::string(collection), std::string(name)};
    Image fresh;
    fresh.artSize = art.size(key.collection, key.name);
    if (!fresh.artSize || fresh.artSize->x <= 0 || fresh.artSize->y <= 0) {
        fresh.failed = true;
        log("art: no art " + key.collection + "/" + key.name + ": " + art.facts(key.collection, key.name).problem);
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
        v.asked = frame;
        img.versions.push_back(v);
        ask(ImageKey{std::string(collection), std::string(name)}, want, false);
    }
    return closestReady(img, want);
}

void ArtCache::ask(const ImageKey& key, int width, bool toDisk) {
    ++pendingCount;
    {
        std::lock_guard<std::mutex> lock(m);
        jobs.push_back(Job{key, width, art.file(key.collection, key.name), toDisk});
    }
    workCv.notify_one();
}

void ArtCache::keepOnDisk(Image& img, std::string_view collection, std::string_view name, int want) {
    if (img.failed) return;
    if (!cacheOn) {
        texture(img, collection, name, want, true);
        return;
    }
    auto close = [want](int width) { return closeEnough(width, want); };
    if (std::any_of(img.versions.begin(), img.versions.end(), [&](const Version& v) { return close(v.width); }) ||
        std::any_of(img.onDisk.begin(), img.onDisk.end(), close))
        return;
    img.onDisk.push_back(want);
    ask(ImageKey{std::string(collection), std::string(name)}, want, true);
}

bool ArtCache::justAsked(const Image& img) const {
    bool asked = false;
    for (const Version& v : img.versions) {
        if (v.state == Version::State::ready) return false;
        asked = asked || v.asked >= frame - 1;
    }
    return asked;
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
        if (job.toDisk) {
            std::erase(it->second.onDisk, job.width);
            --pendingCount;
            continue;
        }
        auto& versions = it->second.versions;
        auto v = std::find_if(versions.begin(), versions.end(), [&](const Version& x) {
            return x.width == job.width && x.state == Version::State::pending;
        });
        if (v == versions.end()) continue;
        versions.erase(v);
        --pendingCount;
    }
}

// Preparing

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
    for (const ArtWants::Image& i : wants.images) {
        Image* img = image(i.collection, i.name);
        if (!img->failed) texture(*img, i.collection, i.name, wantedWidth(img->artSize->x * i.scale * ppu), true);
    }
    auto onDisk = [&](std::string_view collection, std::string_view name, float scale) {
        Image* img = image(collection, name);
        if (!img->failed) keepOnDisk(*img, collection, name, wantedWidth(img->artSize->x * scale * ppu));
    };
    for (const ArtWants::Image& i : wants.hidden) onDisk(i.collection, i.name, i.scale);
    for (const ArtWants::Collection& c : wants.collections)
        if (const std::vector<std::string>* names = art.collection(std::string(c.name)); c.whole && names)
            for (const std::string& name : *names) onDisk(c.name, name, c.scale);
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

std::size_t ArtCache::textureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, image] : images)
        for (const Version& v : image.versions) bytes += v.texture ? std::size_t(v.texW) * std::size_t(v.texH) * 4 : 0;
    return bytes;
}

}  // namespace pf
