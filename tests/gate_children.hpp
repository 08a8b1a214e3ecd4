// Persistent children at the grown-up gate, for the test and the benchmark that
// count how often one gets through. Each session is a fresh gate with its own
// seed; the child opens it again whenever it closes (a store button tapped
// again), holds the lock whenever it shows, and taps three times a second.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "app/core/gate.hpp"

namespace pf::children {

enum class Model { mash, inOrder, oneKey, copyDigits, anywhere };

inline const char* modelName(Model m) {
    switch (m) {
    case Model::mash: return "holds the lock and mashes the keys";
    case Model::inOrder: return "taps the keys in order";
    case Model::oneKey: return "repeats one key";
    case Model::copyDigits: return "copies the digits shown";
    case Model::anywhere: return "holds the lock and taps anywhere on the screen";
    }
    return "";
}

struct Tally {
    long sessions = 0;
    long passes = 0;
    long tries = 0;  // sums answered, right or wrong
};

constexpr int kTapEvery = 20;  // frames: three taps a second

// The key a child taps next, by its model; -1 for a point anywhere on the screen.
class Child {
public:
    Child(Model model, std::uint32_t seed) : model_(model), rng_(seed) {
        start_ = static_cast<int>(rng_() % GrownUpGate::kKeys);
        next_ = start_;
    }

    Vec2 nextTap(const GrownUpGate& gate) {
        switch (model_) {
        case Model::mash: return key(static_cast<int>(rng_() % GrownUpGate::kKeys));
        case Model::inOrder: {
            int k = next_;
            next_ = (next_ + 1) % GrownUpGate::kKeys;
            return key(k);
        }
        case Model::oneKey: return key(start_);
        case Model::copyDigits: return key(copied(gate));
        case Model::anywhere: {
            std::uniform_real_distribution<float> x(-6.4f, 6.4f), y(-3.6f, 3.6f);
            return {x(rng_), y(rng_)};
        }
        }
        return {};
    }

private:
    static Vec2 key(int k) { return GrownUpGate::keyButton(k).centre; }

    // The digits of the sum as they stand on the card, then the tick, over and over.
    int copied(const GrownUpGate& gate) {
        std::string shown = std::to_string(gate.a()) + std::to_string(gate.b());
        if (copiedAt_ >= shown.size()) {
            copiedAt_ = 0;
            return GrownUpGate::kEnter;
        }
        return shown[copiedAt_++] - '0';
    }

    Model model_;
    std::mt19937 rng_;
    int start_ = 0;
    int next_ = 0;
    std::size_t copiedAt_ = 0;
};

// One session of the given length, in 1/60 s steps.
inline void playSession(Model model, std::uint32_t seed, long frames, Tally& tally) {
    GrownUpGate gate(seed);
    Child child(model, seed * 2654435761u + 1);
    ++tally.sessions;
    for (long frame = 0; frame < frames; ++frame) {
        if (!gate.isOpen()) gate.open(Unlock::store, "page");
        GrownUpGate::State before = gate.state();
        if (before == GrownUpGate::State::hold && !gate.holding()) gate.press(GrownUpGate::holdButton().centre);
        if (before == GrownUpGate::State::answer && frame % kTapEvery == 0) {
            gate.release(GrownUpGate::holdButton().centre);
            Vec2 at = child.nextTap(gate);
            gate.press(at);
            gate.release(at);
        }
        gate.step(1.0f / 60);
        if (before == GrownUpGate::State::answer && gate.state() != before && gate.isOpen()) ++tally.tries;
        if (gate.takeApproved()) {
            ++tally.passes;
            ++tally.tries;
        }
    }
}

// Sessions seeded 1..count of one model.
inline Tally playSessions(Model model, long count, long framesEach) {
    Tally tally;
    for (long s = 1; s <= count; ++s) playSession(model, static_cast<std::uint32_t>(s), framesEach, tally);
    return tally;
}

}  // namespace pf::children
