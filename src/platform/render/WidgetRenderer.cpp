/*
 * Turns laid-out screen nodes, ads and notices into Dear ImGui shapes and text. draw() walks the
 * nodes in layout order, and drawNode() checks which components an object carries and stacks their
 * drawings back to front, so the order of its checks is the order of the layers. Images go by
 * sprite name to a simple figure; texts pass through translation, rich-text parsing and
 * layoutText() before they are painted. The renderer itself keeps only a font pointer between
 * calls: colours and corner radii come from the current theme, and the gauge ring's beat from the
 * engine's clock.
 */
#include "render/WidgetRenderer.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Theme.h"
#include "core/TypeRegistry.h"
#include "render/RichText.h"
#include "render/UiLayout.h"
#include "scene/Translations.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/MapView.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace hh {
namespace {

constexpr float kPi = 3.14159265f;

// `alphaScale` multiplies the colour's own alpha, so a figure drawn fainter than its tint still
// fades along with it: alpha 0.5 scaled by 0.6 gives 0.3.
ImU32 col(Color c, float alphaScale = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}

std::string lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Matches substrings, not whole words, and is case-sensitive: spriteKind() lowers the name first,
// so the words must be given in lower case.
bool contains(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (s.find(w) != std::string::npos) return true;
  }
  return false;
}

float rounding(const UiRect& r, float scale) {
  return Theme::current().cornerRadius(r.w, r.h, scale);
}

// A filled rectangle, its corners rounded by `radius`, made of screen-aligned rectangles only: the
// middle band, and above and below it the corners' arcs as rows at most 2 pixels high. A
// software renderer draws such rectangles on its fast path, where a corner made of triangles
// (a fan) would send every tile it touches down the slow one.
void fillRect(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 colour, float radius = 0) {
  // A radius above half the shorter side would make the two corners of a side overlap, so it is
  // cut down: a 10 pixel wide bar gets 5 at most. Below 1 pixel the rounding is dropped.
  radius = std::min({radius, (b.x - a.x) / 2, (b.y - a.y) / 2});
  if (radius < 1) {
    list.AddRectFilled(a, b, colour);
    return;
  }
  list.AddRectFilled({a.x, a.y + radius}, {b.x, b.y - radius}, colour);
  int rows = static_cast<int>(std::ceil(radius / 2));
  // Each row is as wide as the arc at the row's middle. With radius 10 there are 5 rows: the first
  // spans 0 to 2, its middle lies 9 above the arcs' centres, and the inset is 10 - sqrt(100 - 81),
  // about 5.6; the last has its middle 1 above and an inset of about 0.05, meeting the middle band
  // almost flush. The second call mirrors the row at the bottom edge.
  for (int i = 0; i < rows; ++i) {
    float top = radius * static_cast<float>(i) / static_cast<float>(rows);
    float bottom = radius * static_cast<float>(i + 1) / static_cast<float>(rows);
    float up = radius - (top + bottom) / 2;  // the row's middle, above the arcs' centres
    float inset = radius - std::sqrt(std::max(0.0f, radius * radius - up * up));
    list.AddRectFilled({a.x + inset, a.y + top}, {b.x - inset, a.y + bottom}, colour);
    list.AddRectFilled({a.x + inset, b.y - bottom}, {b.x - inset, b.y - top}, colour);
  }
}

ImU32 look(const char* name) {
  return col(Theme::current().look(name));
}

// Finds a component through its registered type name, for types this code has no header for.
// Returns null when the object has none; the pointer stays owned by the object.
const Component* componentNamed(const GameObject& o, const char* typeName) {
  for (const auto& c : o.components()) {
    if (c->type().name == typeName) return c.get();
  }
  return nullptr;
}

// Reads a field through the type registry. An unknown field, one without a getter and one that
// isn't a number all read as 0, which for a joystick axis means at rest.
float numberField(const Component& c, const char* field) {
  const FieldInfo* f = c.type().field(field);
  if (!f || !f->get) return 0;
  nlohmann::json v = f->get(c);
  return v.is_number() ? v.get<float>() : 0;
}

