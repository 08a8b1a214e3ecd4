/*
 * Plays the game's clips by name through a mixer that SDL's audio thread pulls from. A play of a
 * ready clip goes straight to the mixer; otherwise it is put on a waiting list and its clip is
 * asked for. A worker makes the clip, and poll() brings it back to the main thread, which starts
 * the plays waiting for it. Two locks divide the shared state: mutex_ guards the queues between
 * main thread and worker, and the device lock keeps the audio thread out of the mixer. open() must
 * succeed first, since until then the playing calls return early.
 */
#include "platform/sdl/audio.hpp"

#include <algorithm>
#include <cstring>

#include <dlfcn.h>

namespace pf {

namespace {

constexpr int kRate = 44100;

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own lines to the terminal when there is no sound card; the log's one line says it. SDL
// loads the same library later, so the handler set here is the one it uses. The library stays loaded.
void quietAlsa() {
    // A static's initialiser runs once, so later calls cost nothing and do not load the library
    // again.
    static const bool quiet = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(ignoreAlsa) == 0;
    }();
    (void)quiet;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Holds the device's thread out of the mixer for one block.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        // SDL numbers opened devices from above 0, so 0 means there is none and both ends of the
        // lock do nothing.
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

SdlAudio::SdlAudio(float musicVolume, float effectsVolume, bool muted, Log log)
    : musicVolume_(musicVolume), effectsVolume_(effectsVolume), muted_(muted), log_(std::move(log)) {}

// The order matters: the worker is joined while the queues and sounds_ it uses still exist, and
// the device is closed before mixer_ is destroyed, because the callback reads it. A clip being
// made is finished first; those still queued are dropped.
SdlAudio::~SdlAudio() {
    {
        // Set under the mutex, so the worker cannot test quit_, miss the change and then sleep
        // through the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (device_) SDL_CloseAudioDevice(device_);
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    // A frame is two 16-bit samples, 4 bytes: a block of 4096 bytes is 1024 frames. SDL holds the
    // device's lock while it calls this, so no DeviceLock is taken.
    audio->mixer_->mix(reinterpret_cast<std::int16_t*>(stream), bytes / int(2 * sizeof(std::int16_t)));
}

bool SdlAudio::open(const SoundBook& sounds, bool inBackground) {
    // A second open keeps the first device, sounds and worker.
    if (device_) return true;
    sounds_ = sounds;
    background_ = inBackground;
    quietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log_(std::string("sound: no audio device (") + SDL_GetError() + "); the game runs silent");
            return false;
        }
        startedSubsystem_ = true;
    }
    // The callback uses mixer_ without a null check, so it is built before the device that will
    // call it.
    mixer_ = std::make_unique<Mixer>(kRate);
    mixer_->setMasterGain(muted_ ? 0.0f : Mixer::kMasterGain);
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SdlAudio::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);  // SDL converts to what the card takes
    if (!device_) {
        log_(std::string("sound: no audio device (") + SDL_GetError() + "); the game runs silent");
        mixer_.reset();
        return false;
    }
    // A pause asked for before the device opened was only noted in the flags; it is applied here
    // before the first block is mixed. SDL opens a device paused, and the next call sets it going.
    applyPause();
    SDL_PauseAudioDevice(device_, 0);
    // Started last, so a failed open leaves no thread behind, and sounds_ is no longer changed
    // once the worker reads it.
    if (inBackground) worker_ = std::thread([this] { work(); });
    return true;
}

// Runs on the worker, or on the main thread when background_ is false. It reads nothing but
// sounds_, so it needs no lock, and a std::exception comes back as text in error.
SdlAudio::Made SdlAudio::make(const std::string& name) const {
    Made m{name, nullptr, nullptr, {}};
    try {
        if (sounds_.streams(name, kRate)) {
            m.stream = sounds_.stream(name, kRate);
        } else {
            SoundClip clip = sounds_.synthesize(name, kRate);
            m.samples = std::make_shared<const MonoSamples>(std::move(clip.samples));
        }
    } catch (const std::exception& e) {
        m.error = e.what();
    }
    return m;
}

void SdlAudio::work() {
    for (;;) {
        std::string name;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !asked_.empty(); });
            // Tested before the queue is used, so quitting does not wait for the clips still in
            // it.
            if (quit_) return;
            name = std::move(asked_.front());
            asked_.pop_front();
        }
        // Nothing may leave the thread: an escaped exception would end the game.
        Made m;
        try {
            // Made with the mutex released: the main thread can go on asking for clips while this
            // one is synthesized.
            m = make(name);
        } catch (...) {
            m = {name, nullptr, nullptr, "an unknown failure"};
        }
        std::lock_guard<std::mutex> lock(mutex_);
        made_.push_back(std::move(m));
    }
}

