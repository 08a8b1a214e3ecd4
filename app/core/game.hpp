// One running game: the component registry, the art, the scene files and the
// runtime, wired together. The window and the headless runner both build one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/core/settings.hpp"
#include "game/content.hpp"
#include "game/store_links.hpp"
#include "platform/art.hpp"
#include "platform/content.hpp"
#include "platform/particles.hpp"
#include "platform/registry.hpp"
#include "platform/runtime.hpp"
#include "platform/synth.hpp"

namespace pf {

class HouseAdverts;
struct HouseAdvertTiming;

// The assets folder: $PHONEFIXER_ASSETS, else near the running executable (see findAssetsNear; a build folder
// outside the source tree has a link to the source tree's), else "assets" in the working folder.
std::filesystem::path findAssets(const char* argv0);
// The running executable's path (argv0 when the system cannot say).
std::filesystem::path executablePath(const char* argv0);
// The assets folder near an executable: DIR/assets or DIR/share/phonefixer/assets for the executable's folder
// or any folder above it (a build folder in the source tree, or an installed prefix); empty when there is none.
std::filesystem::path findAssetsNear(const std::filesystem::path& executable);

// The store identity the settings name (the app's own by default).
StoreIdentity storeIdentityOf(const Settings& settings);

class Game {
public:
    // The game of these phones (a test may add one).
    Game(const std::filesystem::path& assets, Services services, const StoreIdentity& store = storeIdentityOf({}),
         std::vector<Phone> phones = standardPhones());
    ~Game();

    Runtime& runtime() { return runtime_; }
    const ArtLibrary& art() const { return art_; }
    const Registry& registry() const { return registry_; }
    const GameContent& content() const { return content_; }
    const SoundBook& sounds() const { return sounds_; }
    const ParticleLooks& particleLooks() const { return looks_; }
    // Whose store pages the menu opens, and whether it shows them.
    StoreIdentity& store() { return store_; }
    const std::filesystem::path& assets() const { return assets_; }
    std::filesystem::path sceneFile(int sceneId) const;

    // Loads scene 0; false with the message in error when the scene cannot be loaded.
    bool launch(std::string& error);
    // Serves the advert requests with the game's own cards from now on (set up at launch when adverts are on).
    HouseAdverts& useHouseAdverts();
    HouseAdverts& useHouseAdverts(const HouseAdvertTiming& timing);
    // Tap to carry on or off, with the game's glow behind a carried tool.
    void useTapMode(bool on);
    // One-switch scanning on or off: the focus steps by itself every scanSeconds (from launch on).
    void useSwitch(bool on, float scanSeconds);

private:
    std::filesystem::path assets_;
    StoreIdentity store_;
    GameContent content_;
    ContentShelf shelf_;
    Registry registry_;
    SoundBook sounds_;
    ParticleLooks looks_;
    ArtLibrary art_;
    Runtime runtime_;
    bool switchScan_ = false;
    float scanSeconds_ = 1.5f;
    std::string sceneError_;  // why the scene source last failed
    std::unique_ptr<HouseAdverts> houseAdverts_;  // before the runtime goes: its cards live there
};

// The game state as a JSON object, every field by its name.
std::string gameStateJson();
// The whole state as the headless runner's dump writes it.
std::string dumpState(Runtime& rt);

}  // namespace pf
