/*
 * Renders named clips to PCM and plays them on mixer channels, handing back integer voice handles.
 * The rendering thread and the main thread share only the wanted and rendered lists, under one
 * mutex, plus an atomic quit flag; the clip table, waiting plays and mixer calls stay on the main
 * thread. A play whose clip isn't ready gets a waiting handle and puts the clip's name forward for
 * rendering; poll() later starts it and records which voice it became, so stop() accepts either
 * kind of handle. Pause and mute are kept as flags, so they can be set before open().
 */
#include "platform/sdl/audio.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "platform/synth.hpp"

namespace pf {

namespace {

// The wrap `n % kMaxCount + 1` yields 1 to 2^24, so the largest handle is about 2^29 after the
// 5-bit shift and fits an int. Zero is left to mean a channel that has never played.
constexpr int kMaxCount = 1 << 24;  // play counts and waiting ids wrap below this, so handles stay positive

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own lines to the terminal when there is no sound card; the log's one line says it. SDL
// loads the same library later, so the handler set here is the one it uses. The library stays loaded.
void quietAlsa() {
    // A static initialiser, so the handler is installed once however often open() is tried.
    static const bool quiet = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(ignoreAlsa) == 0;
    }();
    (void)quiet;
}

}  // namespace

SdlAudio::SdlAudio(float musicVolume, float effectsVolume, bool muted, Log log)
    : musicVolume_(musicVolume), effectsVolume_(effectsVolume), muted_(muted), log_(std::move(log)) {}

SdlAudio::~SdlAudio() {
    // The flag goes up before the join, so the worker stops after the clip it is on instead of
    // rendering the rest.
    quit_ = true;
    if (worker_.joinable()) worker_.join();
    if (open_) {
        // Chunks point into the clips' own sample buffers, so playback has to end before they are
        // freed, and they are freed while the mixer is still open.
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
        Mix_CloseAudio();
    }
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open(const SoundBook& sounds, bool inBackground) {
    if (open_) return true;
    sounds_ = sounds;
    quietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log_(std::string("sound: no audio device (") + SDL_GetError() + "); the game runs silent");
            return false;
        }
        // Remembered so that the destructor shuts down the audio subsystem only if it was started
        // here.
        startedSubsystem_ = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log_(std::string("sound: no audio device (") + Mix_GetError() + "); the game runs silent");
        return false;
    }
    int rate = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    // The device may open with another rate or channel count than requested; clips are rendered to
    // what it reports.
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    open_ = true;
    // A pause requested before the device opened was only recorded; this brings the mixer in line.
    applyPause();
    if (inBackground)
        worker_ = std::thread([this, rate, channels] {
            // Nothing may leave the thread: an escaped exception would end the game.
            try {
                synthesizeAll(rate, channels);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(mutex_);
                rendered_.push_back({"", {}, e.what()});
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                rendered_.push_back({"", {}, "an unknown failure"});
            }
        });
    else
        synthesizeAll(rate, channels);
    return true;
}

void SdlAudio::synthesizeAll(int rate, int channels) {
    // Clips a scene has asked for come first, then the shortest: a quick exit
    // never waits long for a clip that nothing plays.
    std::vector<std::string> left = sounds_.names();
    std::stable_sort(left.begin(), left.end(),
                     [this](const std::string& a, const std::string& b) { return sounds_.seconds(a) < sounds_.seconds(b); });
    while (!left.empty()) {
        if (quit_) return;
        auto next = left.begin();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Names stay in wanted_ after rendering; those no longer in left are skipped, so the
            // earliest request still outstanding wins.
            for (const std::string& w : wanted_) {
                auto it = std::find(left.begin(), left.end(), w);
                if (it != left.end()) {
                    next = it;
                    break;
                }
            }
        }
        std::string name = *next;
        left.erase(next);
        Rendered r{name, {}, {}};
        try {
            SoundClip clip = sounds_.synthesize(name, rate);
            r.frames.resize(clip.samples.size() * static_cast<std::size_t>(channels));
            // Each mono sample is repeated across the channels: in stereo, sample 5 fills frames
            // 10 and 11.
            for (std::size_t i = 0; i < clip.samples.size(); ++i)
                std::fill_n(r.frames.begin() + static_cast<std::ptrdiff_t>(i) * channels, channels, clip.samples[i]);
        } catch (const std::exception& e) {
            r.frames.clear();
            r.error = e.what();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        rendered_.push_back(std::move(r));
    }
}

bool SdlAudio::allReady() const { return open_ && clips_.size() == sounds_.names().size(); }

