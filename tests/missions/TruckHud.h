#pragma once
// The truck's side of a level for the zone tests' yards: the level's outcome and the HUD the
// truck's zone rules drive (the parking gauge: its frame with the ring and its glow, the fill;
// the drive controls), as two root objects of a scene's list, and the fields that wire the
// truck's `playerscript` to them. A yard adds its own HUD children after the drive controls.

#include <string>

namespace hh::test {

inline std::string truckHud(const std::string& moreHud = "") {
  return R"({ "name": "Outcome", "components": [{ "type": "LevelOutcome" }] },
  { "name": "HUD", "children": [
    { "name": "Frame", "active": false, "components": [{ "type": "Image" }], "children": [
      { "name": "Ring", "components": [{ "type": "Image" }], "children": [
        { "name": "Glow", "components": [{ "type": "Image" }] }] }] },
    { "name": "Fill", "active": false, "components": [{ "type": "Image", "fillAmount": 0 }] },
    { "name": "TruckControls" })" +
         (moreHud.empty() ? "" : ",\n    " + moreHud) + " ] }";
}

// The truck's gauge and drive controls, for a `playerscript` component's text.
inline constexpr const char* kTruckHudFields =
    R"("_parkingimg": "HUD/Fill", "parkingimgg": "HUD/Frame", "truckcontrol": "HUD/TruckControls")";

}  // namespace hh::test
