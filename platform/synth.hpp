// The sound synthesizer: every clip is computed from a recipe the game adds to its
// SoundBook at start, written with the building blocks of platform/synth_blocks.hpp.
//
//   SoundBook book;
//   book.add({.name = "click", .seconds = 0.12, .peakDb = -9, .fadeOut = 0.02, .render = click});
//   SoundClip clip = book.synthesize("click");   // 16-bit mono at 44100 Hz
//
// Rendering is deterministic (the same bytes on every call), uses no SDL and no threads,
// so it runs in the core and in tests. A looping recipe renders exactly one loop, with
// any DC removed; a one-shot clip gets a short fade in and its fade out.
//
// A long loop written as a score (the music) can also be played as a SoundStream, made a
// block at a time as it plays: the same samples, without the whole clip in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/synth_score.hpp"

namespace pf {

struct SoundClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    bool loops = false;                 // meant to be played looping (music, hums)
};

// What a loop's finishing finds over the whole loop: its DC, and its loudest sample once that is taken away.
struct SoundLevel {
    int sampleRate = 0;  // 0: not known
    double mean = 0;
    float peak = 0;
};

struct SoundRecipe {
    std::string name;
    double seconds = 0;
    bool loops = false;  // music and hums, which wrap without a click
    double peakDb = -6;  // loudest sample, in dB below full scale
    double fadeOut = 0;  // seconds, for clips that do not loop
    std::vector<float> (*render)(int sampleRate, long long samples) = nullptr;
    // Instead of render: a loop written as notes, which can also be streamed.
    synth::Medley (*score)(int sampleRate, long long samples) = nullptr;
    // The score's level, stated because a stream plays before the loop is all made (SoundBook::measureLevel
    // gives it; a test checks it).
    SoundLevel level;
};

// A looping recipe's samples made a block at a time as they are read, the same as synthesize() gives, round and
// round; kAhead samples are made ahead of the reader.
class SoundStream {
public:
    static constexpr long long kAhead = 4096;

    SoundStream(const synth::Medley& score, const SoundLevel& level, double peakDb);
    long long samples() const { return source_.samples(); }  // in one loop
    // Copies the next samples, up to count and never past the loop's end (its start comes next); returns how many.
    std::size_t read(std::int16_t* out, std::size_t count);

private:
    void makeAhead();

    synth::MedleyStream source_;
    double mean_;
    float scale_;
    long long made_ = 0;  // the loop's sample after the last one made
    std::vector<float> raw_;
    std::vector<std::int16_t> ahead_;
    std::size_t read_ = 0;  // in ahead_
};

// The game's sounds by name. The game fills one at start, before a device plays a clip,
// and hands it to the runtime, the audio device and the scene file checker.
class SoundBook {
public:
    // Adds a sound, or replaces the one of that name.
    void add(SoundRecipe recipe);
    // A name that stands for several clips, played in turn (the runtime picks); every member must be added.
    void addFamily(std::string name, std::vector<std::string> members);
    // The clips a name plays: a family's members, or the clip itself; empty for an unknown name.
    std::vector<std::string> members(std::string_view name) const;
    // Every clip name added, in the order they were added (families are not clips).
    const std::vector<std::string>& names() const { return names_; }
    bool knows(std::string_view name) const;
    // Length in seconds of the clip, without synthesizing it (cheap; used for is-playing in game time);
    // of a family, its longest member. Unknown name: throws std::invalid_argument naming it.
    double seconds(std::string_view name) const;
    // Synthesizes the clip; deterministic (same bytes every call). Unknown name, or a sample rate
    // outside 8000..192000: throws std::invalid_argument naming it.
    SoundClip synthesize(std::string_view name, int sampleRate = 44100) const;
    // The clip as a stream, for a recipe written as a score whose level is stated at this rate; else null.
    // Throws as synthesize() does.
    std::unique_ptr<SoundStream> stream(std::string_view name, int sampleRate = 44100) const;
    bool streams(std::string_view name, int sampleRate = 44100) const;  // false for any other name
    // The level a looping clip's whole loop has (a score's stated level is this).
    SoundLevel measureLevel(std::string_view name, int sampleRate = 44100) const;

private:
    struct Family {
        std::string name;
        std::vector<std::string> members;
    };
    std::vector<SoundRecipe> recipes_;
    std::vector<std::string> names_;
    std::vector<Family> families_;

    const Family* family(std::string_view name) const;

    const SoundRecipe& recipe(std::string_view name) const;
    const SoundRecipe& recipe(std::string_view name, int sampleRate) const;  // also checks the rate
    std::vector<float> raw(const SoundRecipe& def, int sampleRate) const;
};

}  // namespace pf
