// Particles: how many an emitter makes (its burst, its rate, its cap), how long they live and
// fade, and that a paused game holds them still and the same frames make the same particles.

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "scene/ParticleEmitter.h"

namespace hh::test {
namespace {

class ParticleTest : public EngineTest {
 protected:
  ParticleTest() { drawFrames(engine); }  // particles are only for the picture
  ParticleEmitter& emitter(const std::string& fields) {
    loadText(R"({ "objects": [ { "name": "Puff", "position": [0, 1, 0], "components": [
                  { "type": "ParticleEmitter", )" +
             fields + R"( } ] } ] })");
    return *engine.findPath("Puff")->getComponent<ParticleEmitter>();
  }
};

TEST_F(ParticleTest, ABurstOnEnablingLivesItsLifetimeAndFadesOut) {
  ParticleEmitter& e = emitter(R"("burst": 12, "lifetime": 0.5, "speed": 2, "spread": 180)");
  EXPECT_EQ(e.particles().size(), 12u);
  frames(1);
  const ParticleEmitter::Particle& first = e.particles().front();
  EXPECT_GT(distance(first.position, {0, 1, 0}), 0.0f) << "they move off";
  EXPECT_LT(e.colorOf(first).a, 1.0f) << "and fade";
  frames(40);  // two thirds of a second: past the longest lifetime (1.25 x 0.5 s)
  EXPECT_TRUE(e.particles().empty());

  e.gameObject().setActive(false);
  e.gameObject().setActive(true);
  EXPECT_EQ(e.particles().size(), 12u) << "each enabling bursts again";
}

TEST_F(ParticleTest, EmittingMakesItsRateAndNeverMoreThanTheCap) {
  struct Case {
    const char* fields;
    std::size_t low, high;  // live particles after one second
  };
  const Case cases[] = {
      {R"("emitting": true, "rate": 30, "lifetime": 10)", 29, 30},
      {R"("emitting": true, "rate": 30, "lifetime": 10, "maxParticles": 16)", 16, 16},
      {R"("emitting": true, "rate": 1e30, "lifetime": 10, "maxParticles": 100000)", 512, 512},
      {R"("emitting": false, "rate": 30, "lifetime": 10)", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    ParticleEmitter& e = emitter(c.fields);
    frames(60);
    EXPECT_GE(e.particles().size(), c.low);
    EXPECT_LE(e.particles().size(), c.high);
    engine.destroy(e.gameObject());
    frames(1);
  }
}

TEST_F(ParticleTest, APausedGameHoldsThemStillAndTheSameFramesMakeTheSame) {
  ParticleEmitter& e = emitter(R"("burst": 8, "speed": 3, "gravity": 9.8, "drag": 1)");
  frames(5);
  std::vector<ParticleEmitter::Particle> before = e.particles();
  engine.setTimeScale(0);
  frames(30);
  ASSERT_EQ(e.particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(e.particles()[i].position, before[i].position);
  engine.setTimeScale(1);

  // A second emitter of the same seed, run the same frames, makes the same particles.
  GameObject& twin = engine.instantiate(e.gameObject());
  ParticleEmitter& copy = *twin.getComponent<ParticleEmitter>();
  frames(5);
  ASSERT_EQ(copy.particles().size(), 8u);
  EXPECT_EQ(copy.particles()[3].position, before[3].position);
}

// Rain drops that pass the lens: a streak within `nearFade` of the camera keeps only that share
// of its width and opacity; a square, or a streak without a `nearFade`, keeps all of both.
TEST_F(ParticleTest, AStreakNearTheCameraThinsAndFades) {
  struct Case {
    const char* fields;
    float distance, kept;
  };
  const Case cases[] = {
      {R"("stretch": 0.04, "nearFade": 6)", 12, 1},
      {R"("stretch": 0.04, "nearFade": 6)", 6, 1},
      {R"("stretch": 0.04, "nearFade": 6)", 3, 0.5f},
      {R"("stretch": 0.04, "nearFade": 6)", 0, 0},
      {R"("stretch": 0.04)", 0.5f, 1},
      {R"("nearFade": 6)", 0.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " at " + std::to_string(c.distance));
    ParticleEmitter& e = emitter(c.fields);
    EXPECT_FLOAT_EQ(e.nearScale(c.distance), c.kept);
    engine.destroy(e.gameObject());
    frames(1);
  }
}

}  // namespace
}  // namespace hh::test
