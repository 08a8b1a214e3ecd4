/*
 * Paints a draw list onto an SDL renderer, in a letterboxed view, with pictures, text and
 * particles taken from three texture caches. SdlDraw passes its calls to Impl, which holds the
 * caches and the frame count they age by. A frame clears the output, waits a limited time for
 * newly shown pictures, fills the bars from the backdrop and then draws the items in list order,
 * later ones on top. Art not ready in time is left out of that frame, so callers prepare it and
 * wait beforehand. The functions at the end run the same drawing on a surface in memory and write
 * it as a PNG.
 */
#include "platform/sdl/draw.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string_view>
#include <vector>

#include "platform/art.hpp"
#include "platform/camera.hpp"
#include "platform/draw_list.hpp"
#include "platform/file_io.hpp"
#include "platform/object.hpp"
#include "platform/palette.hpp"
#include "platform/particles.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/art_cache.hpp"
#include "platform/sdl/blit.hpp"
#include "platform/sdl/capture.hpp"
#include "platform/sdl/picture_cache.hpp"
#include "platform/sdl/text_cache.hpp"

namespace pf {

namespace {

constexpr long kTextIdleCheck = 300;  // frames between sweeps of the unused text
// Seconds for a whole frame, shared by its sprites; nearly two frames' time at 60 a second.
constexpr double kSwitchWait = 0.03;
constexpr double kShowWait = 0.5;  // for pictures first shown this frame (an album opened), read from the disk cache
constexpr double kPictureWait = 10.0;  // a picture taken waits for all it shows
constexpr long kArtIdleFrames = 600;  // textures unused this long (a scene left 10 s ago) are dropped

// The pixels of dropped textures go back to the system, not only to the allocator's free lists.
void giveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The counter's start is arbitrary, so only the difference of two calls means anything.
double seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// The view's height spans twice kHalfHeight: if that were 5, a view 720 pixels high would give 72
// pixels a unit. The same scale serves both axes.
float pixelsPerUnit(const Viewport& vp) { return static_cast<float>(vp.h) / (2 * Camera::kHalfHeight); }

SdlDraw::Log orStderr(SdlDraw::Log log) {
    if (log) return log;
    // Calling an empty std::function throws, so the caches get one that can be called.
    return [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

}  // namespace

// The renderer is borrowed: it must outlive this object, whose caches hold textures made on it.
struct SdlDraw::Impl {
    SDL_Renderer* renderer;
    ArtCache cache;
    TextCache texts;
    PictureCache pictures;
    long frame = 0;
    // Filled afresh by each drawParticles() call; a member only so that its memory is reused.
    std::vector<ArtCache::Version*> particleArt;
    double waitLeft = 0;  // seconds this frame may still wait for a sprite's picture
    double showWait = kShowWait;

    Impl(SDL_Renderer* r, const ArtLibrary& art, std::filesystem::path dir, int threads, SdlDraw::Log log)
        : renderer(r), cache(r, art, std::move(dir), threads, log), texts(r, log), pictures(r, log) {}

    void clip(const Viewport& vp) {
        SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
        SDL_RenderSetClipRect(renderer, &r);
    }

    // World y points up and screen y down, hence the subtraction: the point (-kHalfWidth,
    // kHalfHeight) lands on the view's top left corner.
    void toPixels(const Viewport& vp, float ppu, float x, float y, float& px, float& py) const {
        px = static_cast<float>(vp.x) + (x + Camera::kHalfWidth) * ppu;
        py = static_cast<float>(vp.y) + (Camera::kHalfHeight - y) * ppu;
    }

    bool offView(const Viewport& vp, float cx, float cy, float w, float h) const {
        // Half the sum of the sides is never less than half the diagonal: a 30 x 40 copy has a
        // reach of 35, and its corners lie 25 from its middle.
        float reach = (w + h) / 2;  // covers any turn
        return cx + reach < vp.x || cx - reach > vp.x + vp.w || cy + reach < vp.y || cy - reach > vp.y + vp.h;
    }

    void drawImage(ArtCache::Version& v, float cx, float cy, float w, float h, float angle, SDL_RendererFlip flip,
                   Rgba tint, float shade) {
        Uint8 a = channel(tint.a);
        if (a == 0) return;
        // An opaque picture at full alpha covers what is under it, so it is copied without
        // blending, with the same result. Shade darkens the colour and leaves alpha alone.
        SDL_BlendMode blend = v.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        applyMods(v.texture, v.mods, channel(tint.r * shade), channel(tint.g * shade), channel(tint.b * shade), a,
                  blend);
        copyAt(renderer, v.texture, cx, cy, w, h, angle, flip);
    }

    // The size a sprite's art is drawn at before its turn and scale, in world units; false when it draws nothing.
    bool artSize(const DrawItem& item, Vec2& size) {
        size = item.size;
        // Both sides must be given; a size such as 3 x 0 falls back to the art's own.
        if (size.x > 0 && size.y > 0) return true;
        ArtCache::Image* img = cache.image(item.collection, item.name);
        if (img->failed) return false;
        size = *img->artSize;
        return true;
    }

    // Pictures shown for the first time (an overlay, an album opened) are asked for together and waited for, so the
    // frame that first shows them has them.
    void askShown(const DrawList& list, float ppu) {
        bool waiting = false;
        for (const DrawItem& item : list.items) {
            Vec2 size;
            if (item.kind != DrawItem::Kind::sprite || item.tint.a <= 0 || squashed(item.world) || !artSize(item, size))
                continue;
            // Asks at the width before the item's scale, as drawSprite() does, so a sprite growing
            // or shrinking does not want a new size each frame. Every missing picture is asked for
            // before the one wait below.
            if (cache.texture(item.collection, item.name, size.x * ppu, false)) continue;
            waiting = waiting || cache.justAsked(*cache.image(item.collection, item.name));
        }
        // One wait serves them all and may run out; drawSprite() then deals with what is still
        // missing.
        if (waiting) cache.waitReady(showWait);
    }

    // Splits the matrix into a turn, a width scale and a height scale, which is all SDL's copy can
    // take; any shear is lost. A picture, when the item names one and it can be had, takes the
    // place of the art.
    void drawSprite(const DrawItem& item, const Viewport& vp, float ppu) {
        const Affine& mat = item.world;
        if (item.tint.a <= 0) return;
        float sx = std::hypot(mat.a, mat.b);
        // Also keeps the division below from dividing by zero.
        if (sx < 1e-4f) return;
        // The determinant over sx is the height scale, negative when the matrix mirrors. With a =
        // -1 and d = 1, sx is 1, sy is -1 and the angle is half a turn; that turn and a vertical
        // flip together make a left-right mirror.
        float sy = (mat.a * mat.d - mat.b * mat.c) / sx;
        if (std::fabs(sy) < 1e-4f) return;
        Vec2 size;
        if (!artSize(item, size)) return;
        float w = size.x * sx * ppu;
        float h = size.y * std::fabs(sy) * ppu;
        float cx, cy;
        toPixels(vp, ppu, mat.tx, mat.ty, cx, cy);
        if (offView(vp, cx, cy, w, h)) return;
        int flip = SDL_FLIP_NONE;
        if (item.flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (sy < 0) flip |= SDL_FLIP_VERTICAL;
        if (!item.picture.empty())
            if (PictureCache::Entry* p = pictures.texture(item.picture, frame)) {
                applyMods(p->texture, p->mods, channel(item.tint.r * item.shade), channel(item.tint.g * item.shade),
                          channel(item.tint.b * item.shade), channel(item.tint.a), SDL_BLENDMODE_BLEND);
                // The matrix turns anticlockwise with y up, while SDL turns clockwise on the
                // screen, so the angle changes sign.
                copyAt(renderer, p->texture, cx, cy, w, h, -std::atan2(mat.b, mat.a) * kRadToDeg,
                       static_cast<SDL_RendererFlip>(flip));
                return;
            }
        ArtCache::Version* v = cache.texture(item.collection, item.name, size.x * ppu, false);
        // Not ready: the frame may pause for it while its budget lasts, and otherwise goes on
        // without the sprite.
        if (!v) v = waitFor(item, size.x * ppu);
        if (!v) return;
        drawImage(*v, cx, cy, w, h, -std::atan2(mat.b, mat.a) * kRadToDeg, static_cast<SDL_RendererFlip>(flip),
                  item.tint, item.shade);
    }

    // The backdrop (the last sprite drawn upright, opaque and over the whole view: the scene's background,
    // or a card covering it) carried on into the letterbox bars: the row or column of its picture at the
    // view's edge, stretched across each bar.
    void extendBackdrop(const DrawList& list, const Viewport& vp, float ppu) {
        // No bars, nothing to fill.
        if (vp.x <= 0 && vp.y <= 0) return;
        // Searched from the end because the last item drawn lies on top and is the one seen at the
        // view's edge.
        for (auto it = list.items.rbegin(); it != list.items.rend(); ++it)
            if (extendInto(*it, vp, ppu)) return;
    }

    // True ends the search, and does not promise that anything was drawn.
    bool extendInto(const DrawItem& item, const Viewport& vp, float ppu) {
        const Affine& m = item.world;
        if (item.kind != DrawItem::Kind::sprite || item.tint.a < 1 || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0)
            return false;
        Vec2 size;
        if (!artSize(item, size)) return false;
        float w = size.x * m.a * ppu, h = size.y * m.d * ppu, cx, cy;
        toPixels(vp, ppu, m.tx, m.ty, cx, cy);
        float left = cx - w / 2, top = cy - h / 2;
        // Half a pixel is allowed on each side, so rounding does not rule out a backdrop that just
        // fits the view.
        if (left > vp.x + 0.5f || top > vp.y + 0.5f || left + w < vp.x + vp.w - 0.5f || top + h < vp.y + vp.h - 0.5f)
            return false;
        ArtCache::Version* v = cache.texture(item.collection, item.name, size.x * ppu, false);
        // The backdrop is known but its picture is not here yet. Stopping leaves the bars in their
        // plain colour, where going on would fill them from a sprite hidden beneath it.
        if (!v || !v->texture) return true;
        applyMods(v->texture, v->mods, 255, 255, 255, 255, SDL_BLENDMODE_NONE);
        // The texture's pixel under a screen point, kept inside the picture.
        auto texX = [&](float px) { return std::clamp(static_cast<int>((px - left) / w * v->texW), 0, v->texW - 1); };
        auto texY = [&](float py) { return std::clamp(static_cast<int>((py - top) / h * v->texH), 0, v->texH - 1); };
        // The view's last row and column are inside it, hence the - 1: a view starting at 0 and
        // 720 high ends at row 719.
        int y0 = texY(vp.y), y1 = texY(vp.y + vp.h - 1), x0 = texX(vp.x), x1 = texX(vp.x + vp.w - 1);
        auto strip = [&](SDL_Rect from, SDL_Rect to) {
            if (to.w > 0 && to.h > 0) SDL_RenderCopy(renderer, v->texture, &from, &to);
        };
        // The output's size, worked out from equal bars on both sides: x 160 and width 960 give
        // 1280.
        int outW = vp.x * 2 + vp.w, outH = vp.y * 2 + vp.h;
        // One column or row of the texture is stretched over each bar: left, right, top, then
        // bottom. A bar of no size is skipped by strip.
        strip({x0, y0, 1, y1 - y0 + 1}, {0, vp.y, vp.x, vp.h});
        strip({x1, y0, 1, y1 - y0 + 1}, {vp.x + vp.w, vp.y, outW - vp.x - vp.w, vp.h});
        strip({x0, y0, x1 - x0 + 1, 1}, {vp.x, 0, vp.w, vp.y});
        strip({x0, y1, x1 - x0 + 1, 1}, {vp.x, vp.y + vp.h, vp.w, outH - vp.y - vp.h});
        return true;
    }

    // A sprite a script switched to this frame is being rasterised or read from the disk cache: waiting the moment
    // that takes, within a budget a frame, draws the frame whole.
    ArtCache::Version* waitFor(const DrawItem& item, float width) {
        if (waitLeft <= 0) return nullptr;
        ArtCache::Image* img = cache.image(item.collection, item.name);
        // Failed art will not come, and waiting for it would use up the time other sprites need.
        if (img->failed || img->versions.empty()) return nullptr;
        double start = seconds();
        cache.waitReady(waitLeft);
        // The time really spent is taken off: after a wait of 0.02 s, the frame's other sprites
        // share the remaining 0.01 s.
        waitLeft -= seconds() - start;
        return cache.texture(item.collection, item.name, width, false);
    }

    // Draws one line, outline first so that the fill covers its inner part. The texture is made
    // for the size before scaling and stretched by the copy, so text that only changes scale keeps
    // its cache entry.
    void drawTextAt(std::string_view s, float cx, float cy, float scaleX, float scaleY, float angle, float size,
                    Rgba color, Rgba outline, float outlineWidth, float ppu) {
        if (s.empty() || color.a <= 0 || size <= 0) return;
        // The size is the height of the capitals in world units. At 72 pixels a unit, size 0.5 is
        // 36 pixels; with capitals 0.72 of a point size, that asks for 50 points. The limits keep
        // tiny or huge text within a usable font size.
        int points = std::clamp(static_cast<int>(std::lround(size * ppu / texts.capHeight())), 1, 1000);
        // A wanted outline is at least one pixel wide, however small the view.
        int outlinePx =
            outlineWidth > 0 && outline.a > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
        TextCache::Entry* t = texts.text(s, points, outlinePx);
        if (!t) return;
        // The pivot is the middle of the capitals, so the text sits centred on its position.
        if (t->outline) {
            // The outline's texture has a border of outlinePx around the text, so its pivot moves
            // by as much: for a fill 100 wide and a border of 3, x is 53 where the fill has 50.
            // Both then meet on the same point.
            SDL_FPoint pivot{(t->fw / 2.0f + outlinePx) * scaleX, (t->capMid + outlinePx) * scaleY};
            // Multiplied by the fill's alpha, so that both fade together.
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
        float angle = -std::atan2(mat.b, mat.a) * kRadToDeg;
        // Without a box the text is one line at its own size; a box with either side above zero
        // goes through the fitting below, which may choose another size.
        if (item.box.x <= 0 && item.box.y <= 0) {
            toPixels(vp, ppu, mat.tx, mat.ty, cx, cy);
            drawTextAt(item.name, cx, cy, sx, std::fabs(sy), angle, item.textSize, item.tint, item.outline,
                       item.outlineWidth, ppu);
            return;
        }
        const TextLines& fit = texts.fitted(item.name, item.textSize, item.box);
        for (std::size_t i = 0; i < fit.lines.size(); ++i) {
            float dy = fit.lineY(i);
            // The line's offset follows the matrix's second column, so the lines of a turned label
            // stay stacked along its own upright axis. After a quarter turn that column is (-1,
            // 0), and an offset of 1 moves the line one unit left.
            toPixels(vp, ppu, mat.tx + mat.c * dy, mat.ty + mat.d * dy, cx, cy);
            drawTextAt(fit.lines[i], cx, cy, sx, std::fabs(sy), angle, fit.size, item.tint, item.outline,
                       item.outlineWidth, ppu);
        }
    }

    void drawParticles(const ParticleSystem& ps, const Viewport& vp, float ppu) {
        if (ps.particles().empty()) return;
        particleArt.clear();
        // One lookup for each art name, in the order p.art counts them. Missing art leaves a null,
        // and its particles are skipped without waiting.
        for (const std::string& name : ps.artNames())
            particleArt.push_back(cache.texture("particles", name, ArtCache::kParticlePx, false));
        for (const Particle& p : ps.particles()) {
            if (p.art < 0 || p.art >= static_cast<int>(particleArt.size()) || p.color.a <= 0) continue;
            ArtCache::Version* v = particleArt[static_cast<std::size_t>(p.art)];
            if (!v) continue;
            float w = p.size * ppu;
            // The height follows the texture's shape: 20 pixels wide from a 128 x 64 texture gives
            // 10.
            float h = w * static_cast<float>(v->texH) / static_cast<float>(v->texW);
            // Less than half a pixel wide would hardly show, so the copy is saved.
            if (w < 0.5f) continue;
            float cx, cy;
            toPixels(vp, ppu, p.position.x, p.position.y, cx, cy);
            if (offView(vp, cx, cy, w, h)) continue;
            drawImage(*v, cx, cy, w, h, -p.rotation, SDL_FLIP_NONE, p.color, 1.0f);
        }
    }

    void fill(Rgba color, const Viewport& vp) {
        if (color.a <= 0) return;
        // draw() leaves the blend mode at none after clearing; without this, a half-transparent
        // fill would hide the scene.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
        SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
        SDL_RenderFillRect(renderer, &r);
    }

    void draw(const DrawList& list, const Viewport& vp) {
        cache.collect();
        ++frame;
        // The waiting budget is renewed each frame, whatever the last one used.
        waitLeft = kSwitchWait;
        // The caches get the new number before any lookup of this frame, so that idle time is
        // counted from it.
        cache.setFrame(frame);
        texts.setFrame(frame);
        // The last draw left the clip on the view, which would cut off the strips drawn into the
        // bars.
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, channel(palette::outline.r), channel(palette::outline.g), channel(palette::outline.b), 255);
        // Covers the whole output; the bars keep this colour when no backdrop is found.
        SDL_RenderClear(renderer);
        Rgba bg = list.background;
        SDL_SetRenderDrawColor(renderer, channel(bg.r), channel(bg.g), channel(bg.b), 255);
        SDL_Rect view{vp.x, vp.y, vp.w, vp.h};
        SDL_RenderFillRect(renderer, &view);
        float ppu = pixelsPerUnit(vp);
        askShown(list, ppu);
        // Must come before clip(), as it draws outside the view.
        extendBackdrop(list, vp, ppu);
        clip(vp);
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
        if (frame % kTextIdleCheck == 0) {
            texts.dropIdle();
            // The sweep comes every 300 frames, so art goes somewhat later than its limit: last
            // used at frame 100, it survives the sweep at 600 and goes at 900. Memory is given
            // back only when something was dropped, since trimming the heap takes time.
            if (cache.dropIdle(kArtIdleFrames) > 0) giveBackFreedMemory();
        }
        pictures.dropIdle(frame);
    }
};

SdlDraw::SdlDraw(SDL_Renderer* renderer, const ArtLibrary& art, std::filesystem::path cacheDir, int threads, Log log)
    : impl_(std::make_unique<Impl>(renderer, art, std::move(cacheDir), threads, orStderr(std::move(log)))) {}

// Defined here, where Impl is complete; the unique_ptr could not delete it from the header.
SdlDraw::~SdlDraw() = default;

// Asks and returns at once; true means that nothing is left to make.
bool SdlDraw::prepare(const ArtWants& wants, const Viewport& vp) {
    impl_->cache.prepare(wants, pixelsPerUnit(vp));
    return ready();
}

void SdlDraw::prepareCollection(const std::string& collection, const Viewport& vp) {
    impl_->cache.collect();
    impl_->cache.prepareCollection(collection, 1.0f, pixelsPerUnit(vp));
}

// Holds for every later draw, in place of kShowWait.
void SdlDraw::waitForShown(double maxSeconds) { impl_->showWait = maxSeconds; }

bool SdlDraw::ready() const { return impl_->cache.pending() == 0; }

bool SdlDraw::waitReady(double maxSeconds) { return impl_->cache.waitReady(maxSeconds); }

void SdlDraw::draw(const DrawList& list, const Viewport& vp) { impl_->draw(list, vp); }

// Kept apart from draw(), so that a screenshot can be taken between the two.
void SdlDraw::present() { SDL_RenderPresent(impl_->renderer); }

double SdlDraw::rasterSeconds() const { return impl_->cache.rasterSeconds(); }

int SdlDraw::rasterCount() const { return impl_->cache.rasterCount(); }

std::size_t SdlDraw::textureBytes() const { return impl_->cache.textureBytes(); }

// Returns an empty string when the picture is written, otherwise the reason it was not. Needs no
// window: a software renderer draws straight into a surface in memory.
std::string paintToPng(const ArtLibrary& art, const std::filesystem::path& cacheDir, int width, int height,
                       const std::string& path, SdlDraw::Log log, const Paint& paint) {
    if (width <= 0 || height <= 0)
        return "cannot draw " + path + ": bad size " + std::to_string(width) + "x" + std::to_string(height);
    // Only a regular file is ever replaced: a folder, link or device there stays.
    if (std::string refused = refusedTarget(path); !refused.empty()) return "cannot write " + refused;
    // SDL_Init(0) starts no video, so this also works without a display; an SDL already running is
    // left as it is.
    if (!SDL_WasInit(0) && SDL_Init(0) != 0) return "cannot draw " + path + ": " + SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return "cannot draw " + path + ": " + SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // The message is copied before the surface is freed, as a later SDL call may replace it.
        std::string error = "cannot draw " + path + ": " + SDL_GetError();
        SDL_FreeSurface(surface);
        return error;
    }
    {
        // The inner block ends the SdlDraw, and the textures in its caches, before the renderer
        // they belong to is destroyed.
        SdlDraw draw(renderer, art, cacheDir, 0, std::move(log));
        // A still has no next frame in which late art could appear, so it waits far longer than
        // the game does.
        draw.waitForShown(kPictureWait);
        paint(draw, letterbox(width, height));
        // SDL may hold drawing commands back in a batch; the flush puts them into the surface
        // before it is encoded.
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);

    // Encoded in memory and written by replaceFile: on a full disk the old picture stays whole.
    std::string error;
    std::vector<unsigned char> png;
    // Either failure leaves its reason in error, which is the result; a failed encoding does not
    // touch the file.
    if (encodePng(surface, png, error) && !replaceFile(path, bytesOf(png), error)) png.clear();
    SDL_FreeSurface(surface);
    return error;
}

std::string renderToPng(const Runtime& rt, const ArtLibrary& art, const std::filesystem::path& cacheDir, int width,
                        int height, const std::string& path, SdlDraw::Log log) {
    // Capturing rt by reference is fine because paint runs before paintToPng returns.
    return paintToPng(art, cacheDir, width, height, path, std::move(log), [&rt](SdlDraw& draw, const Viewport& vp) {
        draw.prepare(wantedArt(rt), vp);
        // If the time runs out, the picture is still drawn with what is ready.
        draw.waitReady(10.0);
        DrawList list;
        buildDrawList(rt, list);
        draw.draw(list, vp);
    });
}

}  // namespace pf
