#include "game/store_links.hpp"

#include <cctype>
#include <cstdio>

namespace pf {

StoreIdentity& storeIdentity() {
    static StoreIdentity identity;
    return identity;
}

std::string appDetailsLink(const std::string& host, const std::string& applicationId) {
    return "https://" + host + "/store/apps/details?id=" + applicationId;
}

std::string developerPageLink(const std::string& host, const std::string& developerName) {
    std::string query;
    for (unsigned char c : developerName) {
        if (c == ' ') {
            query += '+';
        } else if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            query += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            query += hex;
        }
    }
    return "https://" + host + "/store/apps/developer?id=" + query;
}

}  // namespace pf
