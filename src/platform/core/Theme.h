#pragma once
// The look every screen shares, written once in the game's data (theme.json, read with the
// data folder): named colours, how round panels and buttons are, and a scale of font sizes.
// Scene data names a colour of the theme wherever it would write one ("background": "panel")
// and a size of the scale wherever it would write a font size ("fontSize": "title"); the
// window's renderer takes its own looks (a plain button's face, a bar's fill, the focus ring)
// from the theme's colours of those names.
//
// A data folder without a theme has the engine's plain one (plain()): the renderer's looks and
// no named colours or sizes. The theme is read on the main thread when the data folder is set and
// only read after.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Math.h"

namespace hh {

class Theme {
 public:
  // The colours the renderer draws its own looks in: a button with no look of its own
  // ("button", "buttonEdge"), one not interactable or held down ("disabled", "pressed"), a
  // bar's or slider's fill and track ("bar", "track"), the focus ring ("focus", "focusEdge")
  // and the shadow under light text ("textShadow").

  // The theme in use.
  static const Theme& current();
  static void setCurrent(Theme theme);
  // The engine's plain one: the renderer's own looks, nothing named for scene data.
  static Theme plain();

  // A colour by name, or nothing.
  std::optional<Color> colour(std::string_view name) const;
  // A colour the renderer needs (named above): the theme's, else the plain one's.
  Color look(std::string_view name) const;
  std::optional<int> fontSize(std::string_view name) const;
  // "a, b, c": for messages that list what may be named.
  std::string colourNames() const;
  std::string fontSizeNames() const;

  // Corner radius of a w x h panel drawn at `scale`: a share of its smaller side, at most
  // `maxRounding` pixels at scale 1.
  float cornerRadius(float w, float h, float scale) const;

  std::map<std::string, Color, std::less<>> colours;
  std::map<std::string, int, std::less<>> fontSizes;
  float rounding = 0.18f;  // share of the smaller side
  float maxRounding = 10;  // pixels at scale 1
};

}  // namespace hh
