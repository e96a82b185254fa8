/*
 * Activation schedules On after kShowAfter seconds, and On activates the whole object carrying
 * txt, not just the text component.
 */
#include "world/On_Obj.h"

#include "core/TypeBuilder.h"
#include "ui/Text.h"

namespace hh {

namespace {
constexpr double kShowAfter = 8;
}

void On_Obj::onEnable() {
  invoke(&On_Obj::On, kShowAfter);
}

void On_Obj::On() {
  with(*this, &On_Obj::txt, [](Text& t) { t.gameObject().setActive(true); });
}

void On_Obj::bind(TypeBuilder<On_Obj>& t) {
  t.field("txt", &On_Obj::txt);
  t.op("On", &On_Obj::On);
}

}  // namespace hh
