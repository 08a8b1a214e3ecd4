#include "app/core/gate.hpp"

#include "app/core/i18n.hpp"

namespace pf {

namespace {

constexpr Vec2 kHoldAt{0, -0.35f};
// A phone's keypad split in two around the padlock: 1 2 3 / 4 5 6 on the left, 7 8 9 / 0 on the right.
constexpr float kKeyRows[2] = {-0.45f, -1.45f};
constexpr float kKeyColumns[3] = {1.4f, 2.3f, 3.2f};  // from the middle outwards, mirrored on the left
constexpr Vec2 kCloseAt{GrownUpGate::kPanelSize.x / 2 - 0.2f, GrownUpGate::kPanelSize.y / 2 - 0.2f};

}  // namespace

bool GrownUpGate::Circle::contains(Vec2 p) const {
    float dx = p.x - centre.x, dy = p.y - centre.y;
    return dx * dx + dy * dy <= radius * radius;
}

GrownUpGate::GrownUpGate(std::uint32_t seed) : rng_(seed == 0 ? 1 : seed) {}

GrownUpGate::Circle GrownUpGate::holdButton() { return {kHoldAt, kHoldDiameter / 2}; }

GrownUpGate::Circle GrownUpGate::keyButton(int digit) {
    Vec2 at;
    if (digit >= 1 && digit <= 6) {
        int i = digit - 1;
        at = {-kKeyColumns[2 - i % 3], kKeyRows[i / 3]};
    } else if (digit >= 7 && digit <= 9) {
        at = {kKeyColumns[digit - 7], kKeyRows[0]};
    } else {
        at = {kKeyColumns[1], kKeyRows[1]};
    }
    return {at, kKeyDiameter / 2};
}

GrownUpGate::Circle GrownUpGate::closeButton() { return {kCloseAt, kCloseDiameter / 2}; }

bool GrownUpGate::insidePanel(Vec2 p) {
    return p.x >= -kPanelSize.x / 2 && p.x <= kPanelSize.x / 2 && p.y >= -kPanelSize.y / 2 && p.y <= kPanelSize.y / 2;
}

void GrownUpGate::open(const std::string& url) {
    url_ = url;
    approved_.reset();
    state_ = paused_ > 0 ? State::pause : State::hold;
    holding_ = false;
    held_ = 0;
    pressed_ = Target::none;
    pressedIndex_ = -1;
    typed_.clear();
}

void GrownUpGate::cancel() {
    state_ = State::closed;
    url_.clear();
    holding_ = false;
    held_ = 0;
    pressed_ = Target::none;
    pressedIndex_ = -1;
    typed_.clear();
}

GrownUpGate::Target GrownUpGate::targetAt(Vec2 p, int& index) const {
    index = -1;
    // The close button overhangs the panel's corner, so it is tested first.
    if (closeButton().contains(p)) return Target::close;
    if (!insidePanel(p)) return Target::outside;
    if (state_ == State::hold && holdButton().contains(p)) return Target::hold;
    if (state_ == State::question) {
        for (int d = 0; d < 10; ++d) {
            if (keyButton(d).contains(p)) {
                index = d;
                return Target::key;
            }
        }
    }
    return Target::panel;
}

void GrownUpGate::press(Vec2 world) {
    if (!isOpen()) return;
    pressed_ = targetAt(world, pressedIndex_);
    if (pressed_ == Target::hold) {
        holding_ = true;
        held_ = 0;
    }
}

void GrownUpGate::move(Vec2 world) {
    if (!holding_ || holdButton().contains(world)) return;
    // Sliding off the padlock counts as letting go.
    holding_ = false;
    held_ = 0;
    pressed_ = Target::none;
}

void GrownUpGate::release(Vec2 world) {
    if (!isOpen()) return;
    int index = -1;
    Target at = targetAt(world, index);
    Target pressed = pressed_;
    int pressedIndex = pressedIndex_;
    pressed_ = Target::none;
    pressedIndex_ = -1;
    if (holding_) {
        holding_ = false;
        held_ = 0;
        return;
    }
    if (at != pressed) return;
    if (pressed == Target::close || pressed == Target::outside)
        cancel();
    else if (pressed == Target::key && index == pressedIndex)
        type(index);
}

void GrownUpGate::type(int digit) {
    typed_ += static_cast<char>('0' + digit);
    if (static_cast<int>(typed_.size()) < kDigits) return;
    if (typed_ == std::to_string(rightAnswer())) {
        approved_ = url_;
        cancel();
        return;
    }
    typed_.clear();
    state_ = State::pause;
    paused_ = kPauseSeconds;
}

void GrownUpGate::step(float dt) {
    if (state_ == State::pause) {
        paused_ -= dt;
        if (paused_ <= 1e-3) {  // a millisecond of slack for the sum of float steps
            paused_ = 0;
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
    std::optional<std::string> url;
    url.swap(approved_);
    return url;
}

float GrownUpGate::holdProgress() const {
    if (state_ == State::question) return 1;
    if (state_ != State::hold) return 0;
    float p = static_cast<float>(held_ / kHoldSeconds);
    return p > 1 ? 1 : p;
}

float GrownUpGate::pauseProgress() const {
    if (state_ != State::pause) return 0;
    float p = 1 - static_cast<float>(paused_ / kPauseSeconds);
    return p < 0 ? 0 : (p > 1 ? 1 : p);
}

std::string GrownUpGate::prompt() const {
    switch (state_) {
    case State::hold: return tr("For grown-ups: hold the lock");
    case State::question: return tr("For grown-ups: type the answer");
    case State::pause: return tr("Not quite. Please wait a moment");
    case State::closed: break;
    }
    return "";
}

std::string GrownUpGate::question() const {
    if (state_ != State::question) return "";
    std::string answer = typed_.empty() ? "?" : typed_ + std::string(kDigits - typed_.size(), '_');
    return std::to_string(a_) + " + " + std::to_string(b_) + " = " + answer;
}

int GrownUpGate::roll(int lo, int hi) {
    return lo + static_cast<int>(rng_() % static_cast<std::uint32_t>(hi - lo + 1));
}

void GrownUpGate::ask() {
    state_ = State::question;
    typed_.clear();
    // Two two-digit numbers whose sum has two digits too (22..98).
    a_ = roll(11, 49);
    b_ = roll(11, 49);
}

void GrownUpGate::pointer(PointerKind kind, Vec2 world) {
    switch (kind) {
    case PointerKind::press: press(world); break;
    case PointerKind::move: move(world); break;
    case PointerKind::release: release(world); break;
    }
}

}  // namespace pf
