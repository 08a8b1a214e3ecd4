#include "platform/svg_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pf {

namespace {

constexpr std::size_t kMaxAttributes = 127;  // the rasteriser ignores an element's attributes after these
constexpr float kDpi = 96;
constexpr double kMinSide = 0.01;  // pixels, or units of a view box
constexpr double kMaxScale = 1e5;  // pixels a unit of the view box: past it the rasteriser's numbers lose their way

// At most how many dashes the rasteriser makes: as if every element were dashed with the shortest dash, and each of
// its segments (two path numbers, or four for a shape such as a circle) ran across the whole view.
double dashCount(std::size_t elements, std::size_t pathNumbers, double diagonal, double shortest) {
    double segments = static_cast<double>(pathNumbers) / 2 + 4.0 * static_cast<double>(elements);
    return segments * diagonal / shortest;
}

// strchr also matches the terminator of its list, so without the first test a NUL would count as a
// space.
bool space(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// A number as the rasteriser reads it: no leading space, and an exponent only when a digit or a sign follows
// the 'e' (so "2em" is 2 em). end is where the units start.
double number(std::string_view s, std::size_t& end) {
    std::size_t i = 0;
    double sign = 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
    double v = 0;
    while (i < s.size() && digit(s[i])) v = v * 10 + (s[i++] - '0');
    if (i < s.size() && s[i] == '.') {
        double f = 0.1;
        for (++i; i < s.size() && digit(s[i]); ++i, f /= 10) v += (s[i] - '0') * f;
    }
    if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E') && (digit(s[i + 1]) || s[i + 1] == '+' || s[i + 1] == '-')) {
        std::size_t j = i + 1;
        int esign = 1;
        if (s[j] == '+' || s[j] == '-') esign = s[j++] == '-' ? -1 : 1;
        // Digits are added only while e is below 400, so it ends at 3999 at most: no int overflow
        // and a bounded loop below. The rest are skipped to leave end at the unit. "1e99999" stops
        // at e = 999 and gives infinity, which readSvg refuses as a size.
        int e = 0;
        while (j < s.size() && digit(s[j]) && e < 400) e = e * 10 + (s[j++] - '0');
        while (j < s.size() && digit(s[j])) ++j;
        for (int k = 0; k < e; ++k) v = esign > 0 ? v * 10 : v / 10;
        i = j;
    }
    end = i;
    return sign * v;
}

// A width or height in pixels at 96 dpi; a percentage is 0 (the view box then decides); em and ex are refused.
std::optional<double> length(std::string_view s) {
    std::size_t end = 0;
    double v = number(s, end);
    // end is at most s.size(), so substr cannot throw. "2in" gives 192; a number with no unit, or
    // one not known here, is taken as pixels.
    std::string_view unit = s.substr(end, 2);
    if (unit.substr(0, 1) == "%") return 0.0;
    static const std::pair<const char*, double> kUnits[] = {{"px", 1},           {"pt", kDpi / 72},   {"pc", kDpi / 6},
                                                            {"mm", kDpi / 25.4}, {"cm", kDpi / 2.54}, {"in", kDpi}};
    for (const auto& [name, scale] : kUnits)
        if (unit == name) return v * scale;
    if (unit == "em" || unit == "ex") return std::nullopt;
    return v;
}

struct Attribute {
    // Both point into the text given to readSvg; nothing is copied, so they are good only while
    // that text lives.
    std::string_view name, value;
};

// One tag's text (between '<' and '>'): its element name and attributes, the way the rasteriser splits them.
struct Tag {
    std::string_view name;
    bool start = false;
    std::vector<Attribute> attributes;
};

bool parseTag(std::string_view s, Tag& tag) {
    std::size_t i = 0;
    while (i < s.size() && space(s[i])) ++i;
    if (i < s.size() && s[i] == '/') return false;  // an end tag
    if (i >= s.size() || s[i] == '?' || s[i] == '!') return false;
    std::size_t n = i;
    while (i < s.size() && !space(s[i])) ++i;
    tag.name = s.substr(n, i - n);
    // The caller reuses one Tag for the whole text; without this the attributes of the tag before
    // would be counted again.
    tag.attributes.clear();
    while (i < s.size() && tag.attributes.size() < kMaxAttributes) {
        while (i < s.size() && space(s[i])) ++i;
        if (i >= s.size() || s[i] == '/') break;
        std::size_t a = i;
        while (i < s.size() && !space(s[i]) && s[i] != '=') ++i;
        std::string_view name = s.substr(a, i - a);
        // Steps over the '=' or space that ended the name, then on to the next quote, so width =
        // "5" reads like width="5". With no quote left, the attribute is dropped.
        if (i < s.size()) ++i;
        while (i < s.size() && s[i] != '"' && s[i] != '\'') ++i;
        if (i >= s.size()) break;
        char quote = s[i++];
        std::size_t v = i;
        while (i < s.size() && s[i] != quote) ++i;
        // A value whose quote is never closed runs to the end of the tag.
        tag.attributes.push_back({name, s.substr(v, i - v)});
        if (i < s.size()) ++i;
    }
    return true;
}

std::size_t numbersIn(std::string_view s) {
    // Counts runs of digits and dots without converting them: "M10-20" gives 2.
    std::size_t count = 0;
    bool inNumber = false;
    for (char c : s) {
        bool part = digit(c) || c == '.';
        if (part && !inNumber) ++count;
        inNumber = part;
    }
    return count;
}

// The dash pattern of a stroke-dasharray value as the rasteriser reads it: its shortest dash and the length of one
// whole pattern (an odd list is repeated). A pattern of nothing, "none" or all zeros draws no dashes: 0, 0.
struct Dashes {
    double shortest = 0, pattern = 0;
};

Dashes dashesOf(std::string_view s) {
    Dashes d;
    double sum = 0, shortest = 0;
    std::size_t count = 0;
    while (!s.empty()) {
        while (!s.empty() && (space(s.front()) || s.front() == ',')) s.remove_prefix(1);
        if (s.empty() || s.front() == ';') break;
        std::size_t end = 0;
        double v = number(s, end);
        if (end == 0) break;
        s.remove_prefix(end);
        while (!s.empty() && !space(s.front()) && s.front() != ',' && s.front() != ';') s.remove_prefix(1);  // units
        v = v < 0 ? -v : v;
        sum += v;
        if (v > 0 && (shortest == 0 || v < shortest)) shortest = v;
        ++count;
    }
    if (sum <= 1e-6) return d;
    d.shortest = shortest;
    d.pattern = count % 2 ? 2 * sum : sum;
    return d;
}

// The dash pattern an element's attributes set, directly or in their style.
Dashes dashesIn(const std::vector<Attribute>& attributes) {
    Dashes d;
    for (const Attribute& a : attributes) {
        std::string_view v;
        if (a.name == "stroke-dasharray") {
            v = a.value;
        } else if (a.name == "style") {
            std::size_t at = a.value.find("stroke-dasharray");
            if (at == std::string_view::npos) continue;
            v = a.value.substr(at + 16);
            while (!v.empty() && (space(v.front()) || v.front() == ':')) v.remove_prefix(1);
        } else {
            continue;
        }
        Dashes here = dashesOf(v);
        if (here.pattern > 0 && (d.pattern == 0 || here.shortest < d.shortest)) d.shortest = here.shortest;
        if (here.pattern > 0 && (d.pattern == 0 || here.pattern < d.pattern)) d.pattern = here.pattern;
    }
    return d;
}

std::string chainProblem(const std::vector<std::pair<std::string_view, std::string_view>>& gradients) {
    std::unordered_map<std::string_view, std::size_t> byId;  // the first gradient of each id, as looked up
    // emplace keeps the entry already there, so a repeated id leads to its first gradient.
    for (std::size_t i = 0; i < gradients.size(); ++i) byId.emplace(gradients[i].first, i);
    for (const auto& [id, ref] : gradients) {
        std::string_view next = ref;
        // Follows the names from each gradient until one is empty or unknown. A gradient that
        // names itself is found every time, so only the depth test ends its walk.
        for (int depth = 0; !next.empty(); ++depth) {
            auto it = byId.find(next);
            if (it == byId.end()) break;
            if (depth >= SvgLimits::kMaxGradientChain)
                return "gradient \"" + std::string(id) + "\" names more than " +
                       std::to_string(SvgLimits::kMaxGradientChain) + " gradients in a row, or itself";
            next = gradients[it->second].second;
        }
    }
    return {};
}

}  // namespace

