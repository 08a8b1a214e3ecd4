/*
 * Turns the gate's state into draw list entries without changing the gate. The dimming fill,
 * panel, close button and title go in for every open card, then the padlock with its ring, the
 * keypad or the waiting dots by state. Positions come from the gate's own circles, so what is
 * drawn matches what can be touched. The store notice is separate and needs no gate.
 */
#include "app/core/gate_overlay.hpp"

#include <cmath>
#include <string>

#include "app/core/card_texts.hpp"
#include "app/core/i18n.hpp"
#include "platform/palette.hpp"

namespace pf {

namespace {

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kUnlit{0.75f, 0.77f, 0.82f, 0.55f};
constexpr int kRingDots = 20;
constexpr int kWaitDots = 8;
// Every line of the card is measured, wrapped and shrunk into its room.
void cardLine(DrawList& list, const std::string& text, const CardRoom& room) {
    list.text(text, room.at, room.size, palette::outline, palette::paper, 0, room.box);
}

// The small addition keeps a product just under a whole number from losing its dot. Half of 20
// dots gives 10, and a progress of 1 lights them all.
int lit(float progress, int dots) { return static_cast<int>(std::floor(progress * dots + 1e-4f)); }

}  // namespace

void addGateOverlay(const GrownUpGate& g, DrawList& list) {
    if (!g.isOpen()) return;
    list.fill({palette::outline.r, palette::outline.g, palette::outline.b, 0.6f});
    list.sprite("common", "panel", {0, 0}, 1, kWhite);
    list.sprite("common", "close", GrownUpGate::closeButton().centre, 1, kWhite);
    cardLine(list, g.title(), kGateTitle);
    const GrownUpGate::State state = g.state();
    // The same call serves three kinds of text, so the room has to be picked by state to match
    // what question returns.
    cardLine(list, g.question(),
             state == GrownUpGate::State::hold ? kGateHoldHint
                                               : (state == GrownUpGate::State::answer ? kGateSum : kGateSign));
    if (g.state() == GrownUpGate::State::hold) {
        GrownUpGate::Circle lock = GrownUpGate::holdButton();
        list.sprite("common", "hold", lock.centre, g.holding() ? 0.94f : 1.0f, kWhite);
        int on = lit(g.holdProgress(), kRingDots);
        // The dots sit on a circle of 0.9 + 0.12 = 1.02, just outside the padlock.
        float ring = lock.radius + 0.12f;
        // Each dot takes 18 degrees. The half step puts the first at 81 degrees and the last at
        // 99, either side of the top, so the ring fills evenly from there.
        for (int i = 0; i < kRingDots; ++i) {
            // Clockwise from the top, like a clock hand.
            float angle = 3.14159265f / 2 - 2 * 3.14159265f * (i + 0.5f) / kRingDots;
            Vec2 at{lock.centre.x + ring * std::cos(angle), lock.centre.y + ring * std::sin(angle)};
            list.sprite("common", "answer", at, 0.17f, i < on ? palette::green : kUnlit);
        }
    } else if (g.state() == GrownUpGate::State::answer) {
        // Scales are relative to the picture's own width: the answer picture is 1.4 across, so a
        // key of 0.8 needs about 0.57.
        constexpr float keyScale = GrownUpGate::kKeyDiameter / GrownUpGate::kAnswerDiameter;
        constexpr float enterScale = GrownUpGate::kEnterDiameter;  // common/enter.svg is one unit across
        constexpr float eraseScale = GrownUpGate::kEraseDiameter;  // common/erase.svg too
        for (int k = 0; k < GrownUpGate::kKeys; ++k) {
            const GrownUpGate::Key& key = GrownUpGate::keys()[k];
            // pressedKey is -1 when no key is down, which matches no k, so nothing shrinks.
            float pressed = g.pressedKey() == k ? 0.94f : 1.0f;
            if (k == GrownUpGate::kEnter || k == GrownUpGate::kErase) {
                bool enter = k == GrownUpGate::kEnter;
                list.sprite("common", enter ? "enter" : "erase", key.at.centre,
                            (enter ? enterScale : eraseScale) * pressed, kWhite);
                // These two are complete pictures, so the text label below is skipped.
                continue;
            }
            list.sprite("common", "answer", key.at.centre, keyScale * pressed, kWhite);
            // The digits in the sum's ink and weight: one keypad, one card.
            list.text(key.label, {key.at.centre.x, key.at.centre.y + 0.03f}, 0.3f, palette::outline);
        }
    } else if (g.state() == GrownUpGate::State::wait) {
        // A row of dots that fill as the wait goes by, with no red and no cross.
        int on = lit(g.waitProgress(), kWaitDots);
        for (int i = 0; i < kWaitDots; ++i) {
            // Subtracting 3.5 centres the eight dots on the card, from x = -1.47 to 1.47.
            Vec2 at{(i - (kWaitDots - 1) / 2.0f) * 0.42f, -0.5f};
            list.sprite("common", "answer", at, 0.22f, i < on ? palette::green : kUnlit);
        }
        cardLine(list, g.countdown(), kGateCountdown);
    }
}

void addStoreNotice(DrawList& list) {
    list.sprite("common", "panel", {0, 0}, kNoticeScale);
    // Translated each time the notice is added, so the table itself holds only the English text.
    for (const CardText& t : kStoreNotice) list.text(tr(t.english), t.at, t.size, palette::outline, palette::paper, 0, t.box);
}

}  // namespace pf
