// A link opener behind the grown-up gate: a store page waits until a grown-up
// lets it through the gate, then the device opener opens it. With no gate
// (the setting off) links go straight to the device.
//
//   GatedLinks links(device, &gate, log);
//   links.open(url);   // the gate shows
//   links.poll();      // once a frame: opens what the gate let through
#pragma once

#include <functional>
#include <string>

#include "app/core/gate.hpp"
#include "platform/services.hpp"

namespace pf {

class GatedLinks : public LinkOpener {
public:
    using Log = std::function<void(const std::string&)>;

    // gate may be null: links then open at once.
    GatedLinks(LinkOpener& device, GrownUpGate* gate, Log log);

    void open(const std::string& url) override;
    void poll();

private:
    LinkOpener& device_;
    GrownUpGate* gate_;
    bool asked_ = false;  // the gate is up for a link of ours
    Log log_;
};

}  // namespace pf
