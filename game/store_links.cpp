/*
 * Builds store page addresses out of settings text. Both link functions share one builder, which
 * checks the host label by label and encodes the id byte by byte.
 */
#include "game/store_links.hpp"

#include <cctype>
#include <cstdio>

namespace pf {

namespace {

std::string queryValue(const std::string& text) {
    std::string query;
    // Unsigned, because isalnum is undefined for negative values and a byte above 127 must give
    // two hex digits: é in UTF-8 becomes %C3%A9.
    for (unsigned char c : text) {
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
    return query;
}

std::string storePage(const std::string& host, const char* page, const std::string& id) {
    return "https://" + (storeHostName(host) ? host : std::string(kDefaultStoreHost)) + "/store/apps/" + page +
           "?id=" + queryValue(id);
}

}  // namespace

bool storeHostName(const std::string& host) {
    if (host.size() > 253 || host.find('.') == std::string::npos) return false;
    std::size_t start = 0;
    std::string last;
    while (true) {
        std::size_t dot = host.find('.', start);
        std::string label = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A leading, trailing or doubled dot yields an empty label, so "example.com." is refused.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (unsigned char c : label)
            if (!std::isalnum(c) && c != '-') return false;
        last = label;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return last.find_first_not_of("0123456789") != std::string::npos;
}

std::string appDetailsLink(const std::string& host, const std::string& applicationId) {
    return storePage(host, "details", applicationId);
}

std::string developerPageLink(const std::string& host, const std::string& developerName) {
    return storePage(host, "developer", developerName);
}

}  // namespace pf
