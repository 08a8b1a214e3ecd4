/*
 * Passes the address to the page's script as a C string and logs whether a tab opened.
 */
#include "platform/web/web_links.hpp"

#include <emscripten.h>

EM_JS(int, pf_js_open, (const char* url), { return pfWeb.openLink(UTF8ToString(url)) ? 1 : 0; });

namespace pf {

void WebLinks::open(const std::string& url) {
    log_(pf_js_open(url.c_str()) ? "link: opened " + url + " in a new tab" : "link: the browser refused " + url);
}

}  // namespace pf