// A pie from twelve o'clock, clockwise, covering `fill` of the circle.
void pie(ImDrawList& list, ImVec2 centre, float radius, float fill, ImU32 colour) {
  if (fill >= 0.999f) {
    list.AddCircleFilled(centre, radius, colour, 48);
    return;
  }
  if (fill <= 0) return;
  // Angles grow clockwise because the screen's y points down, so -pi/2 is twelve o'clock. A fill
  // of 0.25 runs from there to 0, three o'clock, with 12 of the full circle's 48 segments; the
  // minimum of 3 keeps a thin slice's edge curved.
  float start = -kPi / 2, end = start + fill * 2 * kPi;
  list.PathLineTo(centre);
  list.PathArcTo(centre, radius, start, end, std::max(3, static_cast<int>(48 * fill)));
  list.PathFillConvex(colour);
}

// An arrow pointing up (before turning), filling the rectangle.
void arrow(ImDrawList& list, const UiRect& r, float degrees, ImU32 colour) {
  // The angle is negated because positive degrees turn counter-clockwise while the screen's y
  // points down. At 90 degrees the sine is -1 and the tip, half a height above the middle, lands
  // the same distance to its left.
  float c = std::cos(-degrees * kPi / 180), s = std::sin(-degrees * kPi / 180);
  ImVec2 mid(r.centerX(), r.centerY());
  auto at = [&](float x, float y) {  // x, y in -0.5..0.5 of the rectangle, y down
    float px = x * r.w, py = y * r.h;
    return ImVec2(mid.x + px * c - py * s, mid.y + px * s + py * c);
  };
  list.AddTriangleFilled(at(0, -0.5f), at(0.45f, 0), at(-0.45f, 0), colour);
  list.AddQuadFilled(at(-0.18f, 0), at(0.18f, 0), at(0.18f, 0.5f), at(-0.18f, 0.5f), colour);
}

// What an image's sprite name stands for. The game ships no pictures: each kind of sprite is
// drawn as a simple figure in the image's colour.
enum class SpriteKind {
  Plain,
  Background,
  Arrow,
  Round,
  Lock,
  Marker,
  Hand,
  Logo,
  Wheel,
  Bar,
  Confetti
};

// The first match wins, so the order of the tests matters. "background" contains "round" and would
// become a circle if Round were tested before Background. A new word has to be checked against the
// tests above and below it for such overlaps. An empty or unmatched name is Plain, a filled
// rectangle.
SpriteKind spriteKind(const std::string& sprite) {
  std::string s = lower(sprite);
  if (s.empty()) return SpriteKind::Plain;
  if (contains(s, {"confetti"})) return SpriteKind::Confetti;
  if (contains(s, {"background", "backdrop"})) return SpriteKind::Background;
  if (contains(s, {"arrow"})) return SpriteKind::Arrow;
  if (contains(s, {"lock"})) return SpriteKind::Lock;
  if (contains(s, {"marker", "star", "highlight"})) return SpriteKind::Marker;
  if (contains(s, {"hand", "pointer", "finger"})) return SpriteKind::Hand;
  if (contains(s, {"logo"})) return SpriteKind::Logo;
  if (contains(s, {"wheel"})) return SpriteKind::Wheel;
  if (contains(s, {"circle", "round", "radial", "ring", "knob", "dot"})) return SpriteKind::Round;
  if (contains(s, {"bar", "gauge", "fill"})) return SpriteKind::Bar;
  return SpriteKind::Plain;
}

// Multiplies the colour channels only: the result keeps the alpha of `c` and ignores that of `by`,
// so the two arguments can't be swapped freely.
Color scaled(Color c, Color by) {
  return {c.r * by.r, c.g * by.g, c.b * by.b, c.a};
}

// A padlock over a darkened rectangle: the thing it sits on is locked.
void padlock(ImDrawList& list, const UiRect& r, float scale, Color tint) {
  fillRect(list, {r.x, r.y}, {r.x + r.w, r.y + r.h}, col({0, 0, 0, 0.45f * tint.a}),
           rounding(r, scale));
  float size = std::min(r.w, r.h) * 0.5f;
  ImVec2 c(r.centerX(), r.centerY() + size * 0.12f);
  ImU32 metal = col(scaled(tint, {0.92f, 0.92f, 0.92f}));
  // The shackle is a whole circle; the body, painted after it, covers its lower part.
  list.AddCircle({c.x, c.y - size * 0.2f}, size * 0.28f, metal, 24, std::max(2.0f, size * 0.1f));
  fillRect(list, {c.x - size * 0.4f, c.y - size * 0.15f}, {c.x + size * 0.4f, c.y + size * 0.4f},
           metal, size * 0.08f);
  list.AddCircleFilled({c.x, c.y + size * 0.1f}, size * 0.07f, col({0.2f, 0.2f, 0.2f, 1}));
}

