// phonefixer: the game in a window, or with --headless a script driving it with no window and no sound.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/core/demo.hpp"
#include "app/core/folded_log.hpp"
#include "app/core/game.hpp"
#include "app/core/i18n.hpp"
#include "app/core/identity.hpp"
#include "app/core/rotating_log.hpp"
#include "app/core/script.hpp"
#include "app/core/settings.hpp"
#include "app/core/shell.hpp"
#include "app/window.hpp"
#include "game/sounds.hpp"
#include "platform/file_io.hpp"
#include "platform/picture_folder.hpp"
#include "platform/null/null_services.hpp"
#include "platform/sdl/draw.hpp"
#include "platform/sdl/system_info.hpp"
#include "platform/sdl/window.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// The headless runner's links: nothing opens, each request is one log line.
class RecordingLinks : public NullLinks {
public:
    void open(const std::string& url) override {
        NullLinks::open(url);
        if (rt) rt->log("link: " + url);
    }
    Runtime* rt = nullptr;
};

// A copy of a written picture in the pictures folder, named by the date and time; empty or the reason it failed.
std::string copyToPictures(const fs::path& picture, const fs::path& pictures) {
    std::error_code ec;
    fs::create_directories(pictures, ec);
    std::string bytes, error;
    if (ec) error = ec.message();
    if (error.empty() && readSmallFile(picture, 64u << 20, bytes, error))
        writeDatedFile(pictures, identity::kTitle, ".png", bytes, error);
    return error.empty() ? "" : "picture not copied to " + pictures.string() + ": " + error;
}

// The headless runner's captures: the frame that asked is drawn into the data
// folder at the screenshot size when it ends, and copied to the pictures folder if one is set.
class HeadlessCapture : public ScreenCapture {
public:
    HeadlessCapture(fs::path folder, fs::path cacheDir, int width, int height, fs::path pictures)
        : folder_(std::move(folder)),
          cacheDir_(std::move(cacheDir)),
          width_(width),
          height_(height),
          pictures_(std::move(pictures)) {}
    void capture(const std::string& fileName, Done done) override {
        bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                     fileName.find_first_of("/\\") == std::string::npos;
        if (!plain) {
            std::string error = "capture: refused \"" + fileName + "\", not a plain file name";
            if (done)
                finished_.push_back({std::move(done), error});
            else if (rt_)
                rt_->log(error);
            return;
        }
        pending_.push_back({fileName, std::move(done)});
    }
    std::string dataFolder() const override { return folder_.string(); }

    void attach(Game& game) {
        rt_ = &game.runtime();
        game.runtime().onFrameEnd([this, &game] { endOfFrame(game); });
    }

private:
    struct Request {
        std::string name;
        Done done;
    };
    struct Outcome {
        Done done;
        std::string error;
    };

    // The completions of the last frame's captures come first, so they arrive a frame after the picture, as in the
    // window.
    void endOfFrame(Game& game) {
        std::vector<Outcome> outcomes;
        outcomes.swap(finished_);
        for (Outcome& o : outcomes) o.done(o.error);
        for (Request& r : pending_) {
            fs::path path = folder_ / r.name;
            std::error_code ec;
            fs::create_directories(folder_, ec);
            std::string error = ec ? "cannot create " + folder_.string() + ": " + ec.message() : refusedTarget(path);
            if (error.empty())
                error = renderToPng(game.runtime(), game.art(), cacheDir_, width_, height_, path.string(),
                                    [this](const std::string& line) { rt_->log(line); });
            if (error.empty()) {
                rt_->log("capture: saved " + path.string());
                if (!pictures_.empty())
                    if (std::string copy = copyToPictures(path, pictures_); !copy.empty()) rt_->log(copy);
            }
            if (r.done)
                finished_.push_back({std::move(r.done), error.empty() ? "" : "capture: " + error});
            else if (!error.empty())
                rt_->log("capture: " + error);
        }
        pending_.clear();
    }

    fs::path folder_;
    fs::path cacheDir_;
    int width_;
    int height_;
    fs::path pictures_;
    Runtime* rt_ = nullptr;
    std::vector<Request> pending_;
    std::vector<Outcome> finished_;
};

// $XDG_DATA_HOME/Phone Fixer (else ~/.local/share/Phone Fixer), named as the pictures folder is. The folder
// earlier versions used goes on being read and written while the new one does not exist, so nothing is lost.
fs::path dataFolder(const Settings& settings) {
    if (!settings.dataDir.empty()) return expandHome(settings.dataDir);
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    if (base.empty()) return "./data";
    std::error_code ec;
    fs::path folder = base / identity::kTitle, earlier = base / identity::kEarlierDataFolder;
    if (!fs::exists(folder, ec) && fs::is_directory(earlier, ec)) return earlier;
    return folder;
}

