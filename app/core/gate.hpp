// The grown-up gate: before a store page opens (or a kiosk closes), a grown-up
// holds the padlock for two seconds and then types the answer to a sum of two
// two-digit numbers on a keypad of ten digits. A wrong answer shows a gentle
// sign and makes everyone wait a few seconds, then the gate starts again at the
// padlock with a new sum. Random tapping passes about once in a hundred tries.
//
//   gate.open(url);                 // shows the panel
//   gate.press(p); gate.step(dt);   // world units, game time
//   if (auto url = gate.takeApproved()) openPage(*url);
//
// Layout is in world units inside the 12.8 x 7.2 view, centred on the origin.
// The keys sit left and right of the padlock's place, never over it, so a
// finger that held the lock and taps again on the same spot types nothing.
// No device code here: the window draws it from the state and positions below.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/math.hpp"
#include "platform/runtime.hpp"

namespace pf {

class GrownUpGate {
public:
    enum class State { closed, hold, question, pause };

    struct Circle {
        Vec2 centre;
        float radius = 0;
        bool contains(Vec2 p) const;
    };

    static constexpr float kHoldSeconds = 2.0f;
    static constexpr float kPauseSeconds = 4.0f;    // after a wrong answer, before the padlock comes back
    static constexpr int kDigits = 2;               // the answer is always two digits
    static constexpr Vec2 kPanelSize{7.6f, 4.6f};   // common/panel.svg, 760 x 460
    static constexpr float kHoldDiameter = 1.8f;    // common/hold.svg
    static constexpr float kAnswerDiameter = 1.4f;  // common/answer.svg
    static constexpr float kKeyDiameter = 0.8f;     // common/answer.svg drawn smaller
    static constexpr float kCloseDiameter = 1.0f;   // common/close.svg
    static constexpr Vec2 kPromptAt{0, 1.55f};      // the line of text for the grown-up
    static constexpr Vec2 kQuestionAt{0, 0.65f};    // "34 + 27 = 6_"

    explicit GrownUpGate(std::uint32_t seed = 20240601u);

    // Shows the gate, replacing any link it was asked before. A pause that a wrong
    // answer started and the gate's closing cut short goes on first.
    void open(const std::string& url);
    void cancel();  // closes it and approves nothing
    bool isOpen() const { return state_ != State::closed; }
    State state() const { return state_; }

    // The pointer, in world units; a press and its release are one tap.
    void press(Vec2 world);
    void move(Vec2 world);
    void release(Vec2 world);
    // One pointer event, whichever kind it is.
    void pointer(PointerKind kind, Vec2 world);
    void step(float dt);  // game time: the hold and the pause are counted here

    // The link the grown-up let through, once.
    std::optional<std::string> takeApproved();

    float holdProgress() const;   // 0..1
    float pauseProgress() const;  // 0..1 while the pause shows
    bool holding() const { return holding_; }
    std::string prompt() const;    // "For grown-ups: hold the lock" / "For grown-ups: type the answer" / the sign
    std::string question() const;  // "34 + 27 = ?", then "34 + 27 = 6_" as the digits come
    int a() const { return a_; }
    int b() const { return b_; }
    int rightAnswer() const { return a_ + b_; }
    const std::string& typed() const { return typed_; }
    int pressedKey() const { return pressed_ == Target::key ? pressedIndex_ : -1; }

    static Circle holdButton();
    static Circle keyButton(int digit);  // 0..9
    static Circle closeButton();
    static bool insidePanel(Vec2 p);

private:
    enum class Target { none, hold, key, close, outside, panel };

    Target targetAt(Vec2 p, int& index) const;
    void ask();
    void type(int digit);
    int roll(int lo, int hi);  // lo..hi inclusive

    State state_ = State::closed;
    std::string url_;
    std::optional<std::string> approved_;
    std::minstd_rand rng_;
    bool holding_ = false;
    double held_ = 0;    // seconds the padlock has been held
    double paused_ = 0;  // seconds of the pause still to wait
    Target pressed_ = Target::none;
    int pressedIndex_ = -1;
    int a_ = 0;
    int b_ = 0;
    std::string typed_;
};

}  // namespace pf
