/*
 * Turns ImGui's draw lists into OpenGL draws, choosing for each run of triangles between a program
 * that uses vertex colours alone and one that also samples a texture. The constructor builds both
 * programs and one vertex array, whose buffers draw() refills with each list in turn. Within a
 * command draw() walks the triangles in order, and a change of kind issues the run gathered so
 * far, so the stacking order holds.
 */
#include "render/ScreenPainter.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "render/GlProgram.h"

namespace hh {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColour;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColour;
void main() {
  vUV = aUV;
  vColour = aColour;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
})";

constexpr const char* kGlyphFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColour;
uniform sampler2D uAtlas;
out vec4 frag;
void main() { frag = vColour * texture(uAtlas, vUV); })";

// The comparison is exact, so a corner merely close to the white pixel counts as a glyph's. When
// all three corners match, the coordinate is the same across the whole triangle and a texture
// lookup could add nothing to the vertex colour.
bool onWhite(const ImDrawVert& v, ImVec2 white) {
  return v.uv.x == white.x && v.uv.y == white.y;
}

// Whether the two triangles at `at` (six indices) cover a screen-aligned rectangle: four corners
// on two columns and two rows, as ImGui makes a rectangle.
bool isRectangle(const ImDrawVert* vertices, const ImDrawIdx* at) {
  // The first corner gives the first column and row, and the first differing value fills the
  // second. Corners (10, 20) and (30, 40) leave xs as {10, 30} and ys as {20, 40}; a further
  // corner at x = 25 then fails.
  float xs[2] = {vertices[at[0]].pos.x, 0}, ys[2] = {vertices[at[0]].pos.y, 0};
  bool otherX = false, otherY = false;
  for (int i = 0; i < 6; ++i) {
    ImVec2 p = vertices[at[i]].pos;
    for (auto [value, values, other] :
         {std::tuple<float, float*, bool*>{p.x, xs, &otherX}, {p.y, ys, &otherY}}) {
      if (value == values[0]) continue;
      if (!*other) {
        values[1] = value;
        *other = true;
      } else if (value != values[1]) {
        return false;
      }
    }
  }
  // Both triangles have an area (not three corners on a line), and they share a diagonal.
  return otherX && otherY && at[0] == at[3] && at[2] == at[4];
}

}  // namespace

ScreenPainter::ScreenPainter() {
  shapes_ = linkProgram(kVertex, kVertexColourFragment);
  glyphs_ = linkProgram(kVertex, kGlyphFragment);
  shapesProjection_ = glGetUniformLocation(shapes_, "uProjection");
  glyphsProjection_ = glGetUniformLocation(glyphs_, "uProjection");
  glyphsAtlas_ = glGetUniformLocation(glyphs_, "uAtlas");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
  // bound when its pointer is set, so it has to be bound before them.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  constexpr GLsizei kStride = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
}

void ScreenPainter::copyAtlas() {
  ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  fonts.GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!pixels || width <= 0 || height <= 0) return;
  std::vector<unsigned char> bgra(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < bgra.size(); i += 4)
    std::swap(bgra[i], bgra[i + 2]);
  if (!atlas_) glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               bgra.data());
  atlasOf_ = fonts.TexID;
}

ScreenPainter::~ScreenPainter() {
  if (atlas_) glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(glyphs_);
  glDeleteProgram(shapes_);
}

