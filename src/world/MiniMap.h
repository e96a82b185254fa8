#pragma once
// The mini-map in a corner of the HUD: fills the MapView on its own object in every frame that
// is drawn (the headless game has no map to look at) with, on
// a map centred on the player, the roads (objects named one of `roadNames`), the buildings (the
// solid boxes that stand still: a box collider that is no trigger, on no rigid body, at least
// `minHeight` tall and at most `maxFootprint` across, as walls, sheds and fences are), the
// traffic (objects tagged "traffic"), the next goal (the guiding arrow's target, kept at the
// map's edge when it lies beyond) and the player (the target of the first of `cameras` active,
// a pointer along its facing). Hidden for good while the settings say so ("MiniMap" 1).
//
// The candidates are gathered, and the marks of what stands still made, again only when the
// scene's objects change; what stands still is then filed in a grid of squares by where it
// lies, so each frame looks only at the squares under the map (and at the traffic) and places
// those near the player and active, in the order they were gathered.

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
  void beforeDraw() override;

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
  void file();
  void nearby(const MapView& view);

  std::vector<Candidate> candidates_;
  // What stands still, by square: square i holds filed_[firsts_[i] .. firsts_[i + 1]), indices
  // into candidates_ of every mark reaching into it.
  float gridX_ = 0, gridZ_ = 0, square_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> firsts_, filed_, traffic_;
  struct Squares {
    int fromCol, toCol, fromRow, toRow;
    bool operator==(const Squares&) const = default;
  };
  std::vector<std::uint32_t> looked_;  // the candidates over listedOver_
  Squares listedOver_{};
  bool listed_ = false;
  std::vector<std::uint64_t> bits_;  // one a candidate: looked at this frame
  std::uint64_t seen_ = ~std::uint64_t{0};
};

}  // namespace hh