// Confetti falling over the rectangle, `progress` of the way (0: not yet, 1: gone). Each piece
// has its own column, speed, sway and colour from its number, so a picture at a given progress
// is always the same.
void confetti(ImDrawList& list, const UiRect& r, float scale, float progress) {
  if (progress <= 0 || progress >= 1) return;
  static const Color kColours[] = {{0.95f, 0.3f, 0.3f, 1},  {0.98f, 0.8f, 0.2f, 1},
                                   {0.3f, 0.75f, 0.4f, 1},  {0.3f, 0.55f, 0.95f, 1},
                                   {0.9f, 0.45f, 0.85f, 1}, {1, 1, 1, 1}};
  float fade = progress > 0.8f ? (1 - progress) / 0.2f : 1.0f;
  for (unsigned i = 0; i < 90; ++i) {
    // Seeds a small generator from the piece's number alone. Unsigned arithmetic wraps by
    // definition, and the top 24 bits divided by 2^24 give an exact float from 0 up to, but not
    // including, 1. Each call of unit() advances `h`, so adding, removing or reordering calls
    // changes the look of every piece.
    unsigned h = i * 2654435761u;
    auto unit = [&h] {
      h = h * 1664525u + 1013904223u;
      return static_cast<float>(h >> 8) / 16777216.0f;
    };
    float column = unit(), speed = 0.7f + 0.6f * unit(), start = unit() * 0.25f;
    float sway = 20 * scale * std::sin(progress * 12 * speed + unit() * 6.28f);
    // Each piece waits for its own start and then uses the rest of the time: with start 0.2,
    // progress 0.5 gives t = 0.3 / 0.8 = 0.375. It begins 20 scaled pixels above the rectangle.
    // The slow ones, with speed below 1, may still be inside it at the end, which is why
    // everything fades over the last fifth.
    float t = std::max(0.0f, progress - start) / (1 - start);
    float x = r.x + column * r.w + sway, y = r.y - 20 * scale + t * speed * (r.h + 40 * scale);
    float w = (6 + 6 * unit()) * scale, hgt = (4 + 8 * unit()) * scale;
    Color c = kColours[i % 6];
    c.a = fade;
    fillRect(list, {x, y}, {x + w, y + hgt}, col(c));
  }
}

// The studio's logo: a rounded card with an emblem and the name.
void logo(ImDrawList& list, const UiRect& r, float scale, Color tint) {
  fillRect(list, {r.x, r.y}, {r.x + r.w, r.y + r.h}, col(tint), rounding(r, scale));
  float radius = std::min(r.w, r.h) * 0.22f;
  ImVec2 emblem(r.centerX(), r.y + r.h * 0.38f);
  list.AddCircleFilled(emblem, radius, col({0.25f, 0.55f, 0.25f, tint.a}), 40);
  list.AddCircleFilled({emblem.x, emblem.y + radius * 0.35f}, radius * 0.55f,
                       col({0.93f, 0.62f, 0.18f, tint.a}), 40);
  ImFont* font = ImGui::GetFont();
  const char* name = "HERD & HAUL STUDIO";
  // Takes the smaller of two limits, so the name shrinks with whichever side of the card is tight.
  float size = std::min(r.h * 0.12f, r.w * 0.07f);
  float w = font->CalcTextSizeA(size, FLT_MAX, 0, name).x;
  list.AddText(font, size, {r.centerX() - w / 2, r.y + r.h * 0.72f},
               col({0.15f, 0.3f, 0.15f, tint.a}), name);
}

// A wheel of eight coloured segments, turned by `degrees` about its centre.
void wheel(ImDrawList& list, ImVec2 centre, float radius, float degrees, Color tint) {
  static const Color kSegments[] = {{0.9f, 0.3f, 0.25f, 1},
                                    {0.95f, 0.75f, 0.2f, 1},
                                    {0.3f, 0.7f, 0.35f, 1},
                                    {0.25f, 0.5f, 0.85f, 1}};
  // Subtracting the angle turns the wheel counter-clockwise for positive degrees, the same way
  // arrow() turns. At 45 degrees the first segment starts at -135, one segment to the left of
  // twelve o'clock.
  float start = -kPi / 2 - degrees * kPi / 180;
  for (int i = 0; i < 8; ++i) {
    float a0 = start + i * kPi / 4, a1 = a0 + kPi / 4;
    list.PathLineTo(centre);
    list.PathArcTo(centre, radius, a0, a1, 12);
    list.PathFillConvex(col(scaled(kSegments[i % 4], tint)));
  }
  list.AddCircle(centre, radius, col({1, 1, 1, tint.a}), 64, std::max(2.0f, radius * 0.03f));
}

