// The two store pages the title menu opens.
#pragma once

#include <string>

namespace pf {

// https://HOST/store/apps/details?id=APP_ID, the identifier appended unchanged.
std::string appDetailsLink(const std::string& host, const std::string& applicationId);
// https://HOST/store/apps/developer?id=NAME, spaces written as "+" and other
// characters that would end or change the query written as %XX.
std::string developerPageLink(const std::string& host, const std::string& developerName);

}  // namespace pf
