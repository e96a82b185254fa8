#include "world/ChosenAnimalName.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "world/WorldKeys.h"

namespace hh {

namespace {
constexpr double kRewriteSeconds = 0.3;
}

void ChosenAnimalName::start() {
  chk();
}

void ChosenAnimalName::Name_Get(const std::string& n) {
  Name_Of_Animal = n;
}

// One repetition runs however often chk is called; the store is written only when it differs.
void ChosenAnimalName::chk() {
  Preferences& p = engine().prefs();
  if (p.getString(keys::kAnimalName) != Name_Of_Animal) {
    p.setString(keys::kAnimalName, Name_Of_Animal);
  }
  cancelInvoke(&ChosenAnimalName::chk);
  invoke(&ChosenAnimalName::chk, kRewriteSeconds);
}

void ChosenAnimalName::bind(TypeBuilder<ChosenAnimalName>& t) {
  t.field("Name_Of_Animal", &ChosenAnimalName::Name_Of_Animal);
  t.op("Name_Get", &ChosenAnimalName::Name_Get);
  t.op("chk", &ChosenAnimalName::chk);
}

}  // namespace hh
