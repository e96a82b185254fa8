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
#include "ads/RewardWait.h"

// Game flow and the analytics gate
#include "ads/FirebaseHandler.h"
#include "flow/ActiveSwitch.h"
#include "flow/BackgroundLoadingBar.h"
#include "flow/BearLevelPanel.h"
#include "flow/BindingButton.h"
#include "flow/BindingLabel.h"
#include "flow/CamelLevelPanel.h"
#include "flow/ControlsScreen.h"
#include "flow/CountdownLoadingPanel.h"
#include "flow/DogLevelPanel.h"
#include "flow/EndlessBar.h"
#include "flow/FirstTimeHandHint.h"
#include "flow/FramePacedLoadingBar.h"
#include "flow/GameplayController.h"
#include "flow/Garage.h"
#include "flow/GoatLevelPanel.h"
#include "flow/HorseColours.h"
#include "flow/HorseLevelPanel.h"
#include "flow/LevelAnimals.h"
#include "flow/LevelOutcome.h"
#include "flow/LevelPanel.h"
#include "flow/LevelResult.h"
#include "flow/LevelStars.h"
#include "flow/LoadingPanelWhileActive.h"
#include "flow/MainLoadingSlider.h"
#include "flow/MainMenu.h"
#include "flow/MissionUnlock.h"
#include "flow/ModeSelection.h"
#include "flow/OneShotBar.h"
#include "flow/PauseCanvasHider.h"
#include "flow/RelaxedSwitch.h"
#include "flow/RescueCount.h"
#include "flow/SceneSwitchButtons.h"
#include "flow/SettingsScreen.h"
#include "flow/ShowOnActivation.h"
#include "flow/SpinWheelTimer.h"
#include "flow/SplashScreen.h"
#include "flow/StarCount.h"
#include "flow/SteeringChoice.h"
#include "flow/TigerLevelPanel.h"
#include "flow/UnlockHint.h"
#include "flow/WalkthroughRoute.h"
#include "world/GameManager.h"

// Rewards and sound
#include "rewards/ClickSound.h"
#include "rewards/Coin.h"
#include "rewards/CoinPart.h"
#include "rewards/GarageStock.h"
#include "rewards/IdleRewardOffer.h"
#include "rewards/ListenerHandOver.h"
#include "rewards/RewardVideoWaitPanel.h"
#include "rewards/ScreenAdCaller.h"
#include "rewards/SurroundingsSilencer.h"

// Ad placements
#include "ads/AdBreakPause.h"
#include "ads/AdIconHider.h"
#include "ads/AdsHandler.h"
#include "ads/BannerSpot.h"
#include "ads/MediumBannerHandler.h"
#include "ads/ScreenInterstitial.h"

// Characters and world
#include "world/ArrayExtremesProbe.h"
#include "world/ArrowTarget.h"
#include "world/ChosenAnimalName.h"
#include "world/CrashTrigger.h"
#include "world/DeferredMeshCollider.h"
#include "world/DeliveryGoal.h"
#include "world/DogPickupPoint.h"
#include "world/EnginePitch.h"
#include "world/EngineSoundVolume.h"
#include "world/Gait.h"
#include "world/GoalArrow.h"
#include "world/HandlerController.h"
#include "world/HideAfterDelay.h"
#include "world/HorseColourChoice.h"
#include "world/LabelTextProbe.h"
#include "world/LedAnimalController.h"
#include "world/LevelLook.h"
#include "world/LevelObjectSwitch.h"
#include "world/LevelTruck.h"
#include "world/MiniMap.h"
#include "world/ParkingGaugeHider.h"
#include "world/ShowLabelAfterDelay.h"
#include "world/SoundTrigger.h"
#include "world/TrafficStopSense.h"
#include "world/TrailerLoadingPoint.h"
#include "world/VehicleModel.h"
#include "world/WheelDust.h"

