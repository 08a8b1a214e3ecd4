// The game in a web browser: the app's loop around one pf::Game on the page's
// devices. The page's script calls in here: pf_frame from requestAnimationFrame,
// pf_pointer from the canvas's pointer events, pf_resize when the window or its
// pixel ratio changes. With the page's "step" option the game moves only when a
// test asks (pf_run runs headless-runner script lines on the live game), while
// the page still draws every frame and the pointer still comes through it.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/gate.hpp"
#include "app/core/i18n.hpp"
#include "app/core/script.hpp"
#include "app/core/settings.hpp"
#include "app/core/shell.hpp"
#include "platform/art.hpp"
#include "platform/draw_list.hpp"
#include "platform/file_io.hpp"
#include "platform/null/null_services.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/web/web_capture.hpp"
#include "platform/web/web_pictures.hpp"
#include "platform/web/web_draw.hpp"
#include "platform/web/web_links.hpp"

EM_JS(char*, pf_js_load_settings, (), {
    const text = pfWeb.loadSettings();
    if (!text) return 0;  // nothing kept yet
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});
EM_JS(void, pf_js_save_settings, (const char* text), { pfWeb.saveSettings(UTF8ToString(text)); });
EM_JS(char*, pf_js_languages, (), {
    const text = (navigator.languages || [navigator.language || ""]).join(":");
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});
EM_JS(void, pf_js_log, (const char* line), { pfWeb.log(UTF8ToString(line)); });
EM_JS(void, pf_js_download, (), { pfWeb.download(); });
EM_JS(int, pf_js_first_frame_shown, (), { return pfWeb.firstFrameMs !== null ? 1 : 0; });

namespace pf {

namespace {

// What the gate lets through when a grown-up asks for the picture; never a link.
const std::string kDownloadRequest = "download";

// The page's platform half for the shell: the sound's mute, and the settings kept in the page's storage.
class WebApp : public ShellPlatform {
public:
    WebApp(Settings settings, std::vector<std::string> notes, bool stepped)
        : settings_(std::move(settings)), stepped_(stepped) {
        audio_ = std::make_unique<WebAudio>(settings_.musicVolume, settings_.effectsVolume, settings_.mute);
        deviceLinks_ = std::make_unique<WebLinks>([this](const std::string& l) { log(l); });
        capture_ = std::make_unique<WebCapture>([this](const std::string& l) { log(l); });
        pictures_ = std::make_unique<WebPictures>();
        Services services{audio_.get(), deviceLinks_.get(), nullptr, capture_.get(), &cursor_, pictures_.get()};
        shell_ = std::make_unique<Shell>(
            Shell::Options{.assets = "/assets",
                           .settings = settings_,
                           .checks = {.seed = std::random_device{}(), .logPrefix = "web"}},
            services, *this, [this](const std::string& l) { log(l); });
        audio_->useSounds(shell_->game().sounds());
        Runtime& rt = shell_->runtime();
        rt.addLogSink([](const std::string& line) { pf_js_log(line.c_str()); });
        for (const std::string& note : notes) rt.log(note);
        draw_ = std::make_unique<WebDraw>(shell_->game().art());
        // The frame that asks for a picture is the one in it, as in the headless runner, even when a
        // test steps many frames between two of the page's.
        rt.onFrameEnd([this] {
            capture_->deliver();
            if (capture_->pending()) present(lastNow_, false);
        });
    }

    // The pictures of the first scene's art folders are read and start loading before the scene is built, a slice of
    // them a call (the scene's check needs each one's size, the first frame each one loaded): in the launch's own
    // task they held the page too long, the browser compiling each of the game's functions as it first runs. The
    // first calls read the scene file for its folders and list them. True while there is more to do.
    bool prepare() {
        if (!scanned_) {
            scanned_ = true;
            std::string text, error;
            if (readSmallFile(shell_->game().sceneFile(0), kMaxSceneFileBytes, text, error))
                collectFolders(nlohmann::json::parse(text, nullptr, false), folders_);
            return true;
        }
        if (!folders_.empty()) {
            for (const std::string& folder : folders_)
                if (const std::vector<std::string>* names = shell_->game().art().collection(folder))
                    for (const std::string& name : *names) toLoad_.emplace_back(folder, name);
            folders_.clear();
            return !toLoad_.empty();
        }
        double until = emscripten_get_now() + kPrepareSliceMs;
        while (!toLoad_.empty()) {
            draw_->preload(toLoad_.back().first, toLoad_.back().second);
            toLoad_.pop_back();
            if (emscripten_get_now() > until) break;
        }
        return !toLoad_.empty();
    }

