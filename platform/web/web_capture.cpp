/*
 * Takes a screenshot in steps: capture() checks the name and stores the request, afterDraw() hands
 * it to the page under a new id, and deliver() runs the completions. The page's later answer
 * reaches finished(), which only logs it. A completion therefore never runs inside capture() or
 * afterDraw().
 */
#include "platform/web/web_capture.hpp"

#include <emscripten.h>

EM_JS(void, pf_js_capture, (int id, const char* name, int x, int y, int w, int h, int outW, int outH),
      { pfWeb.capture(id, UTF8ToString(name), x, y, w, h, outW, outH); });

namespace pf {

void WebCapture::capture(const std::string& fileName, Done done) {
    bool plain =
        !fileName.empty() && fileName != "." && fileName != ".." && fileName.find_first_of("/\\") == std::string::npos;
    if (!plain) {
        std::string error = "capture: refused \"" + fileName + "\", not a plain file name";
        if (done)
            outcomes_.emplace_back(std::move(done), error);
        else
            log_(error);
        return;
    }
    // Two asks before a frame is drawn are one picture; each hears of it.
    request_ = fileName;
    if (done) requestDone_.push_back(std::move(done));
}

void WebCapture::afterDraw(const Viewport& vp) {
    if (request_.empty()) return;
    int id = nextId_++;
    // Filed before the page is called, so finished() finds the name however soon the answer comes.
    encoding_[id] = request_;
    pf_js_capture(id, request_.c_str(), vp.x, vp.y, vp.w, vp.h, kWidth, kHeight);
    for (Done& d : requestDone_) outcomes_.emplace_back(std::move(d), "");
    requestDone_.clear();
    request_.clear();
}

void WebCapture::finished(int id, const std::string& error) {
    auto it = encoding_.find(id);
    if (it == encoding_.end()) return;
    std::string name = std::move(it->second);
    encoding_.erase(it);
    log_(error.empty() ? "capture: saved " + name + " in the browser's storage"
                       : "capture: cannot keep " + name + ": " + error);
}

void WebCapture::deliver() {
    // The swap empties outcomes_ first, so a completion may call capture() without disturbing this
    // loop; an outcome added that way waits for the next deliver().
    std::vector<std::pair<Done, std::string>> ready;
    ready.swap(outcomes_);
    for (auto& [done, error] : ready) done(error);
}

}  // namespace pf
