// A compiled gettext catalog (.mo) of the given English and translated pairs, as msgfmt writes it, little or big
// endian: for the tests and the catalog fuzzer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pf {

inline std::string moFile(const std::vector<std::pair<std::string, std::string>>& pairs, bool bigEndian = false) {
    std::string out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * (bigEndian ? 3 - i : i)));
    };
    auto n = static_cast<std::uint32_t>(pairs.size());
    std::uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
    word(0x950412de), word(0), word(n), word(originals), word(translations), word(0), word(0);
    std::string data;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> table;  // length and offset of each string
    for (int side = 0; side < 2; ++side)
        for (const auto& p : pairs) {
            const std::string& s = side == 0 ? p.first : p.second;
            table.emplace_back(static_cast<std::uint32_t>(s.size()), strings + static_cast<std::uint32_t>(data.size()));
            data += s + '\0';
        }
    for (const auto& [length, offset] : table) word(length), word(offset);
    return out + data;
}

}  // namespace pf