    bool launch() {
        std::string error;
        if (!shell_->launch(error)) {
            log("web: " + error);
            return false;
        }
        return true;
    }

    Runtime& rt() { return shell_->runtime(); }
    GrownUpGate& gate() { return shell_->checks().gate(); }
    const GrownUpGate& gate() const { return shell_->checks().gate(); }

    bool muted() const override { return audio_->muted(); }
    void setMuted(bool muted) override { audio_->setMuted(muted); }
    // The mute and the grown-ups' switches are kept in the page's storage for the next visit.
    void keep(const std::string& key, bool on) override {
        if (key == "mute") settings_.mute = on;
        if (key == "tap_mode") settings_.tapMode = on;
        if (key == "switch") settings_.switchScan = on;
        pf_js_save_settings(formatSettings(settings_).c_str());
    }

    void resize(int cssW, int cssH, int pixelW, int pixelH) {
        viewChanged_ = true;
        geometry_ = {cssW, cssH, pixelW, pixelH};
        vp_ = letterbox(pixelW, pixelH);
        if (vp_.w > 0 && vp_.h > 0) rt().camera().setViewSize(static_cast<float>(vp_.w), static_cast<float>(vp_.h));
    }

    void frame(double nowMs) {
        double now = nowMs / 1000.0;
        double elapsed = last_ < 0 ? 0 : now - last_;
        last_ = now;
        // While a new scene is held for its art the game waits; the wait is not game time.
        if (!stepped_ && !hidden_ && !covered_ && !shell_->holding()) shell_->advance(elapsed);
        shell_->poll();
        pollDownload();
        // The page covering the game (which waits) hides its canvas: once the first frame is on it, it is drawn again
        // only when the view changes, so a page left covered does no work a frame.
        if (!covered_ || viewChanged_ || !pf_js_first_frame_shown()) {
            present(now);
            viewChanged_ = false;
        }
        // The first frame comes first: the sounds follow it, a little each frame.
        if (drawn_ > 0 && !shell_->holding()) audio_->poll();
    }

    void pointer(int kind, int source, int finger, float x, float y) {
        RawPointer raw{
            static_cast<PointerKind>(kind), source == 1 ? PointerSource::touch : PointerSource::mouse, finger, {x, y}};
        shell_->pointer(raw, geometry_);
        // Inside the page's pointer event, so a link the grown-up let through may open a tab.
        if (raw.kind == PointerKind::release) {
            shell_->poll();
            pollDownload();
        }
    }

    void setStepped(bool stepped) { stepped_ = stepped; }

    // A key (by SDL's name, "Space") or a gamepad's button (by SDL's name, "a") for the focus; never
    // under the grown-ups' check.
    void focusKey(const std::string& name, bool down, bool pad) { shell_->key(name, down, pad); }

    void key(int code) {
        switch (code) {
        case 1: shell_->muteKey(); break;
        case 2: shell_->backKey(); break;
        }
    }

    void setHidden(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        audio_->setSuspended(hidden_ || covered_);
        log(hidden ? "web: page hidden, game and sound paused" : "web: page shown, game and sound go on");
    }

    // The page covers the game: the picture asking to turn the phone, the grown-ups' pictures page.
    void setCovered(bool covered) {
        if (covered == covered_) return;
        covered_ = covered;
        audio_->setSuspended(hidden_ || covered_);
        log(covered ? "web: the page covers the game, game and sound paused"
                    : "web: the game shows again, game and sound go on");
    }

    void askDownload() {
        if (gate().isOpen()) return;
        log("web: the picture's download waits for a grown-up");
        downloadAsked_ = true;
        gate().open(Unlock::download, kDownloadRequest);
    }

