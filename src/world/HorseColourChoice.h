#pragma once
// The horse colour choice. Five material sets (`_materialh1` .. `_materialh5`, each the colours
// of a renderer's materials) can dress two horses' renderers, `_horse` and `_horse2`; which of
// them a horse level shows is data (`levelHorses`).
//   - first frame: the saved colours are applied, "horse1cl" to `_horse` and "horse1cl2" to
//     `_horse2` (1 to 5 picks a set; 0, absent or out of range keeps the scene's look);
//   - `countadd` moves the colour index 0..4 on, wrapping from 4 to 0 (debug line: the index);
//   - `firstmaterial` dresses the horse of the level played ("HLevel" N: `levelHorses` entry
//     N - 1) in set index + 1 and saves that number under its key; a level that shows neither
//     horse changes nothing.
// An empty material set is not applied (it would strip the renderer of its colours).
//
// The garage's horse colour ("GarageHorse", 1 to 5 picks a set) dresses both lists on the first
// frame, before the saved colours above. Where `_modelColours` names the model's own colours, a
// renderer that shows a model is repainted instead (each of them, in its shades, by the set's
// colour at the same place), so the horse keeps its shading, hooves and eyes; other renderers
// take the set as their materials.

#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "flow/HorseColours.h"

namespace hh {

class MeshRenderer;

class HorseColourChoice : public HorseColours {
 public:
  static constexpr int kSets = 5;

  std::vector<Color> _materialh1;
  std::vector<Color> _materialh2;
  std::vector<Color> _materialh3;
  std::vector<Color> _materialh4;
  std::vector<Color> _materialh5;
  std::vector<Ref<MeshRenderer>> _horse;
  std::vector<Ref<MeshRenderer>> _horse2;
  std::vector<Color> _modelColours;  // the horse model's coat, mane ..., which a set replaces
  // Which horse each horse level shows (entry N - 1 for level N): 1 `_horse`, 2 `_horse2`, any
  // other value none.
  std::vector<int> levelHorses;

  void start() override;
  int sets() const override { return kSets; }

  void firstmaterial();
  void countadd();

  static void bind(TypeBuilder<HorseColourChoice>& t);

 private:
  // Material set 1..5, or nullptr.
  const std::vector<Color>* set(int number) const;
  // Dresses the renderers of one of the horse lists (_horse, _horse2) in set `number`.
  void dress(std::vector<Ref<MeshRenderer>> HorseColourChoice::*horse, int number);
  int countValue() const { return count; }

  int count = 0;  // the colour index 0..4
};

}  // namespace hh
