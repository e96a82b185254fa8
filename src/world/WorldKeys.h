#pragma once
// Preferences keys read and written by the characters and world behaviours only (the progress
// keys, and the delivery reward's total that the stored-progress check reads too, are in
// flow/ProgressKeys.h).

namespace hh::keys {

inline constexpr const char* kAnimalName = "Name";         // the chosen animal name (string)
inline constexpr const char* kHorseColour1 = "horse1cl";   // saved colour set of the level-1 horse
inline constexpr const char* kHorseColour2 = "horse1cl2";  // ... and of the level-2 horse
inline constexpr const char* kMusic = "Music";             // 1 silences the engine sound
inline constexpr const char* kProbeText = "text";          // written by the label probe

}  // namespace hh::keys
