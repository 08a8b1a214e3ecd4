/*
 * Saves a frame as a PNG without holding up the game for the encode. The main thread notes a file
 * name, reads the next drawn frame into a Job and queues it; one worker thread takes the jobs in
 * order, encodes them and writes them. Outcomes come back through finished_ and lines_, which the
 * main thread empties, so completions do not run on the worker. The mutex m_ guards the queue, its
 * two flags and both outcome lists.
 */
#include "platform/sdl/capture.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/file_io.hpp"

namespace pf {

namespace {

namespace fs = std::filesystem;

// An SDL_RWops that appends to a byte vector, so the PNG is made in memory
// and written with plain POSIX calls that can fsync and report the errno.
struct MemoryOut {
    std::vector<unsigned char> bytes;
    std::size_t pos = 0;
};

MemoryOut& memoryOf(SDL_RWops* rw) { return *static_cast<MemoryOut*>(rw->hidden.unknown.data1); }

// The stream keeps only a pointer to out, so out must outlive it; closing the stream frees the
// SDL_RWops and leaves the bytes where they are.
SDL_RWops* memoryWriter(MemoryOut& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(memoryOf(r).bytes.size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        MemoryOut& m = memoryOf(r);
        Sint64 base = whence == RW_SEEK_CUR   ? static_cast<Sint64>(m.pos)
                      : whence == RW_SEEK_END ? static_cast<Sint64>(m.bytes.size())
                                              : 0;
        if (base + offset < 0) return SDL_SetError("seek before the start");
        m.pos = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(m.pos);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        MemoryOut& m = memoryOf(r);
        std::size_t n = size * count;
        // Grows only when the write passes the end, so a write after a seek back overwrites in
        // place: with 14 bytes and pos at 4, writing 2 leaves the size at 14 and pos at 6.
        if (m.pos + n > m.bytes.size()) m.bytes.resize(m.pos + n);
        std::memcpy(m.bytes.data() + m.pos, data, n);
        m.pos += n;
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

// The name is joined to folder_ later, so it may hold no separator. The test for ".." covers any
// position: a..b.png is refused too.
bool badName(const std::string& name) {
    return name.empty() || name == "." || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           name.find("..") != std::string::npos || name.find('\0') != std::string::npos;
}

}  // namespace

std::string_view bytesOf(const std::vector<unsigned char>& v) {
    return {reinterpret_cast<const char*>(v.data()), v.size()};
}

SdlCapture::SdlCapture(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {
    // Loads the PNG writer here on the main thread, not lazily inside the worker.
    IMG_Init(IMG_INIT_PNG);
    worker_ = std::thread([this] { work(); });
}

SdlCapture::~SdlCapture() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker leaves only once jobs_ is empty, so this can take as long as encoding everything
    // queued. Completions not yet handed out by deliver() are dropped.
    worker_.join();
}

// Calls for one name before a frame is drawn share one picture; another name ends the earlier
// request. After a.png, a.png and b.png, both completions of a.png get the error. Refusals go
// through finished() too, so done is not called from inside capture().
void SdlCapture::capture(const std::string& fileName, Done done) {
    if (badName(fileName)) {
        std::vector<Done> one;
        one.push_back(std::move(done));
        finished(std::move(one), "screenshot refused: \"" + fileName + "\" is not a plain file name");
        return;
    }
    if (!request_.empty() && request_ != fileName) {
        finished(std::move(requestDone_), "screenshot not saved: " + (folder_ / request_).string() +
                                              ": a capture to another file came before the frame was drawn");
        requestDone_.clear();
    }
    request_ = fileName;
    requestDone_.push_back(std::move(done));
}

void SdlCapture::afterDraw(SDL_Renderer* renderer, const DrawFn& drawAtLogicalSize) {
    if (request_.empty() || !renderer) return;
    Job job;
    // The request is taken before anything can fail, so a failure is reported once and not tried
    // again at the next frame.
    job.name = std::move(request_);
    request_.clear();
    job.done.swap(requestDone_);
    std::string error;
    SDL_Texture* target = nullptr;
    if (SDL_RenderTargetSupported(renderer))
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Rect area{0, 0, kWidth, kHeight};
    bool intoTarget = target && SDL_SetRenderTarget(renderer, target) == 0;
    if (intoTarget) {
        drawAtLogicalSize(renderer, Viewport{0, 0, kWidth, kHeight});
    } else {
        // No drawing into textures here: take the frame already drawn in the window.
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        // Only the viewport is read, without the bars around it; save() scales it when it is not
        // kWidth x kHeight.
        Viewport vp = letterbox(ow, oh);
        area = SDL_Rect{vp.x, vp.y, vp.w, vp.h};
    }
    if (area.w <= 0 || area.h <= 0) {
        error = "the window has no size";
    } else {
        job.w = area.w;
        job.h = area.h;
        job.pixels.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4);
        if (SDL_RenderReadPixels(renderer, intoTarget ? nullptr : &area, SDL_PIXELFORMAT_ARGB8888, job.pixels.data(),
                                 area.w * 4) != 0)
            error = SDL_GetError();
    }
    // Only after the read, since SDL_RenderReadPixels reads from the current target. The texture
    // is also destroyed when it could not be selected.
    if (target) {
        SDL_SetRenderTarget(renderer, previous);
        SDL_DestroyTexture(target);
    }
    if (!error.empty()) {
        finished(std::move(job.done), "screenshot not saved: " + (folder_ / job.name).string() + ": " + error);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_);
        // A newer frame for a picture still waiting replaces it: only the last one would survive anyway.
        bool replaced = false;
        for (Job& waiting : jobs_)
            if (waiting.name == job.name) {
                // The older completions join the new job, which keeps the old one's place in the
                // queue. A job the worker has already taken is not found here, so its name is
                // queued again.
                for (Done& d : waiting.done) job.done.push_back(std::move(d));
                waiting = std::move(job);
                replaced = true;
                break;
            }
        if (!replaced) jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::vector<std::string> SdlCapture::takeLogLines() {
    std::vector<std::string> out;
    std::lock_guard<std::mutex> lock(m_);
    out.swap(lines_);
    return out;
}

bool SdlCapture::busy() const {
    std::lock_guard<std::mutex> lock(m_);
    return !request_.empty() || encoding_ || !jobs_.empty();
}

// A request still waiting for afterDraw() is not waited for, and completions still need a
// deliver() afterwards.
void SdlCapture::finish() {
    std::unique_lock<std::mutex> lock(m_);
    idle_.wait(lock, [this] { return !encoding_ && jobs_.empty(); });
}

void SdlCapture::deliver() {
    std::vector<std::pair<Done, std::string>> ready;
    {
        std::lock_guard<std::mutex> lock(m_);
        // Swapped out so the completions run without the lock: one may call capture(), which can
        // lock m_ through finished(). What that adds waits for the next deliver().
        ready.swap(finished_);
    }
    for (auto& [done, error] : ready) done(error);
}

// An empty error means success. Takes m_ itself, so it must not be called with the lock held.
void SdlCapture::finished(std::vector<Done> done, const std::string& error) {
    std::lock_guard<std::mutex> lock(m_);
    bool told = false;
    for (Done& d : done)
        if (d) {
            finished_.emplace_back(std::move(d), error);
            told = true;
        }
    if (!told && !error.empty()) lines_.push_back(error);
}

void SdlCapture::log(std::string line) {
    std::lock_guard<std::mutex> lock(m_);
    lines_.push_back(std::move(line));
}

void SdlCapture::work() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, with everything written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so finish() and busy() never see an empty queue
        // while a picture is still in hand.
        encoding_ = true;
        lock.unlock();
        // Nothing may leave the thread: an escaped exception would end the game.
        try {
            save(job);
        } catch (const std::exception& e) {
            log("screenshot not saved: " + (folder_ / job.name).string() + ": " + e.what());
        } catch (...) {
            log("screenshot not saved: " + (folder_ / job.name).string() + ": an unknown failure");
        }
        lock.lock();
        encoding_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void SdlCapture::save(Job& job) {
    fs::path path = folder_ / job.name;
    // Moves the completions out, so a path through save() may report only once and must return
    // right after.
    auto fail = [&](const std::string& reason) {
        finished(std::move(job.done), "screenshot not saved: " + path.string() + ": " + reason);
    };
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return fail(ec.message());

    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(job.pixels.data(), job.w, job.h, 32, job.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return fail(SDL_GetError());
    SDL_Surface* scaled = nullptr;
    if (job.w != kWidth || job.h != kHeight) {
        scaled = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!scaled || SDL_SoftStretchLinear(frame, nullptr, scaled, nullptr) != 0) {
            std::string reason = SDL_GetError();
            SDL_FreeSurface(frame);
            if (scaled) SDL_FreeSurface(scaled);
            return fail(reason);
        }
    }
    // The frame is opaque: RGB makes a smaller file and a quicker encode than RGBA.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(scaled ? scaled : frame, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(frame);
    if (scaled) SDL_FreeSurface(scaled);
    if (!rgb) return fail(SDL_GetError());

    std::vector<unsigned char> png;
    std::string reason;
    bool encoded = encodePng(rgb, png, reason);
    SDL_FreeSurface(rgb);
    if (!encoded) return fail(reason);
    if (!replaceFile(path, bytesOf(png), reason)) return fail(reason);
    // Comes after the main file is in place; a failed copy is only logged and the completions
    // still hear of success.
    copyToPictures(png);
    finished(std::move(job.done), {});
}

void SdlCapture::copyToPictures(const std::vector<unsigned char>& png) {
    if (pictures_.empty()) return;
    std::error_code ec;
    fs::create_directories(pictures_, ec);
    if (ec) return log("picture not copied to " + pictures_.string() + ": " + ec.message());
    std::string reason;
    if (writeDatedFile(pictures_, picturePrefix_, ".png", bytesOf(png), reason).empty())
        log("picture not copied to " + pictures_.string() + ": " + reason);
}

// The last argument of IMG_SavePNG_RW makes it close the stream, so rw is not freed here. png is
// filled only on success.
bool encodePng(SDL_Surface* surface, std::vector<unsigned char>& png, std::string& error) {
    MemoryOut out;
    out.bytes.reserve(1 << 20);
    SDL_RWops* rw = memoryWriter(out);
    int rc = rw ? IMG_SavePNG_RW(surface, rw, 1) : -1;
    if (rc != 0 || out.bytes.empty()) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return false;
    }
    png = std::move(out.bytes);
    return true;
}

}  // namespace pf
