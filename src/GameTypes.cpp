// Every registered type, listed once: the engine's layer by layer, then the game's by subsystem.

#include <mutex>

#include "audio/AudioTypes.h"
#include "core/CoreTypes.h"
#include "core/TypeBuilder.h"
#include "kits/KitTypes.h"
#include "physics/PhysicsTypes.h"
#include "scene/SceneTypes.h"
#include "services/ServiceTypes.h"
#include "ui/UiTypes.h"

// Advertising
#include "ads/AdmobAdsManager.h"
#include "ads/MediationHandler.h"

// Game flow and the analytics gate
#include "ads/FirebaseHandler.h"
#include "flow/ActiveSwitch.h"
#include "flow/BearLevelPanel.h"
#include "flow/BindingButton.h"
#include "flow/BindingLabel.h"
#include "flow/CamelLevelPanel.h"
#include "flow/Canvas_Off.h"
#include "flow/ControlsScreen.h"
#include "flow/DogLevelPanel.h"
#include "flow/GameManager.h"
#include "flow/Garage.h"
#include "flow/GoatLevelPanel.h"
#include "flow/Hand_Off.h"
#include "flow/Handling.h"
#include "flow/HorseLevelPanel.h"
#include "flow/LevelAnimals.h"
#include "flow/LevelOutcome.h"
#include "flow/LevelPanel.h"
#include "flow/LevelResult.h"
#include "flow/LevelStars.h"
#include "flow/LoadingTN.h"
#include "flow/Loading_Bar.h"
#include "flow/MainLoadingSlider.h"
#include "flow/MainMenu.h"
#include "flow/MissionUnlock.h"
#include "flow/ModeSelection.h"
#include "flow/MoodManager.h"
#include "flow/RelaxedSwitch.h"
#include "flow/Scene_On.h"
#include "flow/SetLoadingOn.h"
#include "flow/SettingsScreen.h"
#include "flow/StarCount.h"
#include "flow/StartImagecontroller.h"
#include "flow/SteeringChoice.h"
#include "flow/TigerLevelPanel.h"
#include "flow/UnlockHint.h"
#include "flow/WalkthroughRoute.h"
#include "flow/filler.h"
#include "flow/loadingscreen1.h"
#include "flow/mycode.h"
#include "flow/onenablelevels.h"
#include "flow/sliderfill.h"

// Rewards and sound
#include "rewards/Audio_List_ON_OFF.h"
#include "rewards/Coin.h"
#include "rewards/CoinPart.h"
#include "rewards/GarageStock.h"
#include "rewards/Reward_Video_Loading.h"
#include "rewards/dnt_Touch_AD.h"
#include "rewards/new_AD_Call.h"
#include "rewards/soundmanager.h"
#include "rewards/soundoff.h"

// Ad placements
#include "ads/Ad_Int_MM.h"
#include "ads/AdsHandler.h"
#include "ads/Load_Reward.h"
#include "ads/MediumBannerHandler.h"
#include "ads/disableicon.h"
#include "ads/hideAdicon.h"
#include "ads/showbanner.h"

// Characters and world
#include "world/ArrayExtremesProbe.h"
#include "world/ArrowTarget.h"
#include "world/EnginePitch.h"
#include "world/Gait.h"
#include "world/Gameover.h"
#include "world/GoalArrow.h"
#include "world/Human_Controller.h"
#include "world/Human_Controller1.h"
#include "world/LabelTextProbe.h"
#include "world/LevelLook.h"
#include "world/MiniMap.h"
#include "world/Obj_off.h"
#include "world/Off_Park.h"
#include "world/On_Obj.h"
#include "world/Race_UpDown.h"
#include "world/SheeepSound.h"
#include "world/VehicleModel.h"
#include "world/WheelDust.h"
#include "world/addcollider.h"
#include "world/codeforanimal.h"
#include "world/detectanimal.h"
#include "world/detectanimal1.h"
#include "world/dogpoint.h"
#include "world/materialschangeshorse.h"
#include "world/trafficcontrold.h"
#include "world/transparenteffect.h"

