#pragma once
// A text label. The text is kept exactly as written; rich-text tags such as <size=35> stay in
// the string for the renderer to interpret. The text is the game's English; the window draws it
// in the player's language. Data may name the font size from the theme's scale ("title") and
// the colour from its colours (core/Theme.h).

#include <string>

#include "core/Component.h"
#include "core/Math.h"

namespace hh {

class Text : public Component {
 public:
  std::string text;
  // While a message is typed out letter by letter into `text`: the whole message, so the window
  // can show the same share of its translation. Empty otherwise.
  std::string whole;
  int fontSize = 28;
  Color color{1, 1, 1, 1};

  static void bind(TypeBuilder<Text>& t);
};

}  // namespace hh