// Asks for a clip not yet kept nor asked for; first puts it ahead of the others (a play waits for it).
void SdlAudio::want(const std::string& clip, bool first) {
    if (clips_.count(clip)) return;
    // A name stays in pending_ from the asking until take(), so it also covers clips the worker
    // has finished but poll() has not fetched.
    const bool asked = contains(pending_, clip);
    if (asked && !first) return;
    if (!asked) pending_.push_back(clip);
    if (!background_) {
        // Here take() runs inside want(), so a play must already be in waiting_ when it asks.
        take(make(clip));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find(asked_.begin(), asked_.end(), clip);
        // A clip queued earlier moves up: with a, b, c queued, a play of c makes it c, a, b.
        if (it != asked_.end()) asked_.erase(it);
        else if (asked) return;  // the worker is making it now
        if (first)
            asked_.push_front(clip);
        else
            asked_.push_back(clip);
    }
    wake_.notify_one();
}

// A stream is one play's: the first play waiting for it starts, and another still waiting asks for its own.
void SdlAudio::startStream(Made made) {
    auto first = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.clip == made.name; });
    // The play was stopped while its stream was being set up; the stream is let go with made.
    if (first == waiting_.end()) return;
    {
        DeviceLock lock(device_);
        const int voice = mixer_->playStream(std::move(made.stream), first->how);
        if (voice > 0) waitingStarted_[first->id] = voice;
    }
    // Removed before want() is called: without a worker, want() comes back into this function and
    // would find the same play again.
    waiting_.erase(first);
    if (std::any_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.clip == made.name; }))
        want(made.name, true);
}

void SdlAudio::take(Made made) {
    // Cleared first, because startStream() may ask for the same name again and want() would take
    // it as still being made.
    pending_.erase(std::remove(pending_.begin(), pending_.end(), made.name), pending_.end());
    if (made.stream) {
        // A stream is not put in clips_, so the next play of that name asks for a new one.
        startStream(std::move(made));
        return;
    }
    if (!made.error.empty()) {
        log_("sound: cannot make \"" + made.name + "\" (" + made.error + "); it stays silent");
        made.samples = std::make_shared<const MonoSamples>();  // silent, and never asked for again
    }
    clips_[made.name] = made.samples;
    std::vector<Waiting> still;
    for (Waiting& w : waiting_) {
        if (w.clip != made.name) {
            still.push_back(std::move(w));
            continue;
        }
        DeviceLock lock(device_);
        const int voice = mixer_->play(made.samples, w.how);
        if (voice > 0) waitingStarted_[w.id] = voice;
    }
    waiting_.swap(still);
}

// A finished clip counts as pending until poll() takes it, so waiting on this without calling
// poll() would not end.
bool SdlAudio::allReady() const { return device_ && pending_.empty(); }

void SdlAudio::poll() {
    if (!device_) return;
    std::vector<Made> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that the mutex is free during take(), which can reach want() and lock it
        // again; std::mutex does not allow that on one thread.
        done.swap(made_);
    }
    for (Made& m : done) take(std::move(m));
}

void SdlAudio::prepare(const std::vector<std::string>& clips) {
    if (!device_) return;
    scene_ = clips;
    // A clip the new scene does not use goes, unless it still sounds (the music playing on): the mixer's voice
    // holds it then, and a later scene that names it again finds it made.
    {
        // Keeps the mixer from letting go of a clip while its use count is read; a count of 1 is
        // the map's own.
        DeviceLock lock(device_);
        for (auto it = clips_.begin(); it != clips_.end();) {
            if (contains(scene_, it->first) || it->second.use_count() > 1)
                ++it;
            else
                it = clips_.erase(it);
        }
    }
    for (const std::string& c : scene_)
        if (sounds_.knows(c) && !sounds_.streams(c, kRate)) want(c, false);  // a stream is set up when played
}

// Fixed when the play is asked for: volume 0.8 with effects at 0.5 gives 0.4. Muting works on the
// master gain instead.
float SdlAudio::gainOf(bool music, float volume) const { return volume * (music ? musicVolume_ : effectsVolume_); }

