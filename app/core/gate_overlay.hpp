// The grown-up gate as the app's overlay: the dimmed view, the panel, the lock
// with its ring of dots or the sum with its answers, added on top of the frame's
// draw list in world units, where the gate hit-tests its buttons.
#pragma once

#include "app/core/gate.hpp"
#include "platform/draw_list.hpp"

namespace pf {

// Adds the gate's pictures to the list, on top of what is there; nothing while it is closed.
void addGateOverlay(const GrownUpGate& gate, DrawList& list);
// The grown-up's notice that a store page could not be opened, on a smaller panel.
void addStoreNotice(DrawList& list);

}  // namespace pf
