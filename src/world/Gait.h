#pragma once
// Poses the model of the MeshRenderer on its object the way an animal moves, in each
// frame that is drawn (a pose only the picture reads):
//   - walking (the object travels over the ground): the legs swing in diagonal pairs (LegFL with
//     LegBR, LegFR with LegBL) by up to `swing` degrees, one cycle per `stride` metres (scaled
//     with the object), so the gait's speed follows the animal's; the head nods and the tail
//     sways with it; a person's legs and arms (LegL, LegR, ArmL, ArmR) swing the same way, the
//     left leg with the right arm;
//   - standing still: the legs settle back to rest within about half a second and stay there;
//   - the clip its Animation plays (found on this object or the nearest ancestor that has one):
//     "Up" rears (the body turns up about the hind feet, the forelegs fold) for as long as the
//     clip lasts, "Kick" kicks out the hind legs once, about 0.6 s.
// Parts the model lacks are left alone; without a model on the object nothing happens.

#include <cstdint>
#include <string>

#include "core/Behaviour.h"
#include "core/Math.h"

namespace hh {

class Animation;
class MeshRenderer;
class Model;

class Gait : public Behaviour {
 public:
  float stride = 1.6f;  // metres per full cycle of the legs at scale 1
  float swing = 30;     // degrees either way at a walk

  void beforeDraw() override;

  // Where the legs are in their cycle (radians) and how far they swing now (0 at rest, 1 at a
  // walk): what the pose is made from, for tests.
  float phase() const { return phase_; }
  float amount() const { return amount_; }

  static void bind(TypeBuilder<Gait>& t);

 private:
  void findParts(const Model& model);
  const Animation* clipSource() const;

  // The renderer and the clip's source, looked up again only when the hierarchy changes.
  MeshRenderer* renderer_ = nullptr;
  const Animation* animation_ = nullptr;
  std::uint64_t structureSeen_ = ~std::uint64_t{0};
  const Model* model_ = nullptr;
  int body_ = -1, legs_[4] = {-1, -1, -1, -1}, head_ = -1, tail_ = -1;
  bool placed_ = false;
  Vec3 last_;
  float phase_ = 0, amount_ = 0;
  std::string clip_;
  int plays_ = 0;
  float clipTime_ = 0;
};

}  // namespace hh
