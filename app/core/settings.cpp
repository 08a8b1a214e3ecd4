/*
 * Turns a settings text of "key = value" lines and a list of arguments into the values the game
 * starts with, and writes that text back. Both inputs go through the same small converters, which
 * store a result only when the whole value is good, so a bad one leaves the earlier value
 * standing. loadSettings fills a Settings from the file, or writes the file from the Settings it
 * was handed; applyCommandLine has to come after it, or overrides for one run would end up in a
 * newly made file. A single changed setting is edited into the existing text, not formatted
 * afresh, which keeps hand-written comments. Nothing is remembered between calls.
 */
#include "app/core/settings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "app/core/i18n.hpp"
#include "game/store_links.hpp"
#include "platform/file_io.hpp"
#include "platform/shown_text.hpp"

namespace pf {

namespace {

// Strips the carriage return too: getline cuts only at the line feed, so in a file with CRLF ends
// each line still carries a "\r" that would spoil its value. Text of nothing but blanks comes back
// empty, and after that test the second search must find something.
std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Takes its text by value so it can be lowered in place; "On" and "YES" work as well. Anything
// else returns false with out untouched, which callers rely on to keep the old setting.
bool toBool(std::string v, bool& out) {
    // The cast to unsigned char matters: tolower is undefined for negative values, and bytes above
    // 0x7F are negative where char is signed.
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "on" || v == "true" || v == "yes" || v == "1") return out = true, true;
    if (v == "off" || v == "false" || v == "no" || v == "0") return out = false, true;
    return false;
}

// Both limits are included. out is written only on success, so callers may pass a live setting
// straight in.
bool toNumberIn(const std::string& v, double lowest, double highest, float& out) {
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // strtod reports success by where it stopped: "0.5x" stops before the end and is refused.
    // Empty text stops at its own end, hence the separate test. The range is written as a negated
    // "inside" because every comparison with NaN is false, so "nan" fails too.
    if (v.empty() || end != v.c_str() + v.size() || !(d >= lowest && d <= highest)) return false;
    out = static_cast<float>(d);
    return true;
}

bool toVolume(const std::string& v, float& out) { return toNumberIn(v, 0, 1, out); }

// Both numbers are checked before either is stored, so a bad size never leaves a new width beside
// an old height. For "1280x720" the x is at index 4: the first strtol must stop exactly there, and
// the second, from index 5, at the end.
bool toSize(const std::string& v, int& w, int& h) {
    std::size_t x = v.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(v.c_str(), &end, 10);
    if (end != v.c_str() + x) return false;
    long b = std::strtol(v.c_str() + x + 1, &end, 10);
    if (end != v.c_str() + v.size()) return false;
    // Also catches a missing number: "x720" and "1280x" pass the position tests with a 0 on the
    // empty side, and 0 is below the minimum. A number too big for long is clamped by strtol and
    // fails the upper limit, so the casts to int below cannot lose anything.
    if (a < 160 || b < 90 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// A comment as lines of the settings file, each starting with "# ": a translated text's line breaks start new
// comment lines, and its other control characters become spaces, so no text can write a setting.
std::string commentLines(const std::string& text) {
    // The first "# " is put in here and the others with each break, so even empty text gives one
    // comment line.
    std::string out = "# ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so the bytes of UTF-8 letters (0x80 and up) are not mistaken for control
        // characters below 0x20.
        auto c = static_cast<unsigned char>(text[i]);
        // Drops the first half of a "\r\n" pair so it makes one break, not two: "a\r\nb" becomes
        // "# a\n# b\n". A lone "\r" still starts a new comment line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r' || c == '\f' || c == '\v')
            out += "\n# ";
        else
            out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
    return out + "\n";
}

}  // namespace

// Used by parseSettings before it takes store_host.
bool validHost(const std::string& host) { return storeHostName(host); }

// Written by hand, apart from the parser: an option, default or limit changed in parseCommandLine
// has to be changed here as well.
std::string usage() {
    return "usage: phonefixer [options]\n"
           "\n"
           "  --help                 this text\n"
           "  --version              the game's name and version, and where the window keeps its log\n"
           "  --headless             no window and no sound device; needs --script or --demo\n"
           "  --script FILE          run a headless script (see the README)\n"
           "  --log FILE             write every debug log line to FILE\n"
           "  --verbose              echo the debug log to the terminal\n"
           "  --data-dir DIR         where the screenshot and the log are kept\n"
           "  --pictures DIR|off     where a copy of each screenshot goes (default: Pictures/Phone Fixer)\n"
           "  --settings FILE        the settings file to use instead of the default one\n"
           "  --lang CODE            the grown-ups' texts in another language (de, fr, ar, zh_CN...)\n"
           "  --fullscreen, --windowed\n"
           "  --window WxH           window size, e.g. 1280x720\n"
           "  --renderer NAME        software or accelerated (default: accelerated, unless that is\n"
           "                         only GL drawn by the processor, when software is lighter)\n"
           "  --shot-size WxH        size of headless screenshots (default 1280x720)\n"
           "  --mute, --unmute       silence everything, or not\n"
           "  --music-volume V       0 to 1\n"
           "  --effects-volume V     0 to 1\n"
           "  --adverts on|off       advert requests at the usual points (default off)\n"
           "  --gate on|off          the grown-up check before a store page opens (default on)\n"
           "  --kiosk                fullscreen that F11 and Escape do not leave, no store buttons, and\n"
           "                         closing only through the grown-up check (a waiting room, a shared tablet)\n"
           "  --tap-mode             tap a tool to pick it up, tap it again to put it down (no dragging)\n"
           "  --switch               one switch: the focus steps by itself, Space or Enter acts\n"
           "  --demo                 the game plays itself; any tap or key ends it (headless: two rounds)\n"
           "  --quit-after N         close the window after N frames (for timing the start)\n"
           "  --seed N               the headless runner's grown-up check: the same sums for the same N\n"
           "                         (default 1; the window's are never the same twice)\n"
           "\n"
           "Keys in the window: F11 fullscreen, M mute, Escape closes the grown-ups' check or leaves fullscreen;\n"
           "Tab and the arrows move the focus ring, Space or Enter acts on it (a gamepad's pad and A do the same).\n"
           "Without --log the window keeps its log in the data folder, ~/.local/share/Phone Fixer/phonefixer.log\n"
           "(and phonefixer.log.1), for sending with a question. The manual: man 6 phonefixer.\n";
}

// Expects the arguments without the program's name, since args[0] is already matched as an option.
// When an option is repeated the last one wins. Options are stored as they are met, so after a
// false return out may be half filled and should not be used.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value, so the loop does not read it again as an option. Whatever comes
        // next is taken, even if it starts with "--".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--kiosk") {
            out.kiosk = true;
        } else if (a == "--tap-mode") {
            out.tapMode = true;
        } else if (a == "--switch") {
            out.switchScan = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--fullscreen" || a == "--windowed") {
            // The two spellings share one optional: the later one wins, and with neither it stays
            // empty, which lets the file's setting through in applyCommandLine. --mute and
            // --unmute work the same way.
            out.fullscreen = a == "--fullscreen";
        } else if (a == "--mute" || a == "--unmute") {
            out.mute = a == "--mute";
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--log") {
            if (!value(out.log)) return false;
        } else if (a == "--settings") {
            if (!value(out.settingsFile)) return false;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            // Stricter than the file, where an empty data_dir or pictures asks for the usual
            // folder. Here an empty value is refused.
            if (v.empty()) return error = "--data-dir needs a folder", false;
            out.dataDir = v;
        } else if (a == "--lang") {
            if (!value(v)) return false;
            if (!validLanguage(v)) return error = "--lang must be a language code such as de or pt_BR, not \"" + shownText(v) + "\"", false;
            out.language = v;
        } else if (a == "--pictures") {
            if (!value(v)) return false;
            if (v.empty()) return error = "--pictures needs a folder or off", false;
            out.pictures = v;
        } else if (a == "--renderer") {
            if (!value(v)) return false;
            if (v != "software" && v != "accelerated")
                return error = "--renderer must be software or accelerated, not \"" + v + "\"", false;
            out.renderer = v;
        } else if (a == "--window" || a == "--shot-size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            if (!toSize(v, w, h))
                return error = a + " must be WIDTHxHEIGHT (160x90 to 8192x8192), not \"" + v + "\"", false;
            // toSize has accepted both numbers by now, so width and height are set together or not
            // at all.
            if (a == "--window") {
                out.windowWidth = w;
                out.windowHeight = h;
            } else {
                out.shotWidth = w;
                out.shotHeight = h;
            }
        } else if (a == "--quit-after") {
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // Zero cannot be asked for, because quitAfter uses 0 for "never close". The upper
            // limit also refuses numbers that strtol clamped for being too long.
            if (v.empty() || end != v.c_str() + v.size() || n < 1 || n > 1000000)
                return error = "--quit-after must be a number of frames from 1 to 1000000, not \"" + v + "\"", false;
            out.quitAfter = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps around: "-18446744073709551615" would come
            // out as 1 and pass the range test, so the sign is looked for first.
            if (v.empty() || v[0] == '-' || end != v.c_str() + v.size() || n > 4294967295ull)
                return error = "--seed must be a whole number from 0 to 4294967295, not \"" + v + "\"", false;
            out.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--music-volume" || a == "--effects-volume") {
            if (!value(v)) return false;
            float f = 0;
            // Read into a plain float because the targets are optionals; they get a value only
            // once the number is known to be good.
            if (!toVolume(v, f)) return error = a + " must be a number from 0 to 1, not \"" + v + "\"", false;
            (a == "--music-volume" ? out.musicVolume : out.effectsVolume) = f;
        } else if (a == "--adverts" || a == "--gate") {
            if (!value(v)) return false;
            bool b = false;
            if (!toBool(v, b)) return error = a + " must be on or off, not \"" + v + "\"", false;
            (a == "--adverts" ? out.adverts : out.grownUpGate) = b;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Combinations are checked after the loop, so the order in which the options were typed does
    // not matter.
    if (out.demo && !out.script.empty()) {
        error = "--demo plays by itself: it does not take --script";
        return false;
    }
    // --help and --version need nothing to play, so they are let through with --headless alone.
    if (out.headless && out.script.empty() && !out.demo && !out.help && !out.version) {
        error = "--headless needs --script FILE or --demo";
        return false;
    }
    return true;
}

// Lines are applied in order, so the last good line for a key wins. The byte-order mark is cut off
// first because trim does not know it: left in place, it would become part of the first key or
// hide the "#" of a first comment.
void parseSettings(const std::string& text, const std::string& fileName, Settings& s,
                   std::vector<std::string>& problems) {
    // Some editors start a file with a byte-order mark.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in a message matches what an editor
        // shows.
        ++number;
        std::string t = trim(line);
        // A "#" starts a comment only at the front of a line. In "mute = on # quiet" it belongs to
        // the value, which is then refused.
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first "=", so a value may contain more of them: "data_dir = /a=b" gives
        // the folder "/a=b".
        std::size_t eq = t.find('=');
        auto bad = [&](const std::string& what) {
            problems.push_back("settings: " + fileName + ":" + std::to_string(number) + ": " + what + ", skipped");
        };
        if (eq == std::string::npos) {
            bad("expected \"key = value\"");
            continue;
        }
        std::string key = trim(t.substr(0, eq));
        std::string value = trim(t.substr(eq + 1));
        bool b = false;
        if (key == "music_volume" || key == "effects_volume") {
            // Writes straight into the setting, which is fine because toVolume leaves it alone on
            // failure.
            if (!toVolume(value, key == "music_volume" ? s.musicVolume : s.effectsVolume))
                bad(key + " must be a number from 0 to 1");
        } else if (key == "mute" || key == "fullscreen" || key == "adverts" || key == "grown_up_gate" ||
                   key == "kiosk" || key == "tap_mode" || key == "switch") {
            // The last arm of the choice below has no test of its own and stands for
            // grown_up_gate. A key added to the condition above without its own arm would silently
            // switch the grown-up check.
            if (!toBool(value, b))
                bad(key + " must be on or off");
            else
                (key == "mute"         ? s.mute
                 : key == "fullscreen" ? s.fullscreen
                 : key == "adverts"    ? s.adverts
                 : key == "kiosk"      ? s.kiosk
                 : key == "tap_mode"   ? s.tapMode
                 : key == "switch"     ? s.switchScan
                                       : s.grownUpGate) = b;
        } else if (key == "scan_seconds") {
            // The limits here and in the messages are repeated in the comments formatSettings
            // writes and must be changed together.
            if (!toNumberIn(value, 0.5, 10, s.scanSeconds)) bad("scan_seconds must be a number from 0.5 to 10");
        } else if (key == "accept_seconds") {
            if (!toNumberIn(value, 0, 2, s.acceptSeconds)) bad("accept_seconds must be a number from 0 to 2");
        } else if (key == "data_dir" || key == "pictures") {
            // An empty value passes, as it asks for the usual folder. The lambda takes unsigned
            // char so that folder names with UTF-8 letters are accepted.
            if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
                bad(key + " must be a folder name without control characters (a NUL byte, a tab)");
            else
                (key == "data_dir" ? s.dataDir : s.pictures) = value;
        } else if (key == "language") {
            // Empty is tested first because it is a real choice here, the desktop's language, and
            // not a code to validate.
            if (!value.empty() && !validLanguage(value))
                bad("language must be a language code such as de or pt_BR, or empty");
            else
                s.language = value;
        } else if (key == "store_host") {
            if (!validHost(value))
                bad("store_host must be a host name such as play.google.com, not an address");
            else
                s.storeHost = value;
        } else if (key == "application_id") {
            // Here, and for developer_name, empty does not ask for a default: the line is skipped
            // and the identity already in s stays.
            if (value.empty())
                bad("application_id must not be empty");
            else
                s.applicationId = value;
        } else if (key == "developer_name") {
            if (value.empty())
                bad("developer_name must not be empty");
            else
                s.developerName = value;
        } else if (key == "window") {
            if (!toSize(value, s.windowWidth, s.windowHeight)) bad("window must be WIDTHxHEIGHT");
        } else {
            // A misspelt key is reported instead of being passed over, so its writer can find out
            // why it had no effect.
            bad("unknown setting \"" + shownText(key) + "\"");
        }
    }
}

