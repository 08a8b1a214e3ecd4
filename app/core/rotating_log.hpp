// The log a parent can send: with no --log, every log line also goes to
// phonefixer.log in the data folder. Past its limit the file becomes
// phonefixer.log.1 (replacing the older one) and a new file starts, so the
// two together never hold more than twice the limit. When phonefixer.log.1
// cannot be replaced, the current file goes on growing and says so once.
//
//   RotatingLog log(dataFolder / "phonefixer.log");
//   rt.addLogSink([&log](const std::string& line) { log.write(line); });
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace pf {

class RotatingLog {
public:
    static constexpr std::uintmax_t kLimit = 256u << 10;

    // Opens the file to append, rotating it first when it is already past the limit. A file that cannot be
    // written leaves the log off: the game never stops for it.
    explicit RotatingLog(std::filesystem::path file, std::uintmax_t limit = kLimit);
    bool open() const { return out_.is_open(); }
    const std::filesystem::path& file() const { return file_; }
    void write(const std::string& line);

private:
    void rotate();

    std::filesystem::path file_;
    std::uintmax_t limit_;
    std::uintmax_t size_ = 0;
    std::uintmax_t turnAt_ = limit_;  // the size past which the file is turned over
    bool told_ = false;                // that the older file cannot be replaced
    std::ofstream out_;
};

}  // namespace pf
