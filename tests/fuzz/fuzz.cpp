// Seeded fuzzing of the game: mutations of the real scene files and of a play script, and random pointer input
// over every scene. Whatever the data, each case ends with messages, never a crash, a hang or a blow-up; the
// sanitizer build makes any memory or arithmetic fault fatal. Prints its counts; exit 1 when a case failed.
//   pf_fuzz scenes SEED COUNT | scripts SEED COUNT | pointer SEED EVENTS
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/game.hpp"
#include "app/core/script.hpp"
#include "game/game_manager.hpp"
#include "game/scene_flow.hpp"
#include "platform/file_io.hpp"
#include "platform/null/null_services.hpp"
#include "platform/shown_text.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(PF_SOURCE_DIR) / "assets";
constexpr double kSlowCaseSeconds = 5;  // a case slower than this counts as a stall

// Tokens a broken file is likely to hold: numbers past every bound, wrong types, paths, deep nesting.
const char* const kSceneTokens[] = {
    "1e999",
    "-1",
    "18446744073709551615",
    "-9223372036854775808",
    "1e39",
    "1e30",
    "0",
    "-0.0",
    "1e-45",
    "15",
    "4294967296",
    "null",
    "true",
    "[]",
    "{}",
    "\"\"",
    "\"/etc\"",
    "\"..\"",
    "\"../menu\"",
    "[[[[[[[[[[",
    "]]]]",
    "\"\xff\xfe\"",
    "\"parent\": \"Title\", ",
    "\"scale\": 9, ",
    "\"fps\": 1000, ",
    "\"volume\": 1, ",
    ",",
    ":",
    "\"sortingOrder\": 32767, ",
    "\"collider\": true, ",
    "\"active\": false, ",
    "{\"name\": \"x\"}, ",
};
const char* const kScriptTokens[] = {
    "99999999999", "1e9",  "0x10", "-1",  "nan",   "inf",         "1e300",   "-1e300",
    "3",           "0",    "\xff", "tap", "press", "move",        "release", "load",
    "frames",      "wait", "#",    "\n",  " ",     "Play_Button", "Title",   "100000",
    "key Tab\n",  "key Space\n", "pad a\n", "pad rightshoulder\n", "tap Back_Button\n", "tap Next_Button\n",
};

struct Counts {
    long tried = 0;
    long loaded = 0;   // the mutated file was accepted and played
    long refused = 0;  // one message, the running scene kept
    long failed = 0;   // a crash would end the program; these are escaped exceptions and stalls
};

using nlohmann::json;

// Values that stay valid JSON but test every check: bounds, types, names, counts.
const json kSceneValues[] = {1e300,
                             -1,
                             18446744073709551615ull,
                             1e39,
                             0,
                             15,
                             1000,
                             1001,
                             32768,
                             -32769,
                             0.5,
                             1e-45,
                             nullptr,
                             true,
                             "",
                             "..",
                             "/etc",
                             "Title",
                             "Main_Menu",
                             "selection",
                             "phone_white",
                             "tap",
                             json::array(),
                             json::object(),
                             json::array({1, 2}),
                             json::array({1e39, 0, 0}),
                             json::array({"phone_white", "missing"}),
                             json::object({{"type", "punchScale"}})};

void collect(json& v, std::vector<json*>& out) {
    out.push_back(&v);
    if (v.is_structured())
        for (json& child : v) collect(child, out);
}

class Fuzzer {
public:
    explicit Fuzzer(unsigned seed) : rng_(seed) {}

    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    template <std::size_t N>
    std::string mutate(std::string text, const char* const (&tokens)[N]) {
        int rounds = 1 + static_cast<int>(below(4));
        for (int r = 0; r < rounds && !text.empty(); ++r) {
            std::size_t at = below(text.size());
            switch (below(6)) {
            case 0: text[at] = static_cast<char>(below(256)); break;
            case 1: text.erase(at, 1 + below(16)); break;
            case 2: text.insert(at, text.substr(at, 1 + below(64))); break;
            case 3: text.insert(at, tokens[below(N)]); break;
            case 4: {  // a number, or a word, replaced by a token
                std::size_t end = text.find_first_of(" ,]}\n\"", at);
                text.replace(at, (end == std::string::npos ? text.size() : end) - at, tokens[below(N)]);
                break;
            }
            default: {  // a quoted string replaced by another one of the file, so names clash and parents cycle
                std::size_t q = text.find('"', at);
                std::size_t q2 = q == std::string::npos ? q : text.find('"', q + 1);
                std::size_t from = text.find('"', below(text.size()));
                std::size_t from2 = from == std::string::npos ? from : text.find('"', from + 1);
                if (q2 != std::string::npos && from2 != std::string::npos)
                    text.replace(q, q2 - q + 1, text.substr(from, from2 - from + 1));
            }
            }
        }
        return text;
    }

