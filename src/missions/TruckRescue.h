#pragma once
// Puts the truck in play back on its wheels: at the last place it stood upright on the ground,
// clear of the level's zones and of traffic, facing the way it faced there, at rest. The
// player asks for it (the on-screen Rescue button, which R and the pad's Y press); it also
// happens by itself once the truck has lain on its side or roof, had no wheel on the ground or
// been below the land (`belowLand`) for `stuckSeconds`, and at once when it falls below the
// world (`fallLimit`).
//
// On foot the same goes for the animal being led (an object with a LedAnimalController that is
// enabled, on a dynamic body): it is put back where it last stood upright on the ground, neither
// rising nor falling, clear of zones, goals (DeliveryGoal) and traffic; by itself after
// `stuckSeconds` on its side, with no ground under its feet (thrown, fallen off a bank) or below
// the land, and at once below the world. A hop or a stumble shorter than that is left alone.
//
// A rescue costs `cost` seconds of the level's clock while it runs. It cannot stack: once the truck
// stands where a rescue put it, another asks nothing and costs nothing until it has driven on. It
// only ever goes back to a place the truck has stood, so it never passes a wall or a gate the
// truck had not passed, and a place inside a zone (a trigger tagged as one of `zoneTags`) is
// never kept. A car passing that place when the rescue is asked for (traffic loops through the
// junctions) makes the rescue wait until the place is clear again, so a rescue never puts the
// truck in a car's way; it costs its seconds when it happens. Nothing happens once the level is
// decided, while the truck is frozen in a zone, or before the truck has stood anywhere safe.
//
// The truck in play is the first of `trucks` whose drive controls are on screen; with none, the
// first led animal of the scene is in play.

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "flow/RescueCount.h"

namespace hh {

class TimeCounter;
class TruckController;

class TruckRescue : public RescueCount {
 public:
  std::vector<ObjectRef> trucks;
  Ref<TimeCounter> timer;      // the clock a rescue costs
  ObjectRef notice;            // shown for 2 s after a rescue
  float cost = 5;              // seconds of the clock
  float stuckSeconds = 3;      // on its side or roof, or off the ground, this long: rescued
  float trafficClearance = 8;  // metres from any "traffic" car for a place to be kept
  float fallLimit = -20;       // world height below which the truck is rescued at once
  float belowLand = -1.5f;     // world height below which it is in trouble, even held up there
  std::vector<std::string> zoneTags = {"parking", "park1", "Anim", "Finish"};

  void fixedUpdate() override;

  // The player's rescue; true when the truck was put back.
  bool Rescue();
  void HideNotice();

  int rescues() const override { return rescues_; }
  bool hasSafePlace() const { return haveSpot_; }

  static void bind(TypeBuilder<TruckRescue>& t);

 private:
  // What the player moves now: a truck (`truck` set) or a led animal.
  struct Mover {
    GameObject* object = nullptr;
    TruckController* truck = nullptr;
  };
  Mover inPlay();
  // Re-reads the zones, goals, traffic and led animals when the scene's objects have changed.
  void refreshLists();
  bool insideZone(Vec3 position) const;
  bool nearTraffic(Vec3 position) const;
  bool groundUnderFeet(GameObject& animal);
  bool putBack(GameObject& mover);

  ObjectRef tracked_;
  bool haveSpot_ = false;
  Vec3 spotPosition_;
  float spotYaw_ = 0;
  bool atRescueSpot_ = false;       // standing where the last rescue put it, not yet driven on
  bool waitingForTraffic_ = false;  // asked for while a car passed the place: done once clear
  float troubleSeconds_ = 0;
  int rescues_ = 0;
  std::uint64_t zonesSeen_ = ~std::uint64_t{0};
  std::vector<ObjectRef> zones_, traffic_, animals_;
};

}  // namespace hh
