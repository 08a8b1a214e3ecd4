// The window's loop as the SDL tests run it: muted, 640 x 360 on the software
// renderer, the source tree's assets, its data in a fresh folder, closing after
// a number of frames.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/window.hpp"
#include "tests/sdl/temp_dir.hpp"

namespace pf {

inline AppConfig smallWindow(const TempDir& dir, long frames) {
    AppConfig config;
    config.settings.mute = true;
    config.settings.windowWidth = 640;
    config.settings.windowHeight = 360;
    config.renderer = "software";
    config.assets = std::filesystem::path(PF_SOURCE_DIR) / "assets";
    config.dataDir = dir.path / "data";
    config.quitAfter = frames;
    return config;
}

// The same window with its own folder and every log line kept.
struct SmallWindow {
    TempDir dir;
    AppConfig config;
    std::vector<std::string> log;

    explicit SmallWindow(int quitAfter) : config(smallWindow(dir, quitAfter)) {
        config.logSinks.push_back([this](const std::string& line) { log.push_back(line); });
    }
    SmallWindow(const SmallWindow&) = delete;
    SmallWindow& operator=(const SmallWindow&) = delete;

    bool logged(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The frames the window drew, from its last line; -1 before it closed.
    long frames() const {
        for (const std::string& line : log)
            if (line.rfind("window: ", 0) == 0 && line.find(" frames drawn") != std::string::npos)
                return std::stol(line.substr(8));
        return -1;
    }
};

}  // namespace pf
