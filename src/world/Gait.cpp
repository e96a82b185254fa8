/*
 * Turns the distance an object covers and the clip it plays into rotations of its model's parts.
 * Each drawn frame refreshes the cached lookups if needed, measures the movement since the last
 * one, advances the leg cycle and its strength, and then adds the rear and kick poses on top.
 * State carried between frames (last position, phase, amount, clip time) makes the result depend
 * on every earlier call.
 */
#include "world/Gait.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"
#include "scene/Animation.h"
#include "scene/MeshRenderer.h"
#include "scene/Model.h"

namespace hh {
namespace {

constexpr float kPi = 3.14159265358979f;

// Most parts of most animals are at rest most of the time: no trigonometry for a zero angle.
Quat pitch(float degrees) {
  return degrees == 0 ? Quat::identity() : Quat::axisAngle(Vec3::right(), degrees);
}

Quat yaw(float degrees) {
  return degrees == 0 ? Quat::identity() : Quat::axisAngle(Vec3::up(), degrees);
}

}  // namespace

void Gait::findParts(const Model& model) {
  model_ = &model;
  body_ = model.find("Body");
  // A person's legs and arms swing in the same diagonal pairs as four legs.
  const char* legs[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
  const char* limbs[] = {"LegL", "LegR", "ArmL", "ArmR"};
  // "LegFL" alone decides which set of names is used; the two sets are never mixed.
  bool fourLegged = model.find(legs[0]) >= 0;
  for (int i = 0; i < 4; ++i)
    legs_[i] = model.find(fourLegged ? legs[i] : limbs[i]);
  head_ = model.find("Head");
  tail_ = model.find("Tail");
}

const Animation* Gait::clipSource() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (const Animation* a = o->getComponent<Animation>()) return a;
  }
  return nullptr;
}

void Gait::beforeDraw() {
  // `structureSeen_` starts at the largest 64-bit value, so the first call does the lookups.
  if (std::uint64_t structure = engine().structureVersion(); structure != structureSeen_) {
    structureSeen_ = structure;
    renderer_ = gameObject().getComponent<MeshRenderer>();
    animation_ = clipSource();
  }
  MeshRenderer* renderer = renderer_;
  if (!renderer || !renderer->model()) return;
  if (renderer->model() != model_) findParts(*renderer->model());
  float dt = engine().time().deltaTime;
  Transform& t = transform();
  Vec3 now = t.position();
  // The first frame counts as no movement; otherwise the distance from the origin would pass for a
  // huge step.
  Vec3 moved = placed_ ? now - last_ : Vec3{};
  last_ = now;
  placed_ = true;
  if (dt <= 0) return;

  float travelled = std::sqrt(moved.x * moved.x + moved.z * moved.z);
  float scale = std::max(std::abs(t.lossyScale().y), 0.05f);
  bool walking = travelled / dt > 0.15f * scale;
  // At scale 1 and stride 1.6, moving 0.4 m adds a quarter cycle, pi/2. The floor of 0.05 on
  // `scale` keeps a flattened object from dividing by zero.
  phase_ = std::fmod(phase_ + travelled / (stride * scale) * 2 * kPi, 2 * kPi);
  // A 1/60 s frame closes a tenth of the gap; the cap at 1 stops a long frame from overshooting.
  float settle = std::min(1.0f, dt * 6);
  amount_ += ((walking ? 1.0f : 0.0f) - amount_) * settle;
  // Easing alone only approaches 0. Exactly 0 gives zero angles, for which `pitch` and `yaw` skip
  // the trigonometry.
  if (!walking && amount_ < 0.01f) amount_ = 0;

  const Animation* animation = animation_;
  static const std::string kNoClip;
  const std::string& clip = animation ? animation->clip : kNoClip;
  int plays = animation ? animation->playCount() : 0;
  // The play count also restarts the pose when the same clip is played again.
  if (clip != clip_ || plays != plays_) {
    clipTime_ = 0;
    clip_ = clip;
  }
  plays_ = plays;
  clipTime_ += dt;
  float rear = clip_ == "Up" ? std::min(1.0f, clipTime_ / 0.35f) : 0.0f;
  // Half a sine wave: 0 at the start, 1 at 0.3 s, back to 0 at 0.6 s.
  float kick = clip_ == "Kick" && clipTime_ < 0.6f ? std::sin(kPi * clipTime_ / 0.6f) : 0.0f;

  float s = amount_ == 0 ? 0.0f : std::sin(phase_) * swing * amount_;
  float front = -55 * rear, back = 70 * kick;
  // The order must match `legs_`: front pair first, then back pair. Entries 0 and 3 share a sign,
  // as do 1 and 2, which makes the diagonals.
  float angles[4] = {s + front, -s + front, -s + back, s + back};
  for (int i = 0; i < 4; ++i)
    renderer->setPartRotation(legs_[i], pitch(angles[i]));
  renderer->setPartRotation(body_, pitch(-30 * rear + 10 * kick));
  float nod = amount_ == 0 ? 0.0f : 4 * std::sin(2 * phase_) * amount_;
  float sway = amount_ == 0 ? 0.0f : 12 * std::sin(phase_) * amount_;
  renderer->setPartRotation(head_, pitch(nod - 15 * rear));
  renderer->setPartRotation(tail_, yaw(sway) * pitch(-25 * kick));
}

void Gait::bind(TypeBuilder<Gait>& t) {
  t.field("stride", &Gait::stride);
  t.field("swing", &Gait::swing);
}

}  // namespace hh
