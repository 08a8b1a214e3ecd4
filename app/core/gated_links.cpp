#include "app/core/gated_links.hpp"

namespace pf {

GatedLinks::GatedLinks(LinkOpener& device, GrownUpGate* gate, Log log)
    : device_(device), gate_(gate), log_(std::move(log)) {}

void GatedLinks::open(const std::string& url) {
    if (!gate_) {
        device_.open(url);
        return;
    }
    // A page that would not open is not worth a grown-up's time.
    if (url.rfind("https://", 0) != 0) {
        log_("link: not opened, only https links open: " + url);
        return;
    }
    log_("link: waiting for a grown-up: " + url);
    asked_ = true;
    gate_->open(Unlock::store, url);
}

void GatedLinks::poll() {
    // The gate may be up for something else (closing a kiosk): only its own request is this opener's.
    if (!gate_ || !asked_ || gate_->isOpen()) return;
    asked_ = false;
    if (std::optional<std::string> url = gate_->takeApproved())
        device_.open(*url);
    else
        log_("link: the grown-up gate closed, nothing opened");
}

}  // namespace pf
