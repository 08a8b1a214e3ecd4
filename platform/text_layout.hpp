// A text fitted to a box: measured, wrapped at spaces (and between the characters
// of scripts written without them), then made smaller until every line fits. A
// text that fits on one line at 80 % of its size or more stays one line.
//
//   TextLines t = layoutText(tr("The store page could not be opened."), 0.3f, {4.8f, 0.8f}, widthOf);
//   for (std::size_t i = 0; i < t.lines.size(); ++i) drawLine(t.lines[i], t.lineY(i), t.size);
//
// Sizes are capital heights in world units; widthOf(s) is the width of s drawn
// with capitals 1 unit high. A zero box keeps the text as one line at its size.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace pf {

struct TextLines {
    std::vector<std::string> lines;
    float size = 0;     // the capital height the lines fit at
    bool fits = true;   // false when even the smallest size overflows the box
    // The offset of line i's capital middle from the box's centre, y up.
    float lineY(std::size_t i) const;
};

constexpr float kLineSpacing = 1.6f;    // line to line, in capital heights
constexpr float kSmallestShare = 0.4f;  // a text is never made smaller than this share of its size
constexpr float kOneLineShare = 0.8f;   // a text kept on one line when it fits there at this share or more

using TextWidth = std::function<float(std::string_view)>;

TextLines layoutText(std::string_view text, float size, Vec2 box, const TextWidth& widthOf);

// True for letters of a script written right to left (Hebrew, Arabic).
bool rightToLeft(std::string_view text);

}  // namespace pf
