#pragma once
// The mini-map in a corner of the HUD: fills the MapView on its own object every frame with, on
// a map centred on the player, the roads (objects named one of `roadNames`), the buildings (the
// solid boxes that stand still: a box collider that is no trigger, on no rigid body, at least
// `minHeight` tall and at most `maxFootprint` across, as walls, sheds and fences are), the
// traffic (objects tagged "traffic"), the next goal (the guiding arrow's target, kept at the
// map's edge when it lies beyond) and the player (the target of the first of `cameras` active,
// a pointer along its facing). Hidden for good while the settings say so ("MiniMap" 1).
//
// The candidates are gathered, and the marks of what stands still made, again only when the
// scene's objects change; each frame only those near the player and active are placed.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "ui/MapView.h"

namespace hh {

class ArrowTarget;

class MiniMap : public Behaviour {
 public:
  std::vector<ObjectRef> cameras;  // follow cameras; the first active one's target is the player
  Ref<ArrowTarget> arrow;
  std::vector<std::string> roadNames = {"Road", "Asphalt"};
  float minHeight = 1;
  float maxFootprint = 60;
  Color roadColor{0.55f, 0.55f, 0.58f, 1};
  Color buildingColor{0.85f, 0.72f, 0.5f, 1};
  Color trafficColor{0.95f, 0.3f, 0.25f, 1};
  Color goalColor{1, 0.85f, 0.1f, 1};
  Color playerColor{1, 1, 1, 1};

  void start() override;
  void lateUpdate() override;

  static void bind(TypeBuilder<MiniMap>& t);

 private:
  enum class Kind { Road, Building, Traffic };
  struct Candidate {
    ObjectRef object;
    Kind kind;
    MapMark mark;  // made once for what stands still (roads, buildings)
  };
  void gather();
  MapMark markOf(const GameObject& o, Kind kind) const;
  bool isBuilding(const GameObject& o) const;
  GameObject* player() const;
  void place(MapView& view, const Candidate& c);

  std::vector<Candidate> candidates_;
  std::uint64_t seen_ = ~std::uint64_t{0};
};

}  // namespace hh
