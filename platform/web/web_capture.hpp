// Screenshots in the browser: capture() records the request, and after the next
// frame is drawn the page copies the view into a 1280x720 picture, encodes it
// with canvas.toBlob and keeps it in the browser's storage (IndexedDB) under its
// file name. The completion runs in deliver(), in the frame loop.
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

    void afterDraw(const Viewport& vp);
    // The page's answer for one picture: empty when it is stored.
    void finished(int id, const std::string& error);
    void deliver();

private:
    struct Request {
        std::string name;
        std::vector<Done> done;
    };
    Log log_;
    std::string request_;
    std::vector<Done> requestDone_;
    int nextId_ = 1;
    std::map<int, Request> encoding_;
    std::vector<std::pair<Done, std::string>> outcomes_;
};

}  // namespace pf
