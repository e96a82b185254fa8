#include "render/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/GlProgram.h"
#include "render/PrimitiveMesh.h"
#include "scene/Camera.h"
#include "scene/MeshRenderer.h"
#include "scene/Model.h"
#include "scene/ParticleEmitter.h"
#include "scene/Sunlight.h"

namespace hh {
namespace {

// Column-major 4x4 matrix, as OpenGL reads it.
struct Mat4 {
  std::array<float, 16> m{};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k)
          s += at(i, k) * o.at(k, j);
        r.at(i, j) = s;
      }
    }
    return r;
  }
};

Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(fovDegrees * kDegToRad / 2);
  Mat4 p;
  p.at(0, 0) = f / aspect;
  p.at(1, 1) = f;
  p.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  p.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  p.at(3, 2) = -1;
  return p;
}

// World to eye space: the camera looks along its forward axis, which becomes OpenGL's -Z.
Mat4 view(Vec3 eye, Quat rotation) {
  Vec3 axes[3] = {rotation * Vec3::right(), rotation * Vec3::up(), -(rotation * Vec3::forward())};
  Mat4 v;
  for (int row = 0; row < 3; ++row) {
    v.at(row, 0) = axes[row].x;
    v.at(row, 1) = axes[row].y;
    v.at(row, 2) = axes[row].z;
    v.at(row, 3) = -dot(axes[row], eye);
  }
  v.at(3, 3) = 1;
  return v;
}

// Translation, rotation and scale; `normal` receives the matching normal matrix R * S^-1.
Mat4 model(Vec3 p, Quat r, Vec3 s, std::array<float, 9>& normal) {
  Vec3 cols[3] = {r * Vec3::right(), r * Vec3::up(), r * Vec3::forward()};
  float scale[3] = {s.x, s.y, s.z};
  Mat4 m;
  for (int c = 0; c < 3; ++c) {
    float inv = std::abs(scale[c]) > 1e-6f ? 1 / scale[c] : 0;
    m.at(0, c) = cols[c].x * scale[c];
    m.at(1, c) = cols[c].y * scale[c];
    m.at(2, c) = cols[c].z * scale[c];
    normal[c * 3 + 0] = cols[c].x * inv;
    normal[c * 3 + 1] = cols[c].y * inv;
    normal[c * 3 + 2] = cols[c].z * inv;
  }
  m.at(0, 3) = p.x;
  m.at(1, 3) = p.y;
  m.at(2, 3) = p.z;
  m.at(3, 3) = 1;
  return m;
}

Mat4 trs(Vec3 p, Quat r, Vec3 s) {
  std::array<float, 9> unused{};
  return model(p, r, s, unused);
}

// The normal matrix of a transform's upper 3x3 (inverse transpose), for parts under scaled
// parents.
std::array<float, 9> normalMatrix(const Mat4& m) {
  float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  float inv = std::abs(det) > 1e-12f ? 1 / det : 0;
  // Inverse transpose, column-major: column j holds row j of the inverse.
  return {(e * i - f * h) * inv, (c * h - b * i) * inv, (b * f - c * e) * inv,
          (f * g - d * i) * inv, (a * i - c * g) * inv, (c * d - a * f) * inv,
          (d * h - e * g) * inv, (b * g - a * h) * inv, (a * e - b * d) * inv};
}

// Projects every point along the sun's rays `light` (toward the sun) onto the plane y = h.
Mat4 flatten(Vec3 light, float h) {
  Mat4 m;
  float kx = light.x / light.y, kz = light.z / light.y;
  m.at(0, 0) = 1;
  m.at(0, 1) = -kx;
  m.at(0, 3) = kx * h;
  m.at(1, 3) = h;
  m.at(2, 1) = -kz;
  m.at(2, 2) = 1;
  m.at(2, 3) = kz * h;
  m.at(3, 3) = 1;
  return m;
}

// Lit per vertex (the shapes are flat-faced or smooth, so it looks the same). The haze is worked
// out per vertex too for things small beside the fog distance (across them it hardly bends), and
// per pixel for large ones, whose corners lie far apart (a road, a field): a software renderer
// pays for every instruction of the pixel shader. The per-pixel form gets HAZE_PER_PIXEL.
constexpr const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
// Per instance: the model matrix's columns, the normal matrix's columns, the material's colour.
layout(location = 3) in vec3 iX;
layout(location = 4) in vec3 iY;
layout(location = 5) in vec3 iZ;
layout(location = 6) in vec3 iAt;
layout(location = 7) in vec3 iNormalX;
layout(location = 8) in vec3 iNormalY;
layout(location = 9) in vec3 iNormalZ;
layout(location = 10) in vec4 iColour;
uniform mat4 uViewProjection;
uniform vec3 uLight;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFog;
uniform float uFogDensity;
out vec4 vColour;
#ifdef HAZE_PER_PIXEL
out vec3 vHaze;  // the way from the eye in fog distances: its square gives the haze
#endif
void main() {
  vec4 colour = iColour * aColour;
  vec3 world = mat3(iX, iY, iZ) * aPos + iAt;
  vec3 n = normalize(mat3(iNormalX, iNormalY, iNormalZ) * aNormal);
  n = faceforward(n, world - uEye, n);
  float sun = max(dot(n, uLight), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 lit = colour.rgb * (uAmbient * (0.30 + 0.25 * sky) + uSun * (0.60 * sun));
  vec3 haze = (world - uEye) * uFogDensity;
#ifdef HAZE_PER_PIXEL
  vColour = vec4(lit, colour.a);
  vHaze = haze;
#else
  vColour = vec4(mix(lit, uFog, 1.0 - exp(-dot(haze, haze))), colour.a);
#endif
  gl_Position = uViewProjection * vec4(world, 1.0);
})";

