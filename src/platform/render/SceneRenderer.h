#pragma once
// Draws the 3D scene with OpenGL 3.3: every enabled MeshRenderer on an object active in the
// hierarchy, as its primitive shape in the colour of its first material (read every frame, so
// colour changes show at once), lit by a sun and a sky light, seen from the enabled camera
// (active in the hierarchy) with the highest depth. Behind the scene: a sky graded from the
// camera's clear colour, a ground that reaches the horizon just under the lowest renderer, and
// distance fog in the horizon's colour. A scene's Sunlight, when one is enabled, gives the
// sun's place and colour, the sky's light, the sky's colours, the haze and the shadows' shade.
// Colours with alpha below 1 are blended after the opaque ones, farthest first. Faces are drawn
// from outside only (a plane from above), and renderers outside the camera's view are skipped. With
// no camera the frame is cleared to a dark grey. The particles of every enabled emitter near the
// camera are drawn last, blended, as squares facing the camera, all in one draw.
//
// The view is drawn into an offscreen picture with its own depth and stencil buffers, at the
// target's size or at a lower internal resolution (a fraction of it), and copied onto the
// target, each pixel from the nearest of the view's (spread on the processor when scaled, see
// upscaleNearest): the screen's widgets, drawn afterwards, stay at full resolution while the
// scene costs fewer pixels, and the target itself needs no depth buffer.
//
// Needs a current OpenGL 3.3 core context for its whole life.

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/Math.h"

namespace hh {

class Camera;
class Engine;
class MeshRenderer;
class Model;
class ParticleEmitter;
class Sunlight;

// Spreads a `fromWidth` x `fromHeight` picture over `width` x `height` pixels, each taking the
// source pixel under its centre (nearest, no filtering), rows in the same order.
void upscaleNearest(const std::uint32_t* from, int fromWidth, int fromHeight, std::uint32_t* to,
                    int width, int height);

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the view for the default framebuffer, `width` x `height` pixels; below 1, `viewScale`
  // draws the scene at that fraction of the size, to be scaled up. The driver may go on drawing
  // it (a software renderer on threads of its own) while the caller does other work until
  // showView(), which puts it onto the default framebuffer and leaves depth test, blending and
  // culling off.
  void drawView(const Engine& engine, int width, int height, float viewScale = 1);
  void showView();

  // The camera the scene is drawn from, or nullptr.
  static const Camera* activeCamera(const Engine& engine);
  // Renderers drawn by the last drawView() (in view), ground excluded.
  int drawnMeshes() const { return drawn_; }
  // Particles drawn by the last drawView().
  int drawnParticles() const { return drawnParticles_; }

 private:
  enum Shape { kBox, kSphere, kCapsule, kCylinder, kPlane, kShapeCount };
  struct Mesh {
    std::uint32_t vao = 0, vbo = 0;
    int count = 0;
  };
  // A model's vertices in one buffer, each part a range of it.
  struct ModelMesh {
    Mesh mesh;
    std::vector<std::pair<int, int>> parts;  // first vertex, count
  };
  // One drawn copy of a mesh (or a range of it): where, how turned, in which colour.
  struct Instance {
    std::array<float, 12> model;  // the model matrix's columns, without the last row
    std::array<float, 9> normal;  // the normal matrix's columns
    std::array<float, 4> colour;
  };
  struct Piece {
    const Mesh* mesh;
    int first, count;
    bool mirror;
    bool hazed;  // its haze per pixel
    Instance instance;
  };
  // Copies of one mesh range drawn by one call: instances_[start, start + instances).
  struct Batch {
    const Mesh* mesh;
    int first, count;
    bool mirror;
    bool hazed;
    int start, instances;
  };
  // Moves the pieces gathered so far into instances_ as batches: with `merge`, one per mesh
  // range in the order each first appears, else one per run of the same range.
  void addBatches(bool merge);
  void drawBatches(std::size_t from, std::size_t to);
  const ModelMesh& modelMesh(const Model& model);
  // Each part's triangle corners, for its shadow.
  const std::vector<std::vector<Vec3>>& modelShadow(const Model& model);
  // The frame's light and air: the scene's Sunlight, or a clear noon under the camera's colour.
  struct Air {
    Vec3 towardsSun, sun, ambient, skyTop, horizon;
    float fogDistance, shadow;
  };
  static Air airOf(const Camera& camera, const Sunlight* sunlight);
  // The share of the view's height (0 at the bottom) below which no sky can show: a little under
  // the horizon, seen from a camera turned by `rotation`.
  static float skyFrom(Quat rotation, float fovY, float aspect);
  // The sky over what is not drawn, from `lowest` of the view's height up.
  void drawSky(const Air& air, float lowest);
  // Every particle of `emitters` as a square facing the camera (a streak along its motion for
  // an emitter that stretches them), in one draw.
  void drawParticles(const std::vector<const ParticleEmitter*>& emitters,
                     const float* viewProjection, Vec3 eye, Vec3 right, Vec3 up);
  // `camera` null: the target cleared to a dark grey.
  void drawScene(const Engine& engine, const Camera* camera, int width, int height);
  // A picture `width` x `height` to draw into or copy from, (re)made at that size.
  static void prepareTexture(std::uint32_t& texture, std::pair<int, int>& size, int width,
                             int height);
  // The offscreen target the view is drawn into, with depth and stencil buffers.
  void prepareTarget(int width, int height);

  // The meshes' programs: haze per vertex, and per pixel.
  std::uint32_t program_ = 0, hazedProgram_ = 0, skyProgram_ = 0, shadowProgram_ = 0;
  std::uint32_t skyBandVao_ = 0, skyBandVbo_ = 0;
  std::vector<float> skyVertices_;  // this frame's sky: position and colour
  std::map<const Model*, ModelMesh> models_;
  std::map<const Model*, std::vector<std::vector<Vec3>>> modelShadows_;
  std::array<std::vector<Vec3>, kShapeCount> shadowShapes_;
  std::uint32_t shadowVao_ = 0, shadowVbo_ = 0;
  std::vector<float> shadowVertices_;  // this frame's flattened casters
  std::uint32_t particleProgram_ = 0, particleVao_ = 0, particleVbo_ = 0;
  std::vector<float> particleVertices_;  // this frame's particles: position and colour
  int drawnParticles_ = 0;
  std::array<Mesh, kShapeCount> meshes_{};
  std::uint32_t instanceVbo_ = 0;
  std::vector<Piece> pieces_;
  std::vector<std::size_t> batchOf_;
  std::vector<Instance> instances_;  // this frame's, batch after batch
  std::vector<Batch> batches_;
  int drawn_ = 0;
  std::uint32_t target_ = 0, targetColour_ = 0, targetDepth_ = 0;
  std::uint32_t fullColour_ = 0;  // a scaled view spread over the window's pixels
  std::pair<int, int> targetSize_, fullSize_;
  // What drawView() left for showView(): the window's size and the view's, none without a camera.
  std::pair<int, int> windowSize_, viewSize_;
  bool viewDrawn_ = false;
  std::uint32_t copyProgram_ = 0, copyVao_ = 0;
  // A scaled view read back, and spread over the window's pixels.
  std::vector<std::uint32_t> viewPixels_, windowPixels_;
};

}  // namespace hh
