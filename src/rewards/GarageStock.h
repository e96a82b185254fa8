#pragma once
// What the garage sells, and the choice shown in every level. `paints` are the truck's paints:
// the first is the truck's own (free, chosen until another is), each other costs `price` coins.
// The horse's colours are the five material sets of the HorseColourChoice beside it, at
// the same price. On its first frame it paints `trucks` (the trucks' model renderers) in the
// chosen paint; the horse colours are applied by HorseColourChoice.
//
// Keys (the game's own keys are not written, the coin balance included: what is spent is kept
// apart and taken off the "$" balance, CoinBalance):
//   "GaragePaint"   the chosen paint, 1-based (0: the truck's own)
//   "GaragePaints"  the paints bought, one bit each (bit 0, the truck's own, always owned)
//   "GarageHorse"   the chosen horse colour set, 1..5 (0: the horse's own colours)
//   "GarageHorses"  the sets bought, one bit each (bit 0, the horse's own, always owned)
//   "GarageSpent"   the coins spent in the garage

#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "rewards/CoinBalance.h"

namespace hh {

class MeshRenderer;
class Preferences;

class GarageStock : public Behaviour {
 public:
  static constexpr const char* kPaintKey = "GaragePaint";
  static constexpr const char* kPaintsOwnedKey = "GaragePaints";
  static constexpr const char* kHorseKey = "GarageHorse";
  static constexpr const char* kHorsesOwnedKey = "GarageHorses";
  static constexpr const char* kSpentKey = CoinBalance::kSpentKey;

  std::vector<Color> paints;  // [0] is the truck's own paint
  int price = 150;
  std::vector<Ref<MeshRenderer>> trucks;

  void start() override;

  // The paint `number` (1-based) as it would show on the truck: the colour pairs that repaint
  // the truck model's own paint.
  std::vector<std::pair<Color, Color>> repaint(int number) const;
  // The chosen paint, 1-based; one out of range (an edited store) reads as the truck's own.
  int chosenPaint(const Preferences& prefs) const;

  static void bind(TypeBuilder<GarageStock>& t);
};

}  // namespace hh
