// The game's models, each drawn here from solids in named parts, written to data/models/ by
// scripts/models. The parts that move carry the names the game poses: LegFL, LegFR, LegBL, LegBR
// and Head and Tail on animals; LegL, LegR, ArmL, ArmR on people; WheelFL, WheelFR, WheelBL,
// WheelBR (and WheelL, WheelR on the trailer) and Tailgate on vehicles. A part's pivot is the
// point it turns about: the hip, the shoulder, the axle, the hinge. Every model stands on y = 0
// at its feet (vehicles: at the axle, as their prefabs place them) and faces +z. An animal's
// Body turns about the line between its hind feet, so rearing keeps them on the ground.

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "ModelBuilder.h"

namespace hh::models {
namespace {

// Alpha is fixed at 1. Equal arguments give the same colour key, so shapes painted alike share a
// material within a model.
constexpr Color rgb(float r, float g, float b) {
  return {r, g, b, 1};
}

// A leg hanging from its hip at `hip`: an upper and a lower piece and a foot of `footColour`.
void leg(ModelBuilder& m, const char* name, int body, Vec3 hip, float length, float upper,
         float lower, Color colour, Color footColour) {
  int p = m.part(name, body, hip);
  // A foot takes 14% of the leg, at most 0.12. The horse's 1.15 would give 0.161, so it gets 0.12;
  // the sheep's 0.5 gives 0.07.
  float foot = std::min(0.12f, length * 0.14f);
  // The upper and lower pieces share what the foot leaves: for the horse (1.15 - 0.12) / 2 = 0.515
  // each. The joint is then at -0.515, the ankle at -1.03 and the sole at exactly -length.
  float u = (length - foot) * 0.5f;
  // The extra 0.04 of height reaches 0.02 past each end, so the upper piece overlaps the lower one
  // instead of meeting it edge to edge.
  m.box(p, {0, -u * 0.5f, 0}, {upper, u + 0.04f, upper * 1.15f}, colour, {}, 1.1f);
  m.box(p, {0, -u * 1.5f, 0}, {lower, u, lower}, colour);
  m.box(p, {0, -length + foot * 0.5f, lower * 0.12f}, {lower * 1.2f, foot, lower * 1.35f},
        footColour);
}

// top serves as both hip height and leg length, which puts the soles at y = 0 as long as the
// body's pivot is still at the origin, so call this before repivot. x is half the distance between
// the left and right hips, and back is a negative z.
void fourLegs(ModelBuilder& m, int body, float x, float front, float back, float top, float upper,
              float lower, Color colour, Color foot) {
  leg(m, "LegFL", body, {-x, top, front}, top, upper, lower, colour, foot);
  leg(m, "LegFR", body, {x, top, front}, top, upper, lower, colour, foot);
  leg(m, "LegBL", body, {-x, top, back}, top, upper * 1.1f, lower, colour, foot);
  leg(m, "LegBR", body, {x, top, back}, top, upper * 1.1f, lower, colour, foot);
}

// The x of `at` is not used: the eyes sit at plus and minus apart, so apart is half their
// distance. 0.17 on the horse sets them 0.34 from each other.
void eyes(ModelBuilder& m, int head, Vec3 at, float apart, float size) {
  constexpr Color kEye = rgb(0.05f, 0.05f, 0.06f);
  m.box(head, {-apart, at.y, at.z}, {size, size, size}, kEye);
  m.box(head, {apart, at.y, at.z}, {size, size, size}, kEye);
}

ModelBuilder horse() {
  constexpr Color coat = rgb(0.50f, 0.30f, 0.14f), mane = rgb(0.12f, 0.08f, 0.05f),
                  hoof = rgb(0.18f, 0.15f, 0.12f), blaze = rgb(0.92f, 0.9f, 0.85f);
  ModelBuilder m;
  // The body starts with its pivot at the origin, so until repivot its coordinates are heights
  // above the ground and distances from the model's centre.
  int body = m.part("Body", -1, {});
  m.box(body, {0, 1.38f, 0}, {0.66f, 0.72f, 1.75f}, coat);
  // Solids simply overlap; nothing is cut away where they meet, so a ball only has to reach into
  // the box to look joined to it.
  m.ball(body, {0, 1.4f, 0.72f}, {0.36f, 0.4f, 0.38f}, coat);   // chest
  m.ball(body, {0, 1.42f, -0.72f}, {0.37f, 0.4f, 0.4f}, coat);  // rump
  // The hips at 1.15 lie inside the body box, whose underside is at 1.38 - 0.36 = 1.02, so a
  // swinging leg does not come away from it.
  fourLegs(m, body, 0.22f, 0.72f, -0.72f, 1.15f, 0.2f, 0.13f, coat, hoof);
  // From here the head's shapes are measured from the base of the neck: the muzzle at y 0.6, z
  // 1.08 stands at 2.15 and 1.98 in the model.
  int head = m.part("Head", body, {0, 1.55f, 0.9f});
  m.box(head, {0, 0.34f, 0.26f}, {0.32f, 0.95f, 0.44f}, coat, {40, 0, 0}, 0.8f);  // neck
  m.box(head, {0, 0.44f, 0.12f}, {0.08f, 0.9f, 0.3f}, mane, {40, 0, 0});
  m.box(head, {0, 0.72f, 0.74f}, {0.32f, 0.34f, 0.74f}, coat, {18, 0, 0}, 0.9f);
  m.box(head, {0, 0.6f, 1.08f}, {0.27f, 0.25f, 0.14f}, mane, {18, 0, 0});  // muzzle
  m.box(head, {0, 0.86f, 0.84f}, {0.07f, 0.04f, 0.4f}, blaze, {18, 0, 0});
  m.prism(head, {-0.1f, 0.98f, 0.48f}, 0.06f, 0, 0.2f, 4, coat);
  m.prism(head, {0.1f, 0.98f, 0.48f}, 0.06f, 0, 0.2f, 4, coat);
  eyes(m, head, {0, 0.84f, 0.66f}, 0.17f, 0.06f);
  int tail = m.part("Tail", body, {0, 1.6f, -1.08f});
  m.box(tail, {0, -0.35f, -0.12f}, {0.14f, 0.75f, 0.12f}, mane, {-18, 0, 0}, 1.4f);
  // The z must equal the back value given to fourLegs. This comes last, because repivot shifts
  // only the shapes and children already there; the hind hips end at z 0 in the body's space and
  // the front ones at 1.44.
  m.repivot(body, {0, 0, -0.72f});  // rears up about the hind feet
  return m;
}

ModelBuilder camel() {
  constexpr Color coat = rgb(0.80f, 0.62f, 0.38f), dark = rgb(0.55f, 0.40f, 0.24f),
                  foot = rgb(0.42f, 0.32f, 0.22f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.box(body, {0, 1.72f, 0}, {0.72f, 0.7f, 1.7f}, coat);
  // The back is at 1.72 + 0.35 = 2.07, just below the hump's centre, so the lower half sinks into
  // the box and about 0.47 of the hump shows.
  m.ball(body, {0, 2.12f, 0.32f}, {0.34f, 0.42f, 0.36f}, coat, 8, 5);   // front hump
  m.ball(body, {0, 2.12f, -0.38f}, {0.34f, 0.42f, 0.36f}, coat, 8, 5);  // back hump
  fourLegs(m, body, 0.24f, 0.66f, -0.66f, 1.45f, 0.17f, 0.11f, coat, foot);
  int head = m.part("Head", body, {0, 1.85f, 0.85f});
  m.box(head, {0, 0.1f, 0.32f}, {0.24f, 0.26f, 0.8f}, coat, {-30, 0, 0});   // neck, low first
  m.box(head, {0, 0.55f, 0.72f}, {0.22f, 0.75f, 0.26f}, coat, {10, 0, 0});  // then up
  m.box(head, {0, 0.92f, 0.9f}, {0.26f, 0.26f, 0.5f}, coat, {}, 0.9f);
  m.box(head, {0, 0.86f, 1.16f}, {0.22f, 0.16f, 0.06f}, dark);
  m.prism(head, {-0.1f, 1.1f, 0.72f}, 0.04f, 0, 0.12f, 4, dark);
  m.prism(head, {0.1f, 1.1f, 0.72f}, 0.04f, 0, 0.12f, 4, dark);
  eyes(m, head, {0, 0.98f, 0.92f}, 0.13f, 0.045f);
  int tail = m.part("Tail", body, {0, 1.9f, -0.86f});
  m.box(tail, {0, -0.3f, -0.05f}, {0.07f, 0.6f, 0.07f}, dark, {-10, 0, 0});
  m.repivot(body, {0, 0, -0.66f});  // rears up about the hind feet
  return m;
}

ModelBuilder tiger() {
  constexpr Color fur = rgb(0.93f, 0.52f, 0.13f), stripe = rgb(0.08f, 0.06f, 0.05f),
                  white = rgb(0.95f, 0.93f, 0.88f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.box(body, {0, 0.92f, 0}, {0.6f, 0.56f, 1.55f}, fur, {}, 0.95f);
  m.box(body, {0, 0.7f, 0.05f}, {0.5f, 0.08f, 1.3f}, white);  // belly
  for (int i = 0; i < 5; ++i) {                               // stripes over the back
    // z runs 0.55, 0.28, 0.01, -0.26, -0.53, so the five bands stay within the body's ends at
    // 0.775 and -0.775.
    float z = 0.55f - 0.27f * static_cast<float>(i);
    // The back is at 0.92 + 0.28 = 1.20 and the stripe reaches 1.215. Standing 0.015 proud keeps
    // the two faces from sharing a plane, where they would flicker.
    m.box(body, {0, 1.205f, z}, {0.5f, 0.02f, 0.07f}, stripe, {0, 8, 0});
    m.box(body, {-0.305f, 1.0f, z}, {0.02f, 0.3f, 0.07f}, stripe, {0, 0, -12});
    m.box(body, {0.305f, 1.0f, z}, {0.02f, 0.3f, 0.07f}, stripe, {0, 0, 12});
  }
  fourLegs(m, body, 0.2f, 0.58f, -0.58f, 0.72f, 0.19f, 0.14f, fur, white);
  int head = m.part("Head", body, {0, 1.0f, 0.78f});
  m.box(head, {0, 0.08f, 0.2f}, {0.46f, 0.42f, 0.4f}, fur, {}, 0.9f);
  m.box(head, {0, -0.02f, 0.44f}, {0.26f, 0.2f, 0.16f}, white);   // muzzle
  m.box(head, {0, 0.02f, 0.53f}, {0.08f, 0.06f, 0.03f}, stripe);  // nose
  m.box(head, {0, 0.3f, 0.3f}, {0.05f, 0.02f, 0.16f}, stripe);
  m.box(head, {-0.14f, 0.28f, 0.3f}, {0.04f, 0.02f, 0.12f}, stripe, {0, 20, 0});
  m.box(head, {0.14f, 0.28f, 0.3f}, {0.04f, 0.02f, 0.12f}, stripe, {0, -20, 0});
  m.prism(head, {-0.16f, 0.34f, 0.14f}, 0.08f, 0, 0.14f, 4, fur);
  m.prism(head, {0.16f, 0.34f, 0.14f}, 0.08f, 0, 0.14f, 4, fur);
  eyes(m, head, {0, 0.16f, 0.41f}, 0.12f, 0.05f);
  int tail = m.part("Tail", body, {0, 1.1f, -0.78f});
  for (int i = 0; i < 4; ++i) {
    float t = static_cast<float>(i);
    // Four pieces 0.2 long at steps of 0.2, each turned 10 degrees further: -15, -25, -35, -45.
    // The odd ones are dark, so the tail ends in a dark tip.
    m.box(tail, {0, 0.05f - 0.02f * t, -0.14f - 0.2f * t}, {0.09f, 0.09f, 0.2f},
          i % 2 ? stripe : fur, {-15 - 10 * t, 0, 0});
  }
  m.repivot(body, {0, 0, -0.58f});  // rears up about the hind feet
  return m;
}

ModelBuilder goat() {
  constexpr Color coat = rgb(0.88f, 0.86f, 0.8f), patch = rgb(0.45f, 0.33f, 0.22f),
                  horn = rgb(0.35f, 0.3f, 0.25f), hoof = rgb(0.2f, 0.18f, 0.15f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.box(body, {0, 0.82f, 0}, {0.42f, 0.4f, 0.9f}, coat);
  // A slightly larger box round the coat, 0.44 wide against 0.42, so it stands 0.01 out on each
  // side and also on top, at 1.03 against 1.02.
  m.box(body, {0, 0.9f, -0.1f}, {0.44f, 0.26f, 0.36f}, patch);
  fourLegs(m, body, 0.14f, 0.34f, -0.34f, 0.65f, 0.11f, 0.07f, coat, hoof);
  int head = m.part("Head", body, {0, 0.92f, 0.42f});
  m.box(head, {0, 0.12f, 0.06f}, {0.18f, 0.34f, 0.2f}, coat, {25, 0, 0});
  m.box(head, {0, 0.26f, 0.24f}, {0.2f, 0.2f, 0.34f}, coat, {20, 0, 0}, 0.85f);
  m.box(head, {0, 0.06f, 0.36f}, {0.05f, 0.16f, 0.05f}, patch);  // beard
  m.box(head, {-0.06f, 0.46f, 0.1f}, {0.04f, 0.2f, 0.05f}, horn, {-35, 0, 0}, 0.5f);
  m.box(head, {0.06f, 0.46f, 0.1f}, {0.04f, 0.2f, 0.05f}, horn, {-35, 0, 0}, 0.5f);
  m.box(head, {-0.13f, 0.32f, 0.16f}, {0.12f, 0.04f, 0.06f}, coat, {0, 0, 25});
  m.box(head, {0.13f, 0.32f, 0.16f}, {0.12f, 0.04f, 0.06f}, coat, {0, 0, -25});
  eyes(m, head, {0, 0.3f, 0.3f}, 0.09f, 0.035f);
  int tail = m.part("Tail", body, {0, 0.98f, -0.45f});
  m.box(tail, {0, 0.06f, -0.03f}, {0.06f, 0.14f, 0.05f}, coat, {-30, 0, 0});
  m.repivot(body, {0, 0, -0.34f});  // rears up about the hind feet
  return m;
}

ModelBuilder sheep() {
  constexpr Color wool = rgb(0.96f, 0.95f, 0.9f), skin = rgb(0.15f, 0.13f, 0.12f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.ball(body, {0, 0.78f, 0}, {0.4f, 0.34f, 0.52f}, wool, 8, 5);
  // Tufts all over the fleece.
  const Vec3 tufts[] = {{0, 1.06f, 0.2f},     {0, 1.06f, -0.2f},     {-0.3f, 0.9f, 0.25f},
                        {0.3f, 0.9f, 0.25f},  {-0.3f, 0.9f, -0.25f}, {0.3f, 0.9f, -0.25f},
                        {-0.36f, 0.7f, 0.0f}, {0.36f, 0.7f, 0.0f},   {0, 0.85f, -0.48f},
                        {0, 0.88f, 0.44f}};
  // The ten tufts have the fleece's colour, so they join its primitive: 64 triangles plus 10 times
  // 36 makes 424.
  for (Vec3 t : tufts)
    m.ball(body, t, {0.17f, 0.15f, 0.17f}, wool, 6, 4);
  // Passing skin for the foot as well makes the whole leg a single colour, and so a single
  // primitive.
  fourLegs(m, body, 0.16f, 0.28f, -0.28f, 0.5f, 0.08f, 0.06f, skin, skin);
  int head = m.part("Head", body, {0, 0.88f, 0.5f});
  m.box(head, {0, 0.08f, 0.1f}, {0.2f, 0.24f, 0.28f}, skin, {15, 0, 0}, 0.85f);
  m.ball(head, {0, 0.24f, 0.0f}, {0.14f, 0.08f, 0.12f}, wool, 6, 3);
  m.box(head, {-0.14f, 0.14f, 0.02f}, {0.14f, 0.05f, 0.07f}, skin, {0, 0, 20});
  m.box(head, {0.14f, 0.14f, 0.02f}, {0.14f, 0.05f, 0.07f}, skin, {0, 0, -20});
  // eyes() has a fixed near-black colour that would hardly show on this dark face, so the pale
  // eyes are placed here directly.
  constexpr Color eye = rgb(0.9f, 0.85f, 0.6f);
  m.box(head, {-0.1f, 0.14f, 0.16f}, {0.03f, 0.03f, 0.03f}, eye);
  m.box(head, {0.1f, 0.14f, 0.16f}, {0.03f, 0.03f, 0.03f}, eye);
  int tail = m.part("Tail", body, {0, 0.85f, -0.5f});
  m.ball(tail, {0, -0.02f, -0.04f}, {0.07f, 0.09f, 0.06f}, wool, 5, 3);
  m.repivot(body, {0, 0, -0.28f});  // rears up about the hind feet
  return m;
}

ModelBuilder dog() {
  constexpr Color coat = rgb(0.72f, 0.5f, 0.28f), dark = rgb(0.25f, 0.17f, 0.1f),
                  white = rgb(0.94f, 0.9f, 0.82f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.box(body, {0, 0.52f, 0}, {0.26f, 0.26f, 0.62f}, coat, {}, 0.95f);
  m.box(body, {0, 0.42f, 0.12f}, {0.2f, 0.08f, 0.3f}, white);
  // Its lower face at 0.645 is sunk into the back at 0.65, leaving 0.025 showing above.
  m.box(body, {0, 0.66f, -0.05f}, {0.2f, 0.03f, 0.4f}, dark);  // the saddle
  fourLegs(m, body, 0.09f, 0.22f, -0.22f, 0.42f, 0.08f, 0.055f, coat, white);
  int head = m.part("Head", body, {0, 0.6f, 0.3f});
  m.box(head, {0, 0.1f, 0.06f}, {0.16f, 0.22f, 0.16f}, coat, {30, 0, 0});
  m.box(head, {0, 0.22f, 0.14f}, {0.2f, 0.18f, 0.2f}, coat);
  m.box(head, {0, 0.17f, 0.3f}, {0.11f, 0.1f, 0.16f}, coat, {}, 0.85f);  // snout
  m.box(head, {0, 0.2f, 0.385f}, {0.05f, 0.04f, 0.03f}, dark);           // nose
  m.box(head, {-0.1f, 0.28f, 0.1f}, {0.04f, 0.14f, 0.08f}, dark, {0, 0, 15});
  m.box(head, {0.1f, 0.28f, 0.1f}, {0.04f, 0.14f, 0.08f}, dark, {0, 0, -15});
  eyes(m, head, {0, 0.26f, 0.24f}, 0.06f, 0.03f);
  int tail = m.part("Tail", body, {0, 0.62f, -0.31f});
  m.box(tail, {0, 0.1f, -0.05f}, {0.04f, 0.22f, 0.04f}, coat, {-40, 0, 0}, 0.6f);
  m.repivot(body, {0, 0, -0.22f});  // rears up about the hind feet
  return m;
}

ModelBuilder bear() {
  constexpr Color fur = rgb(0.33f, 0.22f, 0.13f), snout = rgb(0.62f, 0.48f, 0.32f),
                  dark = rgb(0.1f, 0.07f, 0.05f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.ball(body, {0, 0.95f, 0}, {0.52f, 0.46f, 0.72f}, fur, 10, 6);
  m.ball(body, {0, 1.12f, 0.38f}, {0.44f, 0.38f, 0.38f}, fur, 8, 5);  // shoulders' hump
  fourLegs(m, body, 0.28f, 0.42f, -0.42f, 0.65f, 0.24f, 0.2f, fur, dark);
  int head = m.part("Head", body, {0, 1.15f, 0.72f});
  m.ball(head, {0, 0.1f, 0.18f}, {0.3f, 0.27f, 0.28f}, fur, 8, 5);
  m.box(head, {0, 0.02f, 0.44f}, {0.2f, 0.16f, 0.2f}, snout, {}, 0.8f);
  m.box(head, {0, 0.08f, 0.55f}, {0.09f, 0.06f, 0.04f}, dark);
  m.ball(head, {-0.2f, 0.34f, 0.12f}, {0.08f, 0.08f, 0.05f}, fur, 6, 3);
  m.ball(head, {0.2f, 0.34f, 0.12f}, {0.08f, 0.08f, 0.05f}, fur, 6, 3);
  eyes(m, head, {0, 0.18f, 0.42f}, 0.11f, 0.04f);
  int tail = m.part("Tail", body, {0, 1.0f, -0.7f});
  m.ball(tail, {0, 0, -0.04f}, {0.08f, 0.08f, 0.06f}, fur, 5, 3);
  m.repivot(body, {0, 0, -0.42f});  // rears up about the hind feet
  return m;
}

// A person: legs and arms from hip and shoulder, a torso, a head, and what marks the role.
struct Outfit {
  // All four are Color and are filled by position, so a swapped pair in an initialiser still
  // compiles and merely dresses the person wrongly.
  Color trousers, shirt, skin, shoes;
};

// Draws the common figure, then hands the builder and the body's index to extra. Coordinates given
// there count from the ground, since Body sits at the origin and is not repivoted; the top of the
// head is at 1.92. extra must hold a callable, as calling an empty std::function throws.
ModelBuilder person(const Outfit& o, const std::function<void(ModelBuilder&, int)>& extra) {
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.box(body, {0, 1.22f, 0}, {0.48f, 0.62f, 0.26f}, o.shirt, {}, 1.08f);
  m.box(body, {0, 0.88f, 0}, {0.44f, 0.12f, 0.24f}, o.trousers);
  m.box(body, {0, 1.6f, 0}, {0.12f, 0.1f, 0.12f}, o.skin);
  // The head is drawn into Body rather than a part of its own, so it turns with the torso.
  m.box(body, {0, 1.78f, 0.01f}, {0.26f, 0.28f, 0.26f}, o.skin, {}, 0.92f);
  eyes(m, body, {0, 1.8f, 0.135f}, 0.06f, 0.035f);
  for (auto [name, x] : {std::pair{"LegL", -0.12f}, std::pair{"LegR", 0.12f}}) {
    int leg = m.part(name, body, {x, 0.86f, 0});
    m.box(leg, {0, -0.4f, 0}, {0.18f, 0.8f, 0.2f}, o.trousers);
    // The sole is at -0.81 - 0.05 = -0.86, which cancels the hip's height of 0.86 and puts the
    // foot on the ground.
    m.box(leg, {0, -0.81f, 0.04f}, {0.19f, 0.1f, 0.28f}, o.shoes);
  }
  for (auto [name, x] : {std::pair{"ArmL", -0.31f}, std::pair{"ArmR", 0.31f}}) {
    int arm = m.part(name, body, {x, 1.48f, 0});
    // The sleeve reaches from 0.01 above the shoulder pivot down to -0.57. The hand starts at
    // -0.56, so the two overlap and swing as one piece.
    m.box(arm, {0, -0.28f, 0}, {0.13f, 0.58f, 0.15f}, o.shirt);
    m.box(arm, {0, -0.63f, 0}, {0.11f, 0.14f, 0.12f}, o.skin);
  }
  extra(m, body);
  return m;
}

ModelBuilder handler() {
  Outfit o{rgb(0.25f, 0.35f, 0.2f), rgb(0.35f, 0.5f, 0.28f), rgb(0.88f, 0.7f, 0.55f),
           rgb(0.25f, 0.18f, 0.12f)};
  return person(o, [](ModelBuilder& m, int body) {
    constexpr Color hat = rgb(0.78f, 0.68f, 0.45f);
    m.prism(body, {0, 1.95f, 0}, 0.28f, 0.28f, 0.03f, 10, hat);  // safari hat's brim
    m.prism(body, {0, 2.01f, 0}, 0.15f, 0.13f, 0.12f, 10, hat);
  });
}

ModelBuilder farmer() {
  Outfit o{rgb(0.2f, 0.3f, 0.58f), rgb(0.78f, 0.22f, 0.16f), rgb(0.93f, 0.75f, 0.6f),
           rgb(0.3f, 0.2f, 0.12f)};
  return person(o, [](ModelBuilder& m, int body) {
    // denim repeats the trousers' values exactly, so the bib and the hips share one material;
    // change both together.
    constexpr Color straw = rgb(0.9f, 0.8f, 0.4f), denim = rgb(0.2f, 0.3f, 0.58f);
    m.box(body, {0, 1.2f, 0.135f}, {0.34f, 0.3f, 0.02f}, denim);  // the dungarees' bib
    m.prism(body, {0, 1.95f, 0}, 0.34f, 0.34f, 0.03f, 10, straw);
    m.prism(body, {0, 2.02f, 0}, 0.15f, 0.12f, 0.14f, 10, straw);
  });
}

ModelBuilder policeMan() {
  Outfit o{rgb(0.1f, 0.12f, 0.3f), rgb(0.16f, 0.22f, 0.52f), rgb(0.9f, 0.74f, 0.6f),
           rgb(0.06f, 0.06f, 0.07f)};
  return person(o, [](ModelBuilder& m, int body) {
    constexpr Color cap = rgb(0.08f, 0.1f, 0.25f), badge = rgb(0.95f, 0.8f, 0.25f),
                    belt = rgb(0.06f, 0.06f, 0.07f);
    m.box(body, {0, 1.96f, 0.0f}, {0.3f, 0.1f, 0.3f}, cap);
    m.box(body, {0, 1.92f, 0.17f}, {0.28f, 0.03f, 0.12f}, cap);  // peak
    m.box(body, {0, 1.97f, 0.152f}, {0.07f, 0.06f, 0.01f}, badge);
    m.box(body, {-0.11f, 1.36f, 0.135f}, {0.07f, 0.08f, 0.01f}, badge);
    // Slightly larger all round than the base of the torso, 0.5 by 0.28 against 0.48 by 0.26, so
    // it shows on every side.
    m.box(body, {0, 0.95f, 0}, {0.5f, 0.06f, 0.28f}, belt);
  });
}

// A wheel part at `axle`: the tyre turned about x, a lighter hub on its outer face.
void wheel(ModelBuilder& m, const char* name, int body, Vec3 axle, float radius, float width) {
  constexpr Color tyre = rgb(0.1f, 0.1f, 0.11f), hub = rgb(0.75f, 0.75f, 0.78f);
  int w = m.part(name, body, axle);
  // prism builds along y; 90 degrees about z lays it along x, the axle. As it is centred on the
  // pivot, the wheel rolls in place when its part turns about x.
  m.prism(w, {}, radius, radius, width, 12, tyre, {0, 0, 90});
  // A negative axle.x is the left side, so the hub goes toward -x there and toward +x otherwise.
  float side = axle.x < 0 ? -1.f : 1.f;
  m.prism(w, {side * (width * 0.5f + 0.005f), 0, 0}, radius * 0.5f, radius * 0.5f, 0.02f, 6, hub,
          {0, 0, 90});
  // For a width of 0.3 the tyre ends at 0.15, the hub at 0.165 and this bar at 0.167. The bar
  // breaks the round outline, so the wheel's turning can be seen.
  m.box(w, {side * (width * 0.5f + 0.012f), 0, 0}, {0.01f, radius * 1.2f, 0.08f}, hub);
}

ModelBuilder truck() {
  constexpr Color paint = rgb(0.85f, 0.16f, 0.12f), glass = rgb(0.35f, 0.55f, 0.7f),
                  dark = rgb(0.13f, 0.13f, 0.14f), light = rgb(1.0f, 0.95f, 0.7f),
                  chrome = rgb(0.78f, 0.78f, 0.8f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.box(body, {0, -0.35f, 0.1f}, {1.6f, 0.25f, 5.8f}, dark);  // chassis
  // Cab: bonnet in front, cabin behind it, windows all round.
  m.box(body, {0, 0.05f, 2.55f}, {2.2f, 0.9f, 0.9f}, paint);
  m.box(body, {0, 0.6f, 1.65f}, {2.3f, 1.6f, 1.1f}, paint, {}, 0.94f);
  m.box(body, {0, 0.85f, 2.21f}, {1.9f, 0.6f, 0.04f}, glass, {-12, 0, 0});
  // The cabin narrows toward its roof: at y 0.85 its side is at about 1.105, not 1.15. The pane's
  // outer face at 1.155 is clear of it.
  m.box(body, {-1.135f, 0.85f, 1.7f}, {0.04f, 0.55f, 0.7f}, glass);
  m.box(body, {1.135f, 0.85f, 1.7f}, {0.04f, 0.55f, 0.7f}, glass);
  m.box(body, {0, -0.1f, 3.01f}, {1.5f, 0.45f, 0.04f}, chrome);  // grille
  m.box(body, {-0.8f, 0.22f, 3.01f}, {0.3f, 0.18f, 0.04f}, light);
  m.box(body, {0.8f, 0.22f, 3.01f}, {0.3f, 0.18f, 0.04f}, light);
  m.box(body, {0, -0.45f, 3.05f}, {2.3f, 0.22f, 0.16f}, dark);  // bumper
  m.box(body, {0, 1.44f, 1.65f}, {2.0f, 0.08f, 0.9f}, paint);   // the roof's rim
  // Bed: floor and slatted sides.
  m.box(body, {0, -0.12f, -0.85f}, {2.3f, 0.22f, 4.1f}, rgb(0.72f, 0.13f, 0.1f));  // painted floor
  constexpr Color post = rgb(0.72f, 0.13f, 0.1f);
  for (float x : {-1.1f, 1.1f}) {
    m.box(body, {x, 0.38f, -0.85f}, {0.1f, 0.78f, 4.1f}, paint);
    for (int i = 0; i < 5; ++i) {
      // Posts stand at z 1.0, 0.07, -0.86, -1.79 and -2.72. x carries the sign, so the factor 1.01
      // moves them outward on either side, to 1.161 against the panel's 1.15.
      m.box(body, {x * 1.01f, 0.38f, 1.0f - 0.93f * static_cast<float>(i)}, {0.1f, 0.8f, 0.1f},
            post);
    }
  }
  m.box(body, {0, 0.6f, 1.1f}, {2.3f, 1.22f, 0.1f}, paint);  // headboard, up to the cab's roof
  m.box(body, {-1.1f, -0.2f, 1.6f}, {0.12f, 0.3f, 0.95f}, paint);  // mudguards
  m.box(body, {1.1f, -0.2f, 1.6f}, {0.12f, 0.3f, 0.95f}, paint);
  m.box(body, {-1.1f, -0.2f, -1.6f}, {0.12f, 0.3f, 0.95f}, paint);
  m.box(body, {1.1f, -0.2f, -1.6f}, {0.12f, 0.3f, 0.95f}, paint);
  int gate = m.part("Tailgate", body, {0, -0.02f, -2.88f});  // the hinge at the bed's floor
  // The panel's lower edge lies on the pivot, so it swings from the floor of the bed. Closed, its
  // top is at 0.78 in the body's space, nearly level with the bed's sides at 0.77.
  m.box(gate, {0, 0.4f, 0}, {2.3f, 0.8f, 0.08f}, paint);
  m.box(gate, {0, 0.78f, -0.01f}, {2.3f, 0.06f, 0.1f}, post);
  m.box(gate, {-0.85f, 0.2f, -0.05f}, {0.2f, 0.12f, 0.02f}, rgb(0.9f, 0.1f, 0.05f));
  m.box(gate, {0.85f, 0.2f, -0.05f}, {0.2f, 0.12f, 0.02f}, rgb(0.9f, 0.1f, 0.05f));
  // The axle is 0.6 below the body's origin and the radius is 0.5, so the tyre's lowest point is
  // at y -1.1: the truck's origin is not at ground level.
  wheel(m, "WheelFL", body, {-1.05f, -0.6f, 1.6f}, 0.5f, 0.3f);
  wheel(m, "WheelFR", body, {1.05f, -0.6f, 1.6f}, 0.5f, 0.3f);
  wheel(m, "WheelBL", body, {-1.05f, -0.6f, -1.6f}, 0.5f, 0.3f);
  wheel(m, "WheelBR", body, {1.05f, -0.6f, -1.6f}, 0.5f, 0.3f);
  return m;
}

// The horse trailer, its drawbar toward +z; placed where the truck's trailer hangs.
ModelBuilder trailer() {
  constexpr Color shell = rgb(0.92f, 0.92f, 0.88f), stripe = rgb(0.2f, 0.45f, 0.75f),
                  dark = rgb(0.13f, 0.13f, 0.14f), window = rgb(0.3f, 0.4f, 0.5f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.box(body, {0, -0.15f, 0}, {2.3f, 0.2f, 4.0f}, dark);
  m.box(body, {0, 0.72f, 0}, {2.3f, 1.55f, 4.0f}, shell, {}, 0.96f);
  m.box(body, {0, 1.52f, 0}, {2.1f, 0.12f, 3.8f}, shell);
  m.box(body, {-1.16f, 0.45f, 0}, {0.03f, 0.18f, 3.9f}, stripe);
  m.box(body, {1.16f, 0.45f, 0}, {0.03f, 0.18f, 3.9f}, stripe);
  m.box(body, {-1.15f, 1.1f, 0.9f}, {0.03f, 0.35f, 1.0f}, window);
  m.box(body, {1.15f, 1.1f, 0.9f}, {0.03f, 0.35f, 1.0f}, window);
  m.box(body, {0, 0.7f, -2.01f}, {1.8f, 1.3f, 0.03f}, rgb(0.8f, 0.8f, 0.76f));  // ramp door
  // Runs from z 1.9, under the shell, to 3.3, so 1.3 of it sticks out beyond the shell's front at
  // 2.0.
  m.box(body, {0, -0.3f, 2.6f}, {0.2f, 0.15f, 1.4f}, dark, {}, 1);              // drawbar
  m.box(body, {0, -0.3f, 2.0f}, {1.2f, 0.12f, 0.12f}, dark, {0, 30, 0});
  wheel(m, "WheelL", body, {-1.05f, -0.5f, -0.4f}, 0.45f, 0.25f);
  wheel(m, "WheelR", body, {1.05f, -0.5f, -0.4f}, 0.45f, 0.25f);
  return m;
}

// Only the paint varies between cars. Everything goes into Body, so a car can be posed only as a
// whole.
ModelBuilder car(Color paint) {
  constexpr Color glass = rgb(0.3f, 0.45f, 0.6f), dark = rgb(0.12f, 0.12f, 0.13f),
                  light = rgb(1.0f, 0.95f, 0.75f), red = rgb(0.85f, 0.1f, 0.08f);
  ModelBuilder m;
  int body = m.part("Body", -1, {});
  m.box(body, {0, 0.22f, 0}, {1.9f, 0.6f, 4.1f}, paint);
  m.box(body, {0, 0.82f, -0.25f}, {1.7f, 0.62f, 2.1f}, paint, {}, 0.85f);
  m.box(body, {0, 0.84f, 0.84f}, {1.44f, 0.5f, 0.04f}, glass, {-35, 0, 0});
  m.box(body, {0, 0.84f, -1.33f}, {1.44f, 0.48f, 0.04f}, glass, {30, 0, 0});
  m.box(body, {-0.8f, 0.84f, -0.25f}, {0.06f, 0.44f, 1.7f}, glass, {0, 0, 8});
  m.box(body, {0.8f, 0.84f, -0.25f}, {0.06f, 0.44f, 1.7f}, glass, {0, 0, -8});
  m.box(body, {-0.66f, 0.3f, 2.055f}, {0.34f, 0.14f, 0.02f}, light);
  m.box(body, {0.66f, 0.3f, 2.055f}, {0.34f, 0.14f, 0.02f}, light);
  m.box(body, {-0.7f, 0.3f, -2.055f}, {0.3f, 0.14f, 0.02f}, red);
  m.box(body, {0.7f, 0.3f, -2.055f}, {0.3f, 0.14f, 0.02f}, red);
  m.box(body, {0, -0.05f, 2.08f}, {1.92f, 0.16f, 0.1f}, dark);
  m.box(body, {0, -0.05f, -2.08f}, {1.92f, 0.16f, 0.1f}, dark);
  return m;
}

}  // namespace
}  // namespace hh::models

int main(int argc, char** argv) {
  using namespace hh::models;
  // Exactly one argument is needed. The check comes before any model is built, so a wrong call
  // writes nothing.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 64;
  }
  std::string folder = argv[1];
  // The key becomes the file's name, so renaming one renames the output. The values are functions
  // that run only in the loop below. std::map sorts by key, so bear is written first, whatever the
  // order here.
  const std::map<std::string, std::function<ModelBuilder()>> models = {
      {"horse", horse},
      {"camel", camel},
      {"tiger", tiger},
      {"goat", goat},
      {"sheep", sheep},
      {"dog", dog},
      {"bear", bear},
      {"handler", handler},
      {"farmer", farmer},
      {"policeman", policeMan},
      {"truck", truck},
      {"trailer", trailer},
      {"car_blue", [] { return car(rgb(0.2f, 0.4f, 0.8f)); }},
      {"car_yellow", [] { return car(rgb(0.95f, 0.75f, 0.15f)); }},
      {"car_green", [] { return car(rgb(0.25f, 0.6f, 0.3f)); }},
  };
  int status = 0;
  for (const auto& [name, build] : models) {
    std::string file = folder + "/" + name + ".glb";
    // The model lives only for this test. A failure does not stop the loop: the remaining models
    // are still tried, and status stays 73 even if they succeed.
    if (!build().write(file)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      status = 73;
    } else {
      std::printf("%s\n", file.c_str());
    }
  }
  return status;
}
