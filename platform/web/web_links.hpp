// Links in the browser: a page opens in a new tab. Called from inside a
// pointer event, so the browser sees the grown-up's tap and lets it open.
#pragma once

#include <functional>
#include <string>

#include "platform/services.hpp"

namespace pf {

class WebLinks : public LinkOpener {
public:
    using Log = std::function<void(const std::string&)>;
    explicit WebLinks(Log log) : log_(std::move(log)) {}
    void open(const std::string& url) override;

private:
    Log log_;
};

}  // namespace pf
