#include "app/core/gate.hpp"

#include <vector>

namespace pf {

namespace {

constexpr Vec2 kHoldAt{0, -0.35f};
constexpr float kAnswerY = -1.0f;
constexpr float kAnswerSpacing = 2.0f;
constexpr Vec2 kCloseAt{GrownUpGate::kPanelSize.x / 2 - 0.2f, GrownUpGate::kPanelSize.y / 2 - 0.2f};

}  // namespace

bool GrownUpGate::Circle::contains(Vec2 p) const {
    float dx = p.x - centre.x, dy = p.y - centre.y;
    return dx * dx + dy * dy <= radius * radius;
}

GrownUpGate::GrownUpGate(std::uint32_t seed) : rng_(seed == 0 ? 1 : seed) {}

GrownUpGate::Circle GrownUpGate::holdButton() { return {kHoldAt, kHoldDiameter / 2}; }

GrownUpGate::Circle GrownUpGate::answerButton(int index) {
    return {{(index - 1) * kAnswerSpacing, kAnswerY}, kAnswerDiameter / 2};
}

GrownUpGate::Circle GrownUpGate::closeButton() { return {kCloseAt, kCloseDiameter / 2}; }

bool GrownUpGate::insidePanel(Vec2 p) {
    return p.x >= -kPanelSize.x / 2 && p.x <= kPanelSize.x / 2 && p.y >= -kPanelSize.y / 2 && p.y <= kPanelSize.y / 2;
}

void GrownUpGate::open(const std::string& url) {
    url_ = url;
    approved_.reset();
    state_ = State::hold;
    holding_ = false;
    held_ = 0;
    pressed_ = Target::none;
    pressedIndex_ = -1;
}

void GrownUpGate::cancel() {
    state_ = State::closed;
    url_.clear();
    holding_ = false;
    held_ = 0;
    pressed_ = Target::none;
    pressedIndex_ = -1;
}

GrownUpGate::Target GrownUpGate::targetAt(Vec2 p, int& index) const {
    index = -1;
    // The close button overhangs the panel's corner, so it is tested first.
    if (closeButton().contains(p)) return Target::close;
    if (!insidePanel(p)) return Target::outside;
    if (state_ == State::hold && holdButton().contains(p)) return Target::hold;
    if (state_ == State::question) {
        for (int i = 0; i < 3; ++i) {
            if (answerButton(i).contains(p)) {
                index = i;
                return Target::answer;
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
    if (pressed == Target::close || pressed == Target::outside) {
        cancel();
    } else if (pressed == Target::answer && index == pressedIndex) {
        if (answers_[index] == rightAnswer()) approved_ = url_;
        cancel();
    }
}

void GrownUpGate::step(float dt) {
    if (state_ != State::hold || !holding_) return;
    held_ += dt;
    if (held_ + 1e-3 >= kHoldSeconds) {  // a millisecond of slack for the sum of float steps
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

std::string GrownUpGate::prompt() const {
    if (state_ == State::hold) return "For grown-ups: hold the lock";
    if (state_ == State::question) return "What is " + std::to_string(a_) + " + " + std::to_string(b_) + "?";
    return "";
}

std::string GrownUpGate::question() const {
    if (state_ != State::question) return "";
    return std::to_string(a_) + " + " + std::to_string(b_) + " = ?";
}

int GrownUpGate::roll(int lo, int hi) {
    return lo + static_cast<int>(rng_() % static_cast<std::uint32_t>(hi - lo + 1));
}

void GrownUpGate::ask() {
    state_ = State::question;
    a_ = roll(2, 9);
    b_ = roll(2, 9);
    int right = rightAnswer();
    std::vector<int> near;
    for (int d = -3; d <= 3; ++d)
        if (d != 0) near.push_back(right + d);
    int first = roll(0, static_cast<int>(near.size()) - 1);
    int wrong1 = near[first];
    near.erase(near.begin() + first);
    int wrong2 = near[roll(0, static_cast<int>(near.size()) - 1)];
    int slot = roll(0, 2);
    int w = 0;
    for (int i = 0; i < 3; ++i) answers_[i] = i == slot ? right : (w++ == 0 ? wrong1 : wrong2);
}

}  // namespace pf
