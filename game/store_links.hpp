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

constexpr const char* kDefaultStoreHost = "play.google.com";

// A DNS name of two labels or more (letters, digits and inner hyphens, the last not all digits); no IP literal,
// and no single label such as "localhost", which names a machine on the player's own network.
bool storeHostName(const std::string& host);

// https://HOST/store/apps/details?id=APP_ID and https://HOST/store/apps/developer?id=NAME. In the query spaces
// are written as "+" and any character that would end or change it as %XX; a host that is not a DNS name is
// replaced by kDefaultStoreHost.
std::string appDetailsLink(const std::string& host, const std::string& applicationId);
std::string developerPageLink(const std::string& host, const std::string& developerName);

}  // namespace pf
