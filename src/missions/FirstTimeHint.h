#pragma once
// A hint shown once per install: `delay` seconds after the level starts, when the level in play
// has a zone tagged one of `zoneTags` (a hitch or parking bay), `hint` shows and `seenKey` is
// written 1, so later levels do not show it again.
//
// It goes after `seconds` at most, and sooner once it has been read or no longer concerns the
// driver: when the truck in play (the first of `guide`'s trucks on screen) reverses, or drives
// `awayMetres` farther from the bay the guide leads to than it has been since the hint showed
// (with no bay to lead to, `awayMetres` from where it showed), or when that bay is done or the
// truck is put away.

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace hh {

class GuideLine;
class TruckZone;

class FirstTimeHint : public Behaviour {
 public:
  ObjectRef hint;
  Ref<GuideLine> guide;
  std::string seenKey = "ReverseHintSeen";
  std::vector<std::string> zoneTags = {"Anim", "parking"};
  float delay = 4.5f;
  float seconds = 6;
  float awayMetres = 4;
  float reversing = 0.3f;  // m/s backwards that count as reversing

  void start() override;
  void update() override;
  void Check();
  void Hide();

  bool showing() const { return showing_; }

  static void bind(TypeBuilder<FirstTimeHint>& t);

 private:
  bool showing_ = false;
  Vec3 shownAt_;
  Ref<const TruckZone> bay_;
  float closest_ = -1;  // metres from the bay, nearest since it showed; -1 before
};

}  // namespace hh
