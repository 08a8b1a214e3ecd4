#include "app/core/gate_overlay.hpp"

#include <cmath>
#include <string>

#include "app/core/card_texts.hpp"
#include "app/core/i18n.hpp"

namespace pf {

namespace {

constexpr Rgba kOutline{0x2B / 255.0f, 0x2D / 255.0f, 0x42 / 255.0f, 1};
constexpr Rgba kPaper{0xF8 / 255.0f, 0xF9 / 255.0f, 0xFB / 255.0f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kGreen{0x80 / 255.0f, 0xED / 255.0f, 0x99 / 255.0f, 1};
constexpr int kRingDots = 20;
constexpr int kPauseDots = 8;

}  // namespace

void addGateOverlay(const GrownUpGate& g, DrawList& list) {
    if (!g.isOpen()) return;
    list.fill({kOutline.r, kOutline.g, kOutline.b, 0.6f});
    list.sprite("common", "panel", {0, 0}, 1, kWhite);
    list.sprite("common", "close", GrownUpGate::closeButton().centre, 1, kWhite);
    list.text(g.prompt(), kGatePromptAt, kGatePromptSize, kOutline, kPaper, 0, kGatePromptBox);
    if (g.state() == GrownUpGate::State::hold) {
        GrownUpGate::Circle lock = GrownUpGate::holdButton();
        list.sprite("common", "hold", lock.centre, g.holding() ? 0.94f : 1.0f, kWhite);
        int lit = static_cast<int>(std::floor(g.holdProgress() * kRingDots + 1e-4f));
        float ring = lock.radius + 0.12f;
        for (int i = 0; i < kRingDots; ++i) {
            // Clockwise from the top, like a clock hand.
            float angle = 3.14159265f / 2 - 2 * 3.14159265f * (i + 0.5f) / kRingDots;
            Vec2 at{lock.centre.x + ring * std::cos(angle), lock.centre.y + ring * std::sin(angle)};
            Rgba tint = i < lit ? kGreen : Rgba{0.75f, 0.77f, 0.82f, 0.55f};
            list.sprite("common", "answer", at, 0.17f, tint);
        }
    } else if (g.state() == GrownUpGate::State::question) {
        list.text(g.question(), GrownUpGate::kQuestionAt, 0.55f, kOutline, kPaper, 0);
        constexpr float keyScale = GrownUpGate::kKeyDiameter / GrownUpGate::kAnswerDiameter;
        for (int d = 0; d < 10; ++d) {
            GrownUpGate::Circle c = GrownUpGate::keyButton(d);
            list.sprite("common", "answer", c.centre, g.pressedKey() == d ? keyScale * 0.94f : keyScale, kWhite);
            list.text(std::to_string(d), {c.centre.x, c.centre.y + 0.03f}, 0.3f, kWhite, kOutline, 0.05f);
        }
    } else if (g.state() == GrownUpGate::State::pause) {
        // A row of dots that fill as the wait goes by, with no red and no cross.
        int lit = static_cast<int>(std::floor(g.pauseProgress() * kPauseDots + 1e-4f));
        for (int i = 0; i < kPauseDots; ++i) {
            Vec2 at{(i - (kPauseDots - 1) / 2.0f) * 0.42f, -0.5f};
            list.sprite("common", "answer", at, 0.22f, i < lit ? kGreen : Rgba{0.75f, 0.77f, 0.82f, 0.55f});
        }
    }
}

void addStoreNotice(DrawList& list) {
    list.sprite("common", "panel", {0, 0}, kNoticeScale);
    for (const CardText& t : kStoreNotice) list.text(tr(t.english), t.at, t.size, kOutline, kPaper, 0, t.box);
}

}  // namespace pf
