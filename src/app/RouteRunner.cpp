#include "app/RouteRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/PlayerInputs.h"
#include "core/Engine.h"
#include "kits/TruckController.h"
#include "ui/Button.h"

namespace hh {

namespace {

enum Pedal { kGo, kBrake, kLeft, kRight };
constexpr const char* kPedalCalls[4] = {"TruckController.ThrottleDown", "TruckController.BrakeDown",
                                        "TruckController.LeftDown", "TruckController.RightDown"};

// Driving: no steering within this many degrees of the target's bearing; slow down for turns
// sharper than kTightTurn; brake towards a stop as if at kComfortDecel m/s².
constexpr float kSteerDeadband = 3;
constexpr float kTightTurn = 35;
constexpr float kTurnSpeed = 5;
constexpr float kComfortDecel = 4;
constexpr float kStandstill = 0.3f;
constexpr float kBackingSpeed = 4;  // m/s: the fastest the truck backs
// A truck a bay takes (its pedals hidden) this near its stop beyond `within` has arrived.
constexpr float kTakenNear = 1;
// Backing: the wheels run straight this near the target (m).
constexpr float kBackStraightNear = 4;
// A target well inside the turning circle (below kInside radii from its centre) is driven away
// from on straight until it is well outside (kOutside), then turned to.
constexpr float kInside = 0.9f;
constexpr float kOutside = 1.3f;
// Ticks of steering one way before the wheels are taken to be at full lock.
constexpr int kSteadyTicks = 30;
// Walking: turn beyond kWalkDeadband degrees, and on the spot beyond kPivot.
constexpr float kWalkDeadband = 6;
constexpr float kPivot = 50;

constexpr float kRadToDeg = 57.2957795f;

// Distance on the ground plane, and the bearing in degrees (> 0: the target is to the right).
struct Bearing {
  float distance;
  float angle;
};

Bearing bearing(const Transform& t, Vec3 target) {
  Vec3 p = t.position(), f = t.forward();
  float dx = target.x - p.x, dz = target.z - p.z;
  float side = f.z * dx - f.x * dz, ahead = f.x * dx + f.z * dz;
  return {std::hypot(dx, dz), std::atan2(side, ahead) * kRadToDeg};
}

// The tightest circle the truck could drive, from its wheelbase and steering lock.
float lockRadius(const TruckController& truck) {
  return (truck.wheels.frontAxle - truck.wheels.rearAxle) /
         std::tan(truck.maxSteerAngle / kRadToDeg);
}

// How far the target lies from the centre of the circle of `radius` the truck drives turning
// towards it, in radii: below 1 it cannot be reached by turning alone.
float fromTurningCentre(const Transform& t, Vec3 target, float radius) {
  Vec3 p = t.position(), f = t.forward();
  float len = std::max(std::hypot(f.x, f.z), 1e-6f);
  float side = bearing(t, target).angle > 0 ? 1.0f : -1.0f;
  float cx = p.x + side * radius * f.z / len, cz = p.z - side * radius * f.x / len;
  return std::hypot(target.x - cx, target.z - cz) / radius;
}

}  // namespace

std::string RouteRunner::Note::written() const {
  if (metres < 0) return text;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f m", static_cast<double>(metres));
  return buf + std::string(text);
}

RouteRunner::RouteRunner(Engine& engine, PlayerInputs& hands, std::vector<RouteStep> steps)
    : engine_(engine), hands_(hands), steps_(std::move(steps)) {}

RouteRunner::State RouteRunner::tick() {
  if (!problem_.empty()) return State::Stuck;
  if (current_ >= steps_.size()) return State::Done;
  if (!started_) begin();
  const Step& s = steps_[current_];
  bool finished = false;
  switch (s.action) {
    case Step::Action::Drive:
      finished = drive(s);
      break;
    case Step::Action::Walk:
      finished = walk(s);
      break;
    case Step::Action::Hold:
      finished = hold(s);
      break;
    case Step::Action::Tap:
      finished = tap(s);
      break;
    case Step::Action::Wait:
      finished = wait(s);
      break;
    case Step::Action::Key:
      finished = key(s);
      break;
  }
  if (finished) {
    ++current_;
    started_ = false;
    if (current_ < steps_.size()) return State::Running;
    hands_.letGo();
    return State::Done;
  }
  if (timedOut()) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "not done after %.0f s", static_cast<double>(s.timeout));
    std::string note = note_.written();
    return stuck(buf + (note.empty() ? std::string() : ": " + note));
  }
  return State::Running;
}

