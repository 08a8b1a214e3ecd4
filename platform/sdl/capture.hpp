// Screenshots on SDL. capture() only records the request; afterDraw(), once a
// frame on the main thread, draws the frame again into a 1280x720 target and
// reads it back (a few ms), and a worker thread encodes the PNG beside the
// target and renames it over it, so a failed save keeps the previous picture.
// A written picture is also copied, under its date and time, to the pictures
// folder when one is set. A capture's completion runs in deliver().
//
//   SdlCapture capture(dataDir);
//   capture.afterDraw(renderer, [&](SDL_Renderer*, const Viewport& vp) { draw.draw(rt, vp); });
//   for (const std::string& line : capture.takeLogLines()) rt.log(line);
//   capture.deliver();
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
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
    void capture(const std::string& fileName, Done done = {}) override;
    std::string dataFolder() const override { return folder_.string(); }
    // Where each written picture is copied as well; empty: nowhere. Set before the first capture.
    // Each written picture is also copied there, named by the prefix and the date and time; empty for none.
    void setPicturesFolder(std::filesystem::path folder, std::string prefix) {
        pictures_ = std::move(folder);
        picturePrefix_ = std::move(prefix);
    }

    // Main thread, after the frame is drawn and before it is presented.
    void afterDraw(SDL_Renderer* renderer, const DrawFn& drawAtLogicalSize);
    // Main thread, every frame: what happened since the last call, for the runtime's log.
    std::vector<std::string> takeLogLines();
    // Main thread, every frame: the completions of the captures finished since the last call.
    void deliver();
    bool busy() const;
    // Blocks until every requested picture that has been read back is written.
    void finish();

private:
    struct Job {
        std::string name;
        int w = 0;
        int h = 0;
        std::vector<unsigned char> pixels;  // ARGB8888, w * 4 bytes a row
        std::vector<Done> done;
    };

    void work();
    void save(Job& job);
    void log(std::string line);
    // Hands the outcome to the completions, or to the log when the failure has no one to go to.
    void finished(std::vector<Done> done, const std::string& error);
    void copyToPictures(const std::vector<unsigned char>& png);

    std::filesystem::path folder_;
    std::filesystem::path pictures_;
    std::string picturePrefix_;
    std::string request_;  // main thread only; empty when none
    std::vector<Done> requestDone_;
    mutable std::mutex m_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool encoding_ = false;
    bool stopping_ = false;
    std::vector<std::string> lines_;
    std::vector<std::pair<Done, std::string>> finished_;
    std::thread worker_;
};

// The surface as PNG bytes in memory, so the file is written by replaceFile, whose every write is checked.
bool encodePng(SDL_Surface* surface, std::vector<unsigned char>& png, std::string& error);
std::string_view bytesOf(const std::vector<unsigned char>& bytes);

}  // namespace pf
