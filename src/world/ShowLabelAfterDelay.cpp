/*
 * Activation schedules On, which activates the object carrying txt; the delay is only visible if
 * that object is inactive until then.
 */
#include "world/ShowLabelAfterDelay.h"

#include "core/TypeBuilder.h"
#include "ui/Text.h"

namespace hh {

namespace {
constexpr double kShowAfter = 8;
}

void ShowLabelAfterDelay::onEnable() {
  invoke(&ShowLabelAfterDelay::On, kShowAfter);
}

void ShowLabelAfterDelay::On() {
  with(*this, &ShowLabelAfterDelay::txt, [](Text& t) { t.gameObject().setActive(true); });
}

void ShowLabelAfterDelay::bind(TypeBuilder<ShowLabelAfterDelay>& t) {
  t.field("txt", &ShowLabelAfterDelay::txt);
  t.op("On", &ShowLabelAfterDelay::On);
}

}  // namespace hh