void SdlAudio::poll() {
    if (!open_ || allReady()) return;
    std::vector<Rendered> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock short, so the worker isn't held up while clips are loaded.
        done.swap(rendered_);
    }
    for (Rendered& r : done) {
        if (!r.error.empty()) {
            log_("sound: cannot make " + (r.name.empty() ? std::string("the sounds") : "\"" + r.name + "\"") + " (" +
                 r.error + "); it stays silent");
            if (r.name.empty()) continue;
        }
        // The entry is made even for a failed clip. Its null chunk makes start() return -1, lets
        // waiting plays drop out and counts towards allReady().
        Clip& clip = clips_[r.name];
        if (!r.error.empty()) continue;
        clip.frames = std::move(r.frames);
        // The samples are moved into the map before the pointer is taken: the mixer doesn't copy
        // them, and map nodes don't move when others are added.
        auto* bytes = reinterpret_cast<Uint8*>(clip.frames.data());
        clip.chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip.frames.size() * sizeof(std::int16_t)));
        if (!clip.chunk) log_("sound: cannot load \"" + r.name + "\" (" + Mix_GetError() + ")");
    }
    if (done.empty()) return;
    std::vector<Waiting> still;
    for (const Waiting& w : waiting_) {
        auto it = clips_.find(w.clip);
        if (it == clips_.end()) {
            still.push_back(w);
            continue;
        }
        int voice = start(it->second, w.loop, w.music, w.volume);
        if (voice >= 0) waitingStarted_[w.id] = voice;
    }
    waiting_.swap(still);
}

int SdlAudio::channelVolume(bool music, float volume) const {
    // For example, volume 0.5 with an effects level of 0.8 gives 0.5 * 0.8 * 128 = 51.2, rounded
    // to 51.
    float v = volume * (music ? musicVolume_ : effectsVolume_) * MIX_MAX_VOLUME;
    return std::clamp(static_cast<int>(std::lround(v)), 0, MIX_MAX_VOLUME);
}

int SdlAudio::start(Clip& clip, bool loop, bool music, float volume) {
    if (!clip.chunk) return -1;
    int channel = Mix_PlayChannel(-1, clip.chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;  // every channel busy
    // Stored even when muted, so setMuted(false) can restore it.
    baseVolume_[channel] = channelVolume(music, volume);
    Mix_Volume(channel, muted_ ? 0 : baseVolume_[channel]);
    // Pausing all channels affects only those already playing, so a sound started during a pause
    // is paused by itself.
    if (mixerPaused_) Mix_Pause(channel);
    generation_[channel] = generation_[channel] % kMaxCount + 1;
    // Play 2 on channel 3 gives 2 << 5 | 3 = 67.
    return generation_[channel] << kChannelBits | channel;
}

int SdlAudio::play(const std::string& clip, bool loop, bool music, float volume) {
    if (!open_) return -1;
    auto it = clips_.find(clip);
    if (it != clips_.end()) return start(it->second, loop, music, volume);
    if (!sounds_.knows(clip)) {
        log_("sound: no clip named \"" + clip + "\"");
        return -1;
    }
    int id = nextWaitingId_;
    nextWaitingId_ = nextWaitingId_ % kMaxCount + 1;
    waiting_.push_back({id, clip, loop, music, volume});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_.push_back(clip);
    }
    // Channel bits of 31 mark a waiting play, beyond the 24 real channels; id 1 becomes 1 << 5 |
    // 31 = 63.
    return id << kChannelBits | kWaiting;
}

void SdlAudio::stop(int voice) {
    if (!open_ || voice < 0) return;
    int channel = voice & kWaiting;
    int count = voice >> kChannelBits;
    if (channel == kWaiting) {
        // Still waiting: removing the entry is enough, as the sound then never starts.
        auto gone = std::remove_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == count; });
        if (gone != waiting_.end()) {
            waiting_.erase(gone, waiting_.end());
            return;
        }
        auto started = waitingStarted_.find(count);
        if (started == waitingStarted_.end()) return;
        // Already started: swap the waiting handle for the real voice and split it again. Its
        // record is erased, so a second stop does nothing.
        voice = started->second;
        waitingStarted_.erase(started);
        channel = voice & kWaiting;
        count = voice >> kChannelBits;
    }
    if (channel < kChannels && generation_[channel] == count) Mix_HaltChannel(channel);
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
    // Either reason holds the pause; sound resumes only once both are cleared.
    bool want = gamePaused_ || suspended_;
    if (!open_ || want == mixerPaused_) return;
    mixerPaused_ = want;
    if (want)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudio::setMuted(bool muted) {
    muted_ = muted;
    if (!open_) return;
    // Muting only lowers the volume, so sounds run on silently and are heard mid-way when unmuted.
    for (int c = 0; c < kChannels; ++c) Mix_Volume(c, muted_ ? 0 : baseVolume_[c]);
}

}  // namespace pf
