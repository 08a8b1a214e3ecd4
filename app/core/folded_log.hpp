// The log kept in the data folder, made worth sending: a line the game logs frame
// after frame is written once with its count ("showerruning ×399"), a block of a
// few lines that repeats is written once with a line saying how often, the
// window's slow-frame lines are summed until the next scene or the end, and the
// home folder is written as "~". --log and --verbose get every line as logged.
//
//   FoldedLog folded([&kept](const std::string& line) { kept.write(line); }, std::getenv("HOME"));
//   rt.addLogSink([&folded](const std::string& line) { folded.write(line); });
//   folded.flush();  // before the process ends: what is held back is written
#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pf {

class FoldedLog {
public:
    using Writer = std::function<void(const std::string&)>;
    static constexpr std::size_t kLongestBlock = 8;  // lines in a repeating block that is folded

    FoldedLog(Writer writer, std::string home);
    void write(const std::string& line);
    // Writes what is held back: the line being counted, a block's count, the slow frames' sum.
    void flush();

private:
    bool slowFrames(const std::string& line);
    void writeSlowFrames();
    void emit(const std::string& line);
    void endBlock();
    void emitHeld();

    Writer writer_;
    std::string home_;
    std::string held_;  // the last line, written once it is known how often it came
    long heldCount_ = 0;
    std::deque<std::string> recent_;   // the lines last written, for spotting a block that repeats
    std::vector<std::string> block_;   // the block being counted, while it repeats
    std::size_t blockAt_ = 0;          // lines of the block seen in its current round
    long blockRounds_ = 0;             // rounds seen after the first, written one
    long slowFrames_ = 0;              // the window's slow frames, summed
    long slowSeconds_ = 0;
    double slowest_ = 0;               // ms
};

// The line each session starts the kept log with, so one run can be told from the next:
// "Phone Fixer 0.1.0, started 2027-01-01 17:05:12 +0000, on Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64,
// with SDL 2.26.5".
std::string sessionLine(const std::string& game, std::time_t now, const std::string& system, const std::string& sdl);

}  // namespace pf
