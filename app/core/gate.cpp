/*
 * Runs the grown-up card as a small state machine: hold, then answer, then either approval or a
 * wait that leads back to the hold. Pointer events are matched to a target by position and change
 * the state, while step supplies the time for the hold, the wait and the idle close. A right
 * answer moves the request into approved_ and closes the card, so the caller has to ask
 * takeApproved after the card is gone. wrong_ and waited_ outlive a closed card, which is why
 * reopening cannot skip a wait.
 */
#include "app/core/gate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/core/i18n.hpp"

namespace pf {

namespace {

constexpr Vec2 kHoldAt{0, -0.35f};
// One keypad round the padlock's place: 1 2 3 / 4 5 6 on the left, 7 8 9 / 0 and the tick on the right, and the
// correction key between them, where the lock was.
constexpr float kKeyRows[2] = {-0.45f, -1.4f};
// The innermost keys end at 1.35 - 0.4 = 0.95, just clear of the padlock's radius of 0.9, and the
// outermost at 3.45, within the panel's half width of 3.8. Changing a key's size or column has to
// keep both gaps.
constexpr float kKeyColumns[3] = {1.35f, 2.2f, 3.05f};  // from the middle outwards, mirrored on the left: inside the border
constexpr Vec2 kEnterAt{2.6f, -1.4f};
constexpr Vec2 kEraseAt{0, (kKeyRows[0] + kKeyRows[1]) / 2};
constexpr Vec2 kCloseAt{GrownUpGate::kPanelSize.x / 2 - 0.2f, GrownUpGate::kPanelSize.y / 2 - 0.2f};
// Each wrong answer waits longer: a grown-up's slip costs ten seconds, a child's guessing soon costs ten minutes.
constexpr float kWaits[] = {10, 60, 600};

// The left block mirrors the columns, so its index runs from the outside in: key 5 gives i = 4,
// column 2 - 1 = 1 and row 1, which is (-2.2, -1.4). An index that is neither a digit nor kErase
// lands on the tick.
Vec2 keyCentre(int index) {
    if (index >= 1 && index <= 6) {
        int i = index - 1;
        return {-kKeyColumns[2 - i % 3], kKeyRows[i / 3]};
    }
    if (index >= 7 && index <= 9) return {kKeyColumns[index - 7], kKeyRows[0]};
    if (index == 0) return {kKeyColumns[0], kKeyRows[1]};
    return index == GrownUpGate::kErase ? kEraseAt : kEnterAt;
}

// Digits that step by one all the way (12345, 98765) are what a child tapping along the keys types.
bool alongTheKeys(int n) {
    std::string s = std::to_string(n);
    // Differences are taken modulo ten, so a run may pass through zero: in 78901 the step from 9
    // to 0 is (0 - 9 + 10) % 10 = 1 and still counts as rising.
    auto steps = [&](int by) {
        for (std::size_t i = 1; i < s.size(); ++i)
            if ((s[i] - s[i - 1] + 10) % 10 != (by + 10) % 10) return false;
        return true;
    };
    return steps(1) || steps(-1);
}

}  // namespace

const char* unlockName(Unlock what) {
    switch (what) {
    case Unlock::store: return "store";
    case Unlock::download: return "download";
    case Unlock::quit: return "quit";
    case Unlock::tap_mode: return "tap_mode";
    case Unlock::switch_scan: return "switch";
    case Unlock::album: return "album";
    }
    return "store";
}

bool GrownUpGate::Circle::contains(Vec2 p) const {
    float dx = p.x - centre.x, dy = p.y - centre.y;
    return dx * dx + dy * dy <= radius * radius;
}

// A given seed repeats the same sums in the same order; zero is treated as 1.
GrownUpGate::GrownUpGate(std::uint32_t seed) : rng_(seed == 0 ? 1 : seed) {}

GrownUpGate::Circle GrownUpGate::holdButton() { return {kHoldAt, kHoldDiameter / 2}; }

GrownUpGate::Circle GrownUpGate::keyButton(int index) {
    float diameter = index == kEnter ? kEnterDiameter : (index == kErase ? kEraseDiameter : kKeyDiameter);
    return {keyCentre(index), diameter / 2};
}

const std::vector<GrownUpGate::Key>& GrownUpGate::keys() {
    // Built once, on the first call. The position in the list is the key's code, so the drawing
    // code and targetAt can use the same index.
    static const std::vector<Key> all = [] {
        std::vector<Key> k;
        for (int i = 0; i < kKeys; ++i)
            k.push_back({i == kEnter ? kTick : (i == kErase ? kEraseSign : std::to_string(i)), keyButton(i)});
        return k;
    }();
    return all;
}

GrownUpGate::Circle GrownUpGate::closeButton() { return {kCloseAt, kCloseDiameter / 2}; }

bool GrownUpGate::insidePanel(Vec2 p) {
    return p.x >= -kPanelSize.x / 2 && p.x <= kPanelSize.x / 2 && p.y >= -kPanelSize.y / 2 && p.y <= kPanelSize.y / 2;
}

void GrownUpGate::open(Unlock what, const std::string& request) {
    unlocks_ = what;
    request_ = request;
    // An approval nobody collected must not pass for an answer to the new request.
    approved_.reset();
    state_ = waited_ > 0 ? State::wait : State::hold;
    holding_ = false;
    held_ = 0;
    idle_ = 0;
    down_ = false;
    pressed_ = Target::none;
    pressedIndex_ = -1;
    typed_.clear();
}

// Leaves approved_, waited_ and wrong_ alone: type relies on the first to close the card after
// approving, and open on the second to resume a wait.
void GrownUpGate::cancel() {
    state_ = State::closed;
    request_.clear();
    holding_ = false;
    held_ = 0;
    down_ = false;
    pressed_ = Target::none;
    pressedIndex_ = -1;
    typed_.clear();
}

// index is a key's code only when the result is Target::key, and -1 otherwise. The padlock and the
// keys share space, so the state decides which of them can be hit.
GrownUpGate::Target GrownUpGate::targetAt(Vec2 p, int& index) const {
    index = -1;
    // The close button overhangs the panel's corner, so it is tested first.
    if (closeButton().contains(p)) return Target::close;
    if (!insidePanel(p)) return Target::outside;
    if (state_ == State::hold && holdButton().contains(p)) return Target::hold;
    if (state_ == State::answer) {
        for (int k = 0; k < kKeys; ++k) {
            if (keyButton(k).contains(p)) {
                index = k;
                return Target::key;
            }
        }
    }
    return Target::panel;
}

void GrownUpGate::press(Vec2 world) {
    if (!isOpen()) return;
    down_ = true;
    idle_ = 0;
    pressed_ = targetAt(world, pressedIndex_);
    if (pressed_ == Target::hold) {
        holding_ = true;
        held_ = 0;
    }
}

void GrownUpGate::move(Vec2 world) {
    idle_ = 0;
    if (!holding_ || holdButton().contains(world)) return;
    // Sliding off the padlock counts as letting go.
    holding_ = false;
    held_ = 0;
    // targetAt never returns none, so the release that follows matches nothing, wherever it lands.
    pressed_ = Target::none;
}

void GrownUpGate::release(Vec2 world) {
    if (!isOpen()) return;
    down_ = false;
    idle_ = 0;
    int index = -1;
    Target at = targetAt(world, index);
    // The press is copied and cleared before acting on it, so no path out of here leaves a stale
    // one for the next release.
    Target pressed = pressed_;
    int pressedIndex = pressedIndex_;
    pressed_ = Target::none;
    pressedIndex_ = -1;
    // Still holding means the finger left early; a completed hold was already ended by step. The
    // seconds do not add up over several holds.
    if (holding_) {
        holding_ = false;
        held_ = 0;
        return;
    }
    // A tap needs press and release on the same target, and for keys on the same key, so sliding
    // off a key takes it back.
    if (at != pressed) return;
    if (pressed == Target::close || pressed == Target::outside)
        cancel();
    else if (pressed == Target::key && index == pressedIndex)
        type(index);
}

void GrownUpGate::type(int key) {
    if (key == kErase) {  // a slip mended, not a try
        if (!typed_.empty()) typed_.pop_back();
        return;
    }
    if (key != kEnter) {
        if (static_cast<int>(typed_.size()) < kMostTyped) typed_ += static_cast<char>('0' + key);
        return;
    }
    // Compared as text, so a leading zero is wrong, and so is pressing the tick with nothing
    // typed.
    if (typed_ != std::to_string(rightAnswer())) {
        wrong();
        return;
    }
    wrong_ = 0;
    // Must come before cancel, which clears request_.
    approved_ = request_;
    cancel();
}

void GrownUpGate::wrong() {
    typed_.clear();
    // Indexed by the count before this answer: the first costs 10 s, the second 60 s, the third
    // and later ones 600 s. waitSeconds subtracts one because it reads the count afterwards.
    waited_ = kWaits[std::min<int>(wrong_, std::size(kWaits) - 1)];
    ++wrong_;
    state_ = State::wait;
}

float GrownUpGate::waitSeconds() const { return wrong_ > 0 ? kWaits[std::min<int>(wrong_ - 1, std::size(kWaits) - 1)] : 0; }

int GrownUpGate::secondsLeft() const {
    // Rounds up so the count does not reach zero while time is left: 9.2 s shows as 10. The
    // millisecond taken off keeps 9.0005 s at 9.
    return state_ == State::wait ? static_cast<int>(std::ceil(waited_ - 1e-3)) : 0;
}

std::string GrownUpGate::countdown() const {
    if (state_ != State::wait) return "";
    int left = secondsLeft();
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", left / 60, left % 60);
    return text;
}

void GrownUpGate::step(float dt) {
    // A card a child opened and left goes away by itself; a finger on it, holding or typing, keeps it.
    idle_ = down_ ? 0 : idle_ + dt;
    // This applies during a wait too; waited_ keeps its value, and the next open carries on from
    // there.
    if (idle_ + 1e-3 >= kIdleSeconds) {
        cancel();
        return;
    }
    if (state_ == State::wait) {
        waited_ -= dt;
        if (waited_ <= 1e-3) {  // a millisecond of slack for the sum of float steps
            waited_ = 0;
            state_ = State::hold;
            holding_ = false;
            held_ = 0;
        }
        return;
    }
    if (state_ != State::hold || !holding_) return;
    held_ += dt;
    if (held_ + 1e-3 >= kHoldSeconds) {
        holding_ = false;
        pressed_ = Target::none;  // the release that follows the hold is not a tap
        ask();
    }
}

std::optional<std::string> GrownUpGate::takeApproved() {
    std::optional<std::string> request;
    // Swapping with an empty optional clears approved_ in the same step, so a second call gets
    // nothing.
    request.swap(approved_);
    return request;
}

float GrownUpGate::holdProgress() const {
    if (state_ == State::answer) return 1;
    if (state_ != State::hold) return 0;
    float p = static_cast<float>(held_ / kHoldSeconds);
    return p > 1 ? 1 : p;
}

float GrownUpGate::waitProgress() const {
    if (state_ != State::wait) return 0;
    // waitSeconds is above zero here, since a wait starts only with a wrong answer and wrong_ goes
    // back to zero only on a right one. With 15 s left of 60 this gives 0.75.
    float p = 1 - static_cast<float>(waited_ / waitSeconds());
    return p < 0 ? 0 : (p > 1 ? 1 : p);
}

std::string GrownUpGate::title() const {
    if (state_ == State::closed) return "";
    switch (unlocks_) {
    case Unlock::store: return tr("For grown-ups: open the store page");
    case Unlock::download: return tr("For grown-ups: save the picture");
    case Unlock::quit: return tr("For grown-ups: close the game");
    case Unlock::tap_mode: return tr("For grown-ups: change tap mode");
    case Unlock::switch_scan: return tr("For grown-ups: change one-switch play");
    case Unlock::album: return tr("For grown-ups: remove a picture from the album");
    }
    return "";
}

// The sum is in digits and signs only, the same in every language.
std::string GrownUpGate::question() const {
    switch (state_) {
    case State::hold: return tr("Hold the lock");
    case State::answer: return std::to_string(a_) + " + " + std::to_string(b_) + " = " + (typed_.empty() ? "?" : typed_);
    case State::wait: return tr("Not quite. Please wait a moment");
    case State::closed: break;
    }
    return "";
}

std::vector<std::string> GrownUpGate::answerLabels() const {
    std::vector<std::string> labels;
    if (state_ != State::answer) return labels;
    // One label per digit: 47208 gives 4, 7, 2, 0, 8 and then the tick.
    for (char c : std::to_string(rightAnswer())) labels.push_back(std::string(1, c));
    labels.push_back(kTick);
    return labels;
}

int GrownUpGate::roll(int lo, int hi) {
    return lo + static_cast<int>(rng_() % static_cast<std::uint32_t>(hi - lo + 1));
}

void GrownUpGate::ask() {
    state_ = State::answer;
    typed_.clear();
    // A five-digit number and a two-digit one whose sum has five digits too (10011..89988).
    do {
        // A pair such as 12320 + 25 = 12345 is thrown away and both numbers are drawn again.
        a_ = roll(10000, 89899);
        b_ = roll(11, 89);
    } while (alongTheKeys(rightAnswer()));
}

void GrownUpGate::pointer(PointerKind kind, Vec2 world) {
    switch (kind) {
    case PointerKind::press: press(world); break;
    case PointerKind::move: move(world); break;
    case PointerKind::release: release(world); break;
    }
}

}  // namespace pf
