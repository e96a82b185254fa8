/*
 * Turns the stored paint choice into colour swaps and applies them once, at start, to each truck
 * renderer; when the truck's own paint is chosen there are no swaps and the renderers are left as
 * they are.
 */
#include "rewards/GarageStock.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "scene/MeshRenderer.h"

namespace hh {

int GarageStock::chosenPaint(const Preferences& prefs) const {
  int n = prefs.getInt(kPaintKey);
  // 0, a negative number or one past the end reads as 1, and so does every value when `paints` is
  // empty.
  return n >= 1 && n <= static_cast<int>(paints.size()) ? n : 1;
}

std::vector<std::pair<Color, Color>> GarageStock::repaint(int number) const {
  // With four paints, number 3 gives the single pair {paints[0], paints[2]}, while 1, 0 or 5 gives
  // none.
  if (paints.empty() || number <= 1 || number > static_cast<int>(paints.size())) return {};
  return {{paints.front(), paints[static_cast<std::size_t>(number - 1)]}};
}

void GarageStock::start() {
  std::vector<std::pair<Color, Color>> swaps = repaint(chosenPaint(engine().prefs()));
  if (swaps.empty()) return;
  for (const Ref<MeshRenderer>& r : trucks)
    r.with("GarageStock: a truck renderer", [&swaps](MeshRenderer& m) { m.repaint(swaps); });
}

void GarageStock::bind(TypeBuilder<GarageStock>& t) {
  t.field("paints", &GarageStock::paints);
  t.field("price", &GarageStock::price);
  t.field("trucks", &GarageStock::trucks);
}

}  // namespace hh
