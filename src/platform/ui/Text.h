#pragma once
// A text label. The text is kept exactly as written; rich-text tags such as <size=35> stay in
// the string for the renderer to interpret.

#include <string>

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

class Text : public Component {
 public:
  std::string text;
  int fontSize = 28;
  Color color{1, 1, 1, 1};

  static void bind(TypeBuilder<Text>& t);
};

}  // namespace hh
