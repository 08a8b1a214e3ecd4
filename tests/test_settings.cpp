// The command line and the settings file: good values land, bad ones are one
// clear message naming the option or the line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/core/settings.hpp"

namespace pf {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(
        parseCommandLine({"--headless", "--script",     "s.txt",   "--log",          "l.txt",   "--data-dir",
                          "d",          "--fullscreen", "--mute",  "--music-volume", "0.25",    "--effects-volume",
                          "1",          "--window",     "800x450", "--shot-size",    "640x360", "--renderer",
                          "software",   "--adverts",    "on",      "--gate",         "off",     "--verbose"},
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
}

TEST(CommandLine, BadValuesNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--script"}, "--script needs a value"},
        {{"--music-volume", "loud"}, "--music-volume must be a number from 0 to 1, not \"loud\""},
        {{"--effects-volume", "1.5"}, "--effects-volume must be a number from 0 to 1"},
        {{"--window", "big"}, "--window must be WIDTHxHEIGHT"},
        {{"--shot-size", "10x10"}, "--shot-size must be WIDTHxHEIGHT"},
        {{"--renderer", "gpu"}, "--renderer must be software or accelerated"},
        {{"--gate", "maybe"}, "--gate must be on or off"},
        {{"--headless"}, "--headless needs --script FILE"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, cl, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(SettingsFile, RoundTripsAndRejectsBadLines) {
    Settings s;
    s.musicVolume = 0.3f;
    s.mute = true;
    s.developerName = "Little Fixers";
    Settings back;
    std::string error;
    ASSERT_TRUE(parseSettings(formatSettings(s), "settings.txt", back, error)) << error;
    EXPECT_FLOAT_EQ(back.musicVolume, 0.3f);
    EXPECT_TRUE(back.mute);
    EXPECT_EQ(back.developerName, "Little Fixers");

    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"mute = on\nvolume = 3\n", "settings.txt:2: unknown setting \"volume\""},
        {"music_volume = 2\n", "settings.txt:1: music_volume must be a number from 0 to 1"},
        {"fullscreen = sometimes\n", "settings.txt:1: fullscreen must be on or off"},
        {"just words\n", "settings.txt:1: expected \"key = value\""},
        {"store_host = evil.example/x?y=\n", "settings.txt:1: store_host must be a host name"},
        {"store_host = 10.0.0.1\n", "settings.txt:1: store_host must be a host name such as play.google.com, not an"},
        {"store_host = [::1]\n", "settings.txt:1: store_host must be a host name"},
        {"store_host = 0x7f.1\n", "settings.txt:1: store_host must be a host name"},
        {"store_host = a..b\n", "settings.txt:1: store_host must be a host name"},
        {"store_host = -a.com\n", "settings.txt:1: store_host must be a host name"},
        {"\xff\x01 = 1\n", "settings.txt:1: unknown setting \"??\""},
    };
    for (const Case& c : cases) {
        Settings t;
        EXPECT_FALSE(parseSettings(c.text, "settings.txt", t, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(SettingsFile, IsCreatedWithTheDefaultsAndAnUnwritableFolderIsOnlyANote) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "pf-settings";
    std::filesystem::remove_all(dir);
    Settings s;
    std::string error, note;
    ASSERT_TRUE(loadSettings(dir / "settings.txt", s, error, note)) << error;
    EXPECT_TRUE(note.empty()) << note;
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.txt"));

    std::ofstream(dir / "file") << "x";
    Settings t;
    ASSERT_TRUE(loadSettings(dir / "file" / "settings.txt", t, error, note));
    EXPECT_NE(note.find("could not be created"), std::string::npos);
    EXPECT_FLOAT_EQ(t.musicVolume, Settings{}.musicVolume);
}

TEST(SettingsFile, ADeviceFifoOrFolderIsNotReadAndTheDefaultsStay) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "pf-settings-odd";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const std::filesystem::path& file : {std::filesystem::path("/dev/zero"), dir / "fifo", dir / "folder"}) {
        Settings s;
        std::string error, note;
        ASSERT_TRUE(loadSettings(file, s, error, note)) << error;
        EXPECT_NE(note.find("not a regular file"), std::string::npos) << note;
        EXPECT_FLOAT_EQ(s.musicVolume, Settings{}.musicVolume);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
}

}  // namespace
}  // namespace pf
