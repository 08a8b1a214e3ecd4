// Text from a file made safe to show in a message: invalid UTF-8 and control bytes become '?', and a long token
// is cut to its first characters followed by "...".
//   error = "unknown command \"" + shownText(word) + "\"";
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pf {

constexpr std::size_t kShownChars = 60;

std::string shownText(std::string_view s, std::size_t maxChars = kShownChars);

// True when s is well-formed UTF-8 (no overlong forms, surrogates or cut sequences).
bool validUtf8(std::string_view s);
// s with each byte that is not part of a well-formed UTF-8 character replaced by U+FFFD.
std::string withValidUtf8(std::string_view s);

}  // namespace pf