void RouteRunner::begin() {
  const Time& t = engine_.time();
  realStart_ = t.unscaledTime;
  gameStart_ = t.time;
  holdSince_ = -1;
  opening_ = false;
  note_ = {};
  bool driveGoesOn = current_ > 0 && steps_[current_].action == Step::Action::Drive &&
                     steps_[current_ - 1].action == Step::Action::Drive;
  if (!driveGoesOn) hands_.letGo();
  started_ = true;
}

RouteRunner::State RouteRunner::stuck(const std::string& why) {
  hands_.letGo();
  const Step& s = steps_[current_];
  problem_ =
      "step " + std::to_string(current_ + 1) + " (" + Step::actionName(s.action) + "): " + why;
  return State::Stuck;
}

bool RouteRunner::timedOut() const {
  return engine_.time().unscaledTime - realStart_ > steps_[current_].timeout;
}

bool RouteRunner::target(const Step& s, Vec3& at) const {
  if (s.toPoint) {
    at = *s.toPoint;
    return true;
  }
  GameObject* o = s.toObject.get();
  if (o) at = o->transform().position();
  return o != nullptr;
}

// [SECTION] Driving

TruckController* RouteRunner::truckFor(const Step& s) {
  if (TruckController* cached = truck_.get(); cached && cached->hasDriveInput()) return cached;
  TruckController* found = nullptr;
  if (GameObject* body = s.body.get()) {
    found = body->getComponent<TruckController>();
  } else {
    engine_.forEachObject([&](GameObject& o) {
      auto* t = found ? nullptr : o.getComponent<TruckController>();
      if (t && t->hasDriveInput()) found = t;
    });
  }
  truck_ = found;
  return found && found->hasDriveInput() ? found : nullptr;
}

Button* RouteRunner::pedal(int which, const GameObject& truck) {
  Button* b = pedals_[which].get();
  if (!b || !b->canBePressed()) {
    b = hands_.find(kPedalCalls[which], nullptr, &truck);
    pedals_[which] = b;
  }
  return b;
}

void RouteRunner::pedals(bool go, bool brake, bool left, bool right, const GameObject& truck) {
  const bool want[4] = {go, brake, left, right};
  for (int i = 0; i < 4; ++i) {
    if (Button* b = pedal(i, truck)) hands_.hold(*b, want[i]);
  }
}

bool RouteRunner::drive(const Step& s) {
  Vec3 goal;
  if (!target(s, goal)) {
    note_ = {"its target is gone"};
    return false;
  }
  TruckController* last = truck_.get();
  TruckController* truck = truckFor(s);
  if (!truck || !pedal(kGo, truck->gameObject())) {
    // A bay that takes the truck as it comes to rest at the target (its pedals go, the truck is
    // held where it stands) ends the step.
    if (s.stop && last && !last->hasDriveInput() &&
        bearing(last->transform(), goal).distance <= s.within + kTakenNear) {
      hands_.letGo();
      return true;
    }
    hands_.letGo();
    note_ = {"no truck has its drive pedals on screen"};
    return false;
  }
  const GameObject& body = truck->gameObject();
  if (s.reverse) return reverse(s, *truck, goal);
  Bearing b = bearing(body.transform(), goal);
  float v = truck->speed();
  float radius = turningRadius(*truck);
  note_ = {" from its target", b.distance};
  if (b.distance <= s.within) {
    if (!s.stop) return true;
    pedals(false, true, false, false, body);
    if (std::abs(v) > kStandstill) return false;
    hands_.letGo();
    return true;
  }
  float fromCentre = fromTurningCentre(body.transform(), goal, radius);
  if (fromCentre < kInside) opening_ = true;
  if (fromCentre > kOutside) opening_ = false;
  bool straight = std::abs(b.angle) < kSteerDeadband || opening_;
  int side = straight ? 0 : b.angle > 0 ? 1 : -1;
  steadyTicks_ = side != 0 && side == lastSide_ ? steadyTicks_ + 1 : 0;
  lastSide_ = side;
  float want = s.speed;
  if (std::abs(b.angle) > kTightTurn) want = std::min(want, kTurnSpeed);
  if (s.stop) want = std::min(want, std::sqrt(2 * kComfortDecel * (b.distance - s.within)) + 1);
  pedals(v<want - 0.5f, v> want + 1.5f, !straight && b.angle < 0, !straight && b.angle > 0, body);
  return false;
}

