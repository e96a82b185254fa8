#pragma once
// The preferences keys and analytics event names of the game's progress, one row per animal
// mode. Every behaviour reads a key when it needs it and writes it at once; nothing is cached.
//
// The rows are in the order the mode keys are written by the mode buttons and tested by the
// in-level controller: horse, bear ("MLion"), goat and sheep, camel ("MCow"), tiger ("MDeer"),
// dog. Only one mode key is 1 after a mode button.
//
// How many levels a mode has is data, not a number here: the objects of its level list
// (`levelList`, entry i being level i), which the Gameplay scene includes under the mode's
// "Levels". Adding a level to the list adds it to the mode, its level panel and the
// walkthrough's plan.

#include <array>
#include <string>

namespace hh {

struct ModeKeys {
  const char* modeKey;       // 1 while the mode is the chosen one
  const char* levelKey;      // the 1-based level chosen or being played
  const char* unlockKey;     // levels 1..count are open on the level panel
  const char* levelList;     // the mode's levels, a file of the data folder
  const char* unlockFlag;    // 1 shows the mode as open on the mode screen; "" for horse
  const char* nextModeFlag;  // written after the mode's last level; "" when nothing opens
  const char* eventPrefix;   // level-complete event: prefix + level + "complete"
  const char* openEvent;     // logged by the mode button
};

inline constexpr std::array<ModeKeys, 6> kModes{{
    {"MHorse", "HLevel", "HUnlockLevels", "levels/horse.json", "", "CamelUnlockMission",
     "Horse_Level", "Horse_Mode_LevelOpen"},
    {"MLion", "LLevel", "LUnlockLevels", "levels/lion.json", "BeerUnlockMission", "", "Lion_Level",
     "Lion_Mode_LevelOpen"},
    {"MSheep", "SLevel", "SUnlockLevels", "levels/sheep.json", "SheepUnlockMission", "",
     "Sheep_Level", "Sheep_Mode_LevelOpen"},
    {"MCow", "CLevel", "CUnlockLevels", "levels/cow.json", "CamelUnlockMission",
     "TigerUnlockMission", "Camal_Level", "Camal_Mode_LevelOpen"},
    {"MDeer", "DLevel", "DUnlockLevels", "levels/deer.json", "TigerUnlockMission",
     "SheepUnlockMission", "Deer_Level", "Deer_Mode_LevelOpen"},
    {"MDog", "DogLevel", "DogUnlockLevels", "levels/dog.json", "DogUnlockMission", "", "Dog_Level",
     "Dog_Mode_LevelOpen"},
}};

enum ModeIndex { kHorse = 0, kBear, kSheep, kCamel, kTiger, kDog };

class Engine;
class SceneLoader;

// The number of levels of `mode`: the length of its level list in the engine's data folder
// (counted once per folder). 0 when the folder has no list for the mode (a game without it),
// and 0 with an error line when the list is malformed.
int levelCount(Engine& engine, const ModeKeys& mode);
int levelCount(SceneLoader& data, const ModeKeys& mode);
// The level counts of every mode, in row order.
std::array<int, kModes.size()> levelCounts(Engine& engine);
std::array<int, kModes.size()> levelCounts(SceneLoader& data);

// The first mode (in row order) whose mode key reads 1, or nullptr when none does.
const ModeKeys* chosenMode();

// "Horse_Level" + 3 + "complete" -> "Horse_Level3complete".
std::string levelCompleteEvent(const ModeKeys& mode, int level);

namespace keys {
inline constexpr const char* kPrivacyAccepted = "PP";
inline constexpr const char* kFirstTime = "FirstTime";
inline constexpr const char* kLeveNo = "LeveNo";
inline constexpr const char* kPrice = "Price";  // reward total, + 200 per delivery
}  // namespace keys

}  // namespace hh