SvgFacts readSvg(std::string_view text) {
    SvgFacts facts;
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    double width = 0, height = 0, viewWidth = 0, viewHeight = 0;
    bool hasViewBox = false;
    bool seenSvg = false;
    std::size_t elements = 0, pathNumbers = 0;
    Dashes dashes;  // the shortest dash and pattern anywhere: an element may pass its pattern on to a group's
    std::vector<std::pair<std::string_view, std::string_view>> gradients;  // id, the id it names
    Tag tag;
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        std::size_t close = text.find('>', pos + 1);
        if (close == std::string_view::npos) break;  // an unclosed tag is never parsed
        std::string_view body = text.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        if (!parseTag(body, tag)) continue;
        if (++elements > SvgLimits::kMaxElements) {
            facts.problem = "has more than " + std::to_string(SvgLimits::kMaxElements) + " elements";
            return facts;
        }
        if (Dashes d = dashesIn(tag.attributes); d.pattern > 0) {
            if (dashes.pattern == 0 || d.shortest < dashes.shortest) dashes.shortest = d.shortest;
            if (dashes.pattern == 0 || d.pattern < dashes.pattern) dashes.pattern = d.pattern;
        }
        bool gradient = tag.name == "linearGradient" || tag.name == "radialGradient";
        std::string_view id, ref;
        for (const Attribute& a : tag.attributes) {
            if (a.name == "d" || a.name == "points") pathNumbers += numbersIn(a.value);
            if (gradient && a.name == "id") id = a.value.substr(0, 63);
            if (gradient && a.name == "xlink:href") ref = a.value.substr(std::min<std::size_t>(1, a.value.size()), 62);
            if (tag.name != "svg") continue;
            if (a.name == "width" || a.name == "height") {
                std::optional<double> px = length(a.value);
                if (!px) {
                    facts.problem = "gives its " + std::string(a.name) + " in em or ex; only absolute units are read";
                    return facts;
                }
                (a.name == "width" ? width : height) = *px;
            } else if (a.name == "viewBox") {
                std::string_view s = a.value;
                double box[4] = {0, 0, 0, 0};
                for (double& b : box) {
                    std::size_t end = 0;
                    b = number(s, end);
                    s.remove_prefix(end);
                    while (!s.empty() && (space(s.front()) || s.front() == '%' || s.front() == ',')) s.remove_prefix(1);
                }
                viewWidth = box[2];
                viewHeight = box[3];
                hasViewBox = true;
            }
        }
        seenSvg = seenSvg || tag.name == "svg";
        if (gradient) {
            if (gradients.size() >= SvgLimits::kMaxGradients) {
                facts.problem = "has more than " + std::to_string(SvgLimits::kMaxGradients) + " gradients";
                return facts;
            }
            gradients.emplace_back(id, ref);
        }
    }
    if (pathNumbers > SvgLimits::kMaxPathNumbers) {
        facts.problem = "has " + std::to_string(pathNumbers) + " path numbers, over the limit of " +
                        std::to_string(SvgLimits::kMaxPathNumbers);
        return facts;
    }
    if (std::string chain = chainProblem(gradients); !chain.empty()) {
        facts.problem = chain;
        return facts;
    }
    facts.elements = elements;
    facts.pathNumbers = pathNumbers;
    double w = width != 0 ? width : viewWidth, h = height != 0 ? height : viewHeight;
    // Pixels per unit of the drawing: the rasteriser fits the view box in the picture's size, keeping its shape.
    double scale = 1, viewW = w, viewH = h;
    if (hasViewBox && viewWidth > 0 && viewHeight > 0) {
        scale = std::min(w / viewWidth, h / viewHeight);
        viewW = viewWidth;
        viewH = viewHeight;
    }
    if (!seenSvg) {
        facts.problem = "has no <svg> element";
    } else if (!(w >= kMinSide && h >= kMinSide && w < 1e9 && h < 1e9)) {
        facts.problem = "has no width and height the picture can be drawn at";
    } else if (hasViewBox && !(viewWidth >= kMinSide && viewHeight >= kMinSide && scale <= kMaxScale &&
                               std::max(w / viewWidth, h / viewHeight) <= kMaxScale)) {
        facts.problem = "has a view box with a side near zero, or too small for its size";
    } else if (dashes.pattern > 0 && dashes.shortest * scale < SvgLimits::kMinDashPixels) {
        facts.problem = "has a dash shorter than a pixel (" + std::to_string(dashes.shortest * scale) + " px)";
    } else if (dashes.pattern > 0 &&
               (facts.dashes = dashCount(elements, pathNumbers, std::hypot(viewW, viewH), dashes.shortest)) >
                   SvgLimits::kMaxDashes) {
        facts.problem = "has about " + std::to_string(static_cast<long long>(facts.dashes)) +
                        " dashes, over the limit of " + std::to_string(static_cast<long long>(SvgLimits::kMaxDashes));
    } else {
        facts.size = Vec2{static_cast<float>(w), static_cast<float>(h)};
    }
    return facts;
}

}  // namespace pf
