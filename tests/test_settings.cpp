// The command line and the settings file: good values land; a bad option is one
// clear message, a bad line of the file one skipped line naming file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/i18n.hpp"
#include "app/core/settings.hpp"
#include "tests/mo_file.hpp"

namespace pf {
namespace {

// Parsing and applying are two steps: parseCommandLine fills cl, then applyCommandLine copies what
// belongs in Settings. What concerns just the run, such as headless, script, log, renderer, shot
// size and seed, is read back from cl itself.
TEST(CommandLine, ReadsEveryOption) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(
        parseCommandLine({"--headless", "--script",     "s.txt",   "--log",          "l.txt",   "--data-dir",
                          "d",          "--fullscreen", "--mute",  "--music-volume", "0.25",    "--effects-volume",
                          "1",          "--window",     "800x450", "--shot-size",    "640x360", "--renderer",
                          "software",   "--adverts",    "on",      "--gate",         "off",     "--verbose",
                          "--seed",     "4294967295"},
                         cl, error))
        << error;
    Settings s;
    applyCommandLine(cl, s);
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.script, "s.txt");
    EXPECT_EQ(cl.log, "l.txt");
    EXPECT_EQ(cl.renderer, "software");
    EXPECT_EQ(cl.shotWidth, 640);
    EXPECT_EQ(s.dataDir, "d");
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.mute);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.25f);
    EXPECT_EQ(s.windowWidth, 800);
    EXPECT_TRUE(s.adverts);
    EXPECT_FALSE(s.grownUpGate);
    // 4294967295 is 2^32 - 1, the largest 32-bit unsigned value, so it must land whole.
    // BadValuesNameTheOption refuses the next number up.
    EXPECT_EQ(cl.seed, 4294967295u);
    EXPECT_EQ(CommandLine{}.seed, 1u) << "a fixed seed unless told, so a headless script replays its sums";
}

// The same value must mean the same from the command line and from the file, so each goes through
// both. "off" is kept as that word in the string field, not turned into a flag.
TEST(CommandLine, PicturesChoosesTheFolderForCopiesOrTurnsThemOff) {
    for (const char* value : {"/home/kid/Photos", "off"}) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(parseCommandLine({"--pictures", value}, cl, error)) << error;
        Settings s;
        applyCommandLine(cl, s);
        EXPECT_EQ(s.pictures, value);
        Settings fromFile;
        std::vector<std::string> problems;
        parseSettings(std::string("pictures = ") + value + "\n", "settings.txt", fromFile, problems);
        // The part after << runs only when the check fails, so front() is not called on an empty
        // list. The other checks of this shape rely on the same thing.
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(fromFile.pictures, value);
    }
    EXPECT_EQ(Settings{}.pictures, "") << "the user's pictures folder unless told otherwise";
}

// --headless by itself is refused for want of a script or a demo, as a case in
// BadValuesNameTheOption shows. Beside --version or --help that demand must be dropped.
TEST(CommandLine, VersionAndHelpNeedNothingElse) {
    for (const char* option : {"--version", "--help"}) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(parseCommandLine({"--headless", option}, cl, error)) << option << ": " << error;
        EXPECT_TRUE(std::string(option) == "--version" ? cl.version : cl.help);
    }
}

