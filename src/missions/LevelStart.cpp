#include "missions/LevelStart.h"

#include "core/TypeBuilder.h"

namespace hh {

void LevelStart::bind(TypeBuilder<LevelStart>& t) {
  t.field("mission", &LevelStart::mission);
  t.field("minutes", &LevelStart::minutes);
  t.field("seconds", &LevelStart::seconds);
  t.field("drive", &LevelStart::drive);
  t.field("trailer", &LevelStart::trailer);
  t.field("arrow", &LevelStart::arrow);
}

}  // namespace hh
