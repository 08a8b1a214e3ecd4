/*
 * Keeps the album's list of names in step with the page: remove() only asks the page, and names_
 * changes when listed() brings the new list.
 */
#include "platform/web/web_pictures.hpp"

#include <emscripten.h>

#include <sstream>

EM_JS(void, pf_js_remove_picture, (const char* name), { pfWeb.removePicture(UTF8ToString(name)); });

namespace pf {

void WebPictures::remove(const std::string& picture) {
    for (const std::string& n : names_)
        if (n == picture) return pf_js_remove_picture(picture.c_str());
}

void WebPictures::listed(const std::string& names) {
    std::vector<std::string> now;
    std::istringstream in(names);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) now.push_back(line);
    // An unchanged list leaves changes_ alone, so the count moves only on a real difference.
    if (now == names_) return;
    names_ = std::move(now);
    ++changes_;
}

}  // namespace pf