constexpr const char* kHazedFragment = R"(#version 330 core
in vec4 vColour;
in vec3 vHaze;
uniform vec3 uFog;
out vec4 frag;
void main() { frag = vec4(mix(vColour.rgb, uFog, 1.0 - exp(-dot(vHaze, vHaze))), vColour.a); })";

// Shadows: the casters flattened onto the ground along the sun's rays, one flat tint.
constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); })";

constexpr const char* kShadowFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 frag;
void main() { frag = uColor; })";

// Particles: a colour per corner, unlit and unfogged (they are drawn near the camera only).
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
uniform mat4 uMvp;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = uMvp * vec4(aPos, 1.0);
})";

// The view, drawn offscreen, copied onto the whole target by one rectangle, each pixel from the
// nearest of the view's (at a lower resolution, a block of the same colour: sharp, where a
// filtered picture blurs). A screen-aligned rectangle that only copies a picture, with no depth
// buffer and no blending, is what a software renderer draws fastest: Mesa's llvmpipe takes it on
// its linear path.
constexpr const char* kCopyVertex = R"(#version 330 core
out vec2 vAt;
const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
  vec2 p = kCorners[gl_VertexID];
  vAt = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})";
constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 vAt;
uniform sampler2D uView;
out vec4 frag;
void main() { frag = texture(uView, vAt); })";

// The sky: bands across the view above the horizon, graded by height on the screen, a colour per
// corner (see drawSky).
constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec3 aColour;
out vec4 vColour;
void main() {
  vColour = vec4(aColour, 1.0);
  gl_Position = vec4(aPos, 1.0, 1.0);  // on the far plane: only where nothing else was drawn
})";

int shapeIndex(const std::string& shape) {
  static const char* kNames[] = {"box", "sphere", "capsule", "cylinder", "plane"};
  for (int i = 0; i < 5; ++i) {
    if (shape == kNames[i]) return i;
  }
  return 0;
}

// How far below its centre an object's shape reaches, in its own units.
float halfHeight(int shape) {
  static const float kHalf[] = {0.5f, 0.5f, 1.0f, 1.0f, 0.0f};
  return kHalf[shape];
}

// Radius of the sphere around a shape in its own units (centred on the object).
float boundingRadius(int shape) {
  static const float kRadius[] = {0.87f, 0.5f, 1.0f, 1.12f, 7.08f};
  return kRadius[shape];
}

// The camera's view volume as a test of bounding spheres.
class ViewVolume {
 public:
  ViewVolume(Vec3 eye, Quat rotation, float fovY, float aspect, float nearPlane, float farPlane)
      : eye_(eye),
        right_(rotation * Vec3::right()),
        up_(rotation * Vec3::up()),
        forward_(rotation * Vec3::forward()),
        near_(nearPlane),
        far_(farPlane) {
    float halfY = fovY * kDegToRad / 2, halfX = std::atan(std::tan(halfY) * aspect);
    cosX_ = std::cos(halfX);
    sinX_ = std::sin(halfX);
    cosY_ = std::cos(halfY);
    sinY_ = std::sin(halfY);
  }
  bool sees(Vec3 centre, float radius) const {
    Vec3 d = centre - eye_;
    float depth = dot(d, forward_), x = std::abs(dot(d, right_)), y = std::abs(dot(d, up_));
    if (depth + radius < near_ || depth - radius > far_) return false;
    return cosX_ * x - sinX_ * depth <= radius && cosY_ * y - sinY_ * depth <= radius;
  }

 private:
  Vec3 eye_, right_, up_, forward_;
  float near_, far_, cosX_, sinX_, cosY_, sinY_;
};

