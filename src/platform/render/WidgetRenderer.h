#pragma once
// Draws the laid-out screen elements into a Dear ImGui draw list, in the layout's order:
// for each element its Widget background, then its Image (tinted, filled by fill amount:
// left to right, or as a pie for round sprites; sprites named like an arrow draw an arrow turned
// by the object's Z rotation), Slider (track, filled part, knob), Button state (dimmed when not
// interactable, darker while held; a button with no look of its own gets a default one),
// Joystick (base and knob at its axes), MapView (its marks, clipped to the rectangle) and Text
// (rich text, wrapped to the rectangle and centred in it). The keyboard and gamepad focus is a
// bright ring around its button, drawn over everything else of the screen. Ads are drawn on top by
// drawAds(). Every word is drawn in the player's language (scene/Translations.h); the labels keep
// English.

#include <string>
#include <vector>

#include "render/AdOverlay.h"

struct ImDrawList;
struct ImFont;

namespace hh {

class Button;
class GameObject;
class MapView;
class UiLayout;
struct UiNode;
struct UiRect;

class WidgetRenderer {
 public:
  // `font` is the font labels are drawn with; null uses ImGui's default font.
  explicit WidgetRenderer(ImFont* font) : font_(font) {}

  // `held` is the button the pointer holds down now, or nullptr; `focus` the focused button's
  // rectangle, or nullptr when no focus is shown.
  void draw(const UiLayout& layout, ImDrawList& list, const Button* held,
            const UiRect* focus = nullptr) const;
  // `focusedChoice` is the choice of a full-screen overlay that the keys or the pad would take,
  // or -1.
  void drawAds(const std::vector<AdOverlay>& ads, ImDrawList& list, float width, float height,
               float scale, int focusedChoice = -1) const;
  // A notice box centred `fromBottom` reference pixels above the bottom of the window:
  // `headline` in the player's language over `detail`, drawn as written (an address).
  void drawNotice(const std::string& headline, const std::string& detail, ImDrawList& list,
                  float width, float height, float scale, float fromBottom) const;
  // The focus ring around `r`.
  static void drawFocus(ImDrawList& list, const UiRect& r, float scale);
  // The ring round a round gauge while it fills: a steady beat on the game's clock, whatever the
  // fill does. `size` scales the ring's radius, `alpha` its opacity; no ring (`shown` false) on
  // an empty or a full gauge.
  struct GaugeRing {
    bool shown = false;
    float size = 1, alpha = 0;
  };
  static constexpr double kGaugeBeatsPerSecond = 1.5;
  static GaugeRing gaugeRing(double seconds, float fill);
  // Where an ad of `kind` sits in a `width` x `height` window at `scale`.
  static UiRect adRect(AdOverlay::Kind kind, float width, float height, float scale);
  // Where choice `index` of `count` sits on a full-screen overlay.
  static UiRect choiceRect(std::size_t index, std::size_t count, float width, float height,
                           float scale);

 private:
  void drawNode(const UiNode& node, ImDrawList& list, const Button* held) const;
  void drawImage(const GameObject& object, const UiRect& r, float scale, ImDrawList& list) const;
  void drawSlider(const GameObject& object, const UiRect& r, float scale, ImDrawList& list) const;
  void drawJoystick(const GameObject& object, const UiRect& r, ImDrawList& list) const;
  void drawMap(const MapView& map, const UiRect& r, float scale, ImDrawList& list) const;
  void drawText(const GameObject& object, const UiRect& r, float scale, ImDrawList& list) const;

  ImFont* font_;
};

}  // namespace hh
