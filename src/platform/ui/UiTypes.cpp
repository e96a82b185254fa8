/*
 * Adds the screen components to the registry, each with Component as its base.
 */
#include "ui/UiTypes.h"

#include "core/TypeBuilder.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/MapView.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace hh {

void registerUiTypes(TypeRegistry& r) {
  // Bindings find types by these names: "Button.Click" needs "Button" here.
  r.add<Text>("Text", "Component");
  r.add<Image>("Image", "Component");
  r.add<Slider>("Slider", "Component");
  r.add<Button>("Button", "Component");
  r.add<Widget>("Widget", "Component");
  r.add<MapView>("MapView", "Component");
}

}  // namespace hh