// Triangles that cast each primitive shape's shadow: the box itself, coarse prisms and balls
// for the round ones (their shadows look the same at a glance), nothing for a plane.
std::array<std::vector<Vec3>, 5> shadowStandIns() {
  constexpr float kPi = 3.14159265f;
  auto prism = [&](float radius, float half, int sides) {
    std::vector<Vec3> out;
    for (int i = 0; i < sides; ++i) {
      float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
      float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
      Vec3 b0{radius * std::cos(a0), -half, radius * std::sin(a0)};
      Vec3 b1{radius * std::cos(a1), -half, radius * std::sin(a1)};
      Vec3 t0{b0.x, half, b0.z}, t1{b1.x, half, b1.z};
      out.insert(out.end(), {b0, t0, t1, b0, t1, b1, {0, half, 0}, t1, t0, {0, -half, 0}, b0, b1});
    }
    return out;
  };
  auto ball = [&](float radius, int segments, int rings) {
    std::vector<Vec3> out;
    auto at = [&](int ring, int segment) {
      float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
      float azimuth = 2 * kPi * static_cast<float>(segment) / static_cast<float>(segments);
      return Vec3{radius * std::sin(polar) * std::cos(azimuth), radius * std::cos(polar),
                  radius * std::sin(polar) * std::sin(azimuth)};
    };
    for (int ring = 0; ring < rings; ++ring) {
      for (int s = 0; s < segments; ++s) {
        Vec3 a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s + 1), d = at(ring + 1, s);
        out.insert(out.end(), {a, b, c, a, c, d});
      }
    }
    return out;
  };
  std::array<std::vector<Vec3>, 5> shapes;
  PrimitiveMesh box = PrimitiveMesh::build("box");
  for (const PrimitiveMesh::Vertex& v : box.vertices())
    shapes[0].push_back(v.position);
  shapes[1] = ball(0.5f, 8, 4);
  shapes[2] = prism(0.5f, 1.0f, 8);  // a capsule's shadow: its length and width
  shapes[3] = prism(0.5f, 1.0f, 8);
  return shapes;
}

struct DrawItem {
  const MeshRenderer* renderer;
  int shape;  // -1: the renderer's model
  float distance;
  float radius;  // of the sphere round it
  bool casts;    // casts a shadow on the ground
};

constexpr int kModelShape = -1;

Vec3 horizonOf(Color c) {
  return {c.r * 0.6f + 0.4f, c.g * 0.6f + 0.4f, c.b * 0.6f + 0.4f};
}

constexpr Color kGround{0.40f, 0.58f, 0.28f, 1};
constexpr float kFar = 1000.0f;
// The view ends where the haze hides all but 1 % of anything (1 - exp(-2.2^2)), this many fog
// distances away: nothing farther is drawn.
constexpr float kHazeOut = 2.2f;
// The sky is the horizon's colour up to this share of the view's height, and grades to its top
// colour above, in this many bands.
constexpr float kSkyGradeFrom = 0.35f;
constexpr int kSkyBands = 8;
// Below the horizon the sky shows only past the end of the ground, a sliver this deep (of the
// view's height) at most.
constexpr float kBelowHorizon = 0.03f;
// Things wider than this many fog distances take their haze per pixel (see kMeshVertexBody): up
// to it, the haze worked out at the corners strays from the rule by 1.6 % at most.
constexpr float kHazedWidth = 0.25f;
// Shadows are drawn for casters this near the camera (metres); farther ones fade into the fog.
constexpr float kShadowReach = 90.0f;

// One float attribute of a vertex: its location, its number of floats and its byte offset.
struct VertexAttribute {
  GLuint location;
  GLint floats;
  std::size_t offset;
};

// Makes `vao` over a new buffer `vbo` of vertices `stride` bytes apart, with `attributes`, and
// fills the buffer with `bytes` bytes from `data` (none: the buffer is filled as it is drawn).
void makeVertexArray(GLuint& vao, GLuint& vbo, GLsizei stride,
                     std::initializer_list<VertexAttribute> attributes, const void* data = nullptr,
                     std::size_t bytes = 0) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (bytes) glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  for (const VertexAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(a.offset));
  }
  glBindVertexArray(0);
}

}  // namespace

SceneRenderer::SceneRenderer() {
  program_ = linkProgram((std::string("#version 330 core") + kMeshVertexBody).c_str(),
                         kVertexColourFragment);
  hazedProgram_ = linkProgram(
      (std::string("#version 330 core\n#define HAZE_PER_PIXEL") + kMeshVertexBody).c_str(),
      kHazedFragment);
  skyProgram_ = linkProgram(kSkyVertex, kVertexColourFragment);
  copyProgram_ = linkProgram(kCopyVertex, kCopyFragment);
  glGenVertexArrays(1, &copyVao_);
  shadowProgram_ = linkProgram(kShadowVertex, kShadowFragment);
  makeVertexArray(shadowVao_, shadowVbo_, 3 * sizeof(float), {{0, 3, 0}});
  shadowShapes_ = shadowStandIns();
  particleProgram_ = linkProgram(kParticleVertex, kVertexColourFragment);
  makeVertexArray(particleVao_, particleVbo_, 7 * sizeof(float),
                  {{0, 3, 0}, {1, 4, 3 * sizeof(float)}});
  makeVertexArray(skyBandVao_, skyBandVbo_, 5 * sizeof(float),
                  {{0, 2, 0}, {1, 3, 2 * sizeof(float)}});
  glGenBuffers(1, &instanceVbo_);
  static const char* kNames[] = {"box", "sphere", "capsule", "cylinder", "plane"};
  for (int i = 0; i < kShapeCount; ++i) {
    PrimitiveMesh mesh = PrimitiveMesh::build(kNames[i]);
    Mesh& m = meshes_[i];
    const auto& v = mesh.vertices();
    makeVertexArray(m.vao, m.vbo, sizeof(PrimitiveMesh::Vertex),
                    {{0, 3, 0}, {1, 3, offsetof(PrimitiveMesh::Vertex, normal)}}, v.data(),
                    v.size() * sizeof v[0]);
    m.count = static_cast<int>(v.size());
  }
}

SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteVertexArrays(1, &m.vao);
  }
  for (auto& [model, m] : models_) {
    glDeleteBuffers(1, &m.mesh.vbo);
    glDeleteVertexArrays(1, &m.mesh.vao);
  }
  glDeleteBuffers(1, &shadowVbo_);
  glDeleteVertexArrays(1, &shadowVao_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteProgram(shadowProgram_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteProgram(particleProgram_);
  glDeleteBuffers(1, &skyBandVbo_);
  glDeleteVertexArrays(1, &skyBandVao_);
  if (target_) {
    glDeleteFramebuffers(1, &target_);
    glDeleteTextures(1, &targetColour_);
    glDeleteRenderbuffers(1, &targetDepth_);
  }
  glDeleteProgram(program_);
  glDeleteProgram(hazedProgram_);
  glDeleteProgram(skyProgram_);
  glDeleteProgram(copyProgram_);
  glDeleteVertexArrays(1, &copyVao_);
}

const SceneRenderer::ModelMesh& SceneRenderer::modelMesh(const Model& model) {
  auto found = models_.find(&model);
  if (found != models_.end()) return found->second;
  ModelMesh& m = models_[&model];
  std::vector<ModelVertex> all;
  for (const ModelPart& part : model.parts()) {
    m.parts.emplace_back(static_cast<int>(all.size()), static_cast<int>(part.vertices.size()));
    all.insert(all.end(), part.vertices.begin(), part.vertices.end());
  }
  makeVertexArray(
      m.mesh.vao, m.mesh.vbo, sizeof(ModelVertex),
      {{0, 3, 0}, {1, 3, offsetof(ModelVertex, normal)}, {2, 4, offsetof(ModelVertex, colour)}},
      all.data(), all.size() * sizeof(ModelVertex));
  m.mesh.count = static_cast<int>(all.size());
  return m;
}

const std::vector<std::vector<Vec3>>& SceneRenderer::modelShadow(const Model& model) {
  auto found = modelShadows_.find(&model);
  if (found != modelShadows_.end()) return found->second;
  std::vector<std::vector<Vec3>>& parts = modelShadows_[&model];
  for (const ModelPart& part : model.parts()) {
    parts.emplace_back();
    for (const ModelVertex& v : part.vertices)
      parts.back().push_back(v.position);
  }
  return parts;
}

void SceneRenderer::addBatches(bool merge) {
  std::size_t firstBatch = batches_.size();
  batchOf_.clear();
  for (const Piece& p : pieces_) {
    auto same = [&p](const Batch& b) {
      return b.mesh == p.mesh && b.first == p.first && b.mirror == p.mirror && b.hazed == p.hazed;
    };
    std::size_t found = batches_.size();
    if (merge) {
      auto at = std::find_if(batches_.begin() + static_cast<std::ptrdiff_t>(firstBatch),
                             batches_.end(), same);
      found = static_cast<std::size_t>(at - batches_.begin());
    } else if (batches_.size() > firstBatch && same(batches_.back())) {
      found = batches_.size() - 1;
    }
    if (found == batches_.size())
      batches_.push_back({p.mesh, p.first, p.count, p.mirror, p.hazed, 0, 0});
    ++batches_[found].instances;
    batchOf_.push_back(found);
  }
  int start = static_cast<int>(instances_.size());
  for (std::size_t b = firstBatch; b < batches_.size(); ++b) {
    batches_[b].start = start;
    start += batches_[b].instances;
    batches_[b].instances = 0;
  }
  instances_.resize(static_cast<std::size_t>(start));
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    Batch& b = batches_[batchOf_[i]];
    instances_[static_cast<std::size_t>(b.start + b.instances++)] = pieces_[i].instance;
  }
  pieces_.clear();
}

void SceneRenderer::drawBatches(std::size_t from, std::size_t to) {
  constexpr GLsizei kStride = sizeof(Instance);
  std::uint32_t current = 0;
  for (std::size_t i = from; i < to; ++i) {
    const Batch& b = batches_[i];
    std::uint32_t program = b.hazed ? hazedProgram_ : program_;
    if (program != current) glUseProgram(current = program);
    glBindVertexArray(b.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    auto at = [&](std::size_t offset) {
      return reinterpret_cast<const void*>(static_cast<std::size_t>(b.start) * sizeof(Instance) +
                                           offset);
    };
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(3 + column);
      glVertexAttribDivisor(3 + column, 1);
      glVertexAttribPointer(3 + column, 3, GL_FLOAT, GL_FALSE, kStride,
                            at(offsetof(Instance, model) + column * 3 * sizeof(float)));
    }
    for (GLuint column = 0; column < 3; ++column) {
      glEnableVertexAttribArray(7 + column);
      glVertexAttribDivisor(7 + column, 1);
      glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, kStride,
                            at(offsetof(Instance, normal) + column * 3 * sizeof(float)));
    }
    glEnableVertexAttribArray(10);
    glVertexAttribDivisor(10, 1);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Instance, colour)));
    glFrontFace(b.mirror ? GL_CCW : GL_CW);  // a mirroring scale turns faces again
    glDrawArraysInstanced(GL_TRIANGLES, b.first, b.count, b.instances);
  }
}

