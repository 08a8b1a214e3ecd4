// A compiled gettext catalog (.mo) of the given English and translated pairs, as msgfmt writes it, little or big
// endian: for the tests and the catalog fuzzer; and one that msgfmt never writes, its entries sharing their bytes.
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

// A catalog every entry of which names one same translation of the given length, as msgfmt never writes.
inline std::string moSharedTranslation(const std::vector<std::string>& english, std::uint32_t length) {
    std::string out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
    };
    auto n = static_cast<std::uint32_t>(english.size());
    std::uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
    word(0x950412de), word(0), word(n), word(originals), word(translations), word(0), word(0);
    std::string texts;
    for (const std::string& e : english) {
        word(static_cast<std::uint32_t>(e.size())), word(strings + static_cast<std::uint32_t>(texts.size()));
        texts += e + '\0';
    }
    std::uint32_t shared = strings + static_cast<std::uint32_t>(texts.size());
    for (std::uint32_t i = 0; i < n; ++i) word(length), word(shared);
    return out + texts + std::string(length, 'w') + '\0';
}

}  // namespace pf
