#pragma once
// The truck's mission steps: its contacts with the level's zones and obstacles.
//
// Zones are trigger volumes found by tag. While the truck stands in a parking ("parking"),
// unloading ("park1") or hitch ("Anim") zone it is frozen, its drive controls are hidden and the
// parking gauge fills at every physics step (single precision, clamped 0..1 like the image it
// shows; the zone's `fillSeconds`, 4 s by default, from empty to full); a full gauge completes
// the zone: a parking zone hands the camera and controls to the led animal, an unloading zone
// releases an animal, a hitch zone joins the trailer and puts what the zone names in the
// truck's place. A finish zone ("Finish") acts on entry. What a zone does beyond that (complete
// the level, raise the unlock, free an animal, put the truck away, keep the view on the truck,
// turn its marker yellow) it declares itself, in a TruckZone; a sound zone ("animalsounds")
// switches its own sound on. A "Fail" obstacle fails the level at once; a "traffic" car is
// stopped and fails the level after 2 s of scaled time. Every outcome goes through
// LevelOutcome, so a level is decided once.
//
// The gauge value is the fill amount of `_parkingimg`. The frame `parkingimgg` is hidden (and
// kept: the delivery goals show the same frame) when the parking gauge first completes
// (`z`, `parkingDone`). The reactions run whether the behaviour is enabled or not.
//
// A truck that pulls its trailer already (the hitched truck) is nothing to a hitch zone, so a
// level hitches once. Once a crash has decided the level (LevelOutcome) its zones do nothing; a
// traffic crash decides it when it happens, and its fail screen follows 2 s later.
//
// `parkanim` .. `parkanim4` are the scene's names for what takes the truck's place after each
// mode's hitch; the hitch zone's own `after` says it, and they are kept for the scenes that
// name them.

#include <vector>

#include "core/Handle.h"
#include "world/LevelTruck.h"

namespace hh {

class Image;
class TruckZone;

class TruckZones : public LevelTruck {
 public:
  Ref<Image> _parkingimg;      // the gauge's fill image
  ObjectRef _back;             // carries an Animator
  ObjectRef parkanim;          // shown after the level-2 hitch: horse,
  ObjectRef parkanim1;         // camel,
  ObjectRef parkanim2;         // tiger,
  ObjectRef parkanim3;         // goat and sheep,
  ObjectRef parkanim4;         // dog
  ObjectRef releasedAnimal;    // the animal the unloading zone releases (the bear)
  ObjectRef _rccCam;           // the vehicle camera
  ObjectRef maincam;           // the on-foot camera
  ObjectRef truckcontrol;      // the truck's drive controls
  ObjectRef animalcontroller;  // the current mode's animal controls, chosen on creation
  ObjectRef _nextdestipoint;   // placed on `_cube` in the bear mode
  ObjectRef LevelComplete;
  ObjectRef levelfail;
  ObjectRef _cube;
  ObjectRef _horsecontrols;
  ObjectRef lioncontrolsl;
  ObjectRef sheepcontrols;
  ObjectRef cowcontrols;
  ObjectRef deercontrols;
  ObjectRef dogcontrols;
  ObjectRef parkingimgg;  // the gauge frame: three images faded together

  void awake() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;

  // Shows the level-complete screen (delayed call, 5 s after a completion).
  void lvl_complete();
  // One gauge fill step, repeated once a frame until the gauge is full.
  void Animal_Anim_On();

  // The gauge value: the fill amount of `_parkingimg` (kept here once the image is gone).
  float gauge() const;
  // 1 once the parking gauge has completed (the scene's `z`).
  int parkingDone() const { return parkingDone_ ? 1 : 0; }

  void takeTheWheel() override;
  void hideParkingGauge() override;

  static void bind(TypeBuilder<TruckZones>& t);

 private:
  Routine waitfail();
  void setGauge(float value);
  void frameAlpha(float alpha);
  void showGauge(bool shown);
  void freeze(bool frozen);
  void markYellow(GameObject& zone, std::size_t child);
  float fillStep(const TruckZone* rules) const;
  bool manoeuvreMet(GameObject& zone, std::size_t markerChild);
  void parkingStay(GameObject& zone);
  void parkingComplete(GameObject& zone, const TruckZone* rules);
  void unloadingStay(GameObject& zone);
  void unloadingComplete();
  void hitchStay(GameObject& zone);
  void hitchComplete(const TruckZone* rules);
  void finishEntry(GameObject& zone);
  void zoneCompletion(GameObject& zone, const TruckZone& rules, bool animalControlsOff);
  void trafficHit(GameObject& car);

  bool parkingDone_ = false;
  float gauge_ = 0;
};

}  // namespace hh