// Backing to the target, tail first: the Brake pedal reverses once the truck stands, Go slows
// it; the wheels turn towards the side the tail should go, and run straight for the last metres
// (where the bearing of a point swings wide), which also end once the tail has passed it.
bool RouteRunner::reverse(const Step& s, TruckController& truck, Vec3 goal) {
  const GameObject& body = truck.gameObject();
  Bearing ahead = bearing(body.transform(), goal);
  // The bearing seen from the tail: 0 straight behind, > 0 to the truck's right.
  float behind = std::remainder(180 - ahead.angle, 360.0f);
  float back = -truck.speed();
  bool near = ahead.distance < kBackStraightNear;
  note_ = {" from its target, backing", ahead.distance};
  if (ahead.distance <= s.within || (near && std::abs(behind) > 90)) {
    if (!s.stop) return true;
    bool rolling = std::abs(back) > kStandstill;
    pedals(rolling && back > 0, rolling && back < 0, false, false, body);
    if (rolling) return false;
    hands_.letGo();
    return true;
  }
  bool straight = near || std::abs(behind) < kSteerDeadband;
  float want = std::min(s.speed, kBackingSpeed);
  if (s.stop)
    want = std::min(want, std::sqrt(2 * kComfortDecel * (ahead.distance - s.within)) * 0.5f + 0.3f);
  pedals(back > want + 0.3f, back < want - 0.3f, !straight && behind < 0, !straight && behind > 0,
         body);
  return false;
}

// The circle the truck really drives at full lock grows with speed and slip: measured from how
// far it turned for how far it went while the wheels were at full lock in one direction, never
// below what its lock allows (nor above four times that).
float RouteRunner::turningRadius(const TruckController& truck) {
  Vec3 p = truck.transform().position(), f = truck.transform().forward();
  float yaw = std::atan2(f.x, f.z);
  float turned = std::abs(std::remainder(yaw - lastYaw_, 6.2831853f));
  if (steadyTicks_ >= kSteadyTicks && turned > 1e-3f) {
    float went = std::hypot(p.x - lastPosition_.x, p.z - lastPosition_.z);
    float r = std::clamp(went / turned, lockRadius(truck), 4 * lockRadius(truck));
    measured_ = measured_ > 0 ? 0.8f * measured_ + 0.2f * r : r;
  }
  lastPosition_ = p;
  lastYaw_ = yaw;
  return std::max(lockRadius(truck), measured_);
}

// [SECTION] Walking, buttons, waiting

bool RouteRunner::walk(const Step& s) {
  Vec3 goal;
  GameObject* body = s.body.get();
  if (!body || !target(s, goal)) {
    hands_.stick(0, 0);
    note_ = {body ? "its target is gone" : "what it walks is gone"};
    return false;
  }
  Bearing b = bearing(body->transform(), goal);
  note_ = {" from its target", b.distance};
  if (b.distance <= s.within) {
    hands_.stick(0, 0);
    return true;
  }
  float turn = b.angle > kWalkDeadband ? 1.0f : b.angle < -kWalkDeadband ? -1.0f : 0.0f;
  hands_.stick(turn, std::abs(b.angle) > kPivot ? 0.0f : 1.0f);
  return false;
}

bool RouteRunner::hold(const Step& s) {
  auto* button = s.control.get() ? s.control.get()->getComponent<Button>() : nullptr;
  if (holdSince_ < 0) {
    if (!button || !button->canBePressed()) {
      note_ = {"its button is not on screen"};
      return false;
    }
    hands_.hold(*button, true);
    holdSince_ = engine_.time().time;
  }
  if (engine_.time().time - holdSince_ < s.seconds) return false;
  if (button) hands_.hold(*button, false);
  return true;
}

bool RouteRunner::key(const Step& s) {
  if (holdSince_ < 0) {
    hands_.key(s.key, true);
    holdSince_ = engine_.time().time;
  }
  if (engine_.time().time - holdSince_ < s.seconds) return false;
  hands_.key(s.key, false);
  return true;
}

bool RouteRunner::tap(const Step& s) {
  auto* button = s.control.get() ? s.control.get()->getComponent<Button>() : nullptr;
  if (button && hands_.tap(*button)) return true;
  note_ = {"its button is not on screen"};
  return false;
}

bool RouteRunner::wait(const Step& s) {
  if (engine_.time().time - gameStart_ < s.seconds) return false;
  if (!s.until.id()) return true;
  GameObject* o = s.until.get();
  bool active = o && o->activeInHierarchy();
  note_ = {active ? "its object is still active" : "its object is still inactive"};
  return active == s.untilActive;
}

}  // namespace hh
