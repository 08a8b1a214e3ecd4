// The log kept in the data folder, folded so a parent can send it: repeats once with their count, slow frames
// summed, the home folder as ~; and the line each session starts with.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/core/folded_log.hpp"

namespace pf {
namespace {

using Lines = std::vector<std::string>;

// Runs the lines through a fresh log and returns what reached its sink, so a case is just lines in
// and lines out.
Lines folded(const Lines& logged, const std::string& home = "/home/anna") {
    Lines out;
    // The sink writes into out by reference, so out is declared first and outlives the log.
    FoldedLog log([&out](const std::string& line) { out.push_back(line); }, home);
    for (const std::string& line : logged) log.write(line);
    // Repeats and slow-frame sums can still be held back after the last write; the flush brings
    // them out before out is returned, as the case of three "bye" needs.
    log.flush();
    return out;
}

Lines times(int n, const Lines& block) {
    Lines out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

// Takes a by value, so joining pieces in a chain leaves the operands as they were.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A count includes the first showing, so 399 equal lines give one line with 399. A block cut short
// is not counted: after three rounds of 1, 2, 3 the loose 1 and 2 come out plain. Slow frames add
// up their counts and keep the largest time: 3 at 41.2 ms and 2 at 80.5 ms give 5 in 2 seconds,
// slowest 80.5 ms, written just before the next scene line.
TEST(FoldedLog, WritesWhatRepeatsOnceWithItsCountAndSumsTheSlowFrames) {
    const std::string slow = " slow frames in the last second, the slowest ";
    const struct {
        const char* name;
        Lines logged;
        // The expected strings are split after \x97 because a hex escape takes in every hex digit
        // that follows, so the count's digits would become part of it.
        Lines written;
    } cases[] = {
        {"a line frame after frame", Lines{"scene: 2 Cleaning_Scene loaded"} + times(399, {"showerruning"}) + Lines{"hello"},
         {"scene: 2 Cleaning_Scene loaded", "showerruning \xC3\x97" "399", "hello"}},
        {"a line once", {"a", "b", "a"}, {"a", "b", "a"}},
        {"the towel's counts, five lines a frame", Lines{"on mobile"} + times(181, {"1", "2", "3", "4", "5"}) + Lines{"done"},
         {"on mobile", "1", "2", "3", "4", "5", "the 5 lines above \xC3\x97" "181", "done"}},
        {"a block that stops part way", times(3, {"1", "2", "3"}) + Lines{"1", "2", "end"},
         {"1", "2", "3", "the 3 lines above \xC3\x97" "3", "1", "2", "end"}},
        {"a block seen once and a half", {"x", "y", "x", "z"}, {"x", "y", "x", "z"}},
        {"the last line held to the end", times(3, {"bye"}), {"bye \xC3\x97" "3"}},
        {"slow frames summed to the next scene and the end",
         {"window: 3" + slow + "41.2 ms", "start", "window: 2" + slow + "80.5 ms", "scene: 3 Repair_Scene loaded",
          "window: 1" + slow + "20.0 ms"},
         {"start", "window: 5 slow frames in 2 seconds that had some, the slowest 80.5 ms", "scene: 3 Repair_Scene loaded",
          "window: 1 slow frames in 1 seconds that had some, the slowest 20.0 ms"}},
        {"slow frames do not break a repeat", {"on", "window: 1" + slow + "30.0 ms", "on", "on"},
         {"on \xC3\x97" "3", "window: 1 slow frames in 1 seconds that had some, the slowest 30.0 ms"}},
        {"the home folder as ~",
         {"capture: saved /home/anna/.local/share/Phone Fixer/screenshot.png", "home /home/anna", "/home/annabel/x"},
         {"capture: saved ~/.local/share/Phone Fixer/screenshot.png", "home ~", "/home/annabel/x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(folded(c.logged), c.written) << c.name;
    EXPECT_EQ(folded({"/x/y"}, "/"), Lines{"/x/y"}) << "a home of / is no home to fold";
}

TEST(FoldedLog, EachSessionStartsWithTheGameTheDateTheSystemAndSdl) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so this is January 2027.
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = 17;
    t.tm_min = 5;
    t.tm_sec = 12;
    // A negative value lets mktime work out daylight saving itself, so the hour stays 17 in the
    // machine's own zone.
    t.tm_isdst = -1;
    std::string line = sessionLine("Phone Fixer 0.1.0", std::mktime(&t), "Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64",
                                   "SDL 2.26.5");
    // The 47 characters end with the space after the seconds; whatever stands between there and ",
    // on" is left unchecked.
    EXPECT_EQ(line.substr(0, 47), "Phone Fixer 0.1.0, started 2027-01-01 17:05:12 ");
    EXPECT_NE(line.find(", on Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64, with SDL 2.26.5"), std::string::npos)
        << line;
}

}  // namespace
}  // namespace pf