// Where copies of the screenshots go: the setting's folder, none for "off", else the user's pictures folder.
fs::path picturesFolder(const std::string& setting) {
    if (setting == "off") return {};
    if (!setting.empty()) return expandHome(setting);
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return fs::path(xdg) / identity::kTitle;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / "Pictures" / identity::kTitle;
    return {};
}

fs::path artCache() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / identity::kFolder / "art";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / identity::kFolder / "art";
    return {};
}

struct Run {
    CommandLine cl;
    Settings settings;
    std::vector<std::string> notes;  // logged once the game exists
    fs::path assets;
    fs::path data;
    fs::path cache;
    std::vector<Runtime::LogSink> sinks;
};

// No window and no sound device, whatever the machine has; a caller's own choice wins.
void useHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

int headless(const Run& run) {
    std::string text, error;
    if (!run.cl.demo && !readSmallFile(run.cl.script, kMaxScriptFileBytes, text, error)) {
        std::cerr << "phonefixer: cannot read the script " << error << "\n";
        return 2;
    }
    std::istringstream script(text);
    NullAudio audio;
    RecordingLinks links;
    OfflineAdverts adverts;
    HeadlessCapture capture(run.data, run.cache, run.cl.shotWidth, run.cl.shotHeight,
                            run.cl.pictures ? picturesFolder(*run.cl.pictures) : fs::path());
    NullCursor cursor;
    Runtime* logTo = nullptr;
    // The album shows the copies where they are kept: the pictures folder, or the data folder without one.
    PictureFolder album(run.cl.pictures && !picturesFolder(*run.cl.pictures).empty() ? picturesFolder(*run.cl.pictures)
                                                                                     : run.data,
                        [&logTo](const std::string& line) {
                            if (logTo) logTo->log(line);
                        });
    // The headless runner has no sound to turn on, but its pictures show the sign a muted game shows.
    ShellPlatform platform;
    platform.setMuted(run.settings.mute);
    // The same shell as the window's, with the grown-ups' sums from the seed so a script replays them.
    Shell shell({.assets = run.assets, .settings = run.settings, .checks = {.seed = run.cl.seed, .logPrefix = "headless"}},
                Services{&audio, &links, &adverts, &capture, &cursor, &album}, platform, [&logTo](const std::string& line) {
                    if (logTo) logTo->log(line);
                });
    Game& game = shell.game();
    Runtime& rt = game.runtime();
    links.rt = logTo = &rt;
    for (const Runtime::LogSink& sink : run.sinks) rt.addLogSink(sink);
    for (const std::string& note : run.notes) rt.log(note);
    capture.attach(game);
    if (!shell.launch(error)) {
        std::cerr << "phonefixer: " << error << "\n";
        return 1;
    }
    if (run.cl.demo) {
        DemoPlayer demo(rt, 2);
        // Two rounds are about five minutes of game time; a stuck demo stops at half an hour.
        const std::vector<std::string> success = game.sounds().members(kSuccessSound);
        std::string ends;
        for (long frame = 0; frame < 60L * 1800 && !demo.finished(); ++frame) {
            demo.beforeFrame();
            rt.frame();
            for (const std::string& clip : rt.takeSoundsStarted())
                if (std::find(success.begin(), success.end(), clip) != success.end()) ends += " " + clip;
        }
        rt.log("demo: the jobs ended with" + ends);
        if (!demo.finished()) {
            std::cerr << "phonefixer: the demo did not come back to the menu\n";
            return 1;
        }
        return 0;
    }
    ScriptHooks hooks;
    hooks.dump = [&] { return withGate(dumpState(rt), shell.checks().gate()); };
    hooks.pointer = [&](const PointerEvent& e) { shell.route(e); };
    hooks.key = [&](const std::string& name, bool down, bool pad) { shell.key(name, down, pad); };
    hooks.step = [&] {
        shell.step();
        shell.poll();
        if (shell.takeQuit()) rt.log("headless: the script goes on without a window to close");
    };
    hooks.screenshot = [&](const std::string& path) {
        std::string refused = refusedTarget(path);
        if (!refused.empty()) return "cannot write " + refused;
        return paintToPng(
            game.art(), run.cache, run.cl.shotWidth, run.cl.shotHeight, path,
            [&rt](const std::string& line) { rt.log(line); },
            [&shell](SdlDraw& draw, const Viewport& vp) { shell.draw(draw, vp, {.mayHold = false, .artWait = 10.0}); });
    };
    return runScript(rt, script, run.cl.script, hooks, std::cerr);
}

}  // namespace
}  // namespace pf

