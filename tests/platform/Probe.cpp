/*
 * Gives all probes one journal, built on first use, and binds Probe's fields and operations to the
 * names scene data uses; registration checks first, because adding a name twice stops the program.
 */
#include "Probe.h"

namespace hh::test {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

void Probe::bind(TypeBuilder<Probe>& t) {
  t.field("label", &Probe::label);
  t.field("repeatDelay", &Probe::repeatDelay);
  t.field("partner", &Probe::partner);
  t.op("Ping", &Probe::ping);
  t.op("Repeat", &Probe::repeat);
  t.op("StartSteps", &Probe::startSteps);
  t.op("PingCount", &Probe::pingCount);
}

void registerProbe() {
  if (!TypeRegistry::global().find("Probe"))
    TypeRegistry::global().add<Probe>("Probe", "Behaviour");
}

}  // namespace hh::test
