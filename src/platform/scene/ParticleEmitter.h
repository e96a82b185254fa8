#pragma once
// Small puffs of camera-facing squares (dust, sparkles), drawn by the renderer in one batch with
// every other emitter's. Particles live in world space, so a moving emitter leaves a trail.
//
// While `emitting`, `rate` particles a second leave the object's position; each time the
// emitter is enabled `burst` more leave at once. A particle starts within `radius` of the
// object, moving at `speed` m/s (give or take half of it) in a direction within `spread`
// degrees of `direction` (in the object's own axes), slowed by `drag` (per second) and pulled
// down by `gravity` (m/s², negative rises). It lives `lifetime` seconds (give or take a
// quarter), grows from `size` to `endSize` metres, and fades from `color` to `endColor`; with
// `stretch` it is drawn as a streak trailing the way it went in that many seconds (rain); with
// `nearFade` too, a streak nearer the camera than that many metres is drawn thinner and fainter
// in proportion (nearScale), so a drop passing close to the lens is a faint hair, not a smear. At
// most `maxParticles` (up to kParticleCap) live at once; further ones are not made.
//
// The motion runs on the game's scaled clock in the draw-only step, so a paused game holds its
// particles still, and the random numbers come from `seed`: the same frames give the same
// particles on every machine. Particles are only for the picture: a frame that is not drawn
// (the headless game) leaves them where they are.

#include <cstdint>
#include <vector>

#include "core/Behaviour.h"
#include "core/Math.h"

namespace hh {

class ParticleEmitter : public Behaviour {
 public:
  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1;
  };

  static constexpr int kParticleCap = 512;  // whatever maxParticles says

  bool emitting = false;
  float rate = 20;  // particles a second while emitting
  int burst = 0;    // particles made at once each time the emitter is enabled
  float lifetime = 1;
  float speed = 1;
  Vec3 direction = Vec3::up();
  float spread = 30;  // degrees
  float radius = 0;
  float drag = 0;
  float gravity = 0;
  float size = 0.2f, endSize = 0.2f;
  float stretch = 0;   // seconds of motion a particle is drawn along; 0: a square
  float nearFade = 0;  // metres from the camera within which a streak thins and fades
  Color color{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  int maxParticles = 64;
  int seed = 1;

  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's colour and edge length now, from its age.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;
  // What a streak `distance` metres from the camera keeps of its width and of its opacity:
  // distance / nearFade up to 1, and 1 without a `nearFade` or for a square.
  float nearScale(float distance) const;
  // Makes `count` particles at once (within the cap).
  void emit(int count);

  void awake() override;
  void onEnable() override;
  void beforeDraw() override;

  static void bind(TypeBuilder<ParticleEmitter>& t);

 private:
  float unit();  // uniform in 0..1
  Vec3 startDirection();

  std::vector<Particle> particles_;
  std::uint32_t random_ = 1;
  float owed_ = 0;  // fraction of a particle carried to the next frame
};

}  // namespace hh