// Writes every key parseSettings knows, in a form it reads back. The two share no table, so a new
// setting needs a line here and a branch there, spelled alike.
std::string formatSettings(const Settings& s) {
    auto onOff = [](bool b) { return std::string(b ? "on" : "off"); };
    // A stream prints 0.6f as "0.6", where std::to_string would give "0.600000"; the file is meant
    // to be edited by hand.
    auto number = [](float f) {
        std::ostringstream n;
        n << f;
        return n.str();
    };
    // Keys stay as they are in every language, since parseSettings compares them; only the
    // comments go through tr.
    struct Line {
        const char* key;
        std::string comment;
        std::string value;
    };
    // The grown-ups' settings first, each with what it does and the values it takes; the store's identity last.
    const Line lines[] = {
        {"grown_up_gate", tr("The grown-up check before a store page opens: on or off (off only for kiosks and tests)."),
         onOff(s.grownUpGate)},
        {"kiosk", tr("A kiosk: fullscreen a child cannot leave, no store buttons, closing behind the grown-up check: on or off."),
         onOff(s.kiosk)},
        {"adverts", tr("The game's own advert cards at the usual points: on or off."), onOff(s.adverts)},
        {"tap_mode", tr("Tap a tool to pick it up and again to put it down, for children who cannot drag: on or off."),
         onOff(s.tapMode)},
        {"switch", tr("One switch: the focus steps by itself every scan_seconds, and Space or Enter acts: on or off."),
         onOff(s.switchScan)},
        {"scan_seconds", tr("How long the focus rests on each thing with one switch: 0.5 to 10 seconds."),
         number(s.scanSeconds)},
        {"accept_seconds", tr("One switch: a press shorter than this is not taken, against tremor: 0 to 2 seconds."),
         number(s.acceptSeconds)},
        {"mute", tr("Silence everything: on or off."), onOff(s.mute)},
        {"music_volume", tr("The music's volume: 0 to 1."), number(s.musicVolume)},
        {"effects_volume", tr("The sound effects' volume: 0 to 1."), number(s.effectsVolume)},
        {"fullscreen", tr("Start in fullscreen: on or off."), onOff(s.fullscreen)},
        {"window", tr("The window's size: WIDTHxHEIGHT, 160x90 to 8192x8192."),
         std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight)},
        {"language", tr("The grown-ups' texts: a language code such as de or pt_BR; empty for the desktop's language."),
         s.language},
        {"data_dir", tr("Where the screenshot is saved: a folder; empty for the usual data folder."), s.dataDir},
        {"pictures", tr("Where a copy of each picture goes: a folder, off for none, empty for the pictures folder."),
         s.pictures},
        {"store_host", tr("The store's identity, for the store buttons; change it only for your own build."),
         s.storeHost},
        {"application_id", "", s.applicationId},
        {"developer_name", "", s.developerName},
    };
    std::ostringstream out;
    out << commentLines(tr("Phone Fixer settings. The command line overrides them for one run."));
    for (const Line& l : lines) {
        // A line without a comment gets no blank line either, so application_id and developer_name
        // sit directly under store_host and share its comment.
        if (!l.comment.empty()) out << "\n" << commentLines(l.comment);
        out << l.key << " = " << l.value << "\n";
    }
    return out.str();
}

