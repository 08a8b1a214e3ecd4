// The two store pages the title menu opens.
#pragma once

#include <string>

namespace pf {

// Where the store pages are and whose they are: settings of the app, given to the game at start.
struct StoreIdentity {
    std::string host;  // e.g. "play.google.com"
    std::string applicationId;
    std::string developerName;
    bool shown = true;  // false in a kiosk: the menu's store buttons are hidden
};

// The identity the menu's store buttons use; the app sets it once when it builds the game.
StoreIdentity& storeIdentity();

// https://HOST/store/apps/details?id=APP_ID, the identifier appended unchanged.
std::string appDetailsLink(const std::string& host, const std::string& applicationId);
// https://HOST/store/apps/developer?id=NAME, spaces written as "+" and other
// characters that would end or change the query written as %XX.
std::string developerPageLink(const std::string& host, const std::string& developerName);

}  // namespace pf
