// Screenshots on SDL. capture() only records the request; afterDraw(), once a
// frame on the main thread, draws the frame again into a 1280x720 target and
// reads it back (a few ms), and a worker thread encodes the PNG beside the
// target and renames it over it, so a failed save keeps the previous picture.
//
//   SdlCapture capture(dataDir);
//   capture.afterDraw(renderer, [&](SDL_Renderer*, const Viewport& vp) { draw.draw(rt, vp); });
//   for (const std::string& line : capture.takeLogLines()) rt.log(line);
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services.hpp"
#include "platform/viewport.hpp"

namespace pf {

class SdlCapture : public ScreenCapture {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    using DrawFn = std::function<void(SDL_Renderer*, const Viewport&)>;

    explicit SdlCapture(std::filesystem::path dataFolder);
    ~SdlCapture() override;  // waits for the pictures still being written
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    // fileName is a plain file name in the data folder; anything else is refused with a log line.
    void capture(const std::string& fileName) override;
    std::string dataFolder() const override { return folder_.string(); }

    // Main thread, after the frame is drawn and before it is presented.
    void afterDraw(SDL_Renderer* renderer, const DrawFn& drawAtLogicalSize);
    // Main thread, every frame: what happened since the last call, for the runtime's log.
    std::vector<std::string> takeLogLines();
    bool busy() const;
    // Blocks until every requested picture that has been read back is written.
    void finish();

private:
    struct Job {
        std::string name;
        int w = 0;
        int h = 0;
        std::vector<unsigned char> pixels;  // ARGB8888, w * 4 bytes a row
    };

    void work();
    void save(Job& job);
    void log(std::string line);

    std::filesystem::path folder_;
    std::string request_;  // main thread only; empty when none
    mutable std::mutex m_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool encoding_ = false;
    bool stopping_ = false;
    std::vector<std::string> lines_;
    std::thread worker_;
};

}  // namespace pf
