// The log kept in the data folder: appended to across runs, and turned over to
// phonefixer.log.1 once it passes its limit, so it stays small.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core/rotating_log.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Runs RotatingLog on real files in the test's temporary folder and reads back what it left there.
// The tests begin with an emptied folder and a limit of 100 bytes, then look at phonefixer.log and
// the older half beside it. Where a log sits in an inner block, it is destroyed before the files
// are read, and a new one on the same path plays the next run of the program. Two tests put a
// folder where a file belongs, so that turning over or opening fails.
std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Removes the folder and does not make it again. A test that needs it creates it; in the first
// test the log has to do so itself.
fs::path freshFolder(const char* name) {
    fs::path dir = fs::path(::testing::TempDir()) / name;
    fs::remove_all(dir);
    return dir;
}

TEST(RotatingLog, AppendsAcrossRunsAndTurnsOverPastItsLimit) {
    fs::path dir = freshFolder("pf-rotating-log");
    fs::path file = dir / "phonefixer.log", older = dir / "phonefixer.log.1";
    {
        RotatingLog log(file, 100);
        ASSERT_TRUE(log.open());
        log.write("first run");
    }
    {
        RotatingLog log(file, 100);
        log.write("second run");
    }
    // 10 and 11 bytes with their line ends, 21 in all, so nothing has been turned over yet.
    EXPECT_EQ(read(file), "first run\nsecond run\n");
    {
        RotatingLog log(file, 100);
        // Ten lines of 24 bytes and two of 25 make 290, and 311 with the first two runs. Two files
        // of 100 cannot hold that, so the oldest lines have to go.
        for (int i = 0; i < 12; ++i) log.write("line " + std::to_string(i) + " of the third run");
    }
    EXPECT_LE(fs::file_size(file), 100u);
    EXPECT_LE(fs::file_size(older), 100u);
    EXPECT_NE(read(file).find("line 11 of the third run"), std::string::npos);
    EXPECT_EQ(read(older).find("first run"), std::string::npos) << "only the last turn-over is kept";
}

TEST(RotatingLog, AFileAlreadyTooLongIsTurnedOverAtTheStart) {
    fs::path dir = freshFolder("pf-rotating-log-long");
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so all 300 bytes are in
    // the file before the log opens it.
    std::ofstream(dir / "phonefixer.log") << std::string(300, 'x');
    RotatingLog log(dir / "phonefixer.log", 100);
    log.write("new");
    // Read while the log is still alive, so a line must have reached the file by the time write
    // returns.
    EXPECT_EQ(read(dir / "phonefixer.log"), "new\n");
    EXPECT_EQ(fs::file_size(dir / "phonefixer.log.1"), 300u);
}

// A folder where the older half goes: nothing already written is lost, and the log says why it grows, once.
TEST(RotatingLog, AnOlderHalfThatCannotBeReplacedKeepsTheCurrentFileAndSaysSoOnce) {
    for (bool tooLongAtTheStart : {false, true}) {
        SCOPED_TRACE(tooLongAtTheStart ? "too long at the start" : "past the limit while running");
        fs::path dir = freshFolder("pf-rotating-log-stuck");
        fs::path file = dir / "phonefixer.log", older = dir / "phonefixer.log.1";
        // A folder with something in it: a file cannot be renamed over it and a plain remove fails
        // on it.
        fs::create_directories(older / "inside");
        if (tooLongAtTheStart) std::ofstream(file) << std::string(150, 'x') << "\n";
        {
            RotatingLog log(file, 100);
            ASSERT_TRUE(log.open());
            // Ten lines of 18 bytes and two of 19 make 218, so the limit is passed even when the
            // file starts empty, and several writes come after that.
            for (int i = 0; i < 12; ++i) log.write("line " + std::to_string(i) + " of the run");
        }
        std::string text = read(file);
        EXPECT_NE(text.find("line 0 of the run"), std::string::npos) << text;
        EXPECT_NE(text.find("line 11 of the run"), std::string::npos) << text;
        // Compares two truths: the long first line must be there in the case that wrote it, and
        // only there.
        EXPECT_EQ(text.find(std::string(150, 'x')) != std::string::npos, tooLongAtTheStart);
        std::size_t told = text.find("log: " + older.string() + " cannot be replaced (");
        ASSERT_NE(told, std::string::npos) << text;
        // The inner search finds the phrase inside the first message; starting one character
        // later, the outer search can only find a second message.
        EXPECT_EQ(text.find("cannot be replaced", text.find("cannot be replaced", told) + 1), std::string::npos)
            << "said once";
        EXPECT_TRUE(fs::is_directory(older / "inside"));
    }
}

TEST(RotatingLog, AFolderInItsPlaceLeavesTheLogOff) {
    fs::path dir = freshFolder("pf-rotating-log-folder");
    fs::create_directories(dir / "phonefixer.log");
    RotatingLog log(dir / "phonefixer.log", 100);
    EXPECT_FALSE(log.open());
    // Writing to a log that could not open must be harmless, so callers need not ask open first.
    log.write("nothing happens");
    EXPECT_TRUE(fs::is_directory(dir / "phonefixer.log"));
}

}  // namespace
}  // namespace pf
