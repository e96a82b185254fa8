#include "ui/Text.h"

#include "core/TypeBuilder.h"

namespace hh {

void Text::bind(TypeBuilder<Text>& t) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("color", &Text::color);
}

}  // namespace hh