    void captureDone(int id, const std::string& error) { capture_->finished(id, error); }
    void albumListed(const std::string& names) { pictures_->listed(names); }

    std::string run(const std::string& text) {
        std::istringstream in(text);
        std::ostringstream err;
        ScriptHooks hooks;
        hooks.dump = [this] { return dump(); };
        // The script's taps and frames go through the check as the page's own do.
        hooks.pointer = [this](const PointerEvent& e) { shell_->route(e); };
        hooks.step = [this] { shell_->step(); };
        hooks.screenshot = [](const std::string&) { return std::string("the page takes its own screenshots"); };
        int code = runScript(rt(), in, "script", hooks, err);
        return code == 0 ? "" : err.str();
    }

    // Where an object's collider centre is on the page, in CSS pixels from the canvas's top left.
    // "gate:hold", "gate:key0".."gate:key9" and "gate:enter" are the grown-up gate's lock, digit keys and tick.
    std::string pointOf(const std::string& name) {
        if (name == "gate:hold") return pointAt(GrownUpGate::holdButton().centre.x, GrownUpGate::holdButton().centre.y);
        if (name.rfind("gate:key", 0) == 0 && name.size() == 9 && name[8] >= '0' && name[8] <= '9') {
            Vec2 c = GrownUpGate::keyButton(name[8] - '0').centre;
            return pointAt(c.x, c.y);
        }
        if (name == "gate:enter") {
            Vec2 c = GrownUpGate::keyButton(GrownUpGate::kEnter).centre;
            return pointAt(c.x, c.y);
        }
        GameObject* o = rt().tryFind(name);
        if (!o) return "";
        Vec3 w = o->tryCollider() ? o->tryCollider()->worldCentre(*o) : o->position();
        return pagePoint(rt().camera().worldToScreen(w));
    }

    std::string pointAt(float x, float y) { return pagePoint(rt().camera().worldToScreen({x, y, 0})); }

    std::string dump() { return withGate(dumpState(rt()), gate()); }

    // What the page's tests ask about: frames drawn, the packed items, and the gate with its right answer.
    std::string stats() const {
        int right = gate().isOpen() ? gate().rightAnswer() : -1;
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "{\"frames\": %ld, \"items\": %zu, \"scene\": %d, \"holding\": %s, \"gate\": %d, "
                      "\"rightAnswer\": %d}",
                      drawn_, draw_->packedItems(), shell_->runtime().currentScene(), shell_->holding() ? "true" : "false",
                      static_cast<int>(gate().state()), right);
        return buf;
    }

private:
    static constexpr double kPrepareSliceMs = 2;

    // The art folders a scene names ("collection"), whatever object or part names them.
    static void collectFolders(const nlohmann::json& j, std::set<std::string>& folders) {
        if (j.is_object())
            if (auto c = j.find("collection"); c != j.end() && c->is_string()) folders.insert(c->get<std::string>());
        if (j.is_structured())
            for (const nlohmann::json& v : j) collectFolders(v, folders);
    }

    void log(const std::string& line) { shell_ ? shell_->runtime().log(line) : pf_js_log(line.c_str()); }

    std::string pagePoint(Vec2 view) const {
        Vec2 page = viewToWindow(view, geometry_.windowWidth, geometry_.windowHeight, geometry_.outputWidth,
                                 geometry_.outputHeight);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f %.2f", page.x, page.y);
        return buf;
    }

    void present(double now, bool mayHold = true) {
        lastNow_ = now;
        if (!shell_->draw(*draw_, vp_, {.now = now, .mayHold = mayHold}))
            return;  // held: the canvas keeps the last frame
        ++drawn_;
        capture_->afterDraw(vp_);
    }

    void pollDownload() {
        if (!downloadAsked_ || gate().isOpen()) return;
        downloadAsked_ = false;
        if (std::optional<std::string> approved = gate().takeApproved(); approved && *approved == kDownloadRequest) {
            log("web: a grown-up downloads the picture");
            pf_js_download();
        } else {
            log("web: the gate closed, no download");
        }
    }

