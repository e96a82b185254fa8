/*
 * Makes, moves and retires the particles of one emitter, all kept in particles_. awake() has to
 * seed the random state before onEnable() fires the burst, since both draw on the same sequence.
 * From then on beforeDraw() ages and moves the particles, drops the dead and emits what the rate
 * owes.
 */
#include "scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeBuilder.h"

namespace hh {
namespace {

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Any unit vector at right angles to `v` (a unit vector).
Vec3 perpendicular(Vec3 v) {
  // The helper axis must not be parallel to `v`, or the cross product would vanish, so right takes
  // over once `v` leans close to vertical.
  Vec3 other = std::abs(v.y) < 0.9f ? Vec3::up() : Vec3::right();
  return cross(v, other).normalized();
}

}  // namespace

float ParticleEmitter::unit() {
  // The state wraps at 32 bits. Its top 24 bits fit a float exactly, so the result can be 0 but
  // stays below 1.
  random_ = random_ * 1664525u + 1013904223u;
  return static_cast<float>(random_ >> 8) / 16777216.0f;
}

Vec3 ParticleEmitter::startDirection() {
  Vec3 axis = (transform().rotation() * direction).normalized();
  if (axis == Vec3{}) axis = Vec3::up();
  // Uniform over the cap of the cone: cos(angle) from 1 down to cos(spread).
  float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDegToRad);
  // Equal steps of the cosine cover equal areas of a sphere. With spread 60, cosMax is 0.5, and a
  // draw of 0.5 gives c = 0.75, about 41 degrees off the axis. The max() keeps rounding from
  // handing sqrt a negative number.
  float c = 1 - unit() * (1 - cosMax), s = std::sqrt(std::max(0.0f, 1 - c * c));
  float turn = unit() * 6.2831853f;
  Vec3 u = perpendicular(axis), v = cross(axis, u);
  return axis * c + u * (s * std::cos(turn)) + v * (s * std::sin(turn));
}

void ParticleEmitter::emit(int count) {
  Vec3 origin = transform().position();
  int cap = std::clamp(maxParticles, 0, kParticleCap);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) {
    Particle p;
    Vec3 offset{unit() * 2 - 1, unit() * 2 - 1, unit() * 2 - 1};
    p.position = origin + offset * radius;
    p.velocity = startDirection() * (speed * (0.5f + unit()));
    // The floor keeps the lifetime above zero, as colorOf() and sizeOf() divide by it.
    p.lifetime = std::max(0.05f, lifetime * (0.75f + 0.5f * unit()));
    particles_.push_back(p);
  }
}

Color ParticleEmitter::colorOf(const Particle& p) const {
  return mix(color, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleEmitter::sizeOf(const Particle& p) const {
  return size + (endSize - size) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

float ParticleEmitter::nearScale(float distance) const {
  if (stretch <= 0 || nearFade <= 0) return 1;
  return std::clamp(distance / nearFade, 0.0f, 1.0f);
}

void ParticleEmitter::awake() {
  random_ = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
}

void ParticleEmitter::onEnable() {
  owed_ = 0;
  emit(burst);
}

void ParticleEmitter::beforeDraw() {
  float dt = engine().time().deltaTime;
  if (dt <= 0) return;
  // Exponential decay makes drag independent of the frame rate: two steps of dt / 2 keep as much
  // speed as one of dt.
  float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * keep - Vec3::up() * (gravity * dt);
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting) {
    owed_ = 0;
    return;
  }
  // Whole particles leave now and the fraction waits. At rate 20 and dt 0.02 a frame owes 0.4, so
  // the third reaches 1.2, makes one and keeps 0.2. The min() bounds the count after a very long
  // frame.
  owed_ = std::min(owed_ + std::max(0.0f, rate) * dt, static_cast<float>(kParticleCap));
  int count = static_cast<int>(owed_);
  owed_ -= static_cast<float>(count);
  // Emitting last lets new particles use the room just freed and be drawn first where they start.
  emit(count);
}

void ParticleEmitter::bind(TypeBuilder<ParticleEmitter>& t) {
  t.field("emitting", &ParticleEmitter::emitting);
  t.field("rate", &ParticleEmitter::rate);
  t.field("burst", &ParticleEmitter::burst);
  t.field("lifetime", &ParticleEmitter::lifetime);
  t.field("speed", &ParticleEmitter::speed);
  t.field("direction", &ParticleEmitter::direction);
  t.field("spread", &ParticleEmitter::spread);
  t.field("radius", &ParticleEmitter::radius);
  t.field("drag", &ParticleEmitter::drag);
  t.field("gravity", &ParticleEmitter::gravity);
  t.field("size", &ParticleEmitter::size);
  t.field("endSize", &ParticleEmitter::endSize);
  t.field("stretch", &ParticleEmitter::stretch);
  t.field("nearFade", &ParticleEmitter::nearFade);
  t.field("color", &ParticleEmitter::color);
  t.field("endColor", &ParticleEmitter::endColor);
  t.field("maxParticles", &ParticleEmitter::maxParticles);
  t.field("seed", &ParticleEmitter::seed);
}

}  // namespace hh