// A word, or part of one, ready to draw. `size` is in pixels with the scale applied, and `width`
// is measured at that size, trailing spaces included; the second stroke of bold text is not
// counted in it.
struct Piece {
  std::string text;
  float size;
  ImU32 colour;
  bool bold;
  float width;
};

// `width` is the sum of the pieces' widths and `height` the largest piece size, before line
// spacing is added.
struct Line {
  std::vector<Piece> pieces;
  float width = 0, height = 0;
};

// Splits a run into words that keep their trailing spaces, and line breaks ("\n" pieces).
std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  for (char ch : text) {
    if (ch == '\n') {
      if (!current.empty()) out.push_back(current);
      out.emplace_back("\n");
      current.clear();
      continue;
    }
    // A word ends where a non-space follows a space, so "one  two" gives "one  " and "two", and
    // joining the tokens restores the text. Spaces at the start form a token of their own.
    if (ch != ' ' && !current.empty() && current.back() == ' ') {
      out.push_back(current);
      current.clear();
    }
    current += ch;
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// Breaks the runs greedily into lines at most `maxWidth` pixels wide. There is at least one line
// from the start, so lines.back() is valid throughout. The current line carries over from one run
// to the next, which lets a line mix sizes and colours.
std::vector<Line> layoutText(ImFont& font, const std::vector<RichText::Run>& runs, float scale,
                             float maxWidth) {
  std::vector<Line> lines(1);
  for (const RichText::Run& run : runs) {
    float size = run.size * scale;
    for (const std::string& tok : tokens(run.text)) {
      if (tok == "\n") {
        // A blank line holds no piece to give it a height, so it takes the size of the run that
        // contains the break; otherwise double line breaks would collapse.
        if (lines.back().height == 0) lines.back().height = size;
        lines.emplace_back();
        continue;
      }
      float w = font.CalcTextSizeA(size, FLT_MAX, 0, tok.c_str()).x;
      // With `maxWidth` 100, a 50 pixel word after a 60 pixel one starts a new line. A word wider
      // than the whole line is not split: the check for pieces leaves it on the empty line, where
      // it sticks out, instead of adding a blank one above it.
      if (lines.back().width + w > maxWidth && !lines.back().pieces.empty()) lines.emplace_back();
      Line& line = lines.back();
      line.pieces.push_back({tok, size, col(run.color), run.bold, w});
      line.width += w;
      line.height = std::max(line.height, size);
    }
  }
  return lines;
}

}  // namespace

// Later nodes cover earlier ones. The focus ring waits until the loop is done, so no node can hide
// it.
void WidgetRenderer::draw(const UiLayout& layout, ImDrawList& list, const Button* held,
                          const UiRect* focus) const {
  for (const UiNode& node : layout.nodes())
    drawNode(node, list, held);
  if (focus) drawFocus(list, *focus, layout.scale());
}

void WidgetRenderer::drawFocus(ImDrawList& list, const UiRect& r, float scale) {
  float gap = 5 * scale, width = std::max(2.0f, 5 * scale);
  ImVec2 a(r.x - gap, r.y - gap), b(r.x + r.w + gap, r.y + r.h + gap);
  // The corner radius grows by the gap, so the ring's corners share their centres with the
  // button's. At scale 1 the bright stroke is 5 wide, centred 5 pixels out, and the edge stroke
  // 2.5 wide, centred 8 out; the bright one is drawn second and leaves only the outer part of the
  // edge showing.
  float round = rounding(r, scale) + gap;
  list.AddRect({a.x - width * 0.6f, a.y - width * 0.6f}, {b.x + width * 0.6f, b.y + width * 0.6f},
               look("focusEdge"), round + width * 0.6f, 0, width * 0.5f);
  list.AddRect(a, b, look("focus"), round, 0, width);
}

