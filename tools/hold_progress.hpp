// Shows the progress of a long hold (the spray's 400 frames, the dryer's 700) while the tool's
// drag tool counts them, without touching what the count or the fades depend on: a rising note
// and a small sparkle at the tool at every tenth, an object that builds up with the count (the
// foam softening the dirt) and sprites drawn smaller as it rises (the drying drops). Once the tool
// is done, sprites named with the `soak` prefix switch to their "_wet" look (the soaked dirt), which
// stays until the next tool fades them away.
//   {"type": "HoldProgress", "tool": "Cleaner", "sparkle": "ProgressSparkle", "grow": "Foam", "soak": "Spot"}
// The object carries the audio source the notes play on ("progress1" .. "progress10").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/component.hpp"
#include "platform/registry.hpp"

namespace pf {

class HoldProgress : public Script<HoldProgress> {
public:
    static constexpr const char* kTypeName = "HoldProgress";
    GameObject* tool = nullptr;     // the held tool; its count and goal come from the cleaning rules
    GameObject* sparkle = nullptr;  // a particle burst played at the tool at every tenth
    GameObject* grow = nullptr;     // faded in with the count, and away once the tool is done; unset for none
    float growAlpha = 0.75f;        // its alpha at the full count
    std::string shrink;             // sprites whose names begin so are drawn smaller as the count rises
    float shrinkTo = 0.45f;         // their size at the full count, against their own
    std::string soak;               // sprites whose names begin so take their NAME_wet sprite when the tool is done

    static void settings(Fields<HoldProgress>& f);
    void start() override;
    void update() override;

private:
    void tenth(int k);

    int tenths_ = 0;
    bool counting_ = false;  // the tool's drag tool has been seen
    bool done_ = false;
    std::vector<std::pair<GameObject*, float>> shrinking_;  // with its sprite's own scale
};

}  // namespace pf
