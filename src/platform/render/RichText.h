#pragma once
// Rich-text markup of Text labels, as the renderer draws it: <size=N>...</size>,
// <color=#RRGGBB[AA]>...</color> (also a few colour names) and <b>...</b>. Closing tags pop the
// innermost open tag of their kind; <i> is accepted and ignored. Anything else that looks like a
// tag, and every unmatched '<', stays as literal text, so no label ever loses characters.

#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace hh {

class RichText {
 public:
  struct Run {
    std::string text;  // may hold '\n'
    float size = 0;    // reference pixels
    Color color;
    bool bold = false;
  };

  // Splits `text` into runs of one style each, in order; empty runs are dropped.
  static std::vector<Run> parse(std::string_view text, float baseSize, Color baseColor);
  // The text without any markup the parser understands.
  static std::string plain(std::string_view text);
};

}  // namespace hh