    // Valid JSON with one or two values replaced, removed or copied, so the checker sees more than syntax errors.
    std::string mutateStructure(const std::string& text) {
        json root = json::parse(text, nullptr, false);
        if (root.is_discarded()) return text;
        int rounds = 1 + static_cast<int>(below(2));
        for (int r = 0; r < rounds; ++r) {
            std::vector<json*> nodes;
            collect(root, nodes);
            json& node = *nodes[below(nodes.size())];
            std::size_t op = below(4);
            if (op == 0 && node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, static_cast<long>(below(node.size())));
                node.erase(it);
            } else if (op == 1 && node.is_array() && !node.empty()) {
                json copy = node[below(node.size())];
                node.push_back(copy);
            } else if (op == 2) {
                node = *nodes[below(nodes.size())];
            } else {
                node = kSceneValues[below(std::size(kSceneValues))];
            }
        }
        return root.dump(1);
    }

    // Press, drag or release at a collider's centre or anywhere (off the screen too), with 0 to 3 frames after.
    void pointerEvent(Runtime& rt) {
        std::vector<Vec3> targets;
        for (GameObject* o : rt.objects())
            if (o->tryCollider() && o->activeInHierarchy()) targets.push_back(o->tryCollider()->worldCentre(*o));
        Vec3 at = !targets.empty() && below(2) ? targets[below(targets.size())]
                                               : Vec3{between(-8, 8), between(-4.5f, 4.5f), 0};
        PointerKind kind = below(3) == 0   ? PointerKind::press
                           : below(3) == 0 ? PointerKind::release
                                           : PointerKind::move;
        rt.pushPointer({kind, rt.camera().worldToScreen(at), PointerSource::script});
        rt.frames(static_cast<int>(below(4)));
    }

private:
    std::mt19937 rng_;
};

std::string readAll(const fs::path& path) {
    std::string text, error;
    if (!readSmallFile(path, kMaxSceneFileBytes, text, error)) std::cerr << error << "\n";
    return text;
}

