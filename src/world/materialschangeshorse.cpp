/*
 * Paints two groups of horse renderers with one of several colour sets, numbered from 1. At start
 * the garage's choice is applied first and the separately saved colours after it. Later, countadd
 * steps a selection that counts from 0, and firstmaterial paints and saves it for the horse of the
 * current level. All painting goes through dress, which leaves the horse as it is when the set is
 * empty.
 */
#include "world/materialschangeshorse.h"

#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "flow/ProgressKeys.h"
#include "rewards/GarageStock.h"
#include "scene/MeshRenderer.h"
#include "scene/Model.h"
#include "world/WorldKeys.h"

namespace hh {

void materialschangeshorse::start() {
  count = 0;
  Preferences& p = engine().prefs();
  if (int garage = p.getInt(GarageStock::kHorseKey); garage >= 1 && garage <= kSets) {
    dress(&materialschangeshorse::_horse, garage);
    dress(&materialschangeshorse::_horse2, garage);
  }
  // Saved colours come last and so win: garage 2 with a saved horse1cl of 4 leaves _horse in set
  // 4. A saved value outside 1 to kSets matches nothing.
  for (int v = 1; v <= kSets; ++v) {
    if (p.getInt(keys::kHorseColour1) == v) dress(&materialschangeshorse::_horse, v);
    if (p.getInt(keys::kHorseColour2) == v) dress(&materialschangeshorse::_horse2, v);
  }
}

void materialschangeshorse::countadd() {
  // Wraps to 0 after kSets - 1, which keeps count + 1 a valid set number.
  count = count == kSets - 1 ? 0 : count + 1;
  Log::debug(std::to_string(count));
}

void materialschangeshorse::firstmaterial() {
  Preferences& p = engine().prefs();
  // Levels other than 1 and 2 neither paint nor save.
  int level = p.getInt(kModes[kHorse].levelKey);
  if (level == 2) {
    dress(&materialschangeshorse::_horse2, count + 1);
    p.setInt(keys::kHorseColour2, count + 1);
  } else if (level == 1) {
    dress(&materialschangeshorse::_horse, count + 1);
    p.setInt(keys::kHorseColour1, count + 1);
  }
}

const std::vector<Color>* materialschangeshorse::set(int number) const {
  switch (number) {
    case 1:
      return &_materialh1;
    case 2:
      return &_materialh2;
    case 3:
      return &_materialh3;
    case 4:
      return &_materialh4;
    case 5:
      return &_materialh5;
    default:
      return nullptr;
  }
}

void materialschangeshorse::dress(std::vector<Ref<MeshRenderer>> materialschangeshorse::*horse,
                                  int number) {
  const std::vector<Color>* colours = set(number);
  if (!colours || colours->empty()) {
    Log::debug("materialschangeshorse: material set " + std::to_string(number) + " is empty");
    return;
  }
  Model::Swaps swaps;
  // Pairs colours by position up to the shorter list: three model colours and a set of two give
  // two swaps.
  for (std::size_t i = 0; i < _modelColours.size() && i < colours->size(); ++i)
    swaps.emplace_back(_modelColours[i], (*colours)[i]);
  for (std::size_t i = 0; i < (this->*horse).size(); ++i)
    with(*this, horse, i, [&](MeshRenderer& m) {
      // A renderer without a model, or with no pairs to swap, takes the whole set as its
      // materials.
      if (m.model() && !swaps.empty()) {
        m.repaint(swaps);
      } else {
        m.materials = *colours;
      }
    });
}

void materialschangeshorse::bind(TypeBuilder<materialschangeshorse>& t) {
  t.field("_materialh1", &materialschangeshorse::_materialh1);
  t.field("_materialh2", &materialschangeshorse::_materialh2);
  t.field("_materialh3", &materialschangeshorse::_materialh3);
  t.field("_materialh4", &materialschangeshorse::_materialh4);
  t.field("_materialh5", &materialschangeshorse::_materialh5);
  t.field("_horse", &materialschangeshorse::_horse);
  t.field("_horse2", &materialschangeshorse::_horse2);
  t.field("_modelColours", &materialschangeshorse::_modelColours);
  t.readonly("count", &materialschangeshorse::countValue);
  t.op("firstmaterial", &materialschangeshorse::firstmaterial);
  t.op("countadd", &materialschangeshorse::countadd);
}

}  // namespace hh
