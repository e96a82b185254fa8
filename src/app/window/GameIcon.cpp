/*
 * Renders one fixed list of shapes in two ways: as pixels by testing sample points, and as SVG
 * text. Both walk shapes() in the same order and clip to the same frame, so a change to the list
 * reaches both pictures. Coordinates are in a 256 x 256 box with y pointing down, and draw()
 * scales its samples to that box.
 */
#include "app/window/GameIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace hh {
namespace {

struct Point {
  float x, y;
};

// One shape in a 256 x 256 box: a rounded rectangle (a = top-left, b = bottom-right, r = corner
// radius), a circle or ellipse (a = centre, b = radii), or a polygon.
struct Shape {
  enum Kind { Rect, Ellipse, Polygon } kind;
  unsigned colour;  // 0xRRGGBB
  Point a{}, b{};
  float r = 0;
  std::vector<Point> points;
};

Shape rect(unsigned c, float x0, float y0, float x1, float y1, float r) {
  return {Shape::Rect, c, {x0, y0}, {x1, y1}, r, {}};
}
Shape circle(unsigned c, float x, float y, float r) {
  return {Shape::Ellipse, c, {x, y}, {r, r}, 0, {}};
}
Shape ellipse(unsigned c, float x, float y, float rx, float ry) {
  return {Shape::Ellipse, c, {x, y}, {rx, ry}, 0, {}};
}
Shape polygon(unsigned c, std::vector<Point> points) {
  return {Shape::Polygon, c, {}, {}, 0, std::move(points)};
}

// Used only as a clip outline, so its colour is never seen. It has the same geometry as the sky,
// the first shape in the list.
const Shape kFrame = rect(0, 8, 8, 248, 248, 44);

// Order matters: later shapes cover earlier ones, so the sky comes first and the hubs follow the
// wheels. The list is built on first use and shared by later calls.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> list = {
      rect(0x8cc8f0, 8, 8, 248, 248, 44),   // sky
      circle(0xffd23f, 196, 62, 26),        // sun
      rect(0x5fa04e, 8, 176, 248, 248, 0),  // grass
      rect(0x4a8a3c, 8, 176, 248, 186, 0),  // the grass's edge
      polygon(0x8b5a2b, {{70, 104}, {78, 70}, {92, 56}, {104, 60}, {100, 76}, {112, 104}}),  // neck
      ellipse(0x8b5a2b, 100, 64, 21, 12),                                                    // head
      ellipse(0x6e4520, 116, 68, 7, 6),                                         // muzzle
      polygon(0x8b5a2b, {{84, 54}, {88, 38}, {95, 53}}),                        // ear
      polygon(0x3b2414, {{74, 104}, {84, 66}, {92, 57}, {88, 76}, {86, 104}}),  // mane
      circle(0x1e1e1e, 102, 59, 3),                                             // eye
      rect(0xf2eee4, 28, 96, 150, 172, 10),                                     // trailer
      rect(0xd9d2c1, 28, 150, 150, 160, 0),                                     // its stripe
      rect(0x3a3a3a, 148, 150, 160, 160, 0),                                    // hitch
      rect(0xd23a2c, 156, 108, 226, 172, 12),                                   // cab
      rect(0xa82a20, 156, 150, 226, 160, 0),                                    // its stripe
      rect(0xbfe3f7, 170, 118, 214, 142, 6),                                    // window
      circle(0x1e1e1e, 62, 176, 17),                                            // wheels
      circle(0x1e1e1e, 118, 176, 17),
      circle(0x1e1e1e, 196, 176, 17),
      circle(0x9a9a9a, 62, 176, 7),  // hubs
      circle(0x9a9a9a, 118, 176, 7),
      circle(0x9a9a9a, 196, 176, 7),
  };
  return list;
}

bool inside(const Shape& s, float x, float y) {
  switch (s.kind) {
    case Shape::Rect: {
      if (x < s.a.x || x > s.b.x || y < s.a.y || y > s.b.y) return false;
      // The nearest point of the rectangle shrunk by the radius; only near a corner do both axes
      // differ. In the frame, (10, 10) clamps to (52, 52), and 42² + 42² = 3528 exceeds 44² =
      // 1936, so it lies outside. With radius 0 the point clamps to itself and passes. The radius
      // must not exceed half of either side, because std::clamp needs its low bound at or below
      // its high one.
      float cx = std::clamp(x, s.a.x + s.r, s.b.x - s.r);
      float cy = std::clamp(y, s.a.y + s.r, s.b.y - s.r);
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= s.r * s.r;
    }
    case Shape::Ellipse: {
      float dx = (x - s.a.x) / s.b.x, dy = (y - s.a.y) / s.b.y;
      return dx * dx + dy * dy <= 1;
    }
    case Shape::Polygon:
      break;
  }
  // Even-odd rule: each edge crossed by a ray from the point towards larger x flips the result.
  // `j` trails `i` and starts at the last point, which closes the outline. Comparing both ends
  // with the same strict test skips horizontal edges, so the division is never by zero, and counts
  // a shared corner once.
  bool hit = false;
  for (std::size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
    Point p = s.points[i], q = s.points[j];
    if ((p.y > y) != (q.y > y) && x < p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y)) hit = !hit;
  }
  return hit;
}