// Decides from the components which helpers run. drawImage(), drawSlider(), drawJoystick() and
// drawText() dereference their component without a check, so they may only be called after the
// tests made here.
void WidgetRenderer::drawNode(const UiNode& node, ImDrawList& list, const Button* held) const {
  const GameObject& o = *node.object;
  const UiRect& r = node.rect;
  ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h);
  const Widget* widget = o.getComponent<Widget>();
  bool hasLook = false;
  if (widget && widget->enabled() && widget->background.a > 0) {
    // A node marked as a screen keeps square corners, so nothing behind it shows through at the
    // corners.
    fillRect(list, a, b, col(widget->background), node.screen ? 0 : rounding(r, node.scale));
    hasLook = true;
  }
  if (const Image* image = o.getComponent<Image>(); image && image->enabled()) {
    drawImage(o, r, node.scale, list);
    hasLook = true;
  }
  if (o.getComponent<Slider>()) drawSlider(o, r, node.scale, list);
  if (const Button* button = o.getComponent<Button>()) {
    float round = rounding(r, node.scale);
    // An enabled Image counts as a look even when its fill is 0 and it paints nothing, so an
    // emptied gauge on a button doesn't bring the default face back.
    if (!hasLook) {
      fillRect(list, a, b, look("button"), round);
      list.AddRect(a, b, look("buttonEdge"), round, 0, 2 * node.scale);
    }
    // Not interactable is tested first, so a button switched off while it is held shows dimmed,
    // not pressed. Either shade lies over the background and image but under the object's own
    // text.
    if (!button->interactable) {
      fillRect(list, a, b, look("disabled"), round);
    } else if (button == held) {
      fillRect(list, a, b, look("pressed"), round);
    }
  }
  if (const MapView* map = o.getComponent<MapView>(); map && map->enabled()) {
    drawMap(*map, r, node.scale, list);
  }
  if (componentNamed(o, "Joystick")) drawJoystick(o, r, list);
  if (const Text* text = o.getComponent<Text>(); text && text->enabled()) {
    drawText(o, r, node.scale, list);
  }
}

// Gives the ring's state for one moment, without any stored animation state. At 1.5 beats per
// second the rise takes 0.1 s: at 0.05 s the phase is 0.075 and the beat 0.5, giving size 1.08 and
// alpha 0.575; at 0.1 s it peaks at 1.12 and 0.85, then falls along a square curve to 1.04 and
// 0.3.
WidgetRenderer::GaugeRing WidgetRenderer::gaugeRing(double seconds, float fill) {
  if (fill <= 0.001f || fill >= 0.999f) return {};
  // A sharp rise and a slow fall, like a heart's beat.
  double phase = seconds * kGaugeBeatsPerSecond;
  // The whole beats are taken off in double precision; a float clock would make the beat jerky
  // after a long run.
  auto t = static_cast<float>(phase - std::floor(phase));
  float beat = t < 0.15f ? t / 0.15f : std::pow(1 - (t - 0.15f) / 0.85f, 2.0f);
  return {true, 1.04f + 0.08f * beat, 0.3f + 0.55f * beat};
}

void WidgetRenderer::drawImage(const GameObject& o, const UiRect& r, float scale,
                               ImDrawList& list) const {
  const Image& image = *o.getComponent<Image>();
  Color tint = image.color;
  float fill = image.fillAmount();
  float turn = o.transform().localEulerAngles().z;
  ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h), centre(r.centerX(), r.centerY());
  float radius = std::min(r.w, r.h) / 2;
  // The fill amount means different things by kind: the slice of a pie, the progress of confetti,
  // the filled width of a bar or plain image. The other kinds ignore it. Only arrows and wheels
  // use the Z rotation.
  switch (spriteKind(image.sprite)) {
    case SpriteKind::Background:
      list.AddRectFilledMultiColor(
          a, b, col(scaled(tint, {0.55f, 0.75f, 0.95f})), col(scaled(tint, {0.55f, 0.75f, 0.95f})),
          col(scaled(tint, {0.35f, 0.60f, 0.30f})), col(scaled(tint, {0.35f, 0.60f, 0.30f})));
      break;
    case SpriteKind::Arrow:
      arrow(list, r, turn, col(tint));
      break;
    case SpriteKind::Round:
      pie(list, centre, radius, fill, col(tint));
      if (GaugeRing ring = gaugeRing(o.engine().time().time, fill); ring.shown) {
        list.AddCircle(centre, radius * ring.size, col(tint, ring.alpha), 48,
                       std::max(2.0f, 4 * scale));
      }
      break;
    case SpriteKind::Confetti:
      confetti(list, r, scale, fill);
      break;
    case SpriteKind::Lock:
      padlock(list, r, scale, tint);
      break;
    case SpriteKind::Marker:
      list.AddCircle(centre, radius * 0.9f, col(scaled(tint, {1, 0.85f, 0.2f})), 40,
                     std::max(2.0f, 5 * scale));
      break;
    case SpriteKind::Hand:
      list.AddCircleFilled(centre, radius * 0.55f, col(tint, 0.85f), 32);
      list.AddCircle(centre, radius * 0.75f, col(tint, 0.6f), 32, std::max(2.0f, 4 * scale));
      break;
    case SpriteKind::Logo:
      logo(list, r, scale, tint);
      break;
    case SpriteKind::Wheel:
      wheel(list, centre, radius, turn, tint);
      break;
    case SpriteKind::Bar:
      if (fill > 0) {
        // A tint equal to Color's default counts as not chosen and takes the theme's bar colour.
        // The corner radius comes from the whole rectangle, and fillRect() reduces it while the
        // filled part is still narrow.
        Color bar = tint == Color{} ? Theme::current().look("bar") : tint;
        fillRect(list, a, {r.x + r.w * fill, b.y}, col(bar), rounding(r, scale));
      }
      break;
    case SpriteKind::Plain:
      if (fill > 0) fillRect(list, a, {r.x + r.w * fill, b.y}, col(tint), rounding(r, scale));
      break;
  }
}

