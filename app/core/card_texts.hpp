// The texts on the grown-ups' cards, with the room each has on its card, so a
// test can lay every one out in every language (platform/text_layout.hpp).
#pragma once

#include "app/core/gate.hpp"
#include "app/core/i18n.hpp"
#include "platform/math.hpp"

namespace pf {

struct CardText {
    const char* english;  // what tr() is given
    Vec2 at;              // the centre, world units
    float size;           // capital height, before any shrinking
    Vec2 box;             // the room between the card's edges, screws and pictures
};

// A line of a card: its centre, capital height before any shrinking, and the room it may fill.
struct CardRoom {
    Vec2 at;
    float size;
    Vec2 box;
};

// The grown-up check's lines (common/panel.svg, its screws 3.07 out and 1.61 up): what it unlocks on top,
// "Hold the lock" above the lock's ring, then the sum as it is typed, or the sign after a wrong answer and the
// seconds of its wait.
constexpr CardRoom kGateTitle{GrownUpGate::kTitleAt, 0.21f, {5.6f, 0.55f}};
constexpr CardRoom kGateHoldHint{GrownUpGate::kHoldHintAt, 0.24f, {5.6f, 0.35f}};
constexpr CardRoom kGateSum{GrownUpGate::kQuestionAt, 0.45f, {5.6f, 0.55f}};  // digits and signs in every language
constexpr CardRoom kGateSign{GrownUpGate::kQuestionAt, 0.24f, {5.6f, 0.55f}};  // a sentence a translation may lengthen
constexpr CardRoom kGateCountdown{{0, -1.2f}, 0.3f, {2.4f, 0.45f}};  // the wait's seconds under its dots, "0:09"

// The notice when a store page could not be opened, on common/panel.svg at 0.7.
constexpr float kNoticeScale = 0.7f;
constexpr CardText kStoreNotice[] = {
    {N_("The store page could not be opened."), {0, 0.6f}, 0.28f, {4.2f, 0.9f}},
    {N_("No web browser was found to open it."), {0, -0.25f}, 0.22f, {4.2f, 0.75f}},
    {N_("Tap to close"), {0, -0.95f}, 0.2f, {4.2f, 0.4f}},
};

}  // namespace pf
