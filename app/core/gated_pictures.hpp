// The album's pictures behind the grown-up gate: the album lists them freely,
// and a removal waits until a grown-up lets it through the gate ("album").
// With no gate (the setting off) a removal is done at once.
//
//   GatedPictures pictures(shelf, &gate, log);
//   pictures.remove(file);   // the gate shows
//   pictures.poll();         // once a frame: removes what the gate let through
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/core/gate.hpp"
#include "platform/services.hpp"

namespace pf {

class GatedPictures : public PictureShelf {
public:
    using Log = std::function<void(const std::string&)>;

    GatedPictures(PictureShelf& shelf, GrownUpGate* gate, Log log) : shelf_(shelf), gate_(gate), log_(std::move(log)) {}

    std::vector<std::string> pictures() override { return shelf_.pictures(); }
    void remove(const std::string& picture) override;
    long changes() const override { return shelf_.changes(); }
    void poll();

private:
    PictureShelf& shelf_;
    GrownUpGate* gate_;
    bool asked_ = false;  // the gate is up for a removal of ours
    Log log_;
};

}  // namespace pf
