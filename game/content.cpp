/*
 * Shelves the game content whole and its drag rules apart, for lookup by type.
 */
#include "game/content.hpp"

#include "platform/content.hpp"

namespace pf {

void GameContent::shelve(ContentShelf& shelf) const {
    shelf.put(*this);
    shelf.put(dragRules);
}

const GameContent* gameContentOn(const ContentShelf* shelf) { return shelf ? shelf->find<GameContent>() : nullptr; }

}  // namespace pf
