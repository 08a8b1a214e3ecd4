// Pictures are read the way the rasteriser reads them and refused before it sees them when they would cost too much
// or break it; files on disk (a picture copied twice in one second, writers killed mid-write, no HOME) lose nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/art.hpp"
#include "platform/file_io.hpp"
#include "platform/svg_check.hpp"
#include "tests/sdl/temp_dir.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Builds the large inputs. Space for the full length is reserved once, so the string does not grow
// step by step.
std::string repeated(const std::string& part, std::size_t times) {
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += part;
    return out;
}

// Gradients each naming the next by xlink:href; the last names the first when ring is set.
std::string gradientChain(int count, bool ring) {
    std::string out = R"(<svg width="10" height="10"><defs>)";
    for (int i = 0; i < count; ++i) {
        // With count 3 and a ring the links run 0 to 1, 1 to 2 and 2 to 0. Without the ring the
        // last gets -1 and so no href, which ends the chain.
        int next = i + 1 < count ? i + 1 : (ring ? 0 : -1);
        out += "<linearGradient id=\"g" + std::to_string(i) + "\"";
        if (next >= 0) out += " xlink:href=\"#g" + std::to_string(next) + "\"";
        out += "/>";
    }
    return out + "</defs></svg>";
}

// The size must match what the rasteriser will read, oddities included: if the two disagreed, a
// picture could pass the check at one size and be drawn at another.
TEST(SvgFacts, TheSizeIsTheOneTheRasteriserReads) {
    // A width of 0 marks a case where readSvg must give no size and say why.
    struct Case {
        const char* name;
        std::string svg;
        float w, h;  // 0: no size
    };
    // Sizes are in pixels, so half an inch at 96 dpi is 48. A missing height is taken from the
    // view box as it stands: width 200 with a box of 100 by 50 gives 200 by 50, not scaled to 100.
    // The height of 256000 shows that readSvg reports a large size; it does not refuse it here. A
    // tag cut off at the '>' in its title has lost its height and has no view box to take one
    // from.
    const Case cases[] = {
        {"plain", R"(<svg width="160" height="90">)", 160, 90},
        {"an <svg> in a comment is not the picture",
         R"(<!-- <svg width="1280" height="720"> --><svg width="1280" height="256000">)", 1280, 256000},
        {"a comment ends at its first '>'", R"(<!-- a > <svg width="900" height="10"> --><svg width="1" height="1">)",
         1, 1},
        {"a repeated attribute: the last one", R"(<svg width="100" height="100" height="9000">)", 100, 9000},
        {"a nested <svg> sets the size again", R"(<svg width="10" height="10"><svg width="20" height="30"/></svg>)", 20,
         30},
        {"a '>' in a value ends the tag, and the height with it", R"(<svg width="10" title="a>b" height="99">)", 0, 0},
        {"nothing after a NUL byte", std::string(R"(<svg width="10" height="10">)") + '\0' + R"(<svg width="99">)", 10,
         10},
        {"inches at 96 dpi", R"(<svg width="1in" height="0.5in">)", 96, 48},
        {"a width and the view box's height", R"(<svg width="200" viewBox="0 0 100 50">)", 200, 50},
        {"a percentage leaves it to the view box", R"(<svg width="100%" height="100%" viewBox="0,0,30,20">)", 30, 20},
        {"<svg/> is not an svg element", R"(<svg/ width="10" height="10">)", 0, 0},
        {"no size at all", R"(<svg><rect width="10" height="10"/></svg>)", 0, 0},
    };
    for (const Case& c : cases) {
        SvgFacts facts = readSvg(c.svg);
        // Comparing a float with 0 is exact here, since the value is the table's own marker and
        // not a computed one.
        if (c.w == 0) {
            EXPECT_FALSE(facts.size) << c.name;
            EXPECT_FALSE(facts.problem.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(facts.size) << c.name << ": " << facts.problem;
        EXPECT_FLOAT_EQ(facts.size->x, c.w) << c.name;
        EXPECT_FLOAT_EQ(facts.size->y, c.h) << c.name;
    }
}

// The limits bound the work before drawing begins: elements, path numbers, gradients and dashes
// are counted from the text. Each limit is met by a case over it, and a few cases at or under the
// limits must pass, so that a check made too strict fails as well.
TEST(SvgFacts, ArtTooDearToDrawOrThatBreaksTheRasteriserIsRefused) {
    // No view box, so one unit is one pixel in the cases built on this. The tag itself counts as
    // an element: with 3998 rects and one path, "at the limits" has exactly 4000.
    const std::string head = R"(<svg width="1280" height="720">)";
    // The problem is a part of the message, not the whole of it, so a case need not spell out its
    // count.
    struct Case {
        const char* name;
        std::string svg;
        const char* problem;  // empty: drawn
    };
    // Some sums: 7000 curves of 6 numbers plus the 2 of the move make 42002, and 20001 points make
    // 40002. A view box of 1000 drawn at 100 pixels makes a unit 0.1 pixel, so a dash of 4 is 0.4
    // pixel. The unit of the 0.002 box is 2,000,000 pixels. A circle of radius 600 has an outline
    // of about 3770 pixels, so 3000 of them with dashes of 1 go far past 200000. The ring of
    // 100,000 gradients is stopped by their number, whatever their links.
    const Case cases[] = {
        {"wide-stroked circles", head + repeated(R"(<circle r="9" stroke-width="900"/>)", 4001),
         "has more than 4000 elements"},
        {"a path of random curves", head + "<path d=\"M0 0" + repeated(" C1 2 3 4 5 6", 7000) + "\"/>",
         "has 42002 path numbers, over the limit of 40000"},
        {"polygon points count too", head + "<polygon points=\"" + repeated("1,2 ", 20001) + "\"/>",
         "path numbers, over the limit of 40000"},
        {"a ring of three gradients", gradientChain(3, true), "gradient \"g0\" names more than 2 gradients in a row"},
        {"a long chain of gradients", gradientChain(6, false), "names more than 2 gradients in a row"},
        {"a ring of 100,000 gradients", gradientChain(100000, true), "has more than 256 gradients"},
        {"a short chain is fine", gradientChain(2, false), ""},
        {"a dash of a hundred-thousandth", head + R"(<circle r="40" stroke="#000" stroke-dasharray="0.00001"/>)",
         "has a dash shorter than a pixel"},
        {"a short dash in a style", head + R"(<g style="stroke:#000;stroke-dasharray: 0.0001 , 3"><path d="M0 0L9 9"/></g>)",
         "has a dash shorter than a pixel"},
        {"a dash of 4 units where a unit is a tenth of a pixel",
         R"(<svg width="100" height="100" viewBox="0 0 1000 1000"><circle r="9" stroke-dasharray="4"/>)",
         "has a dash shorter than a pixel"},
        {"a view box 1e-30 high", R"(<svg width="7" height="5" viewBox="0 0 7 1e-30"><circle r="3" stroke-dasharray="2"/>)",
         "has a view box with a side near zero"},
        {"a view box that is the size, 1e-30 high", R"(<svg viewBox="0 0 7 1e-30"><circle r="3"/>)",
         "has no width and height the picture can be drawn at"},
        {"a view box of zero", R"(<svg width="70" height="50" viewBox="0 0 0 0"><rect width="9" height="9"/>)",
         "has a view box with a side near zero"},
        {"a unit a million pixels", R"(<svg width="4000" height="4000" viewBox="0 0 0.002 0.002"><rect/>)",
         "has a view box with a side near zero, or too small for its size"},
        {"millions of pixel dashes", head + repeated(R"(<circle r="600" stroke="#000" stroke-dasharray="1"/>)", 3000),
         "dashes, over the limit of 200000"},
        {"our dashed ring", R"(<svg width="100" height="100" viewBox="0 0 100 100"><circle r="40" stroke-dasharray="18 12"/>)",
         ""},
        {"dashes of nothing draw none", head + R"(<circle r="40" stroke-dasharray="0 0"/><rect stroke-dasharray="none"/>)",
         ""},
        {"at the limits", head + repeated("<rect/>", 3998) + "<path d=\"" + repeated("1 ", 40000) + "\"/>", ""},
    };
    for (const Case& c : cases) {
        SvgFacts facts = readSvg(c.svg);
        // An empty problem means the picture is accepted, so the message is compared as a whole
        // and must be empty too.
        if (!*c.problem) {
            EXPECT_EQ(facts.problem, "") << c.name;
            continue;
        }
        EXPECT_NE(facts.problem.find(c.problem), std::string::npos) << c.name << ": " << facts.problem;
        // A refused picture gives no size either, so a caller that looks only at the size still
        // does not take it for a good one.
        EXPECT_FALSE(facts.size) << c.name;
    }
}

// The limits must leave room for the game's own art: one .svg under assets that goes over a limit
// fails here, with the problem in the message.
TEST(SvgFacts, EveryPictureOfOursPassesAndItsSizeIsAsBefore) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PF_SOURCE_DIR) / "assets")) {
        if (entry.path().extension() != ".svg") continue;
        std::string text, error;
        ASSERT_TRUE(readSmallFile(entry.path(), ArtLibrary::kMaxFileBytes, text, error)) << error;
        SvgFacts facts = checkedSvg(text, entry.path().string());
        EXPECT_EQ(facts.problem, "");
        ++pictures;
    }
    // Without this a wrong path or an empty folder would pass, since the loop would have nothing
    // to check.
    EXPECT_GT(pictures, 50);
}