// A variable that is set but empty counts as unset. With neither variable the path is relative to
// the current folder. Only the path is built here; the folders are made by loadSettings and
// saveSetting.
std::filesystem::path defaultSettingsFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".";
    }
    return base / identity::kFolder / "settings.txt";
}

// settings must hold the defaults on entry: they are what a new file is written from, and what
// remains when the file cannot be read.
void loadSettings(const std::filesystem::path& file, Settings& settings, std::vector<std::string>& notes) {
    std::error_code ec;
    // Asks about the link itself, not its target, so a symbolic link that leads nowhere counts as
    // an existing file. It then gets a note about reading instead of being treated as a first run.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        // The error code is not looked at: whether the file could be made is decided by
        // replaceFile just below, and its reason goes into the note.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string why;
        if (!replaceFile(file, formatSettings(settings), why))
            notes.push_back("settings file " + file.string() + " could not be created (" + why +
                            "); using the defaults");
        // Nothing to parse after a first run, as the new file was made from these very settings.
        return;
    }
    std::string text, why;
    if (!readSmallFile(file, kMaxSettingsFileBytes, text, why)) {
        notes.push_back("settings file could not be read (" + shownText(why, 300) + "); using the defaults");
        return;
    }
    parseSettings(text, file.string(), settings, notes);
}