// A copy of the scene files beside a link to the real art, so a case can break one file.
struct Assets {
    fs::path root;
    Assets() {
        std::string pattern = (fs::temp_directory_path() / "pf_fuzz_XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        fs::create_directories(root / "scenes");
        for (const SceneInfo& info : kScenes)
            fs::copy_file(kAssets / "scenes" / info.file, root / "scenes" / info.file);
        fs::create_directory_symlink(kAssets / "art", root / "art");
    }
    ~Assets() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

struct Session {
    NullDevices devices;
    std::unique_ptr<Game> game;
    explicit Session(const fs::path& assets) {
        GameManager::reset();
        game = std::make_unique<Game>(assets, devices.services());
        std::string error;
        game->launch(error);  // a broken menu is one message in error; the game stays empty
    }
    ~Session() {
        game.reset();
        GameManager::reset();
    }
};

template <class F>
void runCase(Counts& counts, const std::string& label, F body) {
    ++counts.tried;
    auto start = std::chrono::steady_clock::now();
    try {
        body();
    } catch (const std::exception& e) {
        ++counts.failed;
        std::cerr << label << ": escaped exception: " << e.what() << "\n";
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s > kSlowCaseSeconds) {
        ++counts.failed;
        std::cerr << label << ": took " << s << " s\n";
    }
}

Counts fuzzScenes(unsigned seed, long count) {
    Fuzzer fuzz(seed);
    Assets assets;
    Counts counts;
    std::vector<std::string> originals;
    for (const SceneInfo& info : kScenes) originals.push_back(readAll(assets.root / "scenes" / info.file));
    for (long i = 0; i < count; ++i) {
        int id = static_cast<int>(fuzz.below(kSceneCount));
        std::string text =
            fuzz.below(2) ? fuzz.mutateStructure(originals[id]) : fuzz.mutate(originals[id], kSceneTokens);
        fs::path file = assets.root / "scenes" / kScenes[id].file;
        runCase(counts, "scene case " + std::to_string(i), [&] {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
            Session session(assets.root);
            Runtime& rt = session.game->runtime();
            if (id == 0 && rt.currentScene() != 0) return void(++counts.refused);
            if (id != 0 && !rt.loadSceneNow(id)) return void(++counts.refused);
            ++counts.loaded;
            for (int e = 0; e < 40; ++e) fuzz.pointerEvent(rt);
            dumpState(rt);
        });
        std::ofstream(file, std::ios::binary | std::ios::trunc) << originals[id];
    }
    return counts;
}

Counts fuzzScripts(unsigned seed, long count) {
    // A walk through every scene, and keys on the frames where a tap or a load changes the scene (the objects of
    // the scene before are freed at the end of that frame).
    const std::string bases[] = {
        "frames 30\nwait 5\ntap Play_Button\nframes 2\npress 1 1\nmove -2 0.5\nframes 3\nrelease\n"
        "load 2\nframes 10\ntap 0 0\nload 3\nwait 1.5\nload 4\nframes 20\nload 1\ntap -3 -1\n"
        "load 2\nwait 3\nkey Tab\nkey Space\nwait 3\nkey Space\nwait 3\nkey Space\npad dpleft\nframes 5\nkey Return\n",
        "load 1\nwait 2\nkey Tab\nload 2\npad a\nwait 5\nkey Tab\ntap Back_Button\npad rightshoulder\nwait 3\n"
        "key Tab\ntap Play_Button\nkey Return\nwait 3\nload 3\nwait 4\npad a\nload 4\nkey Space\nwait 2\n",
    };
    Fuzzer fuzz(seed);
    Counts counts;
    for (long i = 0; i < count; ++i) {
        std::string text = fuzz.mutate(bases[i % std::size(bases)], kScriptTokens);
        runCase(counts, "script case " + std::to_string(i) + " (" + shownText(text, 400) + ")", [&] {
            Session session(kAssets);
            std::istringstream in(text);
            std::ostringstream err;
            ScriptHooks hooks;  // no dump and no screenshot: a mutated name must not write anywhere
            int code = runScript(session.game->runtime(), in, "fuzz.txt", hooks, err);
            ++(code == 0 ? counts.loaded : counts.refused);
        });
    }
    return counts;
}

Counts randomPointer(unsigned seed, long events) {
    Fuzzer fuzz(seed);
    Counts counts;
    long perScene = events / kSceneCount;
    long frames = 0;
    for (int id = 0; id < kSceneCount; ++id) {
        runCase(counts, "pointer run in scene " + std::to_string(id), [&] {
            Session session(kAssets);
            Runtime& rt = session.game->runtime();
            if (!rt.loadSceneNow(id)) throw std::runtime_error("scene " + std::to_string(id) + " does not load");
            for (long e = 0; e < perScene; ++e) fuzz.pointerEvent(rt);
            ++counts.loaded;
            frames += rt.frameCount();
        });
    }
    std::printf("pointer: %ld events, %ld frames\n", perScene * kSceneCount, frames);
    return counts;
}

}  // namespace
}  // namespace pf

int main(int argc, char** argv) {
    using namespace pf;
    if (argc != 4) {
        std::cerr << "usage: pf_fuzz scenes|scripts|pointer SEED COUNT\n";
        return 2;
    }
    std::string mode = argv[1];
    auto seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    long count = std::strtol(argv[3], nullptr, 10);
    auto start = std::chrono::steady_clock::now();
    Counts c = mode == "scenes"    ? fuzzScenes(seed, count)
               : mode == "scripts" ? fuzzScripts(seed, count)
               : mode == "pointer" ? randomPointer(seed, count)
                                   : Counts{};
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s seed %u: %ld cases, %ld played, %ld refused with a message, %ld failed, %.1f s\n", mode.c_str(),
                seed, c.tried, c.loaded, c.refused, c.failed, s);
    return c.tried > 0 && c.failed == 0 ? 0 : 1;
}
