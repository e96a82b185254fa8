/*
 * Dresses two lists of horse renderers in one of five colour sets and remembers the choice in the
 * preferences. `start` applies stored choices, `countadd` steps the index, and `firstmaterial`
 * applies and saves it for the horse the current level shows. All of them that change colours go
 * through `dress`, which either repaints a model or replaces the materials.
 */
#include "world/HorseColourChoice.h"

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

void HorseColourChoice::start() {
  count = 0;
  Preferences& p = engine().prefs();
  // The garage colour must come first so that saved colours win. With garage 2, "horse1cl" 4 and
  // "horse1cl2" 0, `_horse` ends in set 4 and `_horse2` in set 2.
  if (int garage = p.getInt(GarageStock::kHorseKey); garage >= 1 && garage <= kSets) {
    dress(&HorseColourChoice::_horse, garage);
    dress(&HorseColourChoice::_horse2, garage);
  }
  // At most one `v` can match each key, so a value outside 1 to 5 falls through without dressing
  // anything.
  for (int v = 1; v <= kSets; ++v) {
    if (p.getInt(keys::kHorseColour1) == v) dress(&HorseColourChoice::_horse, v);
    if (p.getInt(keys::kHorseColour2) == v) dress(&HorseColourChoice::_horse2, v);
  }
}

void HorseColourChoice::countadd() {
  // The index runs from 0 while sets and saved numbers run from 1, hence the `count + 1` in
  // `firstmaterial`.
  count = count == kSets - 1 ? 0 : count + 1;
  Log::debug(std::to_string(count));
}

void HorseColourChoice::firstmaterial() {
  Preferences& p = engine().prefs();
  int level = p.getInt(kModes[kHorse].levelKey);
  std::size_t index = static_cast<std::size_t>(level - 1);
  // For level 0 the cast gives a huge index, which the test for at least 1 rejects. A level beyond
  // the list gives 0, meaning neither horse.
  int horse = level >= 1 && index < levelHorses.size() ? levelHorses[index] : 0;
  if (horse == 1) {
    dress(&HorseColourChoice::_horse, count + 1);
    p.setInt(keys::kHorseColour1, count + 1);
  } else if (horse == 2) {
    dress(&HorseColourChoice::_horse2, count + 1);
    p.setInt(keys::kHorseColour2, count + 1);
  }
}

const std::vector<Color>* HorseColourChoice::set(int number) const {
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

// The member pointer selects which horse list to dress, so both share this code. A number outside
// 1 to 5 gets nullptr from `set` and is treated like an empty set.
void HorseColourChoice::dress(std::vector<Ref<MeshRenderer>> HorseColourChoice::*horse,
                              int number) {
  const std::vector<Color>* colours = set(number);
  if (!colours || colours->empty()) {
    Log::debug("materialschangeshorse: material set " + std::to_string(number) + " is empty");
    return;
  }
  Model::Swaps swaps;
  // Pairs colours by position and stops at the shorter list: three model colours and a set of two
  // give two swaps.
  for (std::size_t i = 0; i < _modelColours.size() && i < colours->size(); ++i)
    swaps.emplace_back(_modelColours[i], (*colours)[i]);
  for (std::size_t i = 0; i < (this->*horse).size(); ++i)
    with(*this, horse, i, [&](MeshRenderer& m) {
      // Without `_modelColours` there are no swaps, so even a renderer with a model takes the set
      // as its materials.
      if (m.model() && !swaps.empty()) {
        m.repaint(swaps);
      } else {
        m.materials = *colours;
      }
    });
}

void HorseColourChoice::bind(TypeBuilder<HorseColourChoice>& t) {
  t.field("_materialh1", &HorseColourChoice::_materialh1);
  t.field("_materialh2", &HorseColourChoice::_materialh2);
  t.field("_materialh3", &HorseColourChoice::_materialh3);
  t.field("_materialh4", &HorseColourChoice::_materialh4);
  t.field("_materialh5", &HorseColourChoice::_materialh5);
  t.field("_horse", &HorseColourChoice::_horse);
  t.field("_horse2", &HorseColourChoice::_horse2);
  t.field("_modelColours", &HorseColourChoice::_modelColours);
  t.field("levelHorses", &HorseColourChoice::levelHorses);
  t.readonly("count", &HorseColourChoice::countValue);
  t.op("firstmaterial", &HorseColourChoice::firstmaterial);
  t.op("countadd", &HorseColourChoice::countadd);
}

}  // namespace hh
