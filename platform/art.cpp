#include "platform/art.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pf {

namespace {

std::optional<float> attribute(const std::string& tag, const std::string& name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        bool boundary = pos == 0 || std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        std::size_t eq = pos + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (boundary && eq < tag.size() && tag[eq] == '=') {
            std::size_t q = eq + 1;
            while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
            if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
                const char* start = tag.c_str() + q + 1;
                char* end = nullptr;
                float v = std::strtof(start, &end);
                if (end != start) return v;
            }
            return std::nullopt;
        }
        pos += name.size();
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vec2> svgPixelSize(const std::string& text) {
    std::size_t open = text.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    std::size_t close = text.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    std::string tag = text.substr(open + 4, close - open - 4);
    std::optional<float> w = attribute(tag, "width");
    std::optional<float> h = attribute(tag, "height");
    if (w && h && *w > 0 && *h > 0) return Vec2{*w, *h};
    std::size_t vb = tag.find("viewBox");
    if (vb != std::string::npos) {
        std::size_t q = tag.find_first_of("\"'", vb);
        if (q != std::string::npos) {
            std::istringstream in(tag.substr(q + 1));
            float x = 0, y = 0, vw = 0, vh = 0;
            char sep = 0;
            if (in >> x) {
                if (in.peek() == ',') in >> sep;
                in >> y;
                if (in.peek() == ',') in >> sep;
                in >> vw;
                if (in.peek() == ',') in >> sep;
                in >> vh;
                if (vw > 0 && vh > 0) return Vec2{vw, vh};
            }
        }
    }
    return std::nullopt;
}

ArtLibrary::ArtLibrary(std::filesystem::path root) : root_(std::move(root)) {}

bool ArtLibrary::plainName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
    return true;
}

const std::vector<std::string>* ArtLibrary::collection(const std::string& name) const {
    auto it = collections_.find(name);
    if (it == collections_.end()) {
        std::optional<std::vector<std::string>> names;
        std::error_code ec;
        std::filesystem::path dir = root_ / name;
        if (plainName(name) && std::filesystem::is_directory(dir, ec)) {
            names.emplace();
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
                if (entry.path().extension() == ".svg") names->push_back(entry.path().stem().string());
            std::sort(names->begin(), names->end());
        }
        it = collections_.emplace(name, std::move(names)).first;
    }
    return it->second ? &*it->second : nullptr;
}

bool ArtLibrary::has(const std::string& collection, const std::string& name) const {
    const std::vector<std::string>* names = this->collection(collection);
    return names && std::binary_search(names->begin(), names->end(), name);
}

std::filesystem::path ArtLibrary::file(const std::string& collection, const std::string& name) const {
    return root_ / collection / (name + ".svg");
}

std::string ArtLibrary::head(const std::string& collection, const std::string& name, std::string* error) const {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return std::string();
    };
    if (!plainName(name) || !has(collection, name))
        return refuse("missing art file " + file(collection, name).string());
    std::error_code ec;
    std::filesystem::path path = file(collection, name);
    if (!std::filesystem::is_regular_file(path, ec))
        return refuse("art file " + path.string() + " is not a regular file");
    std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes > kMaxFileBytes)
        return refuse("art file " + path.string() + " is " + std::to_string(bytes) + " bytes, over the limit of " +
                      std::to_string(kMaxFileBytes >> 20) + " MB");
    std::ifstream in(path, std::ios::binary);
    std::string text(4096, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

std::optional<Vec2> ArtLibrary::size(const std::string& collection, const std::string& name) const {
    std::string key = collection + "/" + name;
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;
    std::optional<Vec2> result;
    if (std::optional<Vec2> px = svgPixelSize(head(collection, name)); px && px->x <= kMaxPixels && px->y <= kMaxPixels)
        result = Vec2{px->x / kPixelsPerUnit, px->y / kPixelsPerUnit};
    sizes_[key] = result;
    return result;
}

}  // namespace pf
