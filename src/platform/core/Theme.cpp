/*
 * Holds the one theme in use and answers lookups by name. setCurrent replaces its contents and
 * current() hands out a reference to it. colour and fontSize report a missing name as nullopt,
 * while look goes on to the plain theme.
 */
#include "core/Theme.h"

#include <algorithm>

namespace hh {
namespace {

// Built on first use, so current() works before any setCurrent.
Theme& stored() {
  static Theme theme = Theme::plain();
  return theme;
}

template <class Map>
std::string namesOf(const Map& map) {
  std::string out;
  for (const auto& [name, value] : map)
    out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "(none: the data has no theme)" : out;
}

}  // namespace

const Theme& Theme::current() {
  return stored();
}

void Theme::setCurrent(Theme theme) {
  stored() = std::move(theme);
}

Theme Theme::plain() {
  Theme t;
  t.colours = {
      {"button", {0.2f, 0.45f, 0.75f, 1}},       {"buttonEdge", {1, 1, 1, 0.6f}},
      {"disabled", {0.35f, 0.35f, 0.35f, 0.6f}}, {"pressed", {0, 0, 0, 0.25f}},
      {"bar", {0.35f, 0.8f, 0.3f, 1}},           {"track", {0.1f, 0.1f, 0.12f, 0.75f}},
      {"focus", {1, 0.886f, 0.302f, 1}},         {"focusEdge", {0.08f, 0.08f, 0.08f, 0.78f}},
      {"textShadow", {0, 0, 0, 0.43f}}};
  t.rounding = 0.18f;
  t.maxRounding = 10;
  return t;
}

std::optional<Color> Theme::colour(std::string_view name) const {
  auto it = colours.find(name);
  if (it == colours.end()) return std::nullopt;
  return it->second;
}

Color Theme::look(std::string_view name) const {
  if (std::optional<Color> c = colour(name)) return *c;
  static const Theme fallback = plain();
  auto it = fallback.colours.find(name);
  // A name in neither theme gives a default-constructed Color.
  return it == fallback.colours.end() ? Color{} : it->second;
}

std::optional<int> Theme::fontSize(std::string_view name) const {
  auto it = fontSizes.find(name);
  if (it == fontSizes.end()) return std::nullopt;
  return it->second;
}

std::string Theme::colourNames() const {
  return namesOf(colours);
}

std::string Theme::fontSizeNames() const {
  return namesOf(fontSizes);
}

// With the default rounding a 100 x 40 panel gets 40 * 0.18 = 7.2. A 200 x 100 one works out at
// 18, which is cut to 10 at scale 1 but kept at scale 2, where the limit is 20.
float Theme::cornerRadius(float w, float h, float scale) const {
  return std::min(std::min(w, h) * rounding, maxRounding * scale);
}

}  // namespace hh
