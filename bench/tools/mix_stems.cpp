// One demo round mixed in game time by the game's own mixer, with no device, into
// three 16-bit stereo files: the whole mix, the music as it sounds in that mix
// (ducked where an effect plays, the effects themselves at -60 dB) and the effects
// alone. The same round every run, so bench/sound_mix.sh can set each moment of
// the effects against the music under them.
//   pf_mix_stems OUT_DIR   writes mix.raw, music.raw, effects.raw (44100 Hz)
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "app/core/demo.hpp"
#include "app/core/game.hpp"
#include "game/sounds.hpp"
#include "platform/mixer.hpp"
#include "platform/null/null_services.hpp"
#include "platform/runtime.hpp"
#include "platform/synth.hpp"

namespace {

using namespace pf;

constexpr int kRate = 44100;
constexpr int kFrame = kRate / 60;

// Each play goes to three mixers at once; the stems differ only in the gains they give music and effects.
class StemAudio : public AudioDevice {
public:
    explicit StemAudio(const SoundBook& sounds) : sounds_(sounds) {
        for (Mixer& m : mixers_) m.setMasterGain(Mixer::kMasterGain);
    }
    int play(const std::string& clip, bool loop, bool music, float volume, float pan) override {
        const bool streams = sounds_.streams(clip, kRate);  // the music, made as it plays, as the game's device does
        std::shared_ptr<const MonoSamples>& samples = clips_[clip];
        if (!samples && !streams) samples = std::make_shared<const MonoSamples>(sounds_.synthesize(clip, kRate).samples);
        const int voice = next_++;
        const float kept[3][2] = {{1, 1}, {1, 0.001f}, {0, 1}};  // [stem][music, effects]
        for (int s = 0; s < 3; ++s) {
            const MixerPlay how{loop, music, volume * kept[s][music ? 0 : 1], pan};
            voices_[voice][s] = streams ? mixers_[s].playStream(sounds_.stream(clip, kRate), how) : mixers_[s].play(samples, how);
        }
        return voice;
    }
    void stop(int voice) override {
        for (int s = 0; s < 3; ++s) mixers_[s].stop(voices_[voice][s]);
    }
    void place(int voice, float pan) override {
        for (int s = 0; s < 3; ++s) mixers_[s].setPan(voices_[voice][s], pan);
    }
    void pauseAll(bool paused) override {
        for (Mixer& m : mixers_) m.setPaused(paused);
    }
    void mixFrame(std::ofstream* out) {
        std::int16_t frames[2 * kFrame];
        for (int s = 0; s < 3; ++s) {
            mixers_[s].mix(frames, kFrame);
            out[s].write(reinterpret_cast<const char*>(frames), sizeof frames);
        }
    }

private:
    const SoundBook& sounds_;
    Mixer mixers_[3] = {Mixer(kRate), Mixer(kRate), Mixer(kRate)};
    std::map<std::string, std::shared_ptr<const MonoSamples>> clips_;
    std::map<int, std::array<int, 3>> voices_;
    int next_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pf_mix_stems OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::ofstream out[3] = {std::ofstream(dir / "mix.raw", std::ios::binary),
                            std::ofstream(dir / "music.raw", std::ios::binary),
                            std::ofstream(dir / "effects.raw", std::ios::binary)};
    NullDevices devices;
    SoundBook sounds;
    registerGameSounds(sounds);
    StemAudio audio(sounds);
    Services services = devices.services();
    services.audio = &audio;
    Game game(std::filesystem::path(PF_SOURCE_DIR) / "assets", services);
    std::string error;
    if (!game.launch(error)) {
        std::cerr << "pf_mix_stems: " << error << "\n";
        return 1;
    }
    Runtime& rt = game.runtime();
    DemoPlayer demo(rt, 1);
    for (int frame = 0; frame < 60 * 600 && !demo.finished(); ++frame) {
        demo.beforeFrame();
        rt.frame();
        if (!devices.capture.pending.empty()) devices.capture.complete();
        audio.mixFrame(out);
    }
    for (int frame = 0; frame < 60 * 3; ++frame) {  // the title menu after Home, for its click
        rt.frame();
        audio.mixFrame(out);
    }
    return demo.finished() ? 0 : 1;
}
