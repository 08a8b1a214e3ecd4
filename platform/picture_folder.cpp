/*
 * Lists the PNG pictures of one folder, newest first, and deletes one on request. Each listing
 * scans the folder afresh, drops hidden and unfinished files, and puts the rest through an
 * extension test and then a header check; the reason for a rejection goes to the log. Removal runs
 * the same listing first and accepts only a path found in it. The set of reported paths and the
 * change counter are the only state that lasts between calls.
 */
#include "platform/picture_folder.hpp"

#include <algorithm>
#include <cctype>
#include <array>
#include <fstream>
#include <system_error>
#include <utility>

namespace pf {

namespace fs = std::filesystem;

namespace {

std::uint32_t bigEndian(const unsigned char* p) {
    // Each byte is widened before its shift, since a promoted int could overflow at 24 bits. Bytes
    // 0, 0, 4, 0 give 1024.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

}  // namespace

std::string pictureProblem(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return "not a file";
    const std::uintmax_t bytes = fs::file_size(file, ec);
    if (ec) return ec.message();
    if (bytes > PictureFolder::kMaxBytes) return "over " + std::to_string(PictureFolder::kMaxBytes) + " bytes";
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // A file shorter than 24 bytes fails here with the stream still open, which tells it apart
    // from one that could not be opened.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return in.is_open() ? "not a PNG picture" : "cannot be read";
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
        std::string(reinterpret_cast<const char*>(head.data()) + 12, 4) != "IHDR")
        return "not a PNG picture";
    // The sides follow the 8-byte signature, a 4-byte chunk length and the 4-byte chunk type,
    // hence offsets 16 and 20.
    const std::uint32_t w = bigEndian(&head[16]), h = bigEndian(&head[20]);
    if (w == 0 || h == 0) return "a damaged PNG picture";
    if (w > PictureFolder::kMaxSide || h > PictureFolder::kMaxSide)
        return std::to_string(w) + "x" + std::to_string(h) + " pixels, over " + std::to_string(PictureFolder::kMaxSide) +
               " a side";
    return {};
}

void PictureFolder::skip(const fs::path& file, const std::string& why) {
    // The path is recorded even without a log, and a later, different reason for the same path
    // stays silent.
    if (reported_.insert(file.string()).second && log_) log_("album: left out " + file.string() + ": " + why);
}

std::vector<std::string> PictureFolder::pictures() {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    fs::directory_iterator it(folder_, ec), end;
    if (ec) return {};  // no folder yet: nothing kept yet
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path& file = it->path();
        const std::string name = file.filename().string();
        // Our own half-written files and other programs' hidden ones are not pictures to show.
        if (name.empty() || name[0] == '.' || name.find(".tmp-") != std::string::npos) continue;
        std::string ext = file.extension().string();
        // tolower needs a non-negative value, so the lambda takes unsigned char.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext != ".png") {
            if (name.rfind("phonefixer.log", 0) != 0) skip(file, "not a PNG picture");  // the data folder's log stays quiet
            continue;
        }
        if (std::string problem = pictureProblem(file); !problem.empty()) {
            skip(file, problem);
            continue;
        }
        std::error_code timeError;
        fs::file_time_type when = fs::last_write_time(file, timeError);
        // A file whose time cannot be read counts as the oldest, so it sorts last and is the first
        // to fall past the cap.
        found.emplace_back(timeError ? fs::file_time_type::min() : when, file.string());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Equal times fall back to the path, descending, which keeps the order the same from call
        // to call.
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < found.size() && i < kMaxPictures; ++i) out.push_back(std::move(found[i].second));
    return out;
}

void PictureFolder::remove(const std::string& picture) {
    // Only a picture this shelf lists is removed, never another file named to it.
    std::vector<std::string> listed = pictures();
    if (std::find(listed.begin(), listed.end(), picture) == listed.end()) return;
    std::error_code ec;
    // remove returns false with no error when the file has already vanished, logged as "gone"; the
    // counter then stays put.
    if (!fs::remove(picture, ec) || ec) {
        if (log_) log_("album: cannot remove " + picture + ": " + (ec ? ec.message() : "gone"));
        return;
    }
    if (log_) log_("album: removed " + picture);
    ++changes_;
}

}  // namespace pf
