/*
 * Runs a text script against the runtime, one line at a time. Each line is cut at its first #,
 * split on white space and handed to command(), which checks the words and acts on the runtime,
 * directly or through the caller's hooks. Bad input is thrown as a ScriptError from any helper and
 * caught in runScript(), which prints it with the line's number and ends the run. The frame budget
 * and the last pointer position last for the whole script, so a line can depend on those before
 * it.
 */
#include "app/core/script.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "game/guide.hpp"
#include "platform/file_io.hpp"
#include "platform/runtime.hpp"
#include "platform/shown_text.hpp"

namespace pf {

namespace {

constexpr long kScriptMaxFrames = 1'000'000;   // over 4 hours of game time, a few seconds to run
constexpr long kScriptMaxCoordinate = 10'000;  // world units

struct ScriptError {
    std::string what;
};

std::string inQuotes(const std::string& s) { return "\"" + shownText(s) + "\""; }

// Decimal only: no hex, no "inf" or "nan".
bool parseNumber(const std::string& s, double& out) {
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod() stops early on text such as "1e" or "1-2", so its end must be the string's end.
    // "1e999" passes that test but overflows to infinity, which isfinite() refuses.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

double needNumber(const std::string& s, const char* what) {
    double v = 0;
    if (!parseNumber(s, v)) throw ScriptError{std::string("bad number for ") + what + ": " + inQuotes(s)};
    return v;
}

long needCount(const std::string& s, const char* what, long most) {
    double v = needNumber(s, what);
    // The value is tested as a double, before the cast, so a huge number is refused and never
    // reaches a long. Any decimal spelling of a whole number passes: "1e3" gives 1000, "2.5" and
    // "-1" fail.
    if (v < 0 || v != std::floor(v) || v > static_cast<double>(most))
        throw ScriptError{std::string(what) + " must be a whole number from 0 to " + std::to_string(most)};
    return static_cast<long>(v);
}

double needCoordinate(const std::string& s, const char* what) {
    double v = needNumber(s, what);
    if (std::fabs(v) > kScriptMaxCoordinate)
        throw ScriptError{std::string(what) + " must be from -" + std::to_string(kScriptMaxCoordinate) + " to " +
                          std::to_string(kScriptMaxCoordinate)};
    return v;
}

// Frames still allowed to this script; every frames, wait and tap spends from it.
struct Budget {
    long left = kScriptMaxFrames;
    int spend(long n) {
        // Compared before subtracting, so a refused request spends nothing and left stays at zero
        // or more. After "frames 999999" one frame is left, and a tap, which needs two, is
        // refused.
        if (n > left)
            throw ScriptError{"the script would run past " + std::to_string(kScriptMaxFrames) + " frames in all"};
        left -= n;
        return static_cast<int>(n);
    }
};

// A world point from "NAME" or "X Y".
Vec2 target(Runtime& rt, const std::vector<std::string>& args) {
    // The command itself is args[0], so three words mean X Y and two mean a name. Either way the
    // result is in screen pixels, worked out with the camera as it is now; a later camera move
    // does not change it.
    if (args.size() == 3) {
        double x = needCoordinate(args[1], "x");
        double y = needCoordinate(args[2], "y");
        return rt.camera().worldToScreen({static_cast<float>(x), static_cast<float>(y), 0});
    }
    if (args.size() != 2) throw ScriptError{args[0] + " takes an object name or X Y"};
    GameObject* o = rt.tryFind(args[1]);
    if (!o) throw ScriptError{"unknown object " + inQuotes(args[1]) + " (no active object of that name)"};
    Vec3 p = o->tryCollider() ? o->tryCollider()->worldCentre(*o) : o->position();
    return rt.camera().worldToScreen(p);
}

void pointer(Runtime& rt, const ScriptHooks& hooks, PointerKind kind, Vec2 screen) {
    PointerEvent e{kind, screen, PointerSource::script};
    hooks.pointer ? hooks.pointer(e) : rt.pushPointer(e);
}

void advance(Runtime& rt, const ScriptHooks& hooks, long frames) {
    // A step hook is called once for each frame, so whatever the caller does around a frame also
    // happens here.
    if (!hooks.step) {
        rt.frames(static_cast<int>(frames));
        return;
    }
    for (long i = 0; i < frames; ++i) hooks.step();
}

void writeFile(const std::string& path, const std::string& text) {
    std::string error;
    if (!replaceFile(path, text, error)) throw ScriptError{shownText(error, 300)};
}

void command(Runtime& rt, const std::vector<std::string>& args, const ScriptHooks& hooks, Budget& budget, Vec2& at) {
    const std::string& cmd = args[0];
    auto arity = [&](std::size_t n, const char* usage) {
        if (args.size() != n) throw ScriptError{"usage: " + std::string(usage)};
    };
    if (cmd == "frames") {
        arity(2, "frames N");
        advance(rt, hooks, budget.spend(needCount(args[1], "frames", kScriptMaxFrames)));
    } else if (cmd == "wait") {
        arity(2, "wait SECONDS");
        double s = needNumber(args[1], "seconds");
        double most = kScriptMaxFrames * Runtime::kFrameSeconds;
        if (s < 0 || s > most) throw ScriptError{"seconds must be from 0 to " + std::to_string(std::lround(most))};
        // Rounded to the nearest frame: at 1/60 s a frame, 0.5 gives 30 frames and 0.005 gives
        // none. The range test above keeps the quotient within the budget's own size.
        advance(rt, hooks, budget.spend(std::lround(s / Runtime::kFrameSeconds)));
    } else if (cmd == "press") {
        pointer(rt, hooks, PointerKind::press, at = target(rt, args));
    } else if (cmd == "move") {
        pointer(rt, hooks, PointerKind::move, at = target(rt, args));
    } else if (cmd == "release") {
        arity(1, "release");
        // Where the script's pointer last went: a press the grown-up check took never reached the game.
        pointer(rt, hooks, PointerKind::release, hooks.pointer ? at : rt.pointerScreen());
    } else if (cmd == "tap") {
        at = target(rt, args);
        // Spent before the press, so a tap that does not fit the budget fails without leaving the
        // pointer down.
        budget.spend(2);
        pointer(rt, hooks, PointerKind::press, at);
        advance(rt, hooks, 1);
        pointer(rt, hooks, PointerKind::release, at);
        advance(rt, hooks, 1);
    } else if (cmd == "key" || cmd == "pad") {
        const bool pad = cmd == "pad";
        arity(2, pad ? "pad BUTTON" : "key NAME");
        std::optional<PadKey> k = pad ? padKeyOfButton(args[1]) : padKeyNamed(args[1]);
        if (!k && pad)
            throw ScriptError{"unknown gamepad button " + inQuotes(args[1]) +
                              " (a, dpup, dpdown, dpleft, dpright, leftshoulder, rightshoulder)"};
        if (!k) throw ScriptError{"unknown key " + inQuotes(args[1]) + " (Tab, Space, Return, Up, Down, Left, Right)"};
        Guide* guide = Guide::of(rt);
        // Asked even when a key hook is set, so a key with no guide present is an error on both
        // routes.
        if (!guide) throw ScriptError{"no game is running to take keys"};
        budget.spend(1);
        for (bool down : {true, false}) {
            // The hook gets the script's own word, already known to name a key or button, with pad
            // telling the two kinds apart; the focus takes the parsed key.
            if (hooks.key)
                hooks.key(args[1], down, pad);
            else
                guide->focus.key(rt, *k, down);
        }
        advance(rt, hooks, 1);
    } else if (cmd == "load") {
        arity(2, "load SCENEID");
        long id = needCount(args[1], "scene", 1000);
        if (!rt.loadSceneNow(static_cast<int>(id)))
            throw ScriptError{"scene " + args[1] + " could not be loaded (see the log)"};
    } else if (cmd == "dump") {
        arity(2, "dump FILE");
        // Without a dump hook the file still appears, holding an empty JSON object.
        writeFile(args[1], hooks.dump ? hooks.dump() : std::string("{}\n"));
    } else if (cmd == "screenshot") {
        arity(2, "screenshot FILE");
        if (!hooks.screenshot) throw ScriptError{"screenshots are not available in this build"};
        std::string error = hooks.screenshot(args[1]);
        if (!error.empty()) throw ScriptError{shownText(error, 300)};
    } else {
        throw ScriptError{"unknown command " + inQuotes(cmd)};
    }
}

}  // namespace

int runScript(Runtime& rt, std::istream& script, const std::string& scriptName, const ScriptHooks& hooks,
              std::ostream& err) {
    std::string line;
    int number = 0;
    Budget budget;
    Vec2 at{};  // the script's pointer, in screen pixels
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the number in an error is the one an editor shows.
        ++number;
        if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> args;
        // There is no quoting: a name with a space or a # in it cannot be given.
        for (std::string w; words >> w;) args.push_back(w);
        if (args.empty()) continue;
        try {
            command(rt, args, hooks, budget, at);
        } catch (const ScriptError& e) {
            // The first error ends the run, and what earlier lines did, files written included,
            // stays done.
            err << scriptName << ":" << number << ": " << e.what << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace pf
