#pragma once
// The guide on the ground: a dashed line from the truck in play to the nearest zone that asks
// for it (a TruckZone with `guided`, active in the hierarchy and not yet completed). The dashes
// are copies of `dash` (an inactive child kept as the pattern), laid flat at `height` above the
// ground every `spacing` metres from `startGap` metres ahead of the truck's centre to the zone,
// at most `maxDashes` of them. No truck driven (frozen in a zone, on foot) or no zone waiting:
// no line. The zones are those tagged one of `zoneTags`, looked up again whenever the scene's
// objects change. The line is laid in frames that are drawn: the headless game lays none.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class TruckZone;

class GuideLine : public Behaviour {
 public:
  std::vector<ObjectRef> trucks;  // the first whose drive controls are on screen is in play
  ObjectRef dash;
  float spacing = 2.5f;
  float startGap = 4;
  float height = 0.06f;
  int maxDashes = 40;
  std::vector<std::string> zoneTags = {"parking", "Anim"};

  void beforeDraw() override;

  // The zone the line leads to now, or null.
  const TruckZone* target() const { return target_.get(); }
  // Dashes on the ground now.
  int dashesShown() const { return shown_; }

  static void bind(TypeBuilder<GuideLine>& t);

 private:
  TruckZone* nearestZone(Vec3 from);
  void lay(Vec3 from, Vec3 to);
  void showDashes(int count);

  Ref<TruckZone> target_;
  std::vector<ObjectRef> dashes_;
  int shown_ = 0;
  std::uint64_t zonesSeen_ = ~std::uint64_t{0};
  std::vector<ObjectRef> zones_;
};

}  // namespace hh
