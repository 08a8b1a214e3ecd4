// The game's own tables: its phones and, built from them, every scene's next
// steps and the drag tool's rules. A game owns one, built at start from its
// phones (the app's makeGameContent), and puts it on its runtime's content
// shelf, where the scripts and the registry's binds find it.
#pragma once

#include <array>
#include <vector>

#include "game/next_steps.hpp"
#include "game/phones.hpp"
#include "platform/component.hpp"
#include "tools/drag.hpp"

namespace pf {

class ContentShelf;

struct GameContent {
    std::vector<Phone> phones;
    std::array<std::vector<NextStep>, kSceneCount> nextSteps;
    DragRules dragRules;

    void setNextSteps(SceneId scene, NextSteps steps) {
        nextSteps[static_cast<int>(scene)].assign(steps.begin(), steps.end());
    }
    // Puts its tables on the shelf; it must outlive the shelf's readers.
    void shelve(ContentShelf& shelf) const;
};

// The game content on a shelf; null for none (an engine with no game).
const GameContent* gameContentOn(const ContentShelf* shelf);

// The phones of the game whose registry binds a script's handlers; none for a registry with no game content.
template <class T>
const std::vector<Phone>& phonesIn(const Methods<T>& m) {
    static const std::vector<Phone> none;
    const GameContent* content = gameContentOn(m.content());
    return content ? content->phones : none;
}

}  // namespace pf