// The shape's bounding box as {x0, y0, x1, y1}.
std::vector<float> bounds(const Shape& s) {
  switch (s.kind) {
    case Shape::Rect:
      return {s.a.x, s.a.y, s.b.x, s.b.y};
    case Shape::Ellipse:
      return {s.a.x - s.b.x, s.a.y - s.b.y, s.a.x + s.b.x, s.a.y + s.b.y};
    case Shape::Polygon:
      break;
  }
  std::vector<float> box{1e9f, 1e9f, -1e9f, -1e9f};
  for (Point p : s.points) {
    box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x),
           std::max(box[3], p.y)};
  }
  return box;
}

std::string hex(unsigned colour) {
  // Exactly "#", six digits and the terminator; a colour above 0xffffff would be cut short.
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", colour);
  return text;
}

std::string number(float v) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string svgElement(const Shape& s) {
  // Begins with the quote that closes the preceding attribute, so every branch below leaves its
  // last value open.
  std::string fill = "\" fill=\"" + hex(s.colour) + "\"/>";
  switch (s.kind) {
    case Shape::Rect:
      return "<rect x=\"" + number(s.a.x) + "\" y=\"" + number(s.a.y) + "\" width=\"" +
             number(s.b.x - s.a.x) + "\" height=\"" + number(s.b.y - s.a.y) + "\" rx=\"" +
             number(s.r) + fill;
    case Shape::Ellipse:
      return "<ellipse cx=\"" + number(s.a.x) + "\" cy=\"" + number(s.a.y) + "\" rx=\"" +
             number(s.b.x) + "\" ry=\"" + number(s.b.y) + fill;
    case Shape::Polygon:
      break;
  }
  std::string points;
  for (Point p : s.points)
    points += (points.empty() ? "" : " ") + number(p.x) + "," + number(p.y);
  return "<polygon points=\"" + points + fill;
}

}  // namespace

PixelImage GameIcon::draw(int size) {
  constexpr int kSamples = 4;  // per pixel and axis
  const int n = size * kSamples;
  // Box units per sample: a 16-pixel icon has 64 samples per axis, each 4 units wide.
  const float unit = 256.0f / static_cast<float>(n);
  std::vector<int> owner(static_cast<std::size_t>(n) * n, -1);  // shape index per sample
  const auto& list = shapes();
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::vector<float> box = bounds(list[i]);
    // The box only limits which samples are tried. The extra 1 on the far side allows for
    // truncation, and inside() rejects what lies beyond the shape. The limits to 0 and n - 1 keep
    // the indices within `owner`.
    int x0 = std::max(0, static_cast<int>(box[0] / unit));
    int y0 = std::max(0, static_cast<int>(box[1] / unit));
    int x1 = std::min(n - 1, static_cast<int>(box[2] / unit) + 1);
    int y1 = std::min(n - 1, static_cast<int>(box[3] / unit) + 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float px = (static_cast<float>(x) + 0.5f) * unit,
              py = (static_cast<float>(y) + 0.5f) * unit;
        // A later shape overwrites the owner, so each sample ends with the topmost shape and
        // colours are not blended between layers. The frame test cuts the square corners of the
        // grass.
        if (inside(kFrame, px, py) && inside(list[i], px, py))
          owner[y * n + x] = static_cast<int>(i);
      }
    }
  }
  PixelImage image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned r = 0, g = 0, b = 0, hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          int o = owner[(y * kSamples + sy) * n + x * kSamples + sx];
          if (o < 0) continue;
          unsigned c = list[o].colour;
          r += c >> 16 & 0xff;
          g += c >> 8 & 0xff;
          b += c & 0xff;
          ++hits;
        }
      }
      PixelImage::Rgba& p = image.data()[y * size + x];
      if (hits == 0) {
        p = {0, 0, 0, 0};
        continue;
      }
      // Colour is averaged over covered samples only, so the rim does not darken towards black;
      // coverage goes into alpha instead. With 8 of 16 samples covered, alpha is 255 * 8 / 16 =
      // 127.
      p = {static_cast<std::uint8_t>(r / hits), static_cast<std::uint8_t>(g / hits),
           static_cast<std::uint8_t>(b / hits),
           static_cast<std::uint8_t>(255 * hits / (kSamples * kSamples))};
    }
  }
  return image;
}

std::string GameIcon::svg() {
  std::string out =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 256 256\">\n  <title>Herd &amp; Haul</title>\n  <clipPath id=\"frame\">" +
      svgElement(kFrame) + "</clipPath>\n  <g clip-path=\"url(#frame)\">\n";
  // Written in list order because SVG also paints later elements on top; the clip path does the
  // work of draw()'s frame test.
  for (const Shape& s : shapes())
    out += "    " + svgElement(s) + "\n";
  return out + "  </g>\n</svg>\n";
}

}  // namespace hh