void ScreenPainter::draw(const ImDrawData& data) {
  // Reset before the early return, so a frame with nothing to draw reports zero triangles instead
  // of the previous frame's.
  shapeTriangles_ = glyphTriangles_ = 0;
  auto width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  auto height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;

  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors: over an opaque target it gives a + 1 * (1 - a) = 1, so the target
  // stays opaque under translucent widgets.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column by column, maps display coordinates to clip space with y turned over. For a 1280 x 720
  // display at the origin, x from 0 to 1280 becomes -1 to 1, and y from 0 to 720 becomes 1 to -1.
  const float projection[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                                0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                                0,           1};
  // Uniforms belong to their program, so both are set up here and a later switch needs only
  // glUseProgram. shapes_ comes last because `current` starts from it.
  glUseProgram(glyphs_);
  glUniformMatrix4fv(glyphsProjection_, 1, GL_FALSE, projection);
  glUniform1i(glyphsAtlas_, 0);
  glUseProgram(shapes_);
  glUniformMatrix4fv(shapesProjection_, 1, GL_FALSE, projection);
  std::uint32_t current = shapes_;
  glActiveTexture(GL_TEXTURE0);
  ImTextureID fontAtlas = ImGui::GetIO().Fonts->TexID;
  if (fontAtlas && fontAtlas != atlasOf_) copyAtlas();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  constexpr GLenum kIndex = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  ImVec2 clipAt = data.DisplayPos, clipScale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    const ImDrawVert* vertices = list.VtxBuffer.Data;
    const ImDrawIdx* indices = list.IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) continue;  // none of the game's lists carries one
      float x0 = (cmd.ClipRect.x - clipAt.x) * clipScale.x;
      float y0 = (cmd.ClipRect.y - clipAt.y) * clipScale.y;
      float x1 = (cmd.ClipRect.z - clipAt.x) * clipScale.x;
      float y1 = (cmd.ClipRect.w - clipAt.y) * clipScale.y;
      // An empty rectangle shows nothing, and a negative size would make glScissor fail.
      if (x1 <= x0 || y1 <= y0) continue;
      // OpenGL counts rows from the bottom: in a frame 720 pixels high, a clip from y = 100 to 150
      // starts at 720 - 150 = 570.
      glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(height) - y1),
                static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D,
                    static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.TextureId)));
      // Indices count from the command's own first vertex, so 16-bit ones can reach past vertex
      // 65535 of a long list.
      auto base = static_cast<GLint>(cmd.VtxOffset);
      // Runs of one kind (shapes or glyphs; screen-aligned rectangles or other triangles), each
      // drawn by its program: a draw of rectangles alone is what a software renderer can take
      // as rectangles.
      unsigned from = 0;
      // -1 matches no real kind, so the first triangle starts a run; the flush before it is empty
      // and draws nothing.
      int kind = -1;  // bit 0: glyphs, bit 1: rectangles
      auto flush = [&](unsigned to) {
        if (to <= from) return;
        bool glyphs = (kind & 1) != 0;
        std::uint32_t program = glyphs ? glyphs_ : shapes_;
        if (program != current) glUseProgram(current = program);
        (glyphs ? glyphTriangles_ : shapeTriangles_) += static_cast<int>((to - from) / 3);
        glDrawElementsBaseVertex(
            GL_TRIANGLES, static_cast<GLsizei>(to - from), kIndex,
            reinterpret_cast<const void*>((cmd.IdxOffset + from) * sizeof(ImDrawIdx)), base);
      };
      const ImDrawIdx* at = indices + cmd.IdxOffset;
      const ImDrawVert* corners = vertices + cmd.VtxOffset;
      auto shape = [&](unsigned i) {
        return onWhite(corners[at[i]], white) && onWhite(corners[at[i + 1]], white) &&
               onWhite(corners[at[i + 2]], white);
      };
      for (unsigned i = 0; i + 2 < cmd.ElemCount;) {
        // Both halves must be of one kind, or only the first triangle is taken now. Six indices of
        // a solid rectangle give kind 2, those of a glyph's rectangle kind 3, and a lone solid
        // triangle kind 0.
        bool rect =
            i + 5 < cmd.ElemCount && isRectangle(corners, at + i) && shape(i) == shape(i + 3);
        int k = (shape(i) ? 0 : 1) | (rect ? 2 : 0);
        if (k != kind) {
          flush(i);
          from = i;
          kind = k;
        }
        i += rect ? 6 : 3;
      }
      flush(cmd.ElemCount);
    }
  }
  // glClear obeys the scissor test, so leaving it on would limit later clears to the last
  // command's rectangle.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace hh
