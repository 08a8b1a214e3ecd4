/*
 * Keeps the one GameManager in a function-local static pointer, built by the first Instance() and
 * dropped by reset(), after which the next Instance() builds a fresh one. peek() reads the same
 * pointer and gives null while there is none.
 */
#include "game/game_manager.hpp"

#include <memory>

namespace pf {

namespace {
std::unique_ptr<GameManager>& slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
    auto& s = slot();
    if (!s) {
        s = std::make_unique<GameManager>();
        s->i_selectedMobile = 1;
    }
    return *s;
}

// Destroys the record, so a reference or flag pointer taken earlier must not be used after this.
void GameManager::reset() { slot().reset(); }

const GameManager* GameManager::peek() { return slot().get(); }

bool* GameManager::check(int n) {
    bool* flags[] = {&check1,  &check2,  &check3,  &check4,  &check5,  &check6,  &check7,  &check8, &check9,
                     &check10, &check11, &check12, &check13, &check14, &check15, &check16, &check17};
    // Flag n sits at index n - 1, so 17 reads flags[16]; 0, negatives and 18 to 20 end in null.
    if (n >= 1 && n <= 17) return flags[n - 1];
    if (n == 21) return &check21;
    return nullptr;
}

}  // namespace pf
