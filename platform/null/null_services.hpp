// The device services with no device: they record what was asked of them, so
// tests and the headless runner can look, and do nothing else.
#pragma once

#include <string>
#include <vector>

#include "platform/services.hpp"

namespace pf {

class NullAudio : public AudioDevice {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        bool music = false;
        bool playing = false;
        int handle = 0;
        float pan = 0;
    };
    // Stopped voices are forgotten past this many, then the oldest, so a long run keeps a bounded history.
    static constexpr std::size_t kKeptVoices = 4096;
    int play(const std::string& clip, bool loop, bool music, float volume, float pan) override;
    void stop(int voice) override;
    void place(int voice, float pan) override;
    void prepare(const std::vector<std::string>& clips) override;
    void pauseAll(bool paused) override { this->paused = paused; }

    std::vector<Voice> voices;  // the voices started, oldest first (at most kKeptVoices)
    std::vector<std::vector<std::string>> prepared;  // each scene's clips, as it loaded (the latest 64)
    bool paused = false;
    int playingCount(const std::string& clip) const;

private:
    Voice* find(int voice);
    int nextHandle_ = 0;
};

class NullLinks : public LinkOpener {
public:
    static constexpr std::size_t kKeptLinks = 1000;  // the oldest half is forgotten past this many
    void open(const std::string& url) override;

    std::vector<std::string> opened;  // oldest first
};

// An advert service with no network: nothing ever finishes loading unless a
// test says so. Shows are counted, never drawn.
class OfflineAdverts : public Adverts {
public:
    void showInterstitial() override;
    void loadInterstitial() override { ++loadRequests; }
    void showVideo() override;

    bool interstitialLoaded = false;  // set by a test to pretend one has arrived
    bool videoReady = false;
    bool videoOnScreen = false;
    int loadRequests = 0;
    int interstitialsShown = 0;
    int videosShown = 0;
    int showRequests = 0;
};

// Keeps every request; a test finishes them with complete().
class NullCapture : public ScreenCapture {
public:
    void capture(const std::string& fileName, Done done = {}) override {
        requested.push_back(fileName);
        pending.push_back(std::move(done));
    }
    std::string dataFolder() const override { return folder; }
    // Reports the waiting captures as written (or failed with error), oldest first.
    void complete(const std::string& error = {});

    std::string folder = ".";
    std::vector<std::string> requested;
    std::vector<Done> pending;
};

class NullCursor : public Cursor {
public:
    void show(bool visible) override { this->visible = visible; }
    bool visible = true;
};

// All of the above, for a runtime with no devices.
struct NullDevices {
    NullAudio audio;
    NullLinks links;
    OfflineAdverts adverts;
    NullCapture capture;
    NullCursor cursor;
    Services services() { return {&audio, &links, &adverts, &capture, &cursor}; }
};

}  // namespace pf
