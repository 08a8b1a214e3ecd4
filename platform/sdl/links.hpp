// Store pages in the system's browser. Only https links open; fullscreen is
// left first so the browser shows. Whether a grown-up must agree first is the
// app's business: it wraps this opener in its gate.
#pragma once

#include <functional>
#include <string>

#include "platform/services.hpp"

namespace pf {

class SdlLinks : public LinkOpener {
public:
    using Log = std::function<void(const std::string&)>;

    SdlLinks(std::function<void()> leaveFullscreen, Log log);

    void open(const std::string& url) override;

private:
    std::function<void()> leaveFullscreen_;
    Log log_;
};

}  // namespace pf
