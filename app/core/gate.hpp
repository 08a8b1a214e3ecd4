// The grown-up gate: before a store page opens, a grown-up holds the padlock
// for two seconds and then answers a small sum. A child who taps around closes
// it; only the right answer lets the link through.
//
//   gate.open(url);                 // shows the panel
//   gate.press(p); gate.step(dt);   // world units, game time
//   if (auto url = gate.takeApproved()) openPage(*url);
//
// Layout is in world units inside the 12.8 x 7.2 view, centred on the origin.
// No device code here: the window draws it from the state and positions below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/math.hpp"

namespace pf {

class GrownUpGate {
public:
    enum class State { closed, hold, question };

    struct Circle {
        Vec2 centre;
        float radius = 0;
        bool contains(Vec2 p) const;
    };

    static constexpr float kHoldSeconds = 2.0f;
    static constexpr Vec2 kPanelSize{7.6f, 4.6f};   // common/panel.svg, 760 x 460
    static constexpr float kHoldDiameter = 1.8f;    // common/hold.svg
    static constexpr float kAnswerDiameter = 1.4f;  // common/answer.svg
    static constexpr float kCloseDiameter = 1.0f;   // common/close.svg
    static constexpr Vec2 kPromptAt{0, 1.55f};      // the line of text for the grown-up
    static constexpr Vec2 kQuestionAt{0, 0.55f};    // "3 + 4 = ?"

    explicit GrownUpGate(std::uint32_t seed = 20240601u);

    void open(const std::string& url);  // shows the gate, replacing any link it was asked before
    void cancel();                      // closes it and approves nothing
    bool isOpen() const { return state_ != State::closed; }
    State state() const { return state_; }

    // The pointer, in world units; a press and its release are one tap.
    void press(Vec2 world);
    void move(Vec2 world);
    void release(Vec2 world);
    void step(float dt);  // game time: the hold is counted here

    // The link the grown-up let through, once.
    std::optional<std::string> takeApproved();

    float holdProgress() const;  // 0..1
    bool holding() const { return holding_; }
    std::string prompt() const;    // "For grown-ups: hold the lock" / "What is 3 + 4?"
    std::string question() const;  // "3 + 4 = ?" while the question is up
    int a() const { return a_; }
    int b() const { return b_; }
    const std::array<int, 3>& answers() const { return answers_; }
    int rightAnswer() const { return a_ + b_; }
    int pressedAnswer() const { return pressed_ == Target::answer ? pressedIndex_ : -1; }

    static Circle holdButton();
    static Circle answerButton(int index);
    static Circle closeButton();
    static bool insidePanel(Vec2 p);

private:
    enum class Target { none, hold, answer, close, outside, panel };

    Target targetAt(Vec2 p, int& index) const;
    void ask();
    int roll(int lo, int hi);  // lo..hi inclusive

    State state_ = State::closed;
    std::string url_;
    std::optional<std::string> approved_;
    std::minstd_rand rng_;
    bool holding_ = false;
    double held_ = 0;  // seconds the padlock has been held
    Target pressed_ = Target::none;
    int pressedIndex_ = -1;
    int a_ = 0;
    int b_ = 0;
    std::array<int, 3> answers_{};
};

}  // namespace pf
