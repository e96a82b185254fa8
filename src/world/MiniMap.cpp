/*
 * Fills a map view with marks for roads, buildings, traffic, the goal and the player before each
 * draw. When the engine's structure version changes, gather sorts the scene's objects into
 * candidates and file enters the fixed ones in a grid of squares. Each draw then needs only the
 * squares near the map's centre: nearby lists the candidates there and place adds those that are
 * close and active. The lists hold indices into candidates_, so gathering, filing and listing must
 * follow one another in that order.
 */
#include "world/MiniMap.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/PlayerSettings.h"
#include "kits/FollowCamera.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "scene/MeshRenderer.h"
#include "ui/MapView.h"
#include "world/ArrowTarget.h"

namespace hh {
namespace {

// Degrees from +z towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float yawOf(const Transform& t) {
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

constexpr float kSquare = 50;      // metres across a square of the grid
constexpr int kMostSquares = 256;  // a side; a larger world gets larger squares

// How far a mark is taken to reach from its centre along x and z.
float extentOf(const MapMark& m) {
  // The longer side counts on both axes, so yaw can be ignored: a road of 8 by 40 is taken to
  // reach 20 either way.
  return std::max(m.width, m.length) / 2;
}

}  // namespace

void MiniMap::start() {
  if (!PlayerSettings::read(engine().prefs()).miniMap) gameObject().setActive(false);
}

// Tells buildings by shape alone: a solid box, not part of anything with a rigid body, tall enough
// and not too wide. A unit box scaled 10, 20, 15 is 20 high and 15 across. The abs calls keep
// mirrored objects from measuring negative.
bool MiniMap::isBuilding(const GameObject& o) const {
  const auto* box = o.getComponent<BoxCollider>();
  if (!box || box->isTrigger() || o.getComponentInParent<Rigidbody>()) return false;
  Vec3 scale = o.transform().lossyScale();
  float height = std::abs(box->size().y * scale.y);
  float across = std::max(std::abs(box->size().x * scale.x), std::abs(box->size().z * scale.z));
  return height >= minHeight && across <= maxFootprint;
}

MapMark MiniMap::markOf(const GameObject& o, Kind kind) const {
  const Transform& t = o.transform();
  Vec3 p = t.position(), scale = t.lossyScale();
  MapMark m;
  m.x = p.x;
  m.z = p.z;
  m.yaw = yawOf(t);
  switch (kind) {
    case Kind::Road:
      // Size comes from the scale alone, so a road's mesh counts as one unit a side.
      m.width = std::abs(scale.x);
      m.length = std::abs(scale.z);
      m.color = roadColor;
      break;
    case Kind::Building: {
      // Not checked for null: this kind may be asked for only after isBuilding has accepted the
      // object.
      const auto* box = o.getComponent<BoxCollider>();
      // The collider may sit off the object's origin, so its transformed centre is used.
      Vec3 at = t.transformPoint(box->center());
      m.x = at.x;
      m.z = at.z;
      m.width = std::abs(box->size().x * scale.x);
      m.length = std::abs(box->size().z * scale.z);
      m.color = buildingColor;
      break;
    }
    case Kind::Traffic:
      m.shape = MapMark::Shape::Dot;
      m.width = m.length = 3;
      m.color = trafficColor;
      break;
  }
  return m;
}

void MiniMap::gather() {
  candidates_.clear();
  engine().forEachObject([this](GameObject& o) {
    // The first test that fits decides, so a tagged vehicle is never taken for a road or building.
    // Its mark stays empty here because place makes a new one each draw.
    if (o.compareTag("traffic")) {
      candidates_.push_back({&o, Kind::Traffic, {}});
    } else if (o.getComponent<MeshRenderer>() &&
               std::find(roadNames.begin(), roadNames.end(), o.name()) != roadNames.end()) {
      candidates_.push_back({&o, Kind::Road, markOf(o, Kind::Road)});
    } else if (isBuilding(o)) {
      candidates_.push_back({&o, Kind::Building, markOf(o, Kind::Building)});
    }
  });
  // Roads first, so what stands on them is drawn over them.
  std::stable_partition(candidates_.begin(), candidates_.end(),
                        [](const Candidate& c) { return c.kind == Kind::Road; });
  // Has to follow the partition, since filing records positions in candidates_.
  file();
}

void MiniMap::file() {
  // Makes nearby rebuild its list even over the same squares, as the old indices belong to the
  // previous candidates.
  listed_ = false;
  traffic_.clear();
  firsts_.clear();
  filed_.clear();
  columns_ = rows_ = 0;
  float lowX = 0, lowZ = 0, highX = 0, highZ = 0;
  bool any = false;
  for (std::uint32_t i = 0; i < candidates_.size(); ++i) {
    const Candidate& c = candidates_[i];
    if (c.kind == Kind::Traffic) {
      traffic_.push_back(i);
      continue;
    }
    float e = extentOf(c.mark);
    // One test covers three values: a NaN or infinity in any of them makes the sum non-finite.
    // Letting it through would spoil the bounds and the casts to int below.
    if (!std::isfinite(c.mark.x + c.mark.z + e)) continue;  // never on any map
    lowX = any ? std::min(lowX, c.mark.x - e) : c.mark.x - e;
    lowZ = any ? std::min(lowZ, c.mark.z - e) : c.mark.z - e;
    highX = any ? std::max(highX, c.mark.x + e) : c.mark.x + e;
    highZ = any ? std::max(highZ, c.mark.z + e) : c.mark.z + e;
    any = true;
  }
  if (!any) return;
  // Squares grow only when 50 would need too many. A world 25500 wide gets squares of 25500 / 255
  // = 100, and the extra column for the far edge brings the count to exactly 256.
  square_ =
      std::max({kSquare, (highX - lowX) / (kMostSquares - 1), (highZ - lowZ) / (kMostSquares - 1)});
  gridX_ = lowX;
  gridZ_ = lowZ;
  columns_ = static_cast<int>((highX - lowX) / square_) + 1;
  rows_ = static_cast<int>((highZ - lowZ) / square_) + 1;
  auto column = [&](float x) {
    return std::clamp(static_cast<int>((x - gridX_) / square_), 0, columns_ - 1);
  };
  auto row = [&](float z) {
    return std::clamp(static_cast<int>((z - gridZ_) / square_), 0, rows_ - 1);
  };
  // Counted first, then filed, so each square's marks sit together in one array.
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
  auto eachSquare = [&](const MapMark& m, auto&& visit) {
    float e = extentOf(m);
    for (int r = row(m.z - e); r <= row(m.z + e); ++r) {
      for (int col = column(m.x - e); col <= column(m.x + e); ++col)
        visit(static_cast<std::size_t>(r * columns_ + col));
    }
  };
  auto filable = [](const Candidate& c) {
    return c.kind != Kind::Traffic && std::isfinite(c.mark.x + c.mark.z + extentOf(c.mark));
  };
  for (const Candidate& c : candidates_) {
    if (filable(c)) eachSquare(c.mark, [&](std::size_t s) { ++counts[s + 1]; });
  }
  for (std::size_t s = 1; s < counts.size(); ++s)
    counts[s] += counts[s - 1];
  // Copied before the second pass, which uses counts as write positions and moves them on.
  firsts_ = counts;
  filed_.resize(counts.back());
  for (std::uint32_t i = 0; i < candidates_.size(); ++i) {
    if (filable(candidates_[i]))
      eachSquare(candidates_[i].mark, [&](std::size_t s) { filed_[counts[s]++] = i; });
  }
}

// Into looked_, the candidates that may lie on the map, in the order they were gathered, each
// once: marked in a set of bits, one per candidate, read back in order. The map moves a little
// each frame and mostly stays over the same squares: then the last frame's list stands.
void MiniMap::nearby(const MapView& view) {
  Squares over{0, -1, 0, -1};  // none
  // Must not be smaller than the margin in place, or marks that belong on the map would never be
  // listed. Filing already covers each mark's own extent.
  float reach = view.span * 0.75f;
  if (columns_ > 0 && std::isfinite(view.centre.x + view.centre.z + reach)) {
    auto index = [&](float v, float low, int count) {
      // Clamped while still a float, because casting a far-off value to int is undefined. The
      // results -1 and count stand for off the grid: with 10 columns, a map wholly to the left
      // gives 0 to -1 and one wholly to the right 10 to 9, both empty.
      float at = std::floor((v - low) / square_);
      return static_cast<int>(std::clamp(at, -1.0f, static_cast<float>(count)));
    };
    over.fromCol = std::max(index(view.centre.x - reach, gridX_, columns_), 0);
    over.toCol = std::min(index(view.centre.x + reach, gridX_, columns_), columns_ - 1);
    over.fromRow = std::max(index(view.centre.z - reach, gridZ_, rows_), 0);
    over.toRow = std::min(index(view.centre.z + reach, gridZ_, rows_), rows_ - 1);
  }
  if (listed_ && over == listedOver_) return;
  listed_ = true;
  listedOver_ = over;
  bits_.assign((candidates_.size() + 63) / 64, 0);
  auto note = [&](std::uint32_t i) { bits_[i / 64] |= std::uint64_t{1} << (i % 64); };
  // Traffic moves and is not in the grid, so it is listed wherever the map is.
  for (std::uint32_t i : traffic_)
    note(i);
  for (int r = over.fromRow; r <= over.toRow; ++r) {
    for (int col = over.fromCol; col <= over.toCol; ++col) {
      auto s = static_cast<std::size_t>(r * columns_ + col);
      for (std::uint32_t k = firsts_[s]; k < firsts_[s + 1]; ++k)
        note(filed_[k]);
    }
  }
  looked_.clear();
  for (std::size_t w = 0; w < bits_.size(); ++w) {
    // Clearing the lowest set bit each time visits the bits in rising order, which keeps roads
    // first. Bits 2 and 4 of word 1 give candidates 66 and 68. A mark filed in several squares has
    // set the same bit, so it appears once.
    for (std::uint64_t word = bits_[w]; word; word &= word - 1)
      looked_.push_back(
          static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
  }
}

GameObject* MiniMap::player() const {
  for (const ObjectRef& c : cameras) {
    GameObject* cam = c.get();
    auto* follow = cam ? cam->getComponent<FollowCamera>() : nullptr;
    // The first active follow camera decides, even if its target is missing; later cameras are not
    // tried.
    if (follow && cam->activeInHierarchy()) return follow->target.get();
  }
  return nullptr;
}

void MiniMap::place(MapView& view, const Candidate& c) {
  auto onMap = [&](const MapMark& m) {
    float reach = view.span * 0.75f + extentOf(m);
    return std::abs(m.x - view.centre.x) <= reach && std::abs(m.z - view.centre.z) <= reach;
  };
  // Roads and buildings stand still: their marks are made once. Far off the map, not even
  // looked at.
  if (c.kind != Kind::Traffic && !onMap(c.mark)) return;
  GameObject* o = c.object.get();
  if (!o || !o->activeInHierarchy()) return;
  if (c.kind != Kind::Traffic) {
    view.marks.push_back(c.mark);
    return;
  }
  MapMark m = markOf(*o, c.kind);
  if (onMap(m)) view.marks.push_back(m);
}

void MiniMap::beforeDraw() {
  auto* view = gameObject().getComponent<MapView>();
  if (!view) return;
  // A scene whose structure has not changed keeps its candidates and grid, so objects are walked
  // only when the version moves.
  if (seen_ != engine().structureVersion()) {
    seen_ = engine().structureVersion();
    gather();
  }
  view->marks.clear();
  GameObject* who = player();
  // Without a player the centre stays where it was, and the map goes on showing that place.
  if (who) {
    Vec3 p = who->transform().position();
    view->centre = {p.x, 0, p.z};
  }
  nearby(*view);
  for (std::uint32_t i : looked_)
    place(*view, candidates_[i]);
  // Added without a distance test, so a goal far beyond the map still gets its mark, flagged to be
  // kept inside.
  if (ArrowTarget* a = arrow.get(); a && a->gameObject().activeInHierarchy()) {
    if (GameObject* goal = a->_target.get()) {
      Vec3 g = goal->transform().position();
      view->marks.push_back({.shape = MapMark::Shape::Dot,
                             .x = g.x,
                             .z = g.z,
                             .width = 7,
                             .length = 7,
                             .color = goalColor,
                             .keepInside = true});
    }
  }
  // Added last so that the pointer is drawn over all other marks.
  if (who) {
    Vec3 p = who->transform().position();
    view->marks.push_back({.shape = MapMark::Shape::Pointer,
                           .x = p.x,
                           .z = p.z,
                           .width = 6,
                           .length = 9,
                           .yaw = yawOf(who->transform()),
                           .color = playerColor});
  }
}

void MiniMap::bind(TypeBuilder<MiniMap>& t) {
  t.field("cameras", &MiniMap::cameras);
  t.field("arrow", &MiniMap::arrow);
  t.field("roadNames", &MiniMap::roadNames);
  t.field("minHeight", &MiniMap::minHeight);
  t.field("maxFootprint", &MiniMap::maxFootprint);
  t.field("roadColor", &MiniMap::roadColor);
  t.field("buildingColor", &MiniMap::buildingColor);
  t.field("trafficColor", &MiniMap::trafficColor);
  t.field("goalColor", &MiniMap::goalColor);
  t.field("playerColor", &MiniMap::playerColor);
}

}  // namespace hh
