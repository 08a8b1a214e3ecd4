// The grown-ups' texts in the player's language. The child reads nothing; every
// text a grown-up reads (the check's card, its notices, the switches) goes
// through tr(), written in English in the code:
//
//   frame.text(tr("For grown-ups: hold the lock"), ...);
//
// A text with no translation in the current language is shown in English.
#pragma once

#include <string>
#include <string_view>

namespace pf {

// The text in the current language, or the English given when there is none.
std::string tr(std::string_view english);

}  // namespace pf
