#pragma once
// Where every screen element of the current scene sits in the window, in drawing order.
//
// Placement rules: a Widget's rectangle is anchored to a point of its parent rectangle (the
// nearest ancestor with a Widget, or the screen) and measured in reference pixels of a 1280x720
// screen; one uniform factor, min(width / 1280, height / (720 + safeTop)), maps reference pixels
// to window pixels, and the screen's reference rectangle grows along the longer side, so elements
// anchored to an edge stay on it. The top `safeTop` reference pixels of the screen are kept clear
// (the banner ad's place): top-level elements are anchored in the safe area below it. A Widget at
// least as large as the reference screen is a screen of its own: it fills its parent's whole
// rectangle (under the banner too, so backgrounds and panels reach every edge) and anchors its
// children in the parent's safe area. Any other Widget's rectangle is also the area its children
// are anchored in. An object without a Widget fills its parent's rectangle. An object's
// local scale (x, y) scales its rectangle and its subtree about the rectangle's centre (so a
// button's ScaleTween highlight pulses on screen). Siblings draw in ascending
// `order`, then in scene order; parents before children. Only objects active in the hierarchy
// take part.

#include <vector>

#include "core/Math.h"

namespace hh {

class Button;
class Engine;
class GameObject;

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  float centerX() const { return x + w / 2; }
  float centerY() const { return y + h / 2; }
};

struct UiNode {
  GameObject* object = nullptr;
  UiRect rect;          // window pixels
  float scale = 1;      // window pixels per reference pixel at this node (fonts, corners)
  int depth = 0;        // 0 for scene roots
  bool screen = false;  // a screen-sized Widget, filling its parent edge to edge
};

class UiLayout {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  // Lays out the scene for a window of `width` x `height` pixels, keeping the top `safeTop`
  // reference pixels clear.
  void build(const Engine& engine, float width, float height, float safeTop = 0);

  // Screen elements (objects with a Widget, Text, Image, Slider, Button or Joystick) in order.
  const std::vector<UiNode>& nodes() const { return nodes_; }
  float scale() const { return scale_; }
  // The safe area in window pixels: the screen below the kept-clear band.
  UiRect safeArea() const { return safe_; }
  // The node of `object`, or nullptr when it was not laid out.
  const UiNode* find(const GameObject& object) const;

  // What a tap at (x, y) reaches: the topmost element under the point that takes pointer input
  // (a button, an image or a widget with a visible background), resolved to its own pressable
  // button or the nearest pressable button among its ancestors. nullptr when the topmost target
  // is not part of a pressable button (a panel blocks what lies under it), or nothing is there.
  Button* buttonAt(float x, float y) const;
  // The topmost node carrying a component of type `typeName` under the point, or nullptr.
  const UiNode* nodeWithTypeAt(const char* typeName, float x, float y) const;

 private:
  struct Frame {
    float ox = 0, oy = 0, sx = 1, sy = 1;  // window = o + s * reference
  };
  // A parent's rectangles in reference pixels: the one it fills, and the one its children are
  // anchored in.
  struct Area {
    UiRect fill, content;
  };
  void visit(GameObject& object, Area parent, Frame frame, int depth);

  std::vector<UiNode> nodes_;
  float scale_ = 1;
  UiRect safe_;
};

}  // namespace hh
