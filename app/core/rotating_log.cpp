#include "app/core/rotating_log.hpp"

#include "platform/file_io.hpp"

namespace pf {

RotatingLog::RotatingLog(std::filesystem::path file, std::uintmax_t limit) : file_(std::move(file)), limit_(limit) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (!refusedTarget(file_).empty()) return;  // a folder, a link or a device there is left alone
    std::uintmax_t size = std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
    size_ = ec ? 0 : size;
    if (!ec && size >= limit_) {
        rotate();
        return;
    }
    out_.open(file_, std::ios::app);
}

void RotatingLog::rotate() {
    out_.close();
    std::error_code ec;
    std::filesystem::path older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, ec);
    if (!ec) {
        size_ = 0;
        turnAt_ = limit_;
        out_.open(file_, std::ios::trunc);
        return;
    }
    // The older half cannot be replaced (a folder in its place, say): the current file goes on, rather than being
    // emptied, and is tried again once it has grown by another limit.
    turnAt_ = size_ + limit_;
    out_.open(file_, std::ios::app);
    if (!told_ && out_.is_open()) {
        told_ = true;
        std::string line = "log: " + older.string() + " cannot be replaced (" + ec.message() +
                           "); this log goes on past its limit";
        out_ << line << '\n' << std::flush;
        size_ += line.size() + 1;
    }
}

void RotatingLog::write(const std::string& line) {
    if (!out_.is_open()) return;
    if (size_ + line.size() + 1 > turnAt_) rotate();
    if (!out_.is_open()) return;
    out_ << line << '\n' << std::flush;
    size_ += line.size() + 1;
    if (!out_) out_.close();  // a full disk: the rest of this run goes unlogged
}

}  // namespace pf
