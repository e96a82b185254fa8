#include "world/codeforanimal.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "world/WorldKeys.h"

namespace hh {

namespace {
constexpr double kRewriteSeconds = 0.3;
}

void codeforanimal::start() {
  chk();
}

void codeforanimal::Name_Get(const std::string& n) {
  Name_Of_Animal = n;
}

// One repetition runs however often chk is called; the store is written only when it differs.
void codeforanimal::chk() {
  Preferences& p = engine().prefs();
  if (p.getString(keys::kAnimalName) != Name_Of_Animal) {
    p.setString(keys::kAnimalName, Name_Of_Animal);
  }
  cancelInvoke(&codeforanimal::chk);
  invoke(&codeforanimal::chk, kRewriteSeconds);
}

void codeforanimal::bind(TypeBuilder<codeforanimal>& t) {
  t.field("Name_Of_Animal", &codeforanimal::Name_Of_Animal);
  t.op("Name_Get", &codeforanimal::Name_Get);
  t.op("chk", &codeforanimal::chk);
}

}  // namespace hh
