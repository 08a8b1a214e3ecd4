// The player's settings and the command line.
//
// Settings live in one small text file, "key = value" a line, in the user's
// config folder; the game writes it with the defaults on first run. The command
// line overrides it for one run. A bad value in either is one clear message.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pf {

struct Settings {
    float musicVolume = 0.6f;    // 0..1
    float effectsVolume = 0.9f;  // 0..1
    bool mute = false;
    bool fullscreen = false;
    bool adverts = false;     // ask the advert service at the scene flow's advert points
    bool grownUpGate = true;  // a grown-up check before a store page opens
    std::string dataDir;      // empty: the platform's data folder
    std::string storeHost = "play.google.com";
    std::string applicationId = "com.phonefixer.kids";
    std::string developerName = "Phone Fixer Studio";
    int windowWidth = 1280;
    int windowHeight = 720;
};

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::string script;
    std::string log;
    std::string renderer;      // "", "software" or "accelerated"
    std::string settingsFile;  // empty: the default place
    int shotWidth = 1280;      // headless screenshot size
    int shotHeight = 720;
    bool verbose = false;  // echo the debug log to stdout
    int quitAfter = 0;     // close the window after this many presented frames (benchmarks); 0 never
    std::optional<std::string> dataDir;
    std::optional<bool> fullscreen, mute, adverts, grownUpGate;
    std::optional<float> musicVolume, effectsVolume;
    std::optional<int> windowWidth, windowHeight;
};

std::string usage();

// Parses argv; on a bad option returns false with error naming it.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// Reads "key = value" lines into settings; false with "FILE:LINE: what" on a bad line.
bool parseSettings(const std::string& text, const std::string& fileName, Settings& settings, std::string& error);
std::string formatSettings(const Settings& settings);

// The settings file: $XDG_CONFIG_HOME/phonefixer/settings.txt or ~/.config/phonefixer/settings.txt.
std::filesystem::path defaultSettingsFile();
// Loads the file, creating it with the defaults when it does not exist. A file
// that cannot be created is not an error (the defaults are used); a bad one is.
bool loadSettings(const std::filesystem::path& file, Settings& settings, std::string& error, std::string& note);

void applyCommandLine(const CommandLine& cl, Settings& settings);

// A store host must be a DNS name (letters, digits, dots, hyphens), not an IP address.
bool validHost(const std::string& host);

}  // namespace pf
