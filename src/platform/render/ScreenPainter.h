#pragma once
// Draws Dear ImGui's draw data (the screen's widgets, texts and overlays) over the frame with
// two programs: shapes in their vertices' colours alone, and glyphs through the font atlas. A
// software renderer pays for every pixel's texture lookup, and most of the screen's pixels
// belong to plain shapes: each draw command is split into runs of triangles of one kind, drawn
// in their order, so what lies over what stays as drawn. A triangle is a shape when all its
// corners sit on the atlas's white pixel (ImGui's solid fills and, with textured lines off, its
// lines too). Blended as ImGui's own renderer blends; clipped to each command's rectangle.
//
// Needs a current OpenGL 3.3 core context and an ImGui context with its font atlas uploaded
// (the OpenGL backend's first frame does it) for its whole life.

#include <cstdint>
#include <vector>

struct ImDrawData;

namespace hh {

class ScreenPainter {
 public:
  ScreenPainter();
  ~ScreenPainter();
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;

  void draw(const ImDrawData& data);

  // Triangles of the last draw() drawn as plain shapes and through the atlas.
  int shapeTriangles() const { return shapeTriangles_; }
  int glyphTriangles() const { return glyphTriangles_; }

 private:
  // The font atlas again, its bytes in the order a software renderer's fast paths read.
  void copyAtlas();

  std::uint32_t shapes_ = 0, glyphs_ = 0;  // programs
  int shapesProjection_ = -1, glyphsProjection_ = -1, glyphsAtlas_ = -1;
  std::uint32_t vao_ = 0, vbo_ = 0, ebo_ = 0;
  int shapeTriangles_ = 0, glyphTriangles_ = 0;
  std::uint32_t atlas_ = 0;
  void* atlasOf_ = nullptr;  // ImGui's texture of the atlas atlas_ copies
};

}  // namespace hh
