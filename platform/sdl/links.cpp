#include "platform/sdl/links.hpp"

#include <SDL.h>

namespace pf {

SdlLinks::SdlLinks(const Settings& settings, GrownUpGate* gate, std::function<void()> leaveFullscreen, Log log)
    : applicationId_(settings.applicationId),
      storeHost_(settings.storeHost),
      developerName_(settings.developerName),
      gate_(settings.grownUpGate ? gate : nullptr),
      leaveFullscreen_(std::move(leaveFullscreen)),
      log_(std::move(log)) {}

void SdlLinks::open(const std::string& url) {
    if (url.rfind("https://", 0) != 0) {
        log_("link: not opened, only https links open: " + url);
        return;
    }
    if (gate_) {
        log_("link: waiting for a grown-up: " + url);
        gate_->open(url);
        return;
    }
    openNow(url);
}

void SdlLinks::poll() {
    if (!gate_) return;
    bool wasOpen = gateWasOpen_;
    gateWasOpen_ = gate_->isOpen();
    if (std::optional<std::string> url = gate_->takeApproved())
        openNow(*url);
    else if (wasOpen && !gateWasOpen_)
        log_("link: the grown-up gate closed, nothing opened");
}

void SdlLinks::openNow(const std::string& url) {
    if (leaveFullscreen_) leaveFullscreen_();
    log_("link: " + url);
    if (SDL_OpenURL(url.c_str()) != 0) log_("link: could not open " + url + " (" + SDL_GetError() + ")");
}

}  // namespace pf
