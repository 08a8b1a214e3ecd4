// What the runtime asks of the device, one small interface each. The null
// backend implements every one with no device; platform/sdl implements them
// on SDL2. The game reaches them only through the runtime.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip and returns a voice handle (or -1 when it cannot play). pan: -1 left .. 1 right.
    virtual int play(const std::string& clip, bool loop, bool music, float volume, float pan) = 0;
    virtual void stop(int voice) = 0;
    virtual void pauseAll(bool paused) = 0;
    // Moves a playing voice across the stereo field.
    virtual void place(int /*voice*/, float /*pan*/) {}
    // The clips the scene that is loading may play: a device makes them now and may let go of the rest.
    virtual void prepare(const std::vector<std::string>& /*clips*/) {}
};

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::string& url) = 0;
};

class Adverts {
public:
    virtual ~Adverts() = default;
    virtual void showInterstitial() = 0;
    virtual void loadInterstitial() = 0;
    virtual void showVideo() = 0;
};

class ScreenCapture {
public:
    // What became of one capture: empty when the file is written, else one line saying why not.
    using Done = std::function<void(const std::string& error)>;

    virtual ~ScreenCapture() = default;
    // Saves the next drawn frame to fileName inside dataFolder(); never blocks on the encode.
    // done, when given, is called later on the main thread, in the frame loop, and then
    // carries the failure instead of the service's own log line.
    virtual void capture(const std::string& fileName, Done done = {}) = 0;
    virtual std::string dataFolder() const = 0;
};

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual void show(bool visible) = 0;
};

// The pictures the child has kept, for the album: listed newest first, each by a name a backend's drawer reads
// it by (a file's path on the desktop). A child only looks; remove() is for a grown-up, so the app puts it
// behind the grown-ups' check, and changes() counts every change the album is to show.
class PictureShelf {
public:
    virtual ~PictureShelf() = default;
    virtual std::vector<std::string> pictures() = 0;
    virtual void remove(const std::string& picture) = 0;
    virtual long changes() const = 0;
};

// The devices the runtime talks to; any may be null (then it is silent or absent).
struct Services {
    AudioDevice* audio = nullptr;
    LinkOpener* links = nullptr;
    Adverts* adverts = nullptr;
    ScreenCapture* capture = nullptr;
    Cursor* cursor = nullptr;
    PictureShelf* pictures = nullptr;
};

}  // namespace pf