const Camera* SceneRenderer::activeCamera(const Engine& engine) {
  const Camera* best = nullptr;
  engine.forEachObject([&best](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const Camera* c : o.getComponents<Camera>()) {
      if (c->enabled() && (!best || c->depth > best->depth)) best = c;
    }
  });
  return best;
}

SceneRenderer::Air SceneRenderer::airOf(const Camera& camera, const Sunlight* sunlight) {
  if (!sunlight) {
    Color c = camera.clearColor;
    return {Vec3{0.35f, 0.9f, -0.25f}.normalized(),
            {1, 1, 1},
            {1, 1, 1},
            {c.r, c.g, c.b},
            horizonOf(c),
            camera.fogDistance,
            1};
  }
  auto rgb = [](Color c) { return Vec3{c.r, c.g, c.b}; };
  return {sunlight->towardsSun(),
          rgb(sunlight->color),
          rgb(sunlight->ambient),
          rgb(sunlight->skyTop),
          rgb(sunlight->horizon),
          camera.fogDistance * std::max(sunlight->haze, 0.01f),
          std::clamp(sunlight->shadow, 0.0f, 1.0f)};
}

float SceneRenderer::skyFrom(Quat rotation, float fovY, float aspect) {
  // A point of the view at (x, y), each -1..1, looks along forward + x tanX right + y tanY up;
  // the sky is where that rises (world y > 0). With the camera upright (up.y > 0) that is above
  // a line across the view; its lower end, at the left or right edge, is where the sky may start.
  Vec3 forward = rotation * Vec3::forward(), right = rotation * Vec3::right();
  Vec3 up = rotation * Vec3::up();
  float tanY = std::tan(fovY * kDegToRad / 2), tanX = tanY * aspect;
  if (up.y < 0.05f) return 0;  // rolled over or looking straight up or down: the whole view
  float lowest = 1e9f;
  for (float x : {-1.0f, 1.0f})
    lowest = std::min(lowest, -(forward.y + right.y * x * tanX) / (up.y * tanY));
  return std::clamp((lowest + 1) / 2 - kBelowHorizon, 0.0f, 1.0f);
}

void SceneRenderer::drawSky(const Air& air, float lowest) {
  if (lowest >= 1) return;
  // The view was cleared to the horizon's colour, which is the sky's up to kSkyGradeFrom of the
  // view's height: the grade above is bands of corners on the curve, graded between them.
  float from = std::max(lowest, kSkyGradeFrom);
  skyVertices_.clear();
  auto row = [&](int r) {
    float height = from + (1 - from) * static_cast<float>(r) / kSkyBands;
    float t = std::clamp((height - kSkyGradeFrom) / (1 - kSkyGradeFrom), 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);
    Vec3 c = air.horizon + (air.skyTop - air.horizon) * t;
    return std::array<float, 4>{height * 2 - 1, c.x, c.y, c.z};
  };
  for (int r = 0; r < kSkyBands; ++r) {
    auto [y0, r0, g0, b0] = row(r);
    auto [y1, r1, g1, b1] = row(r + 1);
    skyVertices_.insert(skyVertices_.end(),
                        {-1, y0, r0, g0, b0, 1, y0, r0, g0, b0, 1,  y1, r1, g1, b1,
                         -1, y0, r0, g0, b0, 1, y1, r1, g1, b1, -1, y1, r1, g1, b1});
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  glBindVertexArray(skyBandVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyBandVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyVertices_.size() * sizeof(float)),
               skyVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyVertices_.size() / 5));
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void SceneRenderer::drawParticles(const std::vector<const ParticleEmitter*>& emitters,
                                  const float* viewProjection, Vec3 eye, Vec3 right, Vec3 up) {
  particleVertices_.clear();
  for (const ParticleEmitter* e : emitters) {
    for (const ParticleEmitter::Particle& p : e->particles()) {
      Color c = e->colorOf(p);
      const float near = e->nearScale((p.position - eye).length());
      c.a *= near;
      if (c.a <= 0.004f) continue;
      float half = e->sizeOf(p) / 2 * near;
      Vec3 across = right * half, along = up * half, centre = p.position;
      // A streak: the square drawn out along the way it moves, as wide as it is, turned to face
      // the camera round that way.
      Vec3 trail = p.velocity * e->stretch;
      Vec3 side = cross(trail, eye - centre);
      if (e->stretch > 0 && side.length() > 1e-6f) {
        across = side.normalized() * half;
        along = trail * 0.5f + trail.normalized() * half;
        centre = p.position - trail * 0.5f;
      }
      Vec3 a = centre - across - along, b = centre + across - along;
      Vec3 d = centre - across + along, f = centre + across + along;
      for (Vec3 v : {a, b, f, a, f, d})
        particleVertices_.insert(particleVertices_.end(), {v.x, v.y, v.z, c.r, c.g, c.b, c.a});
    }
  }
  drawnParticles_ = static_cast<int>(particleVertices_.size() / 42);
  if (particleVertices_.empty()) return;
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(glGetUniformLocation(particleProgram_, "uMvp"), 1, GL_FALSE, viewProjection);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
               particleVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / 7));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::prepareTexture(std::uint32_t& texture, std::pair<int, int>& size, int width,
                                   int height) {
  if (texture && size == std::pair{width, height}) return;
  if (!texture) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  size = {width, height};
}

