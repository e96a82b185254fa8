/*
 * Flattens the scene's object tree into a list of window rectangles and answers pointer queries
 * from it. build() derives the scale and starts visit() at each root; visit() works out an
 * object's area and frame, appends its node and hands both on to the children. Later nodes lie
 * over earlier ones, so the pointer queries search backwards. Pointers to nodes last until the
 * next build().
 */
#include "render/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Component.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace hh {
namespace {

bool hasType(const GameObject& o, const char* typeName) {
  for (const auto& c : o.components()) {
    if (c->type().name == typeName) return true;
  }
  return false;
}

bool isScreenElement(const GameObject& o) {
  return o.getComponent<Widget>() || o.getComponent<Text>() || o.getComponent<Image>() ||
         o.getComponent<Slider>() || o.getComponent<Button>() || hasType(o, "Joystick");
}

// An element that stops a tap from reaching what lies under it.
bool takesPointer(const GameObject& o) {
  if (o.getComponent<Button>() || hasType(o, "Joystick")) return true;
  // A disabled or fully transparent image lets taps through, unless a Widget's background on the
  // same object stops them.
  if (const Image* image = o.getComponent<Image>();
      image && image->enabled() && image->color.a > 0) {
    return true;
  }
  const Widget* w = o.getComponent<Widget>();
  return w && w->background.a > 0;
}

std::vector<GameObject*> drawingOrder(const std::vector<GameObject*>& children) {
  std::vector<GameObject*> sorted = children;
  // Equal orders keep scene order, and no Widget counts as 0: orders 2, none, -1 draw as -1, none,
  // 2.
  std::stable_sort(sorted.begin(), sorted.end(), [](GameObject* a, GameObject* b) {
    const Widget* wa = a->getComponent<Widget>();
    const Widget* wb = b->getComponent<Widget>();
    return (wa ? wa->order : 0) < (wb ? wb->order : 0);
  });
  return sorted;
}

}  // namespace

void UiLayout::build(const Engine& engine, float width, float height, float safeTop) {
  nodes_.clear();
  safeTop = std::max(0.0f, safeTop);
  // A 1280 x 720 window with safeTop 80 gives min(1, 720 / 800) = 0.9, leaving 720 reference
  // pixels below the band. The lower bound keeps the divisions by scale_ finite for an empty
  // window.
  scale_ =
      std::max(0.01f, std::min(width / kReferenceWidth, height / (kReferenceHeight + safeTop)));
  UiRect screen{0, 0, width / scale_, height / scale_};
  UiRect safe{0, safeTop, screen.w, screen.h - safeTop};
  safe_ = {0, safeTop * scale_, width, height - safeTop * scale_};
  Frame frame{0, 0, scale_, scale_};
  for (GameObject* root : drawingOrder(engine.roots()))
    visit(*root, {screen, safe}, frame, 0);
}

void UiLayout::visit(GameObject& object, Area parent, Frame frame, int depth) {
  if (!object.activeInHierarchy()) return;
  Area area = parent;
  const Widget* w = object.getComponent<Widget>();
  bool screen = w && w->size.x >= kReferenceWidth && w->size.y >= kReferenceHeight;
  if (w && !screen) {
    const UiRect& in = parent.content;
    // In a parent spanning 0 to 1280, anchor 1, offset -100 and size 120 put the centre at 1180
    // and the edges at 1120 and 1240.
    float cx = in.x + w->anchor.x * in.w + w->offset.x;
    float cy = in.y + w->anchor.y * in.h + w->offset.y;
    area.fill = area.content = {cx - w->size.x / 2, cy - w->size.y / 2, w->size.x, w->size.y};
  }
  const UiRect& ref = area.fill;
  Vec3 local = object.transform().localScale();
  float kx = local.x, ky = local.y;
  if (kx != 1 || ky != 1) {
    // Scale the frame about the rectangle's centre: o' = o + s c (1 - k), s' = s k.
    frame.ox += frame.sx * ref.centerX() * (1 - kx);
    frame.oy += frame.sy * ref.centerY() * (1 - ky);
    // Changed after the origin, which needs the old factor. With o = 0, s = 1, c = 100 and k = 2,
    // o becomes -100 and the centre still lands on -100 + 2 * 100 = 100.
    frame.sx *= kx;
    frame.sy *= ky;
  }
  if (isScreenElement(object)) {
    UiNode node;
    node.object = &object;
    float x0 = frame.ox + frame.sx * ref.x, x1 = frame.ox + frame.sx * (ref.x + ref.w);
    float y0 = frame.oy + frame.sy * ref.y, y1 = frame.oy + frame.sy * (ref.y + ref.h);
    // A negative scale swaps the edges; ordering them keeps width and height from going negative,
    // which contains() relies on.
    node.rect = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    node.scale = std::min(std::abs(frame.sx), std::abs(frame.sy));
    node.depth = depth;
    node.screen = screen;
    nodes_.push_back(node);
  }
  for (GameObject* child : drawingOrder(object.children()))
    visit(*child, area, frame, depth + 1);
}

const UiNode* UiLayout::find(const GameObject& object) const {
  for (const UiNode& n : nodes_) {
    if (n.object == &object) return &n;
  }
  return nullptr;
}

Button* UiLayout::buttonAt(float x, float y) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (!it->rect.contains(x, y) || !takesPointer(*it->object)) continue;
    for (GameObject* o = it->object; o; o = o->parent()) {
      if (Button* b = o->getComponent<Button>()) return b->canBePressed() ? b : nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

// Unlike in buttonAt(), an element lying on top does not block the search.
const UiNode* UiLayout::nodeWithTypeAt(const char* typeName, float x, float y) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (it->rect.contains(x, y) && hasType(*it->object, typeName)) return &*it;
  }
  return nullptr;
}

}  // namespace hh
