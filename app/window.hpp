// The game in a real window: the SDL platform and renderer halves around the
// app's shell (app/core/shell.hpp), which steps the game at the fixed 60 Hz step
// and puts the grown-ups' checks on top. The renderer is the GPU's with vsync when
// there is a GPU; a GL that runs on the processor gives way to SDL's software renderer.
//
//   AppConfig config{.settings = settings, .assets = findAssets(argv[0]), ...};
//   return runWindow(config, std::cerr);
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/settings.hpp"
#include "platform/runtime.hpp"

namespace pf {

struct AppConfig {
    Settings settings;
    std::string renderer;                        // "", "software" or "accelerated"
    std::filesystem::path assets;                // the assets folder
    std::filesystem::path cacheDir;              // rasterised art; empty for none
    std::filesystem::path dataDir;               // where captures are saved
    std::filesystem::path picturesDir;           // where each capture is copied as well; empty for none
    std::filesystem::path settingsFile;          // F11, Escape and M are written back to it; empty for none
    std::vector<Runtime::LogSink> logSinks;      // --log and --verbose
    std::vector<std::string> notes;              // lines logged once the game exists
    int quitAfter = 0;                           // close after this many presented frames (timing runs); 0 never
    bool demo = false;                           // the game plays itself until a real tap or key
    bool endProcess = false;                     // at the end the process ends, leaving the devices to the system
    std::function<void(long frame)> afterFrame;  // called after each presented frame (tests); may be empty
    std::function<void()> flushLog;              // called once the last line is logged, before the end; may be empty
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Opens the window and plays until it is closed. Returns the exit code: 0, or 1
// with one message on err when SDL, the window or the first scene fails. With
// endProcess a run that ends well does not return: once the logs and files are
// written the process ends, and the system closes the sound device and the
// display, which SDL takes tens of milliseconds to do.
int runWindow(const AppConfig& config, std::ostream& err);

}  // namespace pf
