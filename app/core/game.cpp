/*
 * Finds the assets, wires the game's content into a runtime, and writes the running state as JSON.
 * The constructor shelves the tables, registers the components, sounds and looks, and gives the
 * runtime pointers to the Game's own members, so the Game has to stay at one address while the
 * runtime is in use. launch() loads scene 0 through the scene source set there, and only then
 * attaches the guide. dumpState() reads objects, guide, album and phones from the runtime, and
 * takes world positions from a cache made for that one call.
 */
#include "app/core/game.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <unordered_map>

#include "app/core/i18n.hpp"
#include "app/core/components.hpp"
#include "game/album.hpp"
#include "game/game_manager.hpp"
#include "game/guide.hpp"
#include "game/house_adverts.hpp"
#include "game/phone_apps.hpp"
#include "game/phones.hpp"
#include "game/scene_flow.hpp"
#include "game/sounds.hpp"
#include "platform/scene.hpp"
#include "platform/shown_text.hpp"

namespace pf {

// Climbs from the executable's folder towards the root and returns the first assets folder that
// holds a "scenes" folder. For /opt/game/bin/app it tries /opt/game/bin, /opt/game and /opt, each
// with "assets" before "share/phonefixer/assets". The root itself is not tried, since its parent
// is itself and that ends the loop. An empty path means nothing was found.
std::filesystem::path findAssetsNear(const std::filesystem::path& executable) {
    std::error_code ec;
    for (std::filesystem::path dir = executable.parent_path(); !dir.empty() && dir != dir.parent_path();
         dir = dir.parent_path()) {
        // Beside the build folder in a source tree, or prefix/share/phonefixer/assets beside prefix/bin.
        for (const std::filesystem::path& assets : {dir / "assets", dir / "share" / "phonefixer" / "assets"})
            if (std::filesystem::is_directory(assets / "scenes", ec)) return assets;
    }
    return {};
}

std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    // On Linux this link names the running file however it was started. Where it cannot be read,
    // argv0 is resolved instead, and with neither the result is an empty path.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = std::filesystem::weakly_canonical(argv0, ec);
    return exe;
}

std::filesystem::path findAssets(const char* argv0) {
    // The variable wins over any search and is taken as it stands, without a look at whether the
    // folder exists; set but empty, it counts as not set.
    if (const char* env = std::getenv("PHONEFIXER_ASSETS"); env && *env) return env;
    // The running file itself, so a start through PATH from any folder finds the same assets.
    std::filesystem::path exe = executablePath(argv0);
    if (!exe.empty())
        if (std::filesystem::path found = findAssetsNear(exe); !found.empty()) return found;
    return "assets";  // the working folder's; a missing scene names the file
}

StoreIdentity storeIdentityOf(const Settings& settings) {
    // The values are matched to StoreIdentity's fields by position, so their order matters. The
    // last one is the reverse of the kiosk setting.
    return {settings.storeHost, settings.applicationId, settings.developerName, !settings.kiosk};
}

Game::Game(const std::filesystem::path& assets, Services services, const StoreIdentity& store,
           std::vector<Phone> phones)
    : assets_(assets),
      store_(store),
      content_(makeGameContent(std::move(phones))),
      registry_(&shelf_),
      art_(assets / "art"),
      runtime_(services) {
    // The shelf is filled before the components are registered, because the registry was built on
    // this shelf and the scripts bind their handlers from its content.
    content_.shelve(shelf_);
    // The address of the member, not of the constructor's parameter, which may be gone once the
    // constructor returns.
    registerGameContent(registry_, sounds_, looks_, &store_);
    runtime_.setButtonSound(kButtonSound);
    runtime_.setRefusedSound(kRefusedSound);
    runtime_.setButtonMarks({"common", "tick", "glow"});
    runtime_.setRegistry(&registry_);
    runtime_.setContent(&shelf_);
    runtime_.setSounds(&sounds_);
    runtime_.setParticleLooks(&looks_);
    runtime_.setArt(&art_);
    runtime_.setSceneSource([this](int id, std::string& error) -> std::unique_ptr<SceneDesc> {
        // sceneFile() indexes kScenes without a check of its own, so a bad number has to stop
        // here.
        if (id < 0 || id >= kSceneCount) {
            error = "no scene with the index " + std::to_string(id);
            return nullptr;
        }
        std::unique_ptr<SceneDesc> desc = loadSceneFile(sceneFile(id).string(), SceneCheck{&registry_, &art_, &sounds_, &looks_}, error);
        if (!desc) sceneError_ = error;  // launch hands it to its caller
        return desc;
    });
}

// Defined here because destroying the owned HouseAdverts needs its complete type.
Game::~Game() = default;

HouseAdverts& Game::useHouseAdverts() { return useHouseAdverts(HouseAdvertTiming{}); }

HouseAdverts& Game::useHouseAdverts(const HouseAdvertTiming& timing) {
    // The Game owns the adverts and the services get a plain pointer. A second call destroys the
    // earlier object, so a reference returned before must not be used after it.
    houseAdverts_ = std::make_unique<HouseAdverts>(runtime_, timing);
    runtime_.services().adverts = houseAdverts_.get();
    return *houseAdverts_;
}

