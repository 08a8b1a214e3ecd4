// The game state that outlives a scene load: the phone choice and the cleaning,
// jack and power flags. One per run, created on first access, never saved.
#pragma once

namespace pf {

class GameManager {
public:
    static GameManager& Instance();
    // Back to the initial values, as at launch (for a fresh run in tests).
    static void reset();
    // The record if it has been created, without creating it.
    static const GameManager* peek();

    int i_selectedMobile = 1;  // 1 the white phone, 2 the black one
    bool check1 = false, check2 = false, check3 = false, check4 = false, check5 = false;  // towel spots
    bool check6 = false;
    bool check7 = false, check8 = false, check9 = false, check10 = false, check11 = false, check12 = false,
         check13 = false;                                                     // water drops
    bool check14 = false, check15 = false, check16 = false, check17 = false;  // screw jacks
    bool check21 = false;                                                     // a power button was tapped

    // The check flags by number, for dumps and loops over them; null for an unused number.
    bool* check(int n);
};

}  // namespace pf