// Neither key nor value is checked, so the caller passes single-line text that parseSettings will
// accept.
std::string withSetting(const std::string& text, const std::string& key, const std::string& value) {
    const std::string mark = "\xEF\xBB\xBF";  // a byte-order mark some editors write first, kept as it was
    bool marked = text.rfind(mark, 0) == 0;
    std::string out = marked ? mark : "";
    std::istringstream in(marked ? text.substr(mark.size()) : text);
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        std::size_t eq = t.find('=');
        // Recognises a line the way parseSettings does, trimmed and split at the first "=". All
        // matching lines are rewritten, because the last one wins on reading and an old duplicate
        // further down would undo the change.
        if (!t.empty() && t[0] != '#' && eq != std::string::npos && trim(t.substr(0, eq)) == key) {
            line = key + " = " + value;
            found = true;
        }
        // Adds the original line, not the trimmed one, so indentation survives. Each line gets a
        // line feed, even a last one that had none: "kiosk = off" plus a new mute gives "kiosk =
        // off\nmute = on\n", not two settings run together.
        out += line + "\n";
    }
    if (!found) out += key + " = " + value + "\n";
    return out;
}

// With no file yet, text stays empty and the new file holds just this one setting; later loads
// leave the others at their defaults.
bool saveSetting(const std::filesystem::path& file, const std::string& key, const std::string& value,
                 std::string& error) {
    std::string text;
    std::error_code ec;
    // Stops before anything is written when an existing file cannot be read. Going on with empty
    // text would replace all of its settings with a single line.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)) &&
        !readSmallFile(file, kMaxSettingsFileBytes, text, error))
        return false;
    std::filesystem::create_directories(file.parent_path(), ec);
    return replaceFile(file, withSetting(text, key, value), error);
}