    Settings settings_;
    bool stepped_;
    NullCursor cursor_;
    std::unique_ptr<WebAudio> audio_;
    std::unique_ptr<WebLinks> deviceLinks_;
    std::unique_ptr<WebCapture> capture_;
    std::unique_ptr<WebPictures> pictures_;  // before the shell, which holds it
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<WebDraw> draw_;
    WindowGeometry geometry_;
    Viewport vp_;
    bool downloadAsked_ = false;
    bool hidden_ = false;
    bool covered_ = false;
    bool viewChanged_ = false;
    double last_ = -1;
    double lastNow_ = 0;
    long drawn_ = 0;
    bool scanned_ = false;
    std::set<std::string> folders_;
    std::vector<std::pair<std::string, std::string>> toLoad_;  // (folder, picture)
};

std::unique_ptr<WebApp> app;
std::string answer;  // the text last handed to the page

const char* hand(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace

}  // namespace pf

using pf::app;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pf_start(int stepped) {
    pf::Settings settings;
    std::vector<std::string> notes;
    char* languages = pf_js_languages();
    std::string browser = languages ? languages : "";
    std::free(languages);
    if (char* text = pf_js_load_settings()) {
        pf::parseSettings(text, "localStorage", settings, notes);
        std::free(text);
        pf::useLanguage("/locale", pf::browserCandidates(settings.language, browser), notes);
    } else {
        pf::useLanguage("/locale", pf::browserCandidates("", browser), notes);
        pf_js_save_settings(pf::formatSettings(settings).c_str());
    }
    settings.kiosk = false;  // a browser tab has no fullscreen a child cannot leave
    app = std::make_unique<pf::WebApp>(settings, notes, stepped != 0);
}

// Called in tasks of their own after pf_start's until it gives 0; then the first scene, in a task of its own, so that
// none holds the page long.
EMSCRIPTEN_KEEPALIVE int pf_prepare() { return app && app->prepare() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int pf_launch() { return app && app->launch() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void pf_resize(int cssW, int cssH, int pixelW, int pixelH) {
    if (app) app->resize(cssW, cssH, pixelW, pixelH);
}
EMSCRIPTEN_KEEPALIVE void pf_frame(double nowMs) {
    if (app) app->frame(nowMs);
}
EMSCRIPTEN_KEEPALIVE void pf_pointer(int kind, int source, int finger, float x, float y) {
    if (app) app->pointer(kind, source, finger, x, y);
}
EMSCRIPTEN_KEEPALIVE void pf_stepped(int stepped) {
    if (app) app->setStepped(stepped != 0);
}
EMSCRIPTEN_KEEPALIVE void pf_key(int code) {
    if (app) app->key(code);
}
EMSCRIPTEN_KEEPALIVE void pf_focus_key(const char* name, int down, int pad) {
    if (app && name) app->focusKey(name, down != 0, pad != 0);
}
EMSCRIPTEN_KEEPALIVE void pf_hidden(int hidden) {
    if (app) app->setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void pf_covered(int covered) {
    if (app) app->setCovered(covered != 0);
}
EMSCRIPTEN_KEEPALIVE void pf_ask_download() {
    if (app) app->askDownload();
}
EMSCRIPTEN_KEEPALIVE void pf_capture_done(int id, const char* error) {
    if (app) app->captureDone(id, error ? error : "");
}
EMSCRIPTEN_KEEPALIVE void pf_album_listed(const char* names) {
    if (app) app->albumListed(names ? names : "");
}
EMSCRIPTEN_KEEPALIVE const char* pf_run(const char* script) {
    return pf::hand(app ? app->run(script) : "the game has not started");
}
EMSCRIPTEN_KEEPALIVE const char* pf_point_of(const char* name) { return pf::hand(app ? app->pointOf(name) : ""); }
EMSCRIPTEN_KEEPALIVE const char* pf_point_at(float x, float y) { return pf::hand(app ? app->pointAt(x, y) : ""); }
EMSCRIPTEN_KEEPALIVE const char* pf_dump() { return pf::hand(app ? app->dump() : ""); }
EMSCRIPTEN_KEEPALIVE const char* pf_stats() { return pf::hand(app ? app->stats() : "{}"); }
}
