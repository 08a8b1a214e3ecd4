#include "app/core/shell.hpp"

#include "app/core/demo.hpp"
#include "app/core/gate_overlay.hpp"
#include "app/core/muted_sign.hpp"
#include "game/guide.hpp"

namespace pf {

namespace {

GrownUpChecks::Options checksOf(const Shell::Options& o) {
    GrownUpChecks::Options c = o.checks;
    c.gate = o.settings.grownUpGate;
    c.kiosk = o.settings.kiosk;
    c.tapMode = o.settings.tapMode;
    c.switchScan = o.settings.switchScan;
    c.scanSeconds = o.settings.scanSeconds;
    return c;
}

}  // namespace

Shell::Shell(Options options, Services services, ShellPlatform& platform, Log log)
    : options_(std::move(options)),
      platform_(platform),
      log_(std::move(log)),
      checks_(*services.links, checksOf(options_), log_) {
    services.links = &checks_.links();
    if (services.pictures) {
        pictures_ = std::make_unique<GatedPictures>(*services.pictures,
                                                    options_.settings.grownUpGate ? &checks_.gate() : nullptr, log_);
        services.pictures = pictures_.get();
    }
    game_ = std::make_unique<Game>(options_.assets, services, storeIdentityOf(options_.settings));
}

Shell::~Shell() {
    demo_.reset();
    mutedSign_.reset();
    game_.reset();
}

bool Shell::launch(std::string& error) {
    const Settings& s = options_.settings;
    if (s.adverts) game_->useHouseAdverts();
    if (!game_->launch(error)) return false;
    if (s.tapMode) {
        game_->useTapMode(true);
        tracker_.hoverMoves = true;
    }
    checks_.attach(*game_);
    if (s.switchScan) game_->useSwitch(true, s.scanSeconds);
    if (Guide* guide = Guide::of(runtime())) guide->focus.setAcceptSeconds(s.acceptSeconds);
    if (options_.demo) demo_ = std::make_unique<DemoPlayer>(runtime());
    checks_.showTapSwitch(!demo_);
    mutedSign_ = std::make_unique<MutedSign>(runtime(), [this] { toggleMute(); });
    mutedSign_->show(platform_.muted());
    return true;
}

void Shell::step() {
    if (noticeSteps_ > 0) --noticeSteps_;
    if (checks_.step()) return;
    if (demo_) demo_->beforeFrame();
    runtime().frame();
}

void Shell::advance(double elapsed) {
    for (int n = clock_.due(elapsed); n > 0; --n) step();
}

// After the grown-up check the switches act at once (the game has them already): the mouse's moves with no
// button held, and the setting for the next run. A grown-up who closed the kiosk ends the app.
void Shell::poll() {
    GrownUpChecks::Polled polled = checks_.poll();
    if (pictures_) pictures_->poll();
    if (polled.quit) quit_ = true;
    if (polled.tapModeChanged) {
        tracker_.hoverMoves = checks_.tapSwitch().on();
        platform_.keep("tap_mode", checks_.tapSwitch().on());
    }
    if (polled.switchScanChanged) platform_.keep("switch", checks_.scanSwitch().on());
}

// A real tap or key hands the game back: the demo's finger goes and the menu starts afresh.
bool Shell::endDemo() {
    if (!demo_) return false;
    demo_.reset();
    checks_.showTapSwitch(true);
    Runtime& rt = runtime();
    rt.log("demo: ended by the player");
    if (rt.pointerDown()) rt.pushPointer({PointerKind::release, rt.pointerScreen(), PointerSource::script});
    rt.loadScene(0);
    return true;
}

void Shell::pointer(const RawPointer& raw, const WindowGeometry& geometry) {
    if (raw.kind == PointerKind::press && endDemo()) return;
    if (std::optional<PointerEvent> p = tracker_.feed(raw, geometry)) route(*p);
}

// The notice takes a pointer that goes down while it shows, to its release; then the checks; the game the rest.
void Shell::route(const PointerEvent& e) {
    if (e.kind == PointerKind::press) noticeHasPointer_ = noticeSteps_ > 0 && !checks_.gate().isOpen();
    if (noticeHasPointer_) {
        // A tap anywhere puts the notice away, and does nothing else.
        if (e.kind == PointerKind::release) {
            noticeHasPointer_ = false;
            noticeSteps_ = 0;
        }
        return;
    }
    if (!checks_.pointer(e)) runtime().pushPointer(e);
}

// The focus is the child's; the grown-ups' check takes no keys of it.
void Shell::key(const std::string& name, bool down, bool pad) {
    if (down && endDemo()) return;
    std::optional<PadKey> k = pad ? padKeyOfButton(name) : padKeyNamed(name);
    Guide* guide = Guide::of(runtime());
    if (k && guide && !checks_.gate().isOpen()) guide->focus.key(runtime(), *k, down);
}

bool Shell::takeQuit() {
    bool asked = quit_;
    quit_ = false;
    return asked;
}

void Shell::quitKey() {
    if (options_.settings.kiosk)
        checks_.askToQuit();
    else
        quit_ = true;
}

void Shell::fullscreenKey() {
    if (endDemo() || options_.settings.kiosk) return;
    platform_.setFullscreen(!platform_.fullscreen());
    remember("fullscreen", platform_.fullscreen());
}

void Shell::muteKey() {
    if (!endDemo()) toggleMute();
}

void Shell::toggleMute() {
    platform_.setMuted(!platform_.muted());
    runtime().log(platform_.muted() ? "sound: muted" : "sound: on");
    remember("mute", platform_.muted());
    mutedSign_->show(platform_.muted());
}

void Shell::backKey() {
    if (endDemo()) return;
    checks_.cancel();
    if (platform_.fullscreen() && !options_.settings.kiosk) {
        platform_.setFullscreen(false);
        remember("fullscreen", false);
    }
}

// The player's F11 and M are kept for the next run; a kiosk keeps the settings its grown-up wrote.
void Shell::remember(const std::string& key, bool on) {
    if (!options_.settings.kiosk) platform_.keep(key, on);
}

bool Shell::draw(FrameRenderer& renderer, const Viewport& vp, const Frame& frame) {
    wantedArt(wants_);
    bool ready = renderer.prepare(wants_, vp);
    if (!ready && frame.artWait > 0) ready = renderer.waitReady(frame.artWait);
    if (frame.mayHold && sceneChanged() && !ready) {
        if (holdSince_ < 0) holdSince_ = frame.now;
        if (frame.now - holdSince_ < kArtWait) return false;
    }
    holdSince_ = -1;
    sceneShown();
    buildDrawList(runtime(), list_);
    checks_.addOverlay(list_);
    // A short word for the grown-up who asked for a store page that did not open; a tap or six seconds put it away.
    if (noticeSteps_ > 0) addStoreNotice(list_);
    renderer.draw(list_, vp);
    return true;
}

void Shell::wantedArt(ArtWants& out) const {
    pf::wantedArt(runtime(), out);
    out.collection("common");
    if (options_.settings.adverts) out.collection("adverts");  // a card can come up any time
}

}  // namespace pf
