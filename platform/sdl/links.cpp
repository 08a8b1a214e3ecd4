#include "platform/sdl/links.hpp"

#include <SDL.h>

namespace pf {

SdlLinks::SdlLinks(std::function<void()> leaveFullscreen, Log log)
    : leaveFullscreen_(std::move(leaveFullscreen)), log_(std::move(log)) {}

void SdlLinks::open(const std::string& url) {
    if (url.rfind("https://", 0) != 0) {
        log_("link: not opened, only https links open: " + url);
        return;
    }
    if (leaveFullscreen_) leaveFullscreen_();
    log_("link: " + url);
    if (SDL_OpenURL(url.c_str()) != 0) log_("link: could not open " + url + " (" + SDL_GetError() + ")");
}

}  // namespace pf