// Missions
#include "flow/ClockWarning.h"
#include "flow/RelaxedClock.h"
#include "flow/TimeCounter.h"
#include "missions/BearMissions.h"
#include "missions/CamelMissions.h"
#include "missions/DogMissions.h"
#include "missions/FirstTimeHint.h"
#include "missions/GoatAndSheepMissions.h"
#include "missions/GuideLine.h"
#include "missions/HorseMissions.h"
#include "missions/LevelStart.h"
#include "missions/MissionManager.h"
#include "missions/TigerMissions.h"
#include "missions/TruckRescue.h"
#include "missions/TruckZone.h"
#include "missions/TruckZones.h"
#include "rewards/SelfTypingMessage.h"
#include "rewards/TypingText.h"

namespace hh {

namespace {

// Advertising: the abstract ad interface (the ad manager derives from it, so this comes first).
void registerAdvertisingTypes(TypeRegistry& r) {
  r.add<MediationHandler>("MediationHandler", "Behaviour");
  r.add<AdmobAdsManager>("AdmobAdsManager", "MediationHandler");
  // What the ad manager asks of the rewarded video's waiting panel (the rewards' panel is one).
  r.add<RewardWait>("RewardWait", "Behaviour");
}

// Game flow: splash, menus, mode and level selection, loading, in-level controls.
void registerFlowTypes(TypeRegistry& r) {
  r.add<ActiveSwitch>("ActiveSwitch", "Behaviour");
  r.add<SplashScreen>("StartImagecontroller", "Behaviour");
  r.add<MainMenu>("MainMenu", "Behaviour");
  r.add<FirstTimeHandHint>("Hand_Off", "Behaviour");
  r.add<SpinWheelTimer>("mycode", "Behaviour");
  r.add<ModeSelection>("ModeSelection", "Behaviour");
  r.add<MissionUnlock>("MissionUnlock", "Behaviour");
  r.add<LevelPanel>("LevelPanel", "Behaviour");
  r.add<HorseLevelPanel>("LevelSelection", "LevelPanel");
  r.add<BearLevelPanel>("LevelSelection1", "LevelPanel");
  r.add<GoatLevelPanel>("LevelSelection2", "LevelPanel");
  r.add<CamelLevelPanel>("LevelSelection3", "LevelPanel");
  r.add<TigerLevelPanel>("LevelSelection4", "LevelPanel");
  r.add<DogLevelPanel>("levelselectiondog", "LevelPanel");
  r.add<FramePacedLoadingBar>("Loading_Bar", "Behaviour");
  r.add<BackgroundLoadingBar>("LoadingTN", "Behaviour");
  r.add<MainLoadingSlider>("MainLoadingSlider", "Behaviour");
  r.add<EndlessBar>("filler", "Behaviour");
  r.add<OneShotBar>("sliderfill", "Behaviour");
  r.add<LoadingPanelWhileActive>("SetLoadingOn", "Behaviour");
  r.add<ShowOnActivation>("Scene_On", "Behaviour");
  r.alias("onenablelevels", "Scene_On", {{"EveryThing", "mode_bg"}});
  r.add<PauseCanvasHider>("Canvas_Off", "Behaviour");
  r.add<CountdownLoadingPanel>("loadingscreen1", "Behaviour");
  r.add<SceneSwitchButtons>("Handling", "Behaviour");
  r.add<GameplayController>("MoodManager", "Behaviour");
  r.add<LevelOutcome>("LevelOutcome", "Behaviour");
  // What the stars ask of whatever rescued the player (the truck's rescue is one).
  r.add<RescueCount>("RescueCount", "Behaviour");
  r.add<LevelStars>("LevelStars", "Behaviour");
  // What the garage asks of the horse's colours (the horse colour choice is one).
  r.add<HorseColours>("HorseColours", "Behaviour");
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
  r.add<IdleRewardOffer>("dnt_Touch_AD", "Behaviour");
  r.add<ScreenAdCaller>("new_AD_Call", "Behaviour");
  r.add<RewardVideoWaitPanel>("Reward_Video_Loading", "RewardWait");
  r.add<ListenerHandOver>("Audio_List_ON_OFF", "Behaviour");
  r.add<ClickSound>("soundmanager", "Behaviour");
  r.add<SurroundingsSilencer>("soundoff", "Behaviour");
}

// Ad placements: the screens' requests for ads at fixed moments.
void registerPlacementTypes(TypeRegistry& r) {
  r.add<ScreenInterstitial>("Ad_Int_MM", "Behaviour");
  r.add<AdsHandler>("AdsHandler", "Behaviour");
  r.add<MediumBannerHandler>("MediumBannerHandler", "Behaviour");
  r.add<AdBreakPause>("Load_Reward", "Behaviour");
  r.add<AdIconHider>("hideAdicon", "Behaviour");
  r.alias("disableicon", "hideAdicon", {{"_adicon", "iconad"}});
  r.add<BannerSpot>("showbanner", "Behaviour");
}

// Characters and world: the handler and the led animals, goals and loading points, traffic,
// the guiding arrow and the small world behaviours.
void registerWorldTypes(TypeRegistry& r) {
  // The level's truck as the world reaches it (the truck's zone rules, in the missions, are one).
  r.add<LevelTruck>("LevelTruck", "Behaviour");
  r.add<HandlerController>("Human_Controller", "Behaviour");
  r.add<LedAnimalController>("Human_Controller1", "Behaviour");
  r.add<DeliveryGoal>("detectanimal", "Behaviour");
  r.add<TrailerLoadingPoint>("detectanimal1", "Behaviour");
  r.add<DogPickupPoint>("dogpoint", "Behaviour");
  r.add<ChosenAnimalName>("codeforanimal", "Behaviour");
  r.add<TrafficStopSense>("trafficcontrold", "Behaviour");
  r.add<ArrowTarget>("ArrowTarget", "Behaviour");
  r.add<GoalArrow>("GoalArrow", "Behaviour");
  r.add<MiniMap>("MiniMap", "Behaviour");
  r.add<LevelLook>("LevelLook", "Behaviour");
  r.add<HorseColourChoice>("materialschangeshorse", "HorseColours");
  r.add<Gait>("Gait", "Behaviour");
  r.add<VehicleModel>("VehicleModel", "Behaviour");
  r.add<EnginePitch>("EnginePitch", "Behaviour");
  r.add<WheelDust>("WheelDust", "Behaviour");
  r.add<EngineSoundVolume>("Race_UpDown", "Behaviour");
  r.add<LevelObjectSwitch>("transparenteffect", "Behaviour");
  r.add<HideAfterDelay>("Obj_off", "Behaviour");
  r.add<ShowLabelAfterDelay>("On_Obj", "Behaviour");
  r.add<ParkingGaugeHider>("Off_Park", "Behaviour");
  r.add<CrashTrigger>("Gameover", "Behaviour");
  r.add<DeferredMeshCollider>("addcollider", "Behaviour");
  r.add<SoundTrigger>("SheeepSound", "Behaviour");
  r.add<ArrayExtremesProbe>("testing", "Behaviour");
  r.add<LabelTextProbe>("teststring", "Behaviour");
}

// Missions: the six mission managers, the truck's zones, the level timer and the typed text.
void registerMissionTypes(TypeRegistry& r) {
  // One manager serves every mode; each mode's type gives its rules and its scene's fields.
  r.add<MissionManager>("MissionManager", "Behaviour");
  r.add<HorseMissions>("HorseManager", "MissionManager");
  r.add<BearMissions>("LionManager", "MissionManager");
  r.add<GoatAndSheepMissions>("SheepManager", "MissionManager");
  r.add<CamelMissions>("CowManager", "MissionManager");
  r.add<TigerMissions>("DeerManager", "MissionManager");
  r.add<DogMissions>("DogManager", "MissionManager");
  r.add<TruckZones>("playerscript", "LevelTruck");
  r.add<TruckRescue>("TruckRescue", "RescueCount");
  r.add<GuideLine>("GuideLine", "Behaviour");
  r.add<FirstTimeHint>("FirstTimeHint", "Behaviour");
  r.add<TruckZone>("TruckZone", "Behaviour");
  r.add<LevelStart>("LevelStart", "Component");
  r.add<TimeCounter>("TimeCounter", "Behaviour");
  r.add<RelaxedClock>("RelaxedClock", "Behaviour");
  r.add<ClockWarning>("ClockWarning", "Behaviour");
  r.add<TypingText>("TypingText", "Behaviour");
  r.add<SelfTypingMessage>("Type_Text_aj_simple", "Behaviour");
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