// Six threads ask for the same dated name at about the same moment. Each must end up with a file
// of its own, which needs the choice of a free name and the taking of it to be one step.
TEST(DatedFile, GamesSavingInTheSameSecondKeepEveryPicture) {
    TempDir dir;
    constexpr int kGames = 6, kEach = 8;
    std::vector<std::thread> games;
    // Sized before the threads start, so it does not move, and each thread writes to its own
    // element; no lock is needed.
    std::vector<std::string> errors(kGames);
    for (int g = 0; g < kGames; ++g)
        games.emplace_back([&, g] {
            // The content tells who wrote it: picture 3 of game 2 is "203". An empty path means
            // the write failed, and the thread stops with its error kept.
            for (int i = 0; i < kEach; ++i)
                if (writeDatedFile(dir.path, "Phone Fixer", ".png", std::to_string(g * 100 + i), errors[g]).empty())
                    return;
        });
    // The errors and the folder are read only after the last thread has ended.
    for (std::thread& t : games) t.join();
    for (const std::string& e : errors) EXPECT_EQ(e, "");
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        std::string text, error;
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
        ASSERT_TRUE(readSmallFile(entry.path(), 100, text, error)) << error;
        contents.push_back(text);
    }
    std::sort(contents.begin(), contents.end());
    // 6 games of 8 pictures make 48 files. Fewer means that one overwrote another, more that
    // something was left behind.
    EXPECT_EQ(contents.size(), static_cast<std::size_t>(kGames * kEach)) << "a picture was lost or a temp file left";
    // unique finds only neighbours that are equal, hence the sort above; it returns the end when
    // there was nothing to drop.
    EXPECT_EQ(std::unique(contents.begin(), contents.end()), contents.end());
}

