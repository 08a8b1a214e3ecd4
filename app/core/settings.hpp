// The player's settings and the command line.
//
// Settings live in one small text file, "key = value" a line, in the user's
// config folder; the game writes it with the defaults on first run. The command
// line overrides it for one run. A bad line in the file is skipped with one log
// line (started from a desktop menu, the game still opens); a bad option on the
// command line is one clear message and exit 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/identity.hpp"

namespace pf {

struct Settings {
    float musicVolume = 0.6f;    // 0..1
    float effectsVolume = 0.9f;  // 0..1
    bool mute = false;
    bool fullscreen = false;
    bool adverts = false;     // ask the advert service at the scene flow's advert points
    bool grownUpGate = true;  // a grown-up check before a store page opens
    bool kiosk = false;       // fullscreen a child cannot leave, no store buttons, quitting behind the check
    bool tapMode = false;     // tap a tool to pick it up and again to put it down, for children who cannot drag
    bool switchScan = false;  // one switch: the focus steps by itself and one press acts
    std::string dataDir;      // empty: the platform's data folder
    std::string pictures;     // copies of the screenshots: empty the user's pictures folder, "off" none, else a folder
    std::string language;     // the grown-ups' texts: "de", "pt_BR"...; empty the desktop's language
    std::string storeHost = identity::kStoreHost;
    std::string applicationId = identity::kApplicationId;
    std::string developerName = identity::kDeveloperName;
    int windowWidth = 1280;
    int windowHeight = 720;

    float scanSeconds = 1.5f;  // how long the scanning focus stays on each thing, 0.5 to 10
    float acceptSeconds = 0;   // one switch: a press shorter than this is not taken, 0 to 2
};

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string script;
    std::string log;
    std::string renderer;      // "", "software" or "accelerated"
    std::string settingsFile;  // empty: the default place
    int shotWidth = 1280;      // headless screenshot size
    int shotHeight = 720;
    bool verbose = false;  // echo the debug log to stdout
    bool demo = false;     // the game plays itself; headless, two rounds (one each phone), then it ends
    std::uint32_t seed = 1;  // the headless runner's grown-up check asks the same sums for the same seed
    int quitAfter = 0;     // close the window after this many presented frames (benchmarks); 0 never
    std::optional<std::string> dataDir;
    std::optional<std::string> pictures;  // the headless runner copies screenshots only when this is given
    std::optional<std::string> language;
    std::optional<bool> fullscreen, mute, adverts, grownUpGate, kiosk, tapMode, switchScan;
    std::optional<float> musicVolume, effectsVolume;
    std::optional<int> windowWidth, windowHeight;
};

std::string usage();

// Parses argv; on a bad option returns false with error naming it.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// Reads "key = value" lines into settings. A bad line is skipped with one line in problems,
// "settings: FILE:LINE: what, skipped", and its setting keeps the value it had.
void parseSettings(const std::string& text, const std::string& fileName, Settings& settings,
                   std::vector<std::string>& problems);
std::string formatSettings(const Settings& settings);

// The settings file: $XDG_CONFIG_HOME/phonefixer/settings.txt or ~/.config/phonefixer/settings.txt.
std::filesystem::path defaultSettingsFile();
// Loads the file, creating it with the defaults when it does not exist. Nothing in
// it stops the game: a file that cannot be made or read, and each bad line, is
// one line in notes for the log, and the defaults stand in.
void loadSettings(const std::filesystem::path& file, Settings& settings, std::vector<std::string>& notes);

void applyCommandLine(const CommandLine& cl, Settings& settings);

// The settings file's text with every line of key set to value (its comments, its other lines and their order
// kept), or with the line added at the end when it has none.
std::string withSetting(const std::string& text, const std::string& key, const std::string& value);
// Writes one setting back to the file, atomically: a reader sees the old file or the new one. False with error
// when the file cannot be read or written.
bool saveSetting(const std::filesystem::path& file, const std::string& key, const std::string& value,
                 std::string& error);

// A store host must be a DNS name (letters, digits, dots, hyphens), not an IP address.
bool validHost(const std::string& host);

}  // namespace pf
