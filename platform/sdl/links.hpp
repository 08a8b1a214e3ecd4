// Store pages in the system's browser. Only https links open; fullscreen is
// left first so the browser shows. Whether a grown-up must agree first is the
// app's business: it wraps this opener in its gate.
//
// On Linux the page is handed to xdg-open, watched without waiting: when it
// cannot start, or gives up in its first seconds (no browser installed), the
// failure is logged and kept for the app to show.
//
//   links.open(url);
//   links.poll();                                   // once a frame
//   if (auto why = links.takeFailure()) show(*why);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.hpp"

namespace pf {

class SdlLinks : public LinkOpener {
public:
    using Log = std::function<void(const std::string&)>;

    // opener: the program that opens a link on Linux (tests give their own).
    SdlLinks(std::function<void()> leaveFullscreen, Log log, std::string opener = "xdg-open");
    ~SdlLinks() override;

    void open(const std::string& url) override;
    void poll();    // notes the openers that ended
    void finish();  // waits for the openers still running (at the end, and in tests)

    // Why the last link that failed could not be opened, once.
    std::optional<std::string> takeFailure();

private:
    struct Launch {
        int pid;
        std::string url;
        double started;
    };
    void ended(const Launch& launch, int status);
    void failed(const std::string& url, const std::string& why);

    std::function<void()> leaveFullscreen_;
    Log log_;
    std::string opener_;
    std::vector<Launch> running_;
    std::optional<std::string> failure_;
};

}  // namespace pf
