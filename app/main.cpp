// phonefixer: the game in a window, or with --headless a script driving it with no window and no sound.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/core/game.hpp"
#include "app/core/script.hpp"
#include "app/core/settings.hpp"
#include "platform/file_io.hpp"
#include "platform/null/null_services.hpp"
#include "platform/sdl/app.hpp"
#include "platform/sdl/draw.hpp"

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

// The headless runner's captures: the frame that asked is drawn into the data
// folder at the screenshot size when it ends.
class HeadlessCapture : public ScreenCapture {
public:
    HeadlessCapture(fs::path folder, fs::path cacheDir, int width, int height)
        : folder_(std::move(folder)), cacheDir_(std::move(cacheDir)), width_(width), height_(height) {}
    void capture(const std::string& fileName) override {
        bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                     fileName.find_first_of("/\\") == std::string::npos;
        if (!plain) {
            if (rt_) rt_->log("capture: refused \"" + fileName + "\", not a plain file name");
            return;
        }
        pending_.push_back(fileName);
    }
    std::string dataFolder() const override { return folder_.string(); }

    void attach(Game& game) {
        rt_ = &game.runtime();
        game.runtime().onFrameEnd([this, &game] { endOfFrame(game); });
    }

private:
    void endOfFrame(Game& game) {
        for (const std::string& name : pending_) {
            fs::path path = folder_ / name;
            std::error_code ec;
            fs::create_directories(folder_, ec);
            std::string error = ec ? "cannot create " + folder_.string() + ": " + ec.message() : refusedTarget(path);
            if (error.empty())
                error = renderToPng(game.runtime(), game.art(), cacheDir_, width_, height_, path.string());
            rt_->log(error.empty() ? "capture: saved " + path.string() : "capture: " + error);
        }
        pending_.clear();
    }

    fs::path folder_;
    fs::path cacheDir_;
    int width_;
    int height_;
    Runtime* rt_ = nullptr;
    std::vector<std::string> pending_;
};

fs::path dataFolder(const Settings& settings) {
    if (!settings.dataDir.empty()) return settings.dataDir;
    fs::path preferred = preferredDataFolder();
    return preferred.empty() ? fs::path("./data") : preferred;
}

fs::path artCache() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "phonefixer" / "art";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "phonefixer" / "art";
    return {};
}

struct Run {
    CommandLine cl;
    Settings settings;
    std::string note;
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
    if (!readSmallFile(run.cl.script, kMaxScriptFileBytes, text, error)) {
        std::cerr << "phonefixer: cannot read the script " << error << "\n";
        return 2;
    }
    std::istringstream script(text);
    NullAudio audio;
    RecordingLinks links;
    links.appId = run.settings.applicationId;
    links.host = run.settings.storeHost;
    links.developer = run.settings.developerName;
    OfflineAdverts adverts;
    HeadlessCapture capture(run.data, run.cache, run.cl.shotWidth, run.cl.shotHeight);
    NullCursor cursor;
    Game game(run.assets, Services{&audio, &links, &adverts, &capture, &cursor});
    Runtime& rt = game.runtime();
    links.rt = &rt;
    for (const Runtime::LogSink& sink : run.sinks) rt.addLogSink(sink);
    if (!run.note.empty()) rt.log(run.note);
    capture.attach(game);

    if (!game.launch(error)) {
        std::cerr << "phonefixer: " << error << "\n";
        return 1;
    }
    ScriptHooks hooks;
    hooks.dump = [&] { return dumpState(rt); };
    hooks.screenshot = [&](const std::string& path) {
        std::string refused = refusedTarget(path);
        if (!refused.empty()) return "cannot write " + refused;
        return renderToPng(rt, game.art(), run.cache, run.cl.shotWidth, run.cl.shotHeight, path);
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
    fs::path settingsFile = run.cl.settingsFile.empty() ? defaultSettingsFile() : fs::path(run.cl.settingsFile);
    if (!loadSettings(settingsFile, run.settings, error, run.note)) {
        std::cerr << "phonefixer: " << error << "\n";
        return 2;
    }
    applyCommandLine(run.cl, run.settings);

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
    run.assets = findAssets(argv[0]);
    run.data = dataFolder(run.settings);
    run.cache = artCache();
    if (run.cl.headless) return headless(run);

    AppConfig config;
    config.settings = run.settings;
    config.renderer = run.cl.renderer;
    config.assets = run.assets;
    config.cacheDir = run.cache;
    config.dataDir = run.data;
    config.logSinks = run.sinks;
    if (!run.note.empty()) config.notes.push_back(run.note);
    config.quitAfter = run.cl.quitAfter;
    config.started = started;
    return runWindow(config, std::cerr);
}
