// The texts on the grown-ups' cards, with the room each has on its card, so a
// test can lay every one out in every language (platform/text_layout.hpp).
#pragma once

#include "app/core/i18n.hpp"
#include "platform/math.hpp"

namespace pf {

struct CardText {
    const char* english;  // what tr() is given
    Vec2 at;              // the centre, world units
    float size;           // capital height, before any shrinking
    Vec2 box;             // the room between the card's edges, screws and pictures
};

// The grown-up check's line above the padlock or the keys (common/panel.svg, its screws 3.4 out).
constexpr Vec2 kGatePromptAt{0, 1.55f};
constexpr float kGatePromptSize = 0.26f;
constexpr Vec2 kGatePromptBox{5.6f, 0.75f};

// The notice when a store page could not be opened, on common/panel.svg at 0.7.
constexpr float kNoticeScale = 0.7f;
constexpr CardText kStoreNotice[] = {
    {N_("The store page could not be opened."), {0, 0.6f}, 0.28f, {4.2f, 0.9f}},
    {N_("No web browser was found to open it."), {0, -0.25f}, 0.22f, {4.2f, 0.75f}},
    {N_("Tap to close"), {0, -0.95f}, 0.2f, {4.2f, 0.4f}},
};

}  // namespace pf