void WidgetRenderer::drawMap(const MapView& map, const UiRect& r, float scale,
                             ImDrawList& list) const {
  if (map.span <= 0) return;
  // `span` is the number of metres across the rectangle's width, and the same factor serves the
  // height. A 200 pixel wide map with span 100 has 2 pixels per metre, so a mark 10 m along x and
  // 20 m along z from the centre lies 20 pixels right and 40 up.
  float perMetre = r.w / map.span;
  ImVec2 centre(r.centerX(), r.centerY());
  float halfW = r.w / 2, halfH = r.h / 2;
  list.PushClipRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, true);
  for (const MapMark& m : map.marks) {
    float dx = (m.x - map.centre.x) * perMetre, dy = -(m.z - map.centre.z) * perMetre;
    float reach = std::max(m.width, m.length) * perMetre;
    if (m.keepInside) {
      // Each axis is clamped on its own: with a half width of 100 and an inset of 6, a mark 300
      // pixels to the right sits at 94 and keeps its height on the map. It therefore slides along
      // the rim and doesn't keep its exact direction.
      float inset = std::max(reach, 6 * scale);
      dx = std::clamp(dx, -halfW + inset, halfW - inset);
      dy = std::clamp(dy, -halfH + inset, halfH - inset);
    } else if (std::abs(dx) > halfW + reach || std::abs(dy) > halfH + reach) {
      continue;
    }
    ImVec2 at(centre.x + dx, centre.y + dy);
    float yaw = m.yaw * 3.14159265f / 180;
    // Yaw 0 points up the map and grows clockwise: at 90, `along` is (1, 0), to the right, and
    // `across` is (0, 1), down. point() takes its offsets in these two directions, so each shape
    // is written as if unturned.
    ImVec2 along(std::sin(yaw), -std::cos(yaw)), across(-along.y, along.x);
    auto point = [&](float a, float c) {
      return ImVec2(at.x + along.x * a + across.x * c, at.y + along.y * a + across.y * c);
    };
    switch (m.shape) {
      case MapMark::Shape::Rect: {
        // The sizes have lower limits so that marks stay visible on a map with a large span; `l`
        // and `w` are half sizes, measured from the mark's centre.
        float l = std::max(m.length * perMetre, scale) / 2,
              w = std::max(m.width * perMetre, scale) / 2;
        list.AddQuadFilled(point(l, w), point(l, -w), point(-l, -w), point(-l, w), col(m.color));
        break;
      }
      case MapMark::Shape::Dot:
        list.AddCircleFilled(at, std::max(m.width * perMetre / 2, 3 * scale), col(m.color), 12);
        break;
      case MapMark::Shape::Pointer: {
        float l = std::max(m.length * perMetre, 14 * scale) / 2;
        float w = std::max(m.width * perMetre, 10 * scale) / 2;
        list.AddTriangleFilled(point(l, 0), point(-l, w), point(-l, -w), col(m.color));
        list.AddTriangle(point(l, 0), point(-l, w), point(-l, -w), IM_COL32(20, 20, 20, 220),
                         std::max(1.0f, scale));
        break;
      }
    }
  }
  list.PopClipRect();
}