// Returns -1 when there is no device or no such clip, the mixer's own voice when the clip is
// ready, and otherwise a handle above kWaitingBase that stop(), place() and playing() translate.
int SdlAudio::play(const std::string& clip, bool loop, bool music, float volume, float pan) {
    if (!device_) return -1;
    const MixerPlay how{loop, music, gainOf(music, volume), pan};
    auto it = clips_.find(clip);
    if (it != clips_.end()) {
        DeviceLock lock(device_);
        return mixer_->play(it->second, how);
    }
    if (!sounds_.knows(clip)) {
        log_("sound: no clip named \"" + clip + "\"");
        return -1;
    }
    const int id = nextWaitingId_;
    // Ids run from 1 to kWaitingBase - 1 and then start at 1 again, so kWaitingBase + id is at
    // most 2^31 - 1 and fits an int.
    nextWaitingId_ = nextWaitingId_ % (kWaitingBase - 1) + 1;
    waiting_.push_back({id, clip, how});
    want(clip, true);
    // Made on this thread (tests): it has started already.
    auto started = waitingStarted_.find(id);
    if (started != waitingStarted_.end()) {
        const int voice = started->second;
        waitingStarted_.erase(started);
        return voice;
    }
    return kWaitingBase + id;
}

// The mixer's voice a handle stands for, 0 when none (yet); a play still waiting is dropped by stop().
int SdlAudio::mixerVoice(int voice) const {
    if (voice < kWaitingBase) return voice;
    // Looked up at each call, so a handle given out while waiting works unchanged once its play
    // has started.
    auto started = waitingStarted_.find(voice - kWaitingBase);
    return started == waitingStarted_.end() ? 0 : started->second;
}

void SdlAudio::stop(int voice) {
    if (!device_ || voice <= 0) return;
    if (voice >= kWaitingBase) {
        const int id = voice - kWaitingBase;
        auto gone = std::remove_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == id; });
        if (gone != waiting_.end()) {
            // The clip itself is still made, and kept unless it is a stream.
            waiting_.erase(gone, waiting_.end());
            return;
        }
    }
    const int v = mixerVoice(voice);
    // Forgotten after the lookup above, so the old handle stands for nothing from here on.
    if (voice >= kWaitingBase) waitingStarted_.erase(voice - kWaitingBase);
    if (v <= 0) return;
    DeviceLock lock(device_);
    mixer_->stop(v);
}

void SdlAudio::place(int voice, float pan) {
    if (!device_ || voice <= 0) return;
    if (voice >= kWaitingBase) {
        // A play still waiting starts at the newest pan.
        for (Waiting& w : waiting_)
            if (w.id == voice - kWaitingBase) w.how.pan = pan;
    }
    const int v = mixerVoice(voice);
    if (v <= 0) return;
    DeviceLock lock(device_);
    mixer_->setPan(v, pan);
}

void SdlAudio::pauseAll(bool paused) {
    gamePaused_ = paused;
    applyPause();
}

void SdlAudio::setSuspended(bool suspended) {
    suspended_ = suspended;
    applyPause();
}

void SdlAudio::applyPause() {
    if (!device_) return;
    DeviceLock lock(device_);
    // The two reasons are kept apart, so coming back to the window does not undo the game's own
    // pause.
    mixer_->setPaused(gamePaused_ || suspended_);
}

void SdlAudio::setMuted(bool muted) {
    // Remembered even without a device; open() sets the gain from it.
    muted_ = muted;
    if (!device_) return;
    DeviceLock lock(device_);
    mixer_->setMasterGain(muted_ ? 0.0f : Mixer::kMasterGain);
}

int SdlAudio::voicesPlaying() const {
    if (!device_) return 0;
    DeviceLock lock(device_);
    return mixer_->voicesPlaying();
}

bool SdlAudio::playing(int voice) const {
    if (!device_) return false;
    const int v = mixerVoice(voice);
    DeviceLock lock(device_);
    // A play still waiting gives voice 0 and counts as not playing.
    return v > 0 && mixer_->playing(v);
}

bool SdlAudio::mixerPaused() const {
    if (!device_) return false;
    DeviceLock lock(device_);
    return mixer_->paused();
}

std::size_t SdlAudio::clipBytes() const {
    std::size_t bytes = 0;
    // Two bytes a sample: one second at 44100 Hz is 88200 bytes.
    for (const auto& [name, clip] : clips_) bytes += clip->size() * sizeof(std::int16_t);
    return bytes;
}

void SdlAudio::mixNow(std::int16_t* out, int frames) {
    if (!device_) return;
    // The device's thread may be mixing from the same voices at this moment.
    DeviceLock lock(device_);
    mixer_->mix(out, frames);
}

}  // namespace pf
