// The page's own grown-ups' texts (the pictures page and its button), through tr()
// like every other, handed to the page's script as one JSON object by key, with
// the code of their language for the page's lang and direction.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/core/i18n.hpp"

namespace {

std::string pageTexts;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* pf_page_texts() {
    using pf::tr;
    nlohmann::json texts = {
        {"button", tr("Grown-ups: the pictures")},
        {"buttonTitle", tr("For grown-ups: the pictures the game has taken")},
        {"title", tr("The pictures")},
        {"none", tr("No pictures yet. The game takes one on its last screen.")},
        {"download", tr("Download")},
        {"delete", tr("Delete")},
        {"deleteSure", tr("Yes, delete it")},
        {"close", tr("Back to the game")},
        {"version", tr("Version")},
        {"unreadable", tr("The pictures cannot be read from this browser's storage.")},
        {"language", pf::currentLanguage()},
    };
    pageTexts = texts.dump();
    return pageTexts.c_str();
}