void Game::useTapMode(bool on) {
    runtime_.setTapMode(on ? std::optional<TapModeLook>(TapModeLook{.glowCollection = "common", .glowSprite = "glow"})
                           : std::nullopt);
    runtime_.log(on ? "tap mode: on" : "tap mode: off");
}

void Game::useSwitch(bool on, float scanSeconds) {
    // Kept as well as applied: before launch() there may be no guide yet, and launch() passes
    // these values on when it attaches one.
    switchScan_ = on;
    scanSeconds_ = scanSeconds;
    if (Guide* guide = Guide::of(runtime_)) guide->focus.setScanning(on, scanSeconds);
    runtime_.log(on ? "switch: on" : "switch: off");
}

std::filesystem::path Game::sceneFile(int sceneId) const { return assets_ / "scenes" / kScenes[sceneId].file; }

bool Game::launch(std::string& error) {
    // loadSceneNow() only answers yes or no, so the reason travels through sceneError_; it is
    // cleared so an earlier failure's text is not handed out.
    sceneError_.clear();
    if (!runtime_.loadSceneNow(0)) {
        error = sceneError_;
        return false;
    }
    Guide::attach(runtime_).focus.setScanning(switchScan_, scanSeconds_);
    return true;
}

namespace {

void number(std::ostream& out, double v) {
    char buf[32];
    // Seven significant digits hide the noise of a float widened to double: 0.1f is written as
    // 0.1, not 0.1000000015.
    std::snprintf(buf, sizeof buf, "%.7g", v);
    out << buf;
}

void numbers(std::ostream& out, std::initializer_list<float> values) {
    out << '[';
    const char* sep = "";
    for (float v : values) {
        out << sep;
        number(out, v);
        sep = ", ";
    }
    out << ']';
}

void vec(std::ostream& out, Vec3 v) { numbers(out, {v.x, v.y, v.z}); }

// [x, y] of a world point.
void point(std::ostream& out, Vec3 v) { numbers(out, {v.x, v.y}); }

// A JSON string; bytes that are not UTF-8 (a name from a file) become U+FFFD, so the dump always parses.
void string(std::ostream& out, const std::string& text) {
    out << '"';
    // Unsigned, so the bytes of a multi-byte UTF-8 character, all 0x80 or above, do not fall under
    // the 0x20 test below and go out unchanged.
    for (unsigned char c : withValidUtf8(text)) {
        switch (c) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\n': out << "\\n"; break;
        case '\t': out << "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out << buf;
            } else {
                out << c;
            }
        }
    }
    out << '"';
}

// World matrices and activity, each object's from its parent's, so a deep chain of parents costs one pass.
class WorldCache {
public:
    struct World {
        Affine matrix;
        bool active = true;
    };
    // Returns an object's world values, working out those of its unknown ancestors on the way. The
    // reference stays good while the cache lives, since an unordered_map does not move its
    // elements when it grows.
    const World& of(const GameObject* o) {
        if (auto it = known_.find(o); it != known_.end()) return it->second;
        std::vector<const GameObject*> chain;
        // Collects the object and its ancestors up to the first one already known, or to the top.
        for (const GameObject* p = o; p && !known_.count(p); p = p->parent()) chain.push_back(p);
        // Walked from the topmost down, so a parent's entry is there when known_.at(p) asks for
        // it.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const GameObject* c = *it;
            World w{c->localMatrix(), c->activeSelf()};
            if (const GameObject* p = c->parent()) {
                const World& up = known_.at(p);
                // Parent on the left: the child's own matrix applies first, then everything above
                // it.
                w.matrix = up.matrix * w.matrix;
                // An object counts as active only if its whole line of parents is, even when its
                // own flag is on.
                w.active = w.active && up.active;
            }
            known_.emplace(c, w);
        }
        return known_.at(o);
    }

private:
    // Entries are not refreshed, so a cache is only right while no object moves, changes parent or
    // switches on or off.
    std::unordered_map<const GameObject*, World> known_;
};

}  // namespace

std::string gameStateJson() {
    // Stands in when peek() gives no manager, so the state can be written without one; it is local
    // and gone on return.
    GameManager fresh;
    const GameManager& g = GameManager::peek() ? *GameManager::peek() : fresh;
    std::ostringstream out;
    out << "{\"i_selectedMobile\": " << g.i_selectedMobile;
    for (int n = 1; n <= 21; ++n) {
        // The const_cast is there to call check(), and the flag is only read. A number for which
        // check() gives null is left out of the JSON.
        const bool* flag = const_cast<GameManager&>(g).check(n);
        if (flag) out << ", \"check" << n << "\": " << (*flag ? "true" : "false");
    }
    out << "}";
    return out.str();
}