void SceneRenderer::prepareTarget(int width, int height) {
  if (target_ && targetSize_ == std::pair{width, height}) return;
  if (!target_) {
    glGenFramebuffers(1, &target_);
    glGenRenderbuffers(1, &targetDepth_);
  }
  prepareTexture(targetColour_, targetSize_, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetColour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            targetDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::drawView(const Engine& engine, int width, int height, float viewScale) {
  int scaledWidth = static_cast<int>(std::lround(static_cast<float>(width) * viewScale));
  int scaledHeight = static_cast<int>(std::lround(static_cast<float>(height) * viewScale));
  if (viewScale >= 0.999f || scaledWidth < 16 || scaledHeight < 16) {
    scaledWidth = width;
    scaledHeight = height;
  }
  viewDrawn_ = false;
  const Camera* camera = activeCamera(engine);
  if (!camera) {
    drawScene(engine, nullptr, width, height);
    return;
  }
  prepareTarget(scaledWidth, scaledHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  drawScene(engine, camera, scaledWidth, scaledHeight);
  glDisable(GL_SCISSOR_TEST);
  glFlush();
  viewDrawn_ = true;
  windowSize_ = {width, height};
}

void SceneRenderer::showView() {
  if (!viewDrawn_) return;
  viewDrawn_ = false;
  auto [width, height] = windowSize_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glUseProgram(copyProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targetColour_);
  glBindVertexArray(copyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

void SceneRenderer::drawScene(const Engine& engine, const Camera* camera, int width, int height) {
  drawn_ = 0;
  drawnParticles_ = 0;
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  if (!camera || width <= 0 || height <= 0) {
    glClearColor(0.12f, 0.13f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return;
  }

  // A software renderer pays for every pixel it shades: opaque shapes go nearest first, so
  // hidden ones fail the depth test before shading, and the horizon's ground and the sky only
  // fill what is left.
  const Transform& eyeT = camera->gameObject().transform();
  Vec3 eye = eyeT.position();
  float fov = std::clamp(camera->fieldOfView, 5.0f, 170.0f);
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  float nearPlane = std::clamp(camera->nearClip, 0.01f, kFar / 2);
  ViewVolume volume(eye, eyeT.rotation(), fov, aspect, nearPlane, kFar);

  std::vector<DrawItem> opaque, blended;
  std::vector<const ParticleEmitter*> emitters;
  float lowest = 1e9f;
  // The ground shadows fall on: the top of the widest flat thing (the level's ground plane).
  float groundTop = 0, widest = -1;
  const Sunlight* sunlight = nullptr;
  const Transform* ground = nullptr;       // that thing's place
  float groundHalfX = 0, groundHalfZ = 0;  // and its half extents, in its own axes
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (!sunlight) {
      if (const Sunlight* l = o.getComponent<Sunlight>(); l && l->enabled()) sunlight = l;
    }
    for (const ParticleEmitter* e : o.getComponents<ParticleEmitter>()) {
      if (e->enabled() && !e->particles().empty() &&
          distance(o.transform().position(), eye) < kShadowReach)
        emitters.push_back(e);
    }
    for (const MeshRenderer* r : o.getComponents<MeshRenderer>()) {
      if (!r->enabled()) continue;
      const Model* m = r->model();
      int shape = m ? kModelShape : shapeIndex(r->shape);
      Vec3 p = o.transform().position();
      Vec3 s = o.transform().lossyScale();
      float below = m ? m->depthBelowOrigin() : halfHeight(shape);
      lowest = std::min(lowest, p.y - below * std::abs(s.y));
      float thickness = m ? 1e9f : 2 * halfHeight(shape) * std::abs(s.y);
      float footprint = std::abs(s.x * s.z) * (shape == kPlane ? 100.0f : 1.0f);
      if (thickness < 0.3f && footprint > widest) {
        widest = footprint;
        groundTop = p.y + thickness / 2;
        ground = &o.transform();
        float half = shape == kPlane ? 5.0f : 0.5f;  // a plane is 10 units across, a box 1
        groundHalfX = half * std::abs(s.x);
        groundHalfZ = half * std::abs(s.z);
      }
      float reach = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
      float radius = (m ? m->radius() : boundingRadius(shape)) * reach;
      if (!volume.sees(p, radius)) continue;
      // Flat things (roads, markings, planes) lie on the ground and cast nothing.
      bool casts = m || (shape != kPlane && 2 * halfHeight(shape) * std::abs(s.y) > 0.12f);
      DrawItem item{r, shape, distance(p, eye), radius, casts};
      (r->color().a < 0.999f ? blended : opaque).push_back(item);
    }
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The view turns the left-handed world into OpenGL's right-handed eye space, a mirror: outer
  // faces, counter-clockwise in the meshes, reach the screen clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const Air air = airOf(*camera, sunlight);
  const Vec3 sun = air.towardsSun, fog = air.horizon;
  glClearColor(air.horizon.x, air.horizon.y, air.horizon.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glUseProgram(program_);
  float farPlane = std::clamp(kHazeOut * air.fogDistance, std::max(10.0f, nearPlane * 2), kFar);
  Mat4 vp = perspective(fov, aspect, nearPlane, farPlane) * view(eye, eyeT.rotation());
  auto beyond = [farPlane](const DrawItem& item) { return item.distance - item.radius > farPlane; };
  opaque.erase(std::remove_if(opaque.begin(), opaque.end(), beyond), opaque.end());
  blended.erase(std::remove_if(blended.begin(), blended.end(), beyond), blended.end());
  for (std::uint32_t program : {hazedProgram_, program_}) {
    glUseProgram(program);
    glUniform3f(glGetUniformLocation(program, "uLight"), sun.x, sun.y, sun.z);
    glUniform3f(glGetUniformLocation(program, "uSun"), air.sun.x, air.sun.y, air.sun.z);
    glUniform3f(glGetUniformLocation(program, "uAmbient"), air.ambient.x, air.ambient.y,
                air.ambient.z);
    glUniform3f(glGetUniformLocation(program, "uEye"), eye.x, eye.y, eye.z);
    glUniform3f(glGetUniformLocation(program, "uFog"), fog.x, fog.y, fog.z);
    glUniform1f(glGetUniformLocation(program, "uFogDensity"),
                1.0f / std::max(air.fogDistance, 1.0f));
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, vp.m.data());
  }
  glVertexAttrib4f(2, 1, 1, 1, 1);  // the primitive shapes' vertex colour: their material tints

  // Each part of a model: its rest pose under its parent's, turned by the renderer's pose.
  std::vector<Mat4> partMatrices;
  auto placeParts = [&](const MeshRenderer& r, const Mat4& root) {
    const auto& parts = r.model()->parts();
    partMatrices.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const ModelPart& part = parts[i];
      Mat4 local =
          trs(part.translation, part.rotation * r.partRotation(static_cast<int>(i)), part.scale);
      partMatrices[i] =
          (part.parent < 0 ? root : partMatrices[static_cast<std::size_t>(part.parent)]) * local;
    }
  };
  auto piece = [&](const Mesh& mesh, int first, int count, const Mat4& m,
                   const std::array<float, 9>& normal, Color c, bool mirror, bool hazed) {
    Piece p{&mesh, first, count, mirror, hazed, {}};
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 3; ++row)
        p.instance.model[static_cast<std::size_t>(col * 3 + row)] = m.at(row, col);
    }
    p.instance.normal = normal;
    p.instance.colour = {c.r, c.g, c.b, c.a};
    pieces_.push_back(p);
  };
  auto shapePiece = [&](int shape, Vec3 p, Quat r, Vec3 s, Color c, bool hazed) {
    std::array<float, 9> normal{};
    Mat4 m = model(p, r, s, normal);
    piece(meshes_[static_cast<std::size_t>(shape)], 0,
          meshes_[static_cast<std::size_t>(shape)].count, m, normal, c, s.x * s.y * s.z < 0, hazed);
  };
  // Whether a thing this wide takes its haze per pixel.
  float hazedFrom = kHazedWidth * air.fogDistance;
  auto itemPieces = [&](const DrawItem& item) {
    const Transform& t = item.renderer->gameObject().transform();
    Vec3 s = t.lossyScale();
    bool hazed = 2 * item.radius > hazedFrom;
    if (item.shape == kModelShape) {
      const ModelMesh& mesh = modelMesh(*item.renderer->model());
      placeParts(*item.renderer, trs(t.position(), t.rotation(), s));
      Color tint = item.renderer->color();
      for (std::size_t i = 0; i < partMatrices.size(); ++i) {
        auto [first, count] = mesh.parts[i];
        if (count == 0) continue;
        piece(mesh.mesh, first, count, partMatrices[i], normalMatrix(partMatrices[i]), tint,
              s.x * s.y * s.z < 0, hazed);
      }
    } else {
      shapePiece(item.shape, t.position(), t.rotation(), s, item.renderer->color(), hazed);
    }
    ++drawn_;
  };

  // Every caster within kShadowReach flattened onto the ground, darkening each pixel once (the
  // stencil counts). The flattened triangles are gathered on the CPU into one buffer and drawn
  // at once: a software renderer pays per draw, and a shadow is a handful of triangles; the
  // round shapes cast through coarser stand-ins.
  auto drawShadows = [&](const std::vector<DrawItem>& casters, const Mat4& flat) {
    shadowVertices_.clear();
    auto cast = [&](const Mat4& m, const std::vector<Vec3>& corners) {
      Mat4 t = flat * m;
      for (Vec3 v : corners) {
        shadowVertices_.push_back(t.at(0, 0) * v.x + t.at(0, 1) * v.y + t.at(0, 2) * v.z +
                                  t.at(0, 3));
        shadowVertices_.push_back(t.at(1, 0) * v.x + t.at(1, 1) * v.y + t.at(1, 2) * v.z +
                                  t.at(1, 3));
        shadowVertices_.push_back(t.at(2, 0) * v.x + t.at(2, 1) * v.y + t.at(2, 2) * v.z +
                                  t.at(2, 3));
      }
    };
    for (const DrawItem& item : casters) {
      if (!item.casts || item.distance > kShadowReach) continue;
      const Transform& t = item.renderer->gameObject().transform();
      if (item.shape == kModelShape) {
        const Model& model = *item.renderer->model();
        placeParts(*item.renderer, trs(t.position(), t.rotation(), t.lossyScale()));
        const std::vector<std::vector<Vec3>>& parts = modelShadow(model);
        for (std::size_t i = 0; i < partMatrices.size(); ++i)
          cast(partMatrices[i], parts[i]);
      } else {
        cast(trs(t.position(), t.rotation(), t.lossyScale()),
             shadowShapes_[static_cast<std::size_t>(item.shape)]);
      }
    }
    if (shadowVertices_.empty()) return;
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(glGetUniformLocation(shadowProgram_, "uMvp"), 1, GL_FALSE, vp.m.data());
    glUniform4f(glGetUniformLocation(shadowProgram_, "uColor"), 0.05f, 0.08f, 0.12f,
                0.38f * air.shadow);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVertices_.size() * sizeof(float)),
                 shadowVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVertices_.size() / 3));
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glUseProgram(program_);
  };

  // Every instance of the frame goes up in one buffer: the opaque ones as one batch per mesh
  // (each batch nearest first, the batches in the order of their nearest), then the ground,
  // then the blended ones farthest first.
  std::sort(opaque.begin(), opaque.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(blended.begin(), blended.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  instances_.clear();
  batches_.clear();
  for (const DrawItem& item : opaque)
    itemPieces(item);
  addBatches(true);
  bool anything = !opaque.empty() || !blended.empty();
  if (anything) {
    // The horizon's ground lies under everything, out to the end of the view. Under the widest
    // flat thing (the level's land) it is hidden, yet a software renderer would still test every
    // pixel of it: where that thing lies level, the ground is four strips round it instead.
    float y = lowest - 0.05f;
    Quat turn = ground ? ground->rotation() : Quat::identity();
    if (ground && dot(turn * Vec3::up(), Vec3::up()) > 0.9999f) {
      Vec3 centre = ground->position();
      float hx = groundHalfX, hz = groundHalfZ;
      float outer = std::max(hx, hz) + farPlane +
                    std::hypot(eye.x - centre.x, eye.z - centre.z);  // past the view's end
      // Each strip: its centre and half extents in the land's axes.
      const float strips[4][4] = {{0, (hz + outer) / 2, outer, (outer - hz) / 2},
                                  {0, -(hz + outer) / 2, outer, (outer - hz) / 2},
                                  {(hx + outer) / 2, 0, (outer - hx) / 2, hz},
                                  {-(hx + outer) / 2, 0, (outer - hx) / 2, hz}};
      for (const auto& strip : strips) {
        Vec3 at = centre + turn * Vec3{strip[0], 0, strip[1]};
        shapePiece(kPlane, {at.x, y, at.z}, turn, {strip[2] / 5, 1, strip[3] / 5}, kGround, true);
      }
    } else {
      shapePiece(kPlane, {eye.x, y, eye.z}, Quat::identity(), {300, 1, 300}, kGround, true);
    }
    addBatches(false);
  }
  std::size_t groundBatches = batches_.size();
  for (const DrawItem& item : blended)
    itemPieces(item);
  addBatches(false);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);

  drawBatches(0, groundBatches);
  if (anything && air.shadow > 0) {
    // Just above the ground and the markings on it (roads' lines lie 4 cm up).
    drawShadows(opaque, flatten(sun, (widest > 0 ? groundTop : lowest) + 0.045f));
  }
  drawSky(air, skyFrom(eyeT.rotation(), fov, aspect));
  glUseProgram(program_);
  glEnable(GL_CULL_FACE);
  if (!blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(groundBatches, batches_.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  drawParticles(emitters, vp.m.data(), eye, eyeT.rotation() * Vec3::right(),
                eyeT.rotation() * Vec3::up());
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

}  // namespace hh
