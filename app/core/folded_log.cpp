/*
 * Folds a stream of log lines before handing them to the writer. write() shortens the home folder,
 * takes slow-frame lines aside, then tests a line against the block being counted, the held line
 * and the lines last written, in that order. A block and a held line are never pending together: a
 * block starts only after emitHeld(), and a line is held only once no block is left. Either is
 * written out when a different line comes, or by flush().
 */
#include "app/core/folded_log.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pf {

namespace {

const std::string kSlowStart = "window: ";
const std::string kSlowMiddle = " slow frames in the last second, the slowest ";

}  // namespace

FoldedLog::FoldedLog(Writer writer, std::string home) : writer_(std::move(writer)), home_(std::move(home)) {
    while (home_.size() > 1 && home_.back() == '/') home_.pop_back();
    // A home of "/" counts as none, and an empty home turns off the shortening in write().
    if (home_ == "/") home_.clear();
}

void FoldedLog::emit(const std::string& line) {
    writer_(line);
    recent_.push_back(line);
    if (recent_.size() > kLongestBlock) recent_.pop_front();
}

void FoldedLog::emitHeld() {
    if (heldCount_ == 0) return;
    // C3 97 is × in UTF-8. The count becomes part of the text kept in recent_, so a counted line
    // does not match its plain form later.
    emit(heldCount_ > 1 ? held_ + " \xC3\x97" + std::to_string(heldCount_) : held_);
    heldCount_ = 0;
}

// A block that stops repeating: how often it came, then the part of a round that had begun.
void FoldedLog::endBlock() {
    if (block_.empty()) return;
    std::vector<std::string> block;
    block.swap(block_);
    // One is added for the round written before the block was spotted: after a, b, a, b, a, b
    // blockRounds_ is 2 and the line says ×3.
    if (blockRounds_ > 0)
        writer_("the " + std::to_string(block.size()) + " lines above \xC3\x97" + std::to_string(blockRounds_ + 1));
    recent_.clear();
    for (std::size_t i = 0; i < blockAt_; ++i) emit(block[i]);
    blockAt_ = 0;
    blockRounds_ = 0;
}

// "window: 3 slow frames in the last second, the slowest 41.2 ms" is counted, not written.
bool FoldedLog::slowFrames(const std::string& line) {
    if (line.rfind(kSlowStart, 0) != 0) return false;
    std::size_t middle = line.find(kSlowMiddle);
    if (middle == std::string::npos) return false;
    char* end = nullptr;
    long frames = std::strtol(line.c_str() + kSlowStart.size(), &end, 10);
    // The number must reach exactly to the middle text and be above zero; otherwise the line is
    // logged like any other.
    if (end != line.c_str() + middle || frames <= 0) return false;
    slowFrames_ += frames;
    ++slowSeconds_;
    double ms = std::strtod(line.c_str() + middle + kSlowMiddle.size(), nullptr);
    if (ms > slowest_) slowest_ = ms;
    return true;
}

void FoldedLog::writeSlowFrames() {
    if (slowFrames_ == 0) return;
    char text[160];
    std::snprintf(text, sizeof text, "window: %ld slow frames in %ld seconds that had some, the slowest %.1f ms", slowFrames_,
                  slowSeconds_, slowest_);
    // Whatever was logged earlier goes out first, so the sum stands after it.
    emitHeld();
    endBlock();
    emit(text);
    slowFrames_ = slowSeconds_ = 0;
    slowest_ = 0;
}

void FoldedLog::write(const std::string& logged) {
    std::string line = logged;
    if (!home_.empty())
        for (std::size_t at = line.find(home_); at != std::string::npos; at = line.find(home_, at + 1))
            if (at + home_.size() == line.size() || line[at + home_.size()] == '/') line.replace(at, home_.size(), "~");
    // Done before the folding, so a slow-frame line between two equal lines does not break their
    // count.
    if (slowFrames(line)) return;
    if (line.rfind("scene: ", 0) == 0) writeSlowFrames();  // each scene's slow frames apart
    if (!block_.empty()) {
        if (line == block_[blockAt_]) {
            if (++blockAt_ == block_.size()) {
                blockAt_ = 0;
                ++blockRounds_;
            }
            return;
        }
        endBlock();
    }
    if (heldCount_ > 0 && line == held_) {
        ++heldCount_;
        return;
    }
    emitHeld();
    // The line begins a round of the block of the last few lines written ("1", "2", "3" frame after frame).
    for (std::size_t p = 2; p <= recent_.size(); ++p) {
        // p counts back from the newest line and the nearest match wins: with a, b, c written, a
        // new a matches at p = 3 and the block is a, b, c.
        if (recent_[recent_.size() - p] != line) continue;
        block_.assign(recent_.end() - static_cast<std::ptrdiff_t>(p), recent_.end());
        // This line is already the first of the new round, so the next one is compared with
        // block_[1].
        blockAt_ = 1;
        return;
    }
    held_ = line;
    heldCount_ = 1;
}

std::string sessionLine(const std::string& game, std::time_t now, const std::string& system, const std::string& sdl) {
    // Stays empty if localtime_r fails, and the session line is still made, without a time.
    char when[64] = "";
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %z", &local);
    return game + ", started " + when + ", on " + system + ", with " + sdl;
}

void FoldedLog::flush() {
    emitHeld();
    endBlock();
    writeSlowFrames();
}

}  // namespace pf