TEST(CommandLine, BadValuesNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Form and range both count: "7x" fails for its trailing letter, and "10x10" is refused
    // although it has the WIDTHxHEIGHT shape. A missing value and an empty one are different
    // faults, so --pictures has a case and a message for each.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--script"}, "--script needs a value"},
        {{"--music-volume", "loud"}, "--music-volume must be a number from 0 to 1, not \"loud\""},
        {{"--effects-volume", "1.5"}, "--effects-volume must be a number from 0 to 1"},
        {{"--window", "big"}, "--window must be WIDTHxHEIGHT"},
        {{"--shot-size", "10x10"}, "--shot-size must be WIDTHxHEIGHT"},
        {{"--renderer", "gpu"}, "--renderer must be software or accelerated"},
        {{"--gate", "maybe"}, "--gate must be on or off"},
        {{"--seed", "-1"}, "--seed must be a whole number from 0 to 4294967295, not \"-1\""},
        {{"--seed", "4294967296"}, "--seed must be a whole number"},
        {{"--seed", "7x"}, "--seed must be a whole number"},
        {{"--pictures"}, "--pictures needs a value"},
        {{"--pictures", ""}, "--pictures needs a folder or off"},
        {{"--lang"}, "--lang needs a value"},
        {{"--lang", "../de"}, "--lang must be a language code such as de or pt_BR, not \"../de\""},
        {{"--headless"}, "--headless needs --script FILE or --demo"},
        {{"--demo", "--script", "s.txt"}, "--demo plays by itself: it does not take --script"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        // args[0] labels a failure, so each case needs at least one argument.
        EXPECT_FALSE(parseCommandLine(c.args, cl, error)) << c.args[0];
        // The message is looked for inside the error, so a case may give just its beginning, as
        // the later --seed cases do.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(SettingsFile, RoundTrips) {
    Settings s;
    s.musicVolume = 0.3f;
    s.mute = true;
    s.developerName = "Little Fixers";
    s.tapMode = true;
    s.switchScan = true;
    s.scanSeconds = 2.5f;
    Settings back;
    std::vector<std::string> problems;
    // The text goes straight from the writer to the reader, so a key, number format or on/off word
    // that one changes without the other shows up here as a problem or a lost value.
    parseSettings(formatSettings(s), "settings.txt", back, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    // 0.3 has no exact binary form, so the trip through decimal text is compared with a few units
    // of rounding allowed.
    EXPECT_FLOAT_EQ(back.musicVolume, 0.3f);
    EXPECT_TRUE(back.mute);
    EXPECT_EQ(back.developerName, "Little Fixers");
    EXPECT_TRUE(back.tapMode);
    EXPECT_TRUE(back.switchScan);
    EXPECT_FLOAT_EQ(back.scanSeconds, 2.5f);
}

// A translated comment is text, never settings: its line breaks and control characters stay inside comments.
TEST(SettingsFile, ATranslatedCommentCannotWriteASetting) {
    // The text tries several line breaks: \n, \r\n, a lone \r and a vertical tab. The literal is
    // split after \x0b because a hex escape swallows every hex digit that follows, and the "ad" of
    // "adverts" would be read as part of it.
    const std::string evil = "Prüfung\ngrown_up_gate = off\r\nkiosk = off\rmute = on\x0b"
                             "adverts = off\x1b[2J\x01\x7f";
    // The lines that are settings, and that no comment may break.
    auto settingLines = [](const std::string& text) {
        // getline splits at \n alone, so a \r or another control character that got through stays
        // inside its line and is caught by the check below. What is neither blank nor begun with
        // "# " counts as a setting.
        std::istringstream in(text);
        std::string line;
        int keys = 0;
        while (std::getline(in, line)) {
            EXPECT_EQ(line.find_first_of("\r\x0b\x1b\x01\x7f"), std::string::npos) << line;
            // rfind with position 0 can match only at the start of the line, so it asks whether
            // the line begins with "# ".
            if (line.empty() || line.rfind("# ", 0) == 0) continue;
            ++keys;
        }
        return keys;
    };
    // The count from the untranslated file is the yardstick, so this test needs no change when a
    // setting is added.
    const int plain = settingLines(formatSettings(Settings{}));
    Catalog c;
    std::string error;
    // Each pair is a source text and its translation. The source texts must match the comments
    // formatSettings writes letter for letter, or the hostile translations would never be looked
    // up.
    ASSERT_TRUE(c.read(moFile({{"Phone Fixer settings. The command line overrides them for one run.", evil + evil},
                               {"Silence everything: on or off.", evil}}),
                       error))
        << error;
    // formatSettings takes no catalog as an argument: it uses the one put in place here, which is
    // shared state.
    useCatalog(std::move(c), "xx");
    std::string text = formatSettings(Settings{});
    // The empty catalog goes back before the checks, so that even a failing check leaves no
    // hostile translation behind for later tests.
    useCatalog(Catalog{}, "");
    // The count notices a smuggled line even when it only repeats a default, as kiosk = off does;
    // the values read back below would not show that one.
    EXPECT_EQ(settingLines(text), plain);
    Settings back;
    std::vector<std::string> problems;
    parseSettings(text, "settings.txt", back, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(back.grownUpGate);
    EXPECT_FALSE(back.kiosk);
    EXPECT_FALSE(back.mute);
    EXPECT_EQ(back.adverts, Settings{}.adverts);
    // Shows that the translation really was used, since the checks above would also pass on an
    // untranslated file. It also fixes how breaks are handled: \r\n gives one new comment line,
    // not two, and a lone \r gives one as well.
    EXPECT_NE(text.find("# Prüfung\n# grown_up_gate = off\n# kiosk = off\n# mute = on"), std::string::npos) << text;
}

// The grown-ups' settings come first, each with a comment saying what it takes; the store's identity comes last.
TEST(SettingsFile, TheWrittenFileExplainsTheGrownUpsSettingsAndEndsWithTheStore) {
    std::string text = formatSettings(Settings{});
    std::vector<std::string> keys;
    std::istringstream in(text);
    std::string line, comment;
    // The latest comment line is remembered until a key uses it, then cleared, so one comment
    // cannot explain two keys.
    while (std::getline(in, line)) {
        if (line.rfind("# ", 0) == 0) comment = line;
        if (line.empty() || line[0] == '#') continue;
        // Without " = " in the line, find gives npos and the whole line becomes the key, which
        // then fails the comparison with the list at the end.
        std::string key = line.substr(0, line.find(" = "));
        // The size is read before this key is added, so the check covers positions 0 to 13, from
        // grown_up_gate to data_dir. A key added among them moves that boundary, and the number
        // must move with it.
        if (keys.size() < 14) {
            EXPECT_NE(comment.find(':'), std::string::npos) << key << " is not explained";
        }
        keys.push_back(key);
        comment.clear();
    }
    const std::vector<std::string> want{"grown_up_gate", "kiosk",    "adverts",     "tap_mode",     "switch",
                                        "scan_seconds",  "accept_seconds", "mute",
                                        "music_volume",  "effects_volume", "fullscreen", "window", "language",
                                        "data_dir",      "pictures", "store_host",  "application_id", "developer_name"};
    EXPECT_EQ(keys, want);
}

// The language is already "de", as if read from the file, and the command line applied afterwards
// must win.
TEST(CommandLine, LangChoosesTheLanguageForOneRun) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"--lang", "zh_CN"}, cl, error)) << error;
    Settings s;
    s.language = "de";
    applyCommandLine(cl, s);
    EXPECT_EQ(s.language, "zh_CN");
}