void WidgetRenderer::drawSlider(const GameObject& o, const UiRect& r, float scale,
                                ImDrawList& list) const {
  const Slider& s = *o.getComponent<Slider>();
  float span = s.maxValue() - s.minValue();
  // A slider whose range is empty shows an empty track instead of dividing by zero. With range 0
  // to 10, value 2.5, a width of 204 and an inset of 2, the bar covers 50 of the 200 inner pixels.
  float t = span > 0 ? (s.value() - s.minValue()) / span : 0;
  float round = r.h / 2;
  fillRect(list, {r.x, r.y}, {r.x + r.w, r.y + r.h}, look("track"), round);
  float inset = std::max(1.0f, 2 * scale);
  fillRect(list, {r.x + inset, r.y + inset},
           {r.x + inset + (r.w - 2 * inset) * t, r.y + r.h - inset}, look("bar"), round);
}

void WidgetRenderer::drawJoystick(const GameObject& o, const UiRect& r, ImDrawList& list) const {
  const Component& stick = *componentNamed(o, "Joystick");
  float radius = std::min(r.w, r.h) / 2;
  ImVec2 centre(r.centerX(), r.centerY());
  list.AddCircleFilled(centre, radius, col({1, 1, 1, 0.18f}), 48);
  list.AddCircle(centre, radius, col({1, 1, 1, 0.5f}), 48, 2);
  float x = std::clamp(numberField(stick, "horizontal"), -1.f, 1.f);
  float y = std::clamp(numberField(stick, "vertical"), -1.f, 1.f);
  // Up is positive on the stick and negative on the screen, hence the minus. The knob's centre
  // travels 0.6 of the radius and its own radius is 0.4, so a full push along one axis brings it
  // exactly to the base's rim.
  ImVec2 knob(centre.x + x * radius * 0.6f, centre.y - y * radius * 0.6f);
  list.AddCircleFilled(knob, radius * 0.4f, col({1, 1, 1, 0.7f}), 32);
}

void WidgetRenderer::drawText(const GameObject& o, const UiRect& r, float scale,
                              ImDrawList& list) const {
  const Text& text = *o.getComponent<Text>();
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  std::string shown = Translations::global().lookupTyped(text.text, text.whole);
  auto runs = RichText::parse(shown, static_cast<float>(text.fontSize), text.color);
  if (runs.empty()) return;
  // The width is kept at 1 pixel or more; in a rectangle without width every word simply gets its
  // own line.
  std::vector<Line> lines = layoutText(*font, runs, scale, std::max(r.w, 1.0f));
  float total = 0;
  for (const Line& l : lines)
    total += l.height * 1.15f;
  // The block is centred on the rectangle and not clipped to it, so text that is too tall sticks
  // out equally above and below.
  float y = r.centerY() - total / 2;
  // Judged by the label's base colour, not by the colour of each run: white sums to 3 and gets a
  // shadow, mid grey sums to 1.5 and doesn't.
  bool light = text.color.r + text.color.g + text.color.b > 1.5f;
  for (const Line& line : lines) {
    float x = r.centerX() - line.width / 2;
    float lineHeight = line.height * 1.15f;
    for (const Piece& p : line.pieces) {
      // Pieces of different sizes are centred on the line, not set on a common baseline: beside a
      // 40 pixel piece the line is 46 high, and a 20 pixel piece starts 13 below its top.
      ImVec2 at(x, y + (lineHeight - p.size) / 2);
      float shadow = std::max(1.0f, p.size / 24);
      if (light) {
        list.AddText(font, p.size, {at.x + shadow, at.y + shadow}, look("textShadow"),
                     p.text.c_str());
      }
      list.AddText(font, p.size, at, p.colour, p.text.c_str());
      // Bold is the same text drawn again slightly to the right: 1.2 pixels at size 48, where the
      // shadow offset is 2.
      if (p.bold)
        list.AddText(font, p.size, {at.x + shadow * 0.6f, at.y}, p.colour, p.text.c_str());
      x += p.width;
    }
    y += lineHeight;
  }
}

// A banner sits centred at the top edge, a medium rectangle in the bottom left corner, and a
// full-screen ad covers the window whatever the scale. At width 1280 and scale 1 the banner runs
// from 406 to 874.
UiRect WidgetRenderer::adRect(AdOverlay::Kind kind, float width, float height, float scale) {
  switch (kind) {
    case AdOverlay::Kind::Banner:
      return {width / 2 - 234 * scale, 0, 468 * scale, AdOverlay::kBannerHeight * scale};
    case AdOverlay::Kind::MediumRectangle:
      return {0, height - 250 * scale, 300 * scale, 250 * scale};
    case AdOverlay::Kind::FullScreen:
      break;
  }
  return {0, 0, width, height};
}