// The overrides are optionals so that "not given" differs from "off": without --mute or --unmute
// the file's value stays, while --unmute turns off a mute written there.
void applyCommandLine(const CommandLine& cl, Settings& s) {
    if (cl.dataDir) s.dataDir = *cl.dataDir;
    if (cl.pictures) s.pictures = *cl.pictures;
    if (cl.language) s.language = *cl.language;
    if (cl.fullscreen) s.fullscreen = *cl.fullscreen;
    if (cl.mute) s.mute = *cl.mute;
    if (cl.adverts) s.adverts = *cl.adverts;
    if (cl.grownUpGate) s.grownUpGate = *cl.grownUpGate;
    // The parser only ever stores true for kiosk, tapMode and switchScan, so the command line can
    // switch these on but not off.
    if (cl.kiosk) s.kiosk = *cl.kiosk;
    if (cl.tapMode) s.tapMode = *cl.tapMode;
    if (cl.switchScan) s.switchScan = *cl.switchScan;
    if (cl.musicVolume) s.musicVolume = *cl.musicVolume;
    if (cl.effectsVolume) s.effectsVolume = *cl.effectsVolume;
    if (cl.windowWidth) s.windowWidth = *cl.windowWidth;
    if (cl.windowHeight) s.windowHeight = *cl.windowHeight;
}

}  // namespace pf
