#include "app/core/gated_pictures.hpp"

namespace pf {

void GatedPictures::remove(const std::string& picture) {
    if (!gate_) {
        shelf_.remove(picture);
        return;
    }
    if (gate_->isOpen()) return;
    log_("album: waiting for a grown-up to remove " + picture);
    asked_ = true;
    gate_->open(Unlock::album, picture);
}

void GatedPictures::poll() {
    // The gate may be up for something else: only its own request is this shelf's.
    if (!gate_ || !asked_ || gate_->isOpen()) return;
    asked_ = false;
    if (std::optional<std::string> picture = gate_->takeApproved())
        shelf_.remove(*picture);
    else
        log_("album: the grown-up gate closed, nothing removed");
}

}  // namespace pf