std::string dumpState(Runtime& rt) {
    std::ostringstream out;
    out << "{\n  \"scene\": " << rt.currentScene() << ",\n  \"frame\": " << rt.frameCount() << ",\n  \"time\": ";
    number(out, rt.time());
    out << ",\n  \"game\": " << gameStateJson();
    // The grown-ups' texts' language: "" for English.
    out << ",\n  \"language\": ";
    string(out, currentLanguage());
    out << ",\n  \"objects\": [";
    bool first = true;
    WorldCache world;
    for (GameObject* o : rt.objects()) {
        out << (first ? "\n" : ",\n") << "    {\"name\": ";
        first = false;
        string(out, o->name());
        out << ", \"active\": " << (world.of(o).active ? "true" : "false") << ", \"position\": ";
        // A local position is measured in the parent's space, so the parent's matrix takes it to
        // the world: under an unrotated parent at x = 2 with scale 2, a child at local x = 1
        // stands at x = 4. Without a parent the two are the same.
        vec(out, o->parent() ? world.of(o->parent()).matrix.apply(o->localPosition()) : o->localPosition());
        out << ", \"localPosition\": ";
        vec(out, o->localPosition());
        out << ", \"localScale\": ";
        vec(out, o->localScale());
        out << ", \"rotation\": ";
        vec(out, o->localEulerAngles());
        out << ", \"tint\": ";
        if (const Sprite* s = o->trySprite()) {
            out << '[';
            number(out, s->color.r);
            out << ", ";
            number(out, s->color.g);
            out << ", ";
            number(out, s->color.b);
            out << ", ";
            number(out, s->color.a);
            out << "], \"sprite\": ";
            string(out, s->name());
            out << ", \"flipX\": " << (s->flipX ? "true" : "false");
        } else {
            // The same three keys as with a sprite, so a reader finds them on every object.
            out << "null, \"sprite\": null, \"flipX\": false";
        }
        out << ", \"button\": ";
        // False means a button that is disabled, null means no button at all; "look" is written
        // only where there is a button.
        if (const SpriteButton* b = o->tryButton()) {
            out << (b->enabled ? "true" : "false") << ", \"look\": ";
            string(out, lookName(b->look()));
        } else {
            out << "null";
        }
        out << ", \"sortingOrder\": ";
        if (const Renderer* r = o->tryRenderer())
            out << r->sortingOrder;
        else
            out << "null";
        out << ", \"components\": [";
        std::vector<std::string> names = o->componentNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i) out << ", ";
            string(out, names[i]);
        }
        out << "], \"tweens\": [";
        std::vector<TweenKind> kinds = rt.tweens().running(*o);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (i) out << ", ";
            string(out, std::string(tweenKindName(kinds[i])));
        }
        out << "]}";
    }
    out << "\n  ]";
    out << ",\n  \"sounds\": [";
    std::vector<std::string> sounds = rt.takeSoundsStarted();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (i) out << ", ";
        string(out, sounds[i]);
    }
    out << "]";
    // The hint hand's object and the focus's, null while none is shown.
    Guide* guide = Guide::of(rt);
    // The pointer is null without a guide and the name is empty while nothing is pointed at; both
    // come out as null.
    for (auto [key, name] : {std::pair{"hint", guide ? &guide->hint.pointsAt() : nullptr},
                             std::pair{"focus", guide ? &guide->focus.focused() : nullptr}}) {
        out << ",\n  \"" << key << "\": ";
        if (name && !name->empty())
            string(out, *name);
        else
            out << "null";
    }
    AlbumState album = albumShows(rt);
    out << ",\n  \"album\": {\"open\": " << (album.open ? "true" : "false") << ", \"pictures\": " << album.pictures
        << ", \"at\": " << album.at << ", \"picture\": ";
    // Only the file's name is written, which keeps the folder it lies in out of the dump.
    if (album.picture.empty())
        out << "null";
    else
        string(out, std::filesystem::path(album.picture).filename().string());
    out << "}";
    out << ",\n  \"app\": ";
    if (const char* app = openPhoneApp(rt))
        string(out, app);
    else
        out << "null";
    // Where the hand's trip starts and ends (the same point for a tap).
    out << ",\n  \"hint_trip\": ";
    // Two tests: the pointer is null without a guide, and what it points to may hold no trip.
    if (const auto* trip = guide ? &guide->hint.trip() : nullptr; trip && *trip) {
        out << "{\"from\": ";
        point(out, (*trip)->from);
        out << ", \"to\": ";
        point(out, (*trip)->to);
        out << '}';
    } else {
        out << "null";
    }
    // The game's phones, in the order of the choice, each with the objects a player acts on and its screen.
    out << ",\n  \"phones\": [";
    const char* sep = "";
    for (const Phone& p : phones(rt)) {
        out << sep << "{\"id\": " << p.id;
        sep = ", ";
        for (auto [key, value] : {std::pair{"body", p.body}, std::pair{"display", p.display},
                                  std::pair{"powerButton", p.powerButton}, std::pair{"screen", p.screen},
                                  std::pair{"poweringLog", p.poweringLog}}) {
            out << ", \"" << key << "\": ";
            string(out, value);
        }
        out << '}';
    }
    out << "]";
    out << "\n}\n";
    return out.str();
}

}  // namespace pf
