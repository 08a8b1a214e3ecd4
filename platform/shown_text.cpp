/*
 * Steps through text by the length a shared sequence check returns, where 0 marks a byte that
 * starts no accepted character: validation then fails, while the repairing and shortening
 * functions replace that byte alone and go on.
 */
#include "platform/shown_text.hpp"

namespace pf {

namespace {

// The length of the valid UTF-8 sequence starting at s[i], or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of s is refused here, which also keeps the reads of s[i + k]
    // and s[i + 1] in range.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    auto c1 = static_cast<unsigned char>(s[i + 1]);
    // The second byte settles these cases: ED A0 80 would decode to U+D800, a surrogate, while ED
    // 9F BF is U+D7FF and passes.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))
        return 0;  // overlong, a surrogate or past U+10FFFF
    return n;
}

// The length of the character at s[i] when it is well-formed, else 0.
std::size_t characterLength(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]) < 0x80 ? 1 : sequenceLength(s, i);
}

}  // namespace

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0, n = 0; i < s.size(); i += n)
        if ((n = characterLength(s, i)) == 0) return false;
    return true;
}

std::string withValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (std::size_t n = characterLength(s, i); n > 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a good character right after a broken one survives: E2
            // 82 41 becomes two U+FFFD and "A".
            ++i;
        }
    }
    return out;
}

std::string shownText(std::string_view s, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++chars) {
        // Tested only while bytes remain, so a text of exactly maxChars characters gets no dots.
        if (chars == maxChars) return out + "...";
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (std::size_t n = c >= 0x80 ? sequenceLength(s, i) : 0; n > 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

}  // namespace pf
