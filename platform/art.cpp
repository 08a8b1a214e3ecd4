/*
 * Looks up pictures in the art folder and remembers what it finds. A request for facts passes the
 * name check, the folder's list, the file type and size, the read and the SVG check in that order,
 * and the first failure becomes the problem text. The size in world units is taken from those
 * facts. Both caches are filled inside const methods without a lock, so calls from several threads
 * must take turns.
 */
#include "platform/art.hpp"

#include <algorithm>

#include "platform/file_io.hpp"

namespace pf {

std::optional<Vec2> svgPixelSize(const std::string& text) { return readSvg(text).size; }

SvgFacts checkedSvg(const std::string& text, const std::string& file) {
    SvgFacts facts = readSvg(text);
    if (!facts.problem.empty()) {
        facts.problem = "art file " + file + " " + facts.problem;
    } else if (!(facts.size->x <= ArtLibrary::kMaxPixels && facts.size->y <= ArtLibrary::kMaxPixels)) {
        auto shown = [](float v) { return std::to_string(static_cast<long long>(v)); };
        facts.problem = "art file " + file + " is " + shown(facts.size->x) + "x" + shown(facts.size->y) +
                        " px, over the limit of " + shown(ArtLibrary::kMaxPixels) + " px a side";
        // A refused picture keeps no size, so ArtLibrary::size need not look at the problem.
        facts.size.reset();
    }
    return facts;
}

ArtLibrary::ArtLibrary(std::filesystem::path root) : root_(std::move(root)) {}

bool ArtLibrary::plainName(const std::string& name) {
    // Two dots are refused anywhere, even in "a..b"; a slash further in is allowed, so a subfolder
    // can be named.
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find("..") != std::string::npos)
        return false;
    // Unsigned, so the bytes of a UTF-8 name count as above 0x7F and pass, where a signed char
    // would be negative and fail the first test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
    return true;
}

const std::vector<std::string>* ArtLibrary::collection(const std::string& name) const {
    auto it = collections_.find(name);
    if (it == collections_.end()) {
        // Stays empty when there is no such folder, and that answer is cached too; a folder
        // without SVGs gives an empty list instead.
        std::optional<std::vector<std::string>> names;
        std::error_code ec;
        std::filesystem::path dir = root_ / name;
        // The name is checked before the disk is touched, because joining an absolute path to
        // root_ would drop root_.
        if (plainName(name) && std::filesystem::is_directory(dir, ec)) {
            names.emplace();
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
                if (entry.path().extension() == ".svg") names->push_back(entry.path().stem().string());
            // has() does a binary search, which needs this order.
            std::sort(names->begin(), names->end());
        }
        it = collections_.emplace(name, std::move(names)).first;
    }
    // Map entries do not move when others are added, so the pointer stays good as long as the
    // library lives.
    return it->second ? &*it->second : nullptr;
}

bool ArtLibrary::has(const std::string& collection, const std::string& name) const {
    const std::vector<std::string>* names = this->collection(collection);
    return names && std::binary_search(names->begin(), names->end(), name);
}

std::filesystem::path ArtLibrary::file(const std::string& collection, const std::string& name) const {
    return root_ / collection / (name + ".svg");
}

SvgFacts ArtLibrary::facts(const std::string& collection, const std::string& name) const {
    std::string key = collection + "/" + name;
    if (auto it = facts_.find(key); it != facts_.end()) return it->second;
    SvgFacts result;
    std::filesystem::path path = file(collection, name);
    std::error_code ec;
    std::uintmax_t bytes = 0;
    std::string text, error;
    if (!plainName(name) || !has(collection, name)) {
        result.problem = "missing art file " + path.string();
    } else if (!std::filesystem::is_regular_file(path, ec)) {
        result.problem = "art file " + path.string() + " is not a regular file";
    } else if (bytes = std::filesystem::file_size(path, ec); ec || bytes > kMaxFileBytes) {
        result.problem = "art file " + path.string() + " is " + std::to_string(bytes) + " bytes, over the limit of " +
                         std::to_string(kMaxFileBytes >> 20) + " MB";
    } else if (!readSmallFile(path, kMaxFileBytes, text, error)) {
        result.problem = "art file " + error;
    } else {
        result = checkedSvg(text, path.string());
    }
    // Refusals are kept as well, so a file changed on disk after the first request is not read
    // again by this library.
    facts_[key] = result;
    return result;
}

std::optional<Vec2> ArtLibrary::size(const std::string& collection, const std::string& name) const {
    std::optional<Vec2> px = facts(collection, name).size;
    if (!px) return std::nullopt;
    // A picture of 250 by 100 pixels is 2.5 by 1 units.
    return Vec2{px->x / kPixelsPerUnit, px->y / kPixelsPerUnit};
}

}  // namespace pf
