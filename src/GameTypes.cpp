// Every game behaviour, listed once, by subsystem.

#include <mutex>

#include "platform/TypeBuilder.h"

// Advertising
#include "ads/MediationHandler.h"
#include "platform/AdShowcase.h"

// Game flow and the analytics gate
#include "ads/AdmobAdsManager.h"
#include "ads/FirebaseHandler.h"
#include "flow/ActiveSwitch.h"
#include "flow/Canvas_Off.h"
#include "flow/GameManager.h"
#include "flow/Hand_Off.h"
#include "flow/Handling.h"
#include "flow/LevelAnimals.h"
#include "flow/LevelPanel.h"
#include "flow/LevelSelection.h"
#include "flow/LevelSelection1.h"
#include "flow/LevelSelection2.h"
#include "flow/LevelSelection3.h"
#include "flow/LevelSelection4.h"
#include "flow/LoadingTN.h"
#include "flow/Loading_Bar.h"
#include "flow/MainLoadingSlider.h"
#include "flow/MainMenu.h"
#include "flow/MissionUnlock.h"
#include "flow/ModeSelection.h"
#include "flow/MoodManager.h"
#include "flow/Scene_On.h"
#include "flow/SetLoadingOn.h"
#include "flow/StartImagecontroller.h"
#include "flow/filler.h"
#include "flow/levelselectiondog.h"
#include "flow/loadingscreen1.h"
#include "flow/mycode.h"
#include "flow/onenablelevels.h"
#include "flow/sliderfill.h"

namespace hh {

namespace {

// Advertising: the abstract ad interface (the ad manager derives from it, so this comes first).
void registerAdvertisingTypes(TypeRegistry& r) {
  r.add<MediationHandler>("MediationHandler", "Behaviour");
  r.add<AdShowcase>("AdShowcase", "Behaviour");  // bench for the simulated ad network
}

// Game flow: splash, menus, mode and level selection, loading, in-level controls.
void registerFlowTypes(TypeRegistry& r) {
  r.add<ActiveSwitch>("ActiveSwitch", "Behaviour");
  r.add<StartImagecontroller>("StartImagecontroller", "Behaviour");
  r.add<MainMenu>("MainMenu", "Behaviour");
  r.add<Hand_Off>("Hand_Off", "Behaviour");
  r.add<mycode>("mycode", "Behaviour");
  r.add<ModeSelection>("ModeSelection", "Behaviour");
  r.add<MissionUnlock>("MissionUnlock", "Behaviour");
  r.add<onenablelevels>("onenablelevels", "Behaviour");
  r.add<LevelPanel>("LevelPanel", "Behaviour");
  r.add<LevelSelection>("LevelSelection", "LevelPanel");
  r.add<LevelSelection1>("LevelSelection1", "LevelPanel");
  r.add<LevelSelection2>("LevelSelection2", "LevelPanel");
  r.add<LevelSelection3>("LevelSelection3", "LevelPanel");
  r.add<LevelSelection4>("LevelSelection4", "LevelPanel");
  r.add<levelselectiondog>("levelselectiondog", "LevelPanel");
  r.add<Loading_Bar>("Loading_Bar", "Behaviour");
  r.add<LoadingTN>("LoadingTN", "Behaviour");
  r.add<MainLoadingSlider>("MainLoadingSlider", "Behaviour");
  r.add<filler>("filler", "Behaviour");
  r.add<sliderfill>("sliderfill", "Behaviour");
  r.add<SetLoadingOn>("SetLoadingOn", "Behaviour");
  r.add<Scene_On>("Scene_On", "Behaviour");
  r.add<Canvas_Off>("Canvas_Off", "Behaviour");
  r.add<loadingscreen1>("loadingscreen1", "Behaviour");
  r.add<Handling>("Handling", "Behaviour");
  r.add<MoodManager>("MoodManager", "Behaviour");
  r.add<GameManager>("GameManager", "Behaviour");
  r.add<LevelAnimals>("LevelAnimals", "Behaviour");
  // The analytics gate's side of the ad layer.
  r.add<AdmobAdsManager>("AdmobAdsManager", "Behaviour");
  r.add<FirebaseHandler>("FirebaseHandler", "Behaviour");
}

}  // namespace

// Safe to call more than once (the app and the tests both call it); types register once.
void registerGameTypes() {
  registerPlatformTypes();
  static std::once_flag once;
  std::call_once(once, [] {
    registerAdvertisingTypes(TypeRegistry::global());
    registerFlowTypes(TypeRegistry::global());
  });
}

}  // namespace hh
