// The album's pictures on the desktop: the PNG files of one folder (the copies
// in the pictures folder, or the data folder when copies are off), newest
// first. Only the file's header is read to list it: a file that is not a PNG,
// is damaged, too big or cannot be read is left out with one log line, once.
//
//   PictureFolder shelf(folder, log);
//   for (const std::string& file : shelf.pictures()) ...
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/services.hpp"

namespace pf {

class PictureFolder : public PictureShelf {
public:
    using Log = std::function<void(const std::string&)>;
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;  // as the drawer's limit
    static constexpr std::uint32_t kMaxSide = 4096;
    static constexpr std::size_t kMaxPictures = 1000;  // the newest; a wall of more is more than a child scrolls

    PictureFolder(std::filesystem::path folder, Log log) : folder_(std::move(folder)), log_(std::move(log)) {}

    std::vector<std::string> pictures() override;
    void remove(const std::string& picture) override;
    long changes() const override { return changes_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    void skip(const std::filesystem::path& file, const std::string& why);

    std::filesystem::path folder_;
    Log log_;
    std::set<std::string> reported_;  // files already left out with a line
    long changes_ = 0;
};

// Why a file cannot be a picture of the album (empty when it can): its PNG header, its size and its sides.
std::string pictureProblem(const std::filesystem::path& file);

}  // namespace pf
