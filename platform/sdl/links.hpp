// Store pages in the system's browser. With the grown-up gate on, a link waits
// behind the gate (drawn by the window) and opens only when a grown-up lets it
// through; fullscreen is left first so the browser shows. Only https links open.
#pragma once

#include <functional>
#include <string>

#include "app/core/settings.hpp"
#include "platform/gate.hpp"
#include "platform/services.hpp"

namespace pf {

class SdlLinks : public LinkOpener {
public:
    using Log = std::function<void(const std::string&)>;

    // gate may be null: links then open at once, as with the setting off.
    SdlLinks(const Settings& settings, GrownUpGate* gate, std::function<void()> leaveFullscreen, Log log);

    void open(const std::string& url) override;
    std::string applicationId() const override { return applicationId_; }
    std::string storeHost() const override { return storeHost_; }
    std::string developerName() const override { return developerName_; }

    // Once a frame: opens the page the gate has just let through.
    void poll();

private:
    void openNow(const std::string& url);

    std::string applicationId_;
    std::string storeHost_;
    std::string developerName_;
    GrownUpGate* gate_;
    bool gateWasOpen_ = false;
    std::function<void()> leaveFullscreen_;
    Log log_;
};

}  // namespace pf
