// The grown-up gate: before a store page opens, the picture downloads, a kiosk
// closes or tap mode changes, a grown-up holds the padlock for two seconds,
// then types the answer to a sum of a five-digit and a two-digit number on a
// keypad of ten digits and presses the tick; the correction key in the keypad's
// middle takes back the last digit and is no try. A wrong answer shows a gentle
// sign and a wait, its seconds counting down, that grows with each wrong answer
// (10 s, 1 min, then 10 min), so a child who taps at random gets about three
// tries in ten minutes, each right about once in 1.8 million. A card nobody has
// touched for 20 s closes as if its cross was tapped.
//
//   gate.open(Unlock::download, "picture");  // shows the card for that
//   gate.press(p); gate.step(dt);            // world units, game time
//   if (auto what = gate.takeApproved()) ...; // the request it was opened with
//
// Layout is in world units inside the 12.8 x 7.2 view, centred on the origin.
// The digits and the tick sit left and right of the padlock's place, never over
// it, and the correction key lies there, so a finger that held the lock and taps
// again on the same spot types nothing.
// No device code here: the window draws it from the state and positions below.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/runtime.hpp"

namespace pf {

// What a grown-up lets through.
enum class Unlock { store, download, quit, tap_mode, switch_scan, album };
const char* unlockName(Unlock what);  // "store", "download", "quit", "tap_mode", "switch", "album"

class GrownUpGate {
public:
    enum class State { closed, hold, answer, wait };

    struct Circle {
        Vec2 centre;
        float radius = 0;
        bool contains(Vec2 p) const;
    };
    struct Key {
        std::string label;  // "0".."9", the tick, or the correction key's sign
        Circle at;
    };

    static constexpr float kHoldSeconds = 2.0f;
    static constexpr int kDigits = 5;               // the answer always has five digits
    static constexpr int kMostTyped = kDigits + 1;  // more digits than that are not taken
    static constexpr int kEnter = 10;               // the tick's key, after the digits 0..9
    static constexpr int kErase = 11;               // the correction key: takes back the last digit
    static constexpr int kKeys = 12;
    static constexpr float kIdleSeconds = 20;       // untouched this long, the card closes
    static constexpr Vec2 kPanelSize{7.6f, 4.6f};   // common/panel.svg, 760 x 460
    static constexpr float kHoldDiameter = 1.8f;    // common/hold.svg
    static constexpr float kAnswerDiameter = 1.4f;  // common/answer.svg
    static constexpr float kKeyDiameter = 0.8f;     // common/answer.svg drawn smaller
    static constexpr float kEnterDiameter = 0.9f;   // common/enter.svg drawn smaller
    static constexpr float kEraseDiameter = 1.3f;   // common/erase.svg, filling the keypad's middle
    static constexpr float kCloseDiameter = 1.0f;   // common/close.svg
    static constexpr Vec2 kTitleAt{0, 1.55f};       // what the grown-up lets through
    static constexpr Vec2 kQuestionAt{0, 0.65f};    // "47183 + 25 = 47", or the sign after a wrong answer
    static constexpr Vec2 kHoldHintAt{0, 1.1f};     // "Hold the lock", above the lock's ring
    static inline const std::string kTick = "\xE2\x9C\x93";  // U+2713, the enter key's label
    static inline const std::string kEraseSign = "\xE2\x8C\xAB";  // U+232B, the correction key's label (drawn as a picture)

    explicit GrownUpGate(std::uint32_t seed = 20240601u);

    // Shows the card for what it unlocks, replacing any request it was asked before; the request
    // (a link, or a word of the caller's) is what takeApproved hands back. A wait that wrong answers
    // started goes on first, however often the gate closes and opens.
    void open(Unlock what, const std::string& request);
    void open(Unlock what) { open(what, unlockName(what)); }
    void cancel();  // closes it and approves nothing
    bool isOpen() const { return state_ != State::closed; }
    State state() const { return state_; }
    Unlock unlocks() const { return unlocks_; }

    // The pointer, in world units; a press and its release are one tap.
    void press(Vec2 world);
    void move(Vec2 world);
    void release(Vec2 world);
    // One pointer event, whichever kind it is.
    void pointer(PointerKind kind, Vec2 world);
    void step(float dt);  // game time: the hold and the wait are counted here

    // The request the grown-up let through, once.
    std::optional<std::string> takeApproved();

    float holdProgress() const;  // 0..1
    float waitProgress() const;  // 0..1 while the wait shows
    float waitSeconds() const;   // the whole of the current wait
    int secondsLeft() const;     // of the wait, in whole seconds as the card shows them; 0 outside it
    std::string countdown() const;  // the seconds left as the card shows them, "0:09", "10:00"; "" outside the wait
    int wrongAnswers() const { return wrong_; }
    bool holding() const { return holding_; }
    std::string title() const;     // "For grown-ups: open the store page", by what it unlocks
    std::string question() const;  // "Hold the lock", "47183 + 25 = ?" then the digits typed, or the sign
    int a() const { return a_; }
    int b() const { return b_; }
    int rightAnswer() const { return a_ + b_; }
    const std::string& typed() const { return typed_; }
    int pressedKey() const { return pressed_ == Target::key ? pressedIndex_ : -1; }
    // The labels of the keys a grown-up presses now, in order; empty outside the answer.
    std::vector<std::string> answerLabels() const;

    static Circle holdButton();
    static Circle keyButton(int index);  // the digits 0..9, kEnter for the tick, kErase for the correction key
    static const std::vector<Key>& keys();
    static Circle closeButton();
    static bool insidePanel(Vec2 p);

private:
    enum class Target { none, hold, key, close, outside, panel };

    Target targetAt(Vec2 p, int& index) const;
    void ask();
    void type(int key);
    void wrong();
    int roll(int lo, int hi);  // lo..hi inclusive

    State state_ = State::closed;
    Unlock unlocks_ = Unlock::store;
    std::string request_;
    std::optional<std::string> approved_;
    std::minstd_rand rng_;
    bool holding_ = false;
    double held_ = 0;    // seconds the padlock has been held
    double waited_ = 0;  // seconds of the wait still to go
    double idle_ = 0;    // seconds since a finger was last on the card
    bool down_ = false;  // a finger is on the card
    int wrong_ = 0;      // wrong answers since the last right one
    Target pressed_ = Target::none;
    int pressedIndex_ = -1;
    int a_ = 0;
    int b_ = 0;
    std::string typed_;
};

// The gate as the headless runner's dump shows it: null while it is closed.
std::string gateJson(const GrownUpGate& gate);
// A dump of the game (a JSON object) with the gate's key "gate" added at its end.
std::string withGate(const std::string& dump, const GrownUpGate& gate);

}  // namespace pf
