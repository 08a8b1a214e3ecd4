// Screenshots in the browser: capture() records the request, and after the next
// frame is drawn the page copies the view into a 1280x720 picture, encodes it
// with canvas.toBlob and keeps it in the browser's storage (IndexedDB) under its
// file name. The picture is taken once its pixels are copied, so the completion
// runs at the next deliver(), a frame later as on the desktop, whatever the
// encoder's pace; a picture the storage then refuses is one log line.
//
//   capture.afterDraw(viewport);   // after each drawn frame
//   capture.deliver();             // once a frame
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.hpp"
#include "platform/viewport.hpp"

namespace pf {

class WebCapture : public ScreenCapture {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    using Log = std::function<void(const std::string&)>;

    explicit WebCapture(Log log) : log_(std::move(log)) {}

    void capture(const std::string& fileName, Done done = {}) override;
    std::string dataFolder() const override { return "browser storage"; }

    bool pending() const { return !request_.empty(); }
    void afterDraw(const Viewport& vp);
    // The page's word on one picture: empty when it is stored.
    void finished(int id, const std::string& error);
    void deliver();

private:
    Log log_;
    std::string request_;
    std::vector<Done> requestDone_;
    int nextId_ = 1;
    std::map<int, std::string> encoding_;  // pictures with the page, by id
    std::vector<std::pair<Done, std::string>> outcomes_;
};

}  // namespace pf
