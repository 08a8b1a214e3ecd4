// The game's sounds: each clip's recipe, added to the game's SoundBook at start. The
// names are the ones scene files and scripts play (music_menu, tap, spray, ...).
#pragma once

namespace pf {

class SoundBook;

// Adds every clip of the game; calling it again changes nothing.
void registerGameSounds(SoundBook& book);
// The repair scene's small actions (screw_drop, screw_turn, pliers, jumper, current); part of registerGameSounds.
void registerActionSounds(SoundBook& book);
// The success family and the result screen's fanfare; part of registerGameSounds, after the clip "stars".
void registerRewardSounds(SoundBook& book);
// The fixed phone's toy apps (xylo1..xylo6, paint_pick, paint_dab, call_ring, call_babble, call_giggle).
void registerPhoneAppSounds(SoundBook& book);

// The sound every button makes when it is tapped.
inline constexpr const char* kButtonSound = "tap";
inline constexpr const char* kRefusedSound = "not_yet";  // a tap on a button whose step is not due
// The jobs' ends: a family whose clips play in turn, so no two jobs in a row end the same.
inline constexpr const char* kSuccessSound = "success";

}  // namespace pf
