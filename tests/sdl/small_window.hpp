// The window the SDL tests run: 640 x 360, software drawing, silent, the source tree's assets, its data in dir.
#pragma once

#include <filesystem>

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

}  // namespace pf