// Missions
#include "missions/BearMissions.h"
#include "missions/CamelMissions.h"
#include "missions/DogMissions.h"
#include "missions/FirstTimeHint.h"
#include "missions/GoatAndSheepMissions.h"
#include "missions/GuideLine.h"
#include "missions/HorseMissions.h"
#include "missions/LevelStart.h"
#include "missions/TigerMissions.h"
#include "missions/TruckRescue.h"
#include "missions/TruckZone.h"
#include "missions/TruckZones.h"
#include "rewards/ClockWarning.h"
#include "rewards/RelaxedClock.h"
#include "rewards/TimeCounter.h"
#include "rewards/Type_Text_aj_simple.h"
#include "rewards/TypingText.h"

namespace hh {

namespace {

// Advertising: the abstract ad interface (the ad manager derives from it, so this comes first).
void registerAdvertisingTypes(TypeRegistry& r) {
  r.add<MediationHandler>("MediationHandler", "Behaviour");
  r.add<AdmobAdsManager>("AdmobAdsManager", "MediationHandler");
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
  r.add<HorseLevelPanel>("LevelSelection", "LevelPanel");
  r.add<BearLevelPanel>("LevelSelection1", "LevelPanel");
  r.add<GoatLevelPanel>("LevelSelection2", "LevelPanel");
  r.add<CamelLevelPanel>("LevelSelection3", "LevelPanel");
  r.add<TigerLevelPanel>("LevelSelection4", "LevelPanel");
  r.add<DogLevelPanel>("levelselectiondog", "LevelPanel");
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
  r.add<LevelOutcome>("LevelOutcome", "Behaviour");
  r.add<LevelStars>("LevelStars", "Behaviour");
  r.add<Garage>("Garage", "Behaviour");
  r.add<GameManager>("GameManager", "Behaviour");
  r.add<LevelAnimals>("LevelAnimals", "Behaviour");
  // How the walkthrough bot wins a level (data for the bot; the game never reads it).
  r.add<WalkthroughRoute>("WalkthroughRoute", "Component");
  // The player's side of the menus: what unlocks a lock, the settings screen.
  r.add<UnlockHint>("UnlockHint", "Behaviour");
  r.add<SettingsScreen>("SettingsScreen", "Behaviour");
  r.add<ControlsScreen>("ControlsScreen", "Behaviour");
  r.add<BindingButton>("BindingButton", "Behaviour");
  r.add<BindingLabel>("BindingLabel", "Behaviour");
  r.add<SteeringChoice>("SteeringChoice", "Behaviour");
  r.add<LevelResult>("LevelResult", "Behaviour");
  r.add<RelaxedSwitch>("RelaxedSwitch", "Behaviour");
  r.add<StarCount>("StarCount", "Behaviour");
  // The analytics gate's side of the ad layer.
  r.add<FirebaseHandler>("FirebaseHandler", "Behaviour");
}

// Rewards and sound: coin pick-ups, the rewarded-coin flows and their waiting panel, the
// listener hand-over, the click and the silencer.
void registerRewardTypes(TypeRegistry& r) {
  r.add<Coin>("Coin", "Behaviour");
  r.add<CoinPart>("CoinPart", "Behaviour");
  r.add<GarageStock>("GarageStock", "Behaviour");
  r.add<dnt_Touch_AD>("dnt_Touch_AD", "Behaviour");
  r.add<new_AD_Call>("new_AD_Call", "Behaviour");
  r.add<Reward_Video_Loading>("Reward_Video_Loading", "Behaviour");
  r.add<Audio_List_ON_OFF>("Audio_List_ON_OFF", "Behaviour");
  r.add<soundmanager>("soundmanager", "Behaviour");
  r.add<soundoff>("soundoff", "Behaviour");
}

// Ad placements: the screens' requests for ads at fixed moments.
void registerPlacementTypes(TypeRegistry& r) {
  r.add<Ad_Int_MM>("Ad_Int_MM", "Behaviour");
  r.add<AdsHandler>("AdsHandler", "Behaviour");
  r.add<MediumBannerHandler>("MediumBannerHandler", "Behaviour");
  r.add<Load_Reward>("Load_Reward", "Behaviour");
  r.add<hideAdicon>("hideAdicon", "Behaviour");
  r.add<disableicon>("disableicon", "Behaviour");
  r.add<showbanner>("showbanner", "Behaviour");
}

// Characters and world: the handler and the led animals, goals and loading points, traffic,
// the guiding arrow and the small world behaviours.
void registerWorldTypes(TypeRegistry& r) {
  r.add<Human_Controller>("Human_Controller", "Behaviour");
  r.add<Human_Controller1>("Human_Controller1", "Behaviour");
  r.add<detectanimal>("detectanimal", "Behaviour");
  r.add<detectanimal1>("detectanimal1", "Behaviour");
  r.add<dogpoint>("dogpoint", "Behaviour");
  r.add<codeforanimal>("codeforanimal", "Behaviour");
  r.add<trafficcontrold>("trafficcontrold", "Behaviour");
  r.add<ArrowTarget>("ArrowTarget", "Behaviour");
  r.add<GoalArrow>("GoalArrow", "Behaviour");
  r.add<MiniMap>("MiniMap", "Behaviour");
  r.add<LevelLook>("LevelLook", "Behaviour");
  r.add<materialschangeshorse>("materialschangeshorse", "Behaviour");
  r.add<Gait>("Gait", "Behaviour");
  r.add<VehicleModel>("VehicleModel", "Behaviour");
  r.add<EnginePitch>("EnginePitch", "Behaviour");
  r.add<WheelDust>("WheelDust", "Behaviour");
  r.add<Race_UpDown>("Race_UpDown", "Behaviour");
  r.add<transparenteffect>("transparenteffect", "Behaviour");
  r.add<Obj_off>("Obj_off", "Behaviour");
  r.add<On_Obj>("On_Obj", "Behaviour");
  r.add<Off_Park>("Off_Park", "Behaviour");
  r.add<Gameover>("Gameover", "Behaviour");
  r.add<addcollider>("addcollider", "Behaviour");
  r.add<SheeepSound>("SheeepSound", "Behaviour");
  r.add<ArrayExtremesProbe>("testing", "Behaviour");
  r.add<LabelTextProbe>("teststring", "Behaviour");
}

// Missions: the six mission managers, the truck's zones, the level timer and the typed text.
void registerMissionTypes(TypeRegistry& r) {
  r.add<HorseMissions>("HorseManager", "Behaviour");
  r.add<BearMissions>("LionManager", "Behaviour");
  r.add<GoatAndSheepMissions>("SheepManager", "Behaviour");
  r.add<CamelMissions>("CowManager", "Behaviour");
  r.add<TigerMissions>("DeerManager", "Behaviour");
  r.add<DogMissions>("DogManager", "Behaviour");
  r.add<TruckZones>("playerscript", "Behaviour");
  r.add<TruckRescue>("TruckRescue", "Behaviour");
  r.add<GuideLine>("GuideLine", "Behaviour");
  r.add<FirstTimeHint>("FirstTimeHint", "Behaviour");
  r.add<TruckZone>("TruckZone", "Behaviour");
  r.add<LevelStart>("LevelStart", "Component");
  r.add<TimeCounter>("TimeCounter", "Behaviour");
  r.add<RelaxedClock>("RelaxedClock", "Behaviour");
  r.add<ClockWarning>("ClockWarning", "Behaviour");
  r.add<TypingText>("TypingText", "Behaviour");
  r.add<Type_Text_aj_simple>("Type_Text_aj_simple", "Behaviour");
}

}  // namespace

// Safe to call more than once (the app and the tests both call it); types register once.
void registerGameTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    TypeRegistry& r = TypeRegistry::global();
    registerCoreTypes(r);
    registerSceneTypes(r);
    registerUiTypes(r);
    registerAudioTypes(r);
    registerPhysicsTypes(r);
    registerKitTypes(r);
    registerServiceTypes(r);
    registerAdvertisingTypes(r);
    registerFlowTypes(r);
    registerRewardTypes(r);
    registerPlacementTypes(r);
    registerWorldTypes(r);
    registerMissionTypes(r);
  });
}

}  // namespace hh