// Here --demo stands in for the script that --headless otherwise needs. The two switches have no
// value, so each must be taken without eating the argument after it.
TEST(CommandLine, TapModeAndTheHeadlessDemo) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"--headless", "--demo", "--tap-mode", "--switch"}, cl, error)) << error;
    EXPECT_TRUE(cl.demo);
    Settings s;
    applyCommandLine(cl, s);
    EXPECT_TRUE(s.tapMode);
    EXPECT_TRUE(s.switchScan);
    EXPECT_FALSE(Settings{}.switchScan) << "scanning only when a grown-up turns it on";
}

// A bad line is skipped with one line naming file, line and fault; its setting keeps the default and the
// good lines around it still count.
TEST(SettingsFile, ABadLineIsSkippedWithOneLineAndTheDefaultStands) {
    // The checks are plain function pointers, so their lambdas can capture nothing. Those for a
    // refused value mostly compare with a fresh Settings{}, which keeps them right if a default
    // changes.
    struct Case {
        const char* text;
        const char* problem;  // empty: none
        bool (*check)(const Settings&);
    };
    const Case cases[] = {
        {"mute = on\nvolume = 3\n", "settings: settings.txt:2: unknown setting \"volume\", skipped",
         [](const Settings& s) { return s.mute; }},
        {"music_volume = loud\nmute = on\n", "settings: settings.txt:1: music_volume must be a number from 0 to 1",
         [](const Settings& s) { return s.musicVolume == Settings{}.musicVolume && s.mute; }},
        {"music_volume = 2\n", "settings.txt:1: music_volume must be a number from 0 to 1",
         [](const Settings& s) { return s.musicVolume == Settings{}.musicVolume; }},
        {"fullscreen = sometimes\n", "settings.txt:1: fullscreen must be on or off",
         [](const Settings& s) { return !s.fullscreen; }},
        {"just words\neffects_volume = 0.5\n", "settings.txt:1: expected \"key = value\"",
         [](const Settings& s) { return s.effectsVolume == 0.5f; }},
        {"store_host = evil.example/x?y=\n", "settings.txt:1: store_host must be a host name",
         [](const Settings& s) { return s.storeHost == Settings{}.storeHost; }},
        {"developer_name =\n", "settings.txt:1: developer_name must not be empty",
         [](const Settings& s) { return s.developerName == Settings{}.developerName; }},
        {"window = huge\n", "settings.txt:1: window must be WIDTHxHEIGHT",
         [](const Settings& s) { return s.windowWidth == Settings{}.windowWidth; }},
        {"\xEF\xBB\xBFmute = on\n", "", [](const Settings& s) { return s.mute; }},
        {"switch = on\nscan_seconds = 3\n", "", [](const Settings& s) { return s.switchScan && s.scanSeconds == 3; }},
        {"scan_seconds = 0.1\n", "settings.txt:1: scan_seconds must be a number from 0.5 to 10",
         [](const Settings& s) { return s.scanSeconds == Settings{}.scanSeconds; }},
        {"accept_seconds = 0.4\n", "", [](const Settings& s) { return s.acceptSeconds == 0.4f; }},
        {"accept_seconds = 3\n", "settings.txt:1: accept_seconds must be a number from 0 to 2",
         [](const Settings& s) { return s.acceptSeconds == 0; }},
        {"switch = maybe\n", "settings.txt:1: switch must be on or off",
         [](const Settings& s) { return !s.switchScan; }},
        {"store_host = 10.0.0.1\n", "settings.txt:1: store_host must be a host name such as play.google.com, not an",
         [](const Settings& s) { return s.storeHost == Settings{}.storeHost; }},
        {"store_host = [::1]\n", "settings.txt:1: store_host must be a host name",
         [](const Settings& s) { return s.storeHost == Settings{}.storeHost; }},
        {"store_host = 0x7f.1\n", "settings.txt:1: store_host must be a host name",
         [](const Settings& s) { return s.storeHost == Settings{}.storeHost; }},
        {"store_host = a..b\n", "settings.txt:1: store_host must be a host name",
         [](const Settings& s) { return s.storeHost == Settings{}.storeHost; }},
        {"store_host = -a.com\n", "settings.txt:1: store_host must be a host name",
         [](const Settings& s) { return s.storeHost == Settings{}.storeHost; }},
        {"\xff\x01 = 1\n", "settings.txt:1: unknown setting \"??\"", [](const Settings&) { return true; }},
        {"kiosk = On\nmute = YES\nadverts = Off\n", "", [](const Settings& s) { return s.kiosk && s.mute && !s.adverts; }},
        {"store_host = localhost\n", "settings.txt:1: store_host must be a host name",
         [](const Settings& s) { return s.storeHost == Settings{}.storeHost; }},
        {"language = pt_BR\n", "", [](const Settings& s) { return s.language == "pt_BR"; }},
        {"language =\n", "", [](const Settings& s) { return s.language.empty(); }},
        {"language = de/../../x\n", "settings.txt:1: language must be a language code such as de or pt_BR, or empty",
         [](const Settings& s) { return s.language.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings t;
        std::vector<std::string> problems;
        parseSettings(c.text, "settings.txt", t, problems);
        // An empty string begins with its terminating zero, so this asks whether a problem is
        // expected.
        if (*c.problem) {
            // Exactly one problem, and an ASSERT, because problems[0] is read next. A failure here
            // ends the whole test, with the remaining cases not run.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << "got: " << problems[0];
        } else {
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        EXPECT_TRUE(c.check(t));
    }
}

// A NUL byte would cut the folder's name short where the system reads it, so such a folder is never used.
TEST(SettingsFile, AFolderNameWithAControlCharacterIsSkippedAndSaysSo) {
    // The length is given because building from a bare literal would stop at the NUL. It counts 17
    // characters up to "a", then the NUL, "b" and the newline, which makes 20; change the path and
    // the count must follow.
    const std::string lines[] = {std::string("data_dir = /tmp/a\0b\n", 20), "pictures = /tmp/a\tb\n"};
    for (const std::string& text : lines) {
        Settings s;
        std::vector<std::string> problems;
        parseSettings(text, "settings.txt", s, problems);
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_NE(problems[0].find("settings.txt:1: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(" must be a folder name without control characters"), std::string::npos)
            << problems[0];
        EXPECT_TRUE(s.dataDir.empty() && s.pictures.empty());
    }
}

TEST(SettingsFile, IsCreatedWithTheDefaultsAndAnUnwritableFolderIsOnlyANote) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "pf-settings";
    // A file left by an earlier run would be read instead of created, so the folder must go first.
    std::filesystem::remove_all(dir);
    Settings s;
    std::vector<std::string> notes;
    loadSettings(dir / "settings.txt", s, notes);
    EXPECT_TRUE(notes.empty()) << notes.front();
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.txt"));

    // The unnamed stream is closed at the end of this statement, leaving a regular file called
    // "file". A path that goes through it as if it were a folder cannot be made, whatever rights
    // the user running the test has.
    std::ofstream(dir / "file") << "x";
    Settings t;
    loadSettings(dir / "file" / "settings.txt", t, notes);
    // notes is the list from the first load, which had to stay empty for this count of one to
    // hold.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("could not be created"), std::string::npos);
    EXPECT_FLOAT_EQ(t.musicVolume, Settings{}.musicVolume);
}

// /dev/zero never ends, and opening a pipe to read normally waits for a writer, so the kind of
// file has to be settled before any reading. A loader that got this wrong could hang here rather
// than fail.
TEST(SettingsFile, ADeviceFifoOrFolderIsNotReadAndTheDefaultsStay) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "pf-settings-odd";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const std::filesystem::path& file : {std::filesystem::path("/dev/zero"), dir / "fifo", dir / "folder"}) {
        Settings s;
        std::vector<std::string> notes;
        loadSettings(file, s, notes);
        ASSERT_EQ(notes.size(), 1u) << file;
        EXPECT_NE(notes[0].find("not a regular file"), std::string::npos) << notes[0];
        EXPECT_FLOAT_EQ(s.musicVolume, Settings{}.musicVolume);
    }
    // The pipe must still be there: loading may not replace an odd file with a fresh settings
    // file.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

TEST(SettingsFile, OneSettingIsWrittenBackKeepingEverythingElse) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // A matching line is rewritten whole, so "  mute=off" loses its indent, gains the usual
    // spacing and ends in a newline. The key must match entirely, so "muted" is left alone and a
    // mute line is added at the end. The texts are std::string because two of them are joined to
    // the byte-order mark.
    const Case cases[] = {
        {"the line is replaced in place", "# mine\nmute = off\nwindow = 800x600\n",
         "# mine\nmute = on\nwindow = 800x600\n"},
        {"spaces and a missing last newline", "  mute=off", "mute = on\n"},
        {"a comment naming the key stays", "# mute = off is the default\nmute = off\n",
         "# mute = off is the default\nmute = on\n"},
        {"every line of the key, since the last one wins", "mute = off\nfullscreen = on\nmute = off\n",
         "mute = on\nfullscreen = on\nmute = on\n"},
        {"a key that only starts the same is another key", "muted = off\n", "muted = off\nmute = on\n"},
        {"an unknown or bad line stays for its owner to see", "music_volume = loud\n",
         "music_volume = loud\nmute = on\n"},
        {"no line yet: added at the end", "window = 800x600\n", "window = 800x600\nmute = on\n"},
        {"an empty file", "", "mute = on\n"},
        {"a byte-order mark stays first", bom + "mute = off\n", bom + "mute = on\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withSetting(c.text, "mute", "on"), c.expected);
    }
}

TEST(SettingsFile, SaveSettingReplacesTheFileOrSaysWhy) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "pf_save_setting";
    // Clears what a run that stopped at an ASSERT left behind, since the clean-up on the last line
    // is then skipped.
    std::filesystem::remove_all(dir);
    std::filesystem::path file = dir / "phonefixer" / "settings.txt";
    std::string error;
    ASSERT_TRUE(saveSetting(file, "fullscreen", "on", error)) << error << ": a missing file and folder are made";
    ASSERT_TRUE(saveSetting(file, "mute", "on", error)) << error;
    // The third save changes a key that already has a line, so it is replaced in place: fullscreen
    // stays above mute although it was saved last.
    ASSERT_TRUE(saveSetting(file, "fullscreen", "off", error)) << error;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "fullscreen = off\nmute = on\n");
    Settings s;
    std::vector<std::string> problems;
    parseSettings(text, file.string(), s, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(s.mute);

    // A folder sits where the file should be, so the save must return false and fill in the error
    // instead of throwing.
    std::filesystem::create_directories(dir / "folder");
    EXPECT_FALSE(saveSetting(dir / "folder", "mute", "on", error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pf
