#include "platform/text_layout.hpp"

#include <algorithm>
#include <cstdint>

namespace pf {

namespace {

constexpr float kEdge = 0.5f;  // capitals: a sum of widths this near the box's edge is measured again whole

struct Piece {
    std::string text;
    bool spaceBefore = false;
    bool lineBefore = false;  // an explicit line break
};

// Decodes the UTF-8 character at i and moves i past it; a broken byte is one character of its own.
std::uint32_t next(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload: 0xE4 has extra 2, so 0x0F leaves 4, and two
    // continuation bytes add 6 bits apiece.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    std::size_t start = i++;
    for (int k = 0; k < extra && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k, ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    if (i - start != static_cast<std::size_t>(extra) + 1) return 0xFFFD;
    return cp;
}

// Chinese, Japanese and their punctuation break between any two characters.
bool breaksAnywhere(std::uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

std::vector<Piece> pieces(std::string_view text) {
    std::vector<Piece> out;
    // Separators are remembered until the next character, so runs of spaces or line breaks count
    // once and trailing ones vanish.
    bool space = false, line = false, afterAnywhere = false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = i;
        std::uint32_t cp = next(text, i);
        if (cp == ' ' || cp == '\t') {
            space = true;
        } else if (cp == '\n') {
            line = true;
        } else if (out.empty() || space || line || afterAnywhere || breaksAnywhere(cp)) {
            out.push_back({std::string(text.substr(at, i - at)), space, line});
            space = line = false;
        } else {
            out.back().text.append(text.substr(at, i - at));
        }
        // Lets a Latin letter after a Chinese character start its own piece, though it would not
        // break by itself.
        if (cp != ' ' && cp != '\t' && cp != '\n') afterAnywhere = breaksAnywhere(cp);
    }
    return out;
}

}  // namespace

float TextLines::lineY(std::size_t i) const {
    // Three lines at size 0.5 sit at 0.8, 0 and -0.8.
    float middle = (static_cast<float>(lines.size()) - 1) / 2;
    return (middle - static_cast<float>(i)) * size * kLineSpacing;
}

TextLines layoutText(std::string_view text, float size, Vec2 box, const TextWidth& widthOf) {
    std::vector<Piece> words = pieces(text);
    TextLines out;
    // A heading a little too long reads better a little smaller than broken in two.
    if (box.x > 0 && text.find('\n') == std::string_view::npos) {
        float oneLine = std::min(size, box.x / std::max(widthOf(text), 1e-6f));
        if (oneLine >= size * kOneLineShare && (box.y <= 0 || 1.5f * oneLine <= box.y)) {
            out.lines.emplace_back(text);
            out.size = oneLine;
            return out;
        }
    }
    // Each word is measured once; a line's width is the sum of its words' and spaces', measured again whole only
    // when that sum comes near the box's edge, where the font's kerning could decide. So a long text lays out in
    // time linear in its length.
    std::vector<float> widths;
    widths.reserve(words.size());
    for (const Piece& w : words) widths.push_back(widthOf(w.text));
    const float space = words.empty() ? 0 : widthOf(" ");
    float smallest = size * kSmallestShare;
    for (float s = size;; s *= 0.92f) {
        out.lines.clear();
        out.size = s;
        bool wide = false;
        const float room = box.x / s;
        float lineWidth = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const Piece& w = words[i];
            if (!out.lines.empty() && !w.lineBefore) {
                float sum = lineWidth + (w.spaceBefore ? space : 0) + widths[i];
                bool fits = box.x <= 0 || sum <= room - kEdge;
                if (!fits && box.x > 0 && sum <= room + kEdge) {
                    std::string longer = out.lines.back() + (w.spaceBefore ? " " : "") + w.text;
                    fits = widthOf(longer) * s <= box.x;
                }
                if (fits) {
                    std::string& line = out.lines.back();
                    if (w.spaceBefore) line += ' ';
                    line += w.text;
                    lineWidth = sum;
                    continue;
                }
            }
            out.lines.push_back(w.text);
            lineWidth = widths[i];
            if (box.x > 0 && widths[i] * s > box.x) wide = true;
        }
        // From the first line's capitals to the last line's descenders.
        float height = ((static_cast<float>(out.lines.size()) - 1) * kLineSpacing + 1.5f) * s;
        bool tall = box.y > 0 && height > box.y;
        if (!wide && !tall) return out;
        if (s * 0.92f < smallest) {
            out.fits = false;
            return out;
        }
    }
}

bool rightToLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t cp = next(text, i);
        if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return true;
    }
    return false;
}

}  // namespace pf