// Lays the choices out as one centred row. For two choices at width 1280 and scale 1 the row is
// 560 wide, with boxes starting at 360 and 660. `count` must be at least 1, since count - 1 is
// unsigned.
UiRect WidgetRenderer::choiceRect(std::size_t index, std::size_t count, float width, float height,
                                  float scale) {
  float w = 260 * scale, h = 70 * scale, gap = 40 * scale;
  float total = static_cast<float>(count) * w + static_cast<float>(count - 1) * gap;
  float x = width / 2 - total / 2 + static_cast<float>(index) * (w + gap);
  return {x, height - h - 60 * scale, w, h};
}

void WidgetRenderer::drawAds(const std::vector<AdOverlay>& ads, ImDrawList& list, float width,
                             float height, float scale, int focusedChoice) const {
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  for (const AdOverlay& ad : ads) {
    UiRect r = adRect(ad.kind, width, height, scale);
    fillRect(list, {r.x, r.y}, {r.x + r.w, r.y + r.h}, col(ad.color));
    list.AddRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, IM_COL32(40, 40, 40, 255), 0, 0, 2);
    bool full = ad.kind == AdOverlay::Kind::FullScreen;
    float titleSize = (full ? 64 : 22) * scale, detailSize = (full ? 30 : 16) * scale;
    auto centred = [&](const std::string& english, float size, float y) {
      std::string s = Translations::global().lookup(english);
      float w = font->CalcTextSizeA(size, FLT_MAX, 0, s.c_str()).x;
      list.AddText(font, size, {r.centerX() - w / 2, y}, IM_COL32(30, 30, 30, 255), s.c_str());
    };
    centred(ad.title, titleSize, r.centerY() - titleSize);
    centred(ad.detail, detailSize, r.centerY() + detailSize * 0.3f);
    // Choices belong to full-screen ads only; for other kinds `full` ends the loop at once. With
    // `focusedChoice` at -1 no index matches and no ring is drawn.
    for (std::size_t i = 0; full && i < ad.choices.size(); ++i) {
      UiRect c = choiceRect(i, ad.choices.size(), width, height, scale);
      fillRect(list, {c.x, c.y}, {c.x + c.w, c.y + c.h}, IM_COL32(60, 120, 200, 255), 8 * scale);
      float size = 28 * scale;
      std::string label = Translations::global().lookup(ad.choices[i].label);
      float lw = font->CalcTextSizeA(size, FLT_MAX, 0, label.c_str()).x;
      list.AddText(font, size, {c.centerX() - lw / 2, c.centerY() - size / 2},
                   IM_COL32(255, 255, 255, 255), label.c_str());
      if (static_cast<int>(i) == focusedChoice) drawFocus(list, c, scale);
    }
  }
}

void WidgetRenderer::drawNotice(const std::string& headline, const std::string& detail,
                                ImDrawList& list, float width, float height, float scale,
                                float fromBottom) const {
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  std::string title = Translations::global().lookup(headline);
  float titleSize = 26 * scale, detailSize = 18 * scale;
  float w = std::max(font->CalcTextSizeA(titleSize, FLT_MAX, 0, title.c_str()).x,
                     font->CalcTextSizeA(detailSize, FLT_MAX, 0, detail.c_str()).x);
  // The box follows the wider of the two texts plus a margin of 20 scaled pixels on each side, but
  // leaves at least 10 free at either side of the window.
  w = std::min(w + 40 * scale, width - 20 * scale);
  float h = titleSize + (detail.empty() ? 20 : detailSize + 30) * scale;
  UiRect r{(width - w) / 2, height - h / 2 - fromBottom * scale, w, h};
  fillRect(list, {r.x, r.y}, {r.x + r.w, r.y + r.h}, IM_COL32(20, 24, 30, 235), 10 * scale);
  auto centred = [&](const std::string& s, float size, float y, ImU32 colour) {
    float tw = font->CalcTextSizeA(size, FLT_MAX, 0, s.c_str()).x;
    // Text wider than the box starts at its left edge and runs over on the right, so its beginning
    // stays readable.
    list.AddText(font, size, {r.centerX() - std::min(tw, r.w) / 2, y}, colour, s.c_str());
  };
  centred(title, titleSize, r.y + 10 * scale, IM_COL32(255, 255, 255, 255));
  centred(detail, detailSize, r.y + 18 * scale + titleSize, IM_COL32(200, 210, 220, 255));
}

}  // namespace hh