int main(int argc, char** argv) {
    using namespace pf;
    auto started = std::chrono::steady_clock::now();
    Run run;
    std::string error;
    if (!parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), run.cl, error)) {
        std::cerr << "phonefixer: " << error << "\n"
                  << "Try phonefixer --help.\n";
        return 2;
    }
    if (run.cl.help) {
        std::cout << usage();
        return 0;
    }
    if (run.cl.version) {
        // Where a parent finds the log to send; reading the settings file could write one, so only --data-dir counts.
        Settings plain;
        applyCommandLine(run.cl, plain);
        std::cout << identity::kTitle << " " << identity::kVersion << "\n"
                  << "The window's log: " << (dataFolder(plain) / "phonefixer.log").string()
                  << " (and phonefixer.log.1 before it; the data_dir setting moves them)\n";
        return 0;
    }
    // With no HOME the account's home folder is used, so nothing lands in the working folder (SDL reads HOME too).
    if (const char* home = std::getenv("HOME"); !home || !*home)
        if (fs::path account = homeFolder(); !account.empty()) setenv("HOME", account.c_str(), 1);
    fs::path settingsFile = run.cl.settingsFile.empty() ? defaultSettingsFile() : fs::path(run.cl.settingsFile);
    run.assets = findAssets(argv[0]);
    // The desktop's language first, so a settings file written now explains itself in it.
    fs::path locale = findLocale(executablePath(argv[0]), run.assets);
    std::vector<std::string> unused;
    useLanguage(locale, languageCandidates(run.cl.language.value_or(""), environment()), unused);
    loadSettings(settingsFile, run.settings, run.notes);
    applyCommandLine(run.cl, run.settings);
    useLanguage(locale, languageCandidates(run.settings.language, environment()), run.notes);

    std::ofstream logFile;
    bool logFailed = false;
    if (!run.cl.log.empty()) {
        if (std::string refused = refusedTarget(run.cl.log); !refused.empty()) {
            std::cerr << "phonefixer: cannot write the log file: " << refused << "\n";
            return 2;
        }
        logFile.open(run.cl.log, std::ios::trunc);
        if (!logFile) {
            std::cerr << "phonefixer: cannot write the log file " << run.cl.log << "\n";
            return 2;
        }
        // A full disk is said once, on the terminal; the game goes on.
        run.sinks.push_back([&logFile, &logFailed, &run](const std::string& line) {
            if (logFailed) return;
            logFile << line << '\n' << std::flush;
            if (!logFile) {
                logFailed = true;
                std::cerr << "phonefixer: writing the log file " << run.cl.log << " failed; the rest is lost\n";
            }
        });
    }
    if (run.cl.verbose) run.sinks.push_back([](const std::string& line) { std::cout << line << std::endl; });

    if (run.cl.headless) useHeadlessDrivers();  // before the first SDL call below
    run.data = dataFolder(run.settings);
    // A window started from a menu keeps its own log, for a parent to send.
    // It starts each session with a line saying which, and folds what repeats (--log and --verbose get it all).
    std::optional<RotatingLog> kept;
    std::optional<FoldedLog> folded;
    if (run.cl.log.empty() && !run.cl.headless) {
        kept.emplace(run.data / "phonefixer.log");
        if (kept->open()) {
            kept->write(sessionLine(std::string(identity::kTitle) + " " + identity::kVersion, std::time(nullptr),
                                    systemDescription(), sdlVersion()));
            const char* home = std::getenv("HOME");
            folded.emplace([&kept](const std::string& line) { kept->write(line); }, home ? home : "");
            run.sinks.push_back([&folded](const std::string& line) { folded->write(line); });
        }
    }
    run.cache = artCache();
    // What writers killed mid-write left behind (the art cache clears its own folder).
    for (const fs::path& folder : {run.data, settingsFile.parent_path(), picturesFolder(run.settings.pictures)})
        if (!folder.empty()) removeStaleTemporaryFiles(folder);
    if (run.cl.headless) return headless(run);

    AppConfig config;
    config.settings = run.settings;
    config.renderer = run.cl.renderer;
    config.assets = run.assets;
    config.cacheDir = run.cache;
    config.dataDir = run.data;
    config.picturesDir = picturesFolder(run.settings.pictures);
    config.settingsFile = settingsFile;
    config.logSinks = run.sinks;
    config.notes = run.notes;
    config.quitAfter = run.cl.quitAfter;
    config.demo = run.cl.demo;
    config.started = started;
    config.endProcess = true;  // the log lines are flushed one by one, so nothing is lost
    config.flushLog = [&folded] {
        if (folded) folded->flush();
    };
    int code = runWindow(config, std::cerr);
    config.flushLog();
    return code;
}