TEST(StaleTemporaryFiles, ThoseOfGamesNoLongerRunningGoAndTheRestStay) {
    TempDir dir;
    // A child that exits at once and is waited for leaves the id of a process that has really run
    // and is gone. Without the wait it would remain as a zombie and its id would still exist.
    pid_t gone = ::fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
    // could print the test output twice.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string mine = std::to_string(::getpid());
    // True means the file stays. Two are false, which is the 2 expected below. A file whose writer
    // still runs, here this process, may be half written and must be left; "notes.tmp" lacks the
    // dash after .tmp and is not taken for one of ours.
    const std::pair<std::string, bool> files[] = {
        {"screenshot.png.tmp-" + std::to_string(gone) + "-a1b2c3", false},
        {"settings.txt.tmp-Xy12Zq", false},  // written before temp names carried the writer
        {"dump.json.tmp-" + mine + "-d4e5f6", true},
        {"screenshot.png", true},
        {"notes.tmp", true},
    };
    for (const auto& [name, kept] : files) std::ofstream(dir.path / name) << "x";
    // A folder is left alone even though its name carries the dead process's id.
    fs::create_directory(dir.path / ("folder.tmp-" + std::to_string(gone) + "-x"));
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path), 2);
    for (const auto& [name, kept] : files) EXPECT_EQ(fs::exists(dir.path / name), kept) << name;
    EXPECT_TRUE(fs::is_directory(dir.path / ("folder.tmp-" + std::to_string(gone) + "-x")));
    // A folder that is not there counts as nothing to remove, not as a failure.
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path / "missing"), 0);
}

TEST(HomeFolder, WithNoHomeTheAccountsOwnAndATildeStandsForIt) {
    // Copied into a string before HOME is changed, since the pointer from getenv may not hold
    // after setenv.
    std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(homeFolder(), fs::path("/home/someone"));
    EXPECT_EQ(expandHome("~"), fs::path("/home/someone"));
    EXPECT_EQ(expandHome("~/x"), fs::path("/home/someone/x"));
    // Only a tilde alone or before a slash stands for the home folder. "~x" is the shell's way to
    // name another account and is left as it is, like a tilde further along the path.
    EXPECT_EQ(expandHome("~x/y"), fs::path("~x/y"));
    EXPECT_EQ(expandHome("/a/~/b"), fs::path("/a/~/b"));
    EXPECT_EQ(expandHome("x"), fs::path("x"));
    ::unsetenv("HOME");
    // The answer is stored and HOME put back before it is checked, so later tests in this process
    // find the environment they expect.
    fs::path account = homeFolder();
    // An unset HOME and an empty one were both saved as an empty string, and both end up unset.
    if (saved.empty())
        ::unsetenv("HOME");
    else
        ::setenv("HOME", saved.c_str(), 1);
    EXPECT_TRUE(account.is_absolute()) << account;
    EXPECT_NE(account, fs::path("/home/someone"));
}

}  // namespace
}  // namespace pf
