#pragma once
// The percentage labels of the loading bars.

#include <string>

namespace hh {

struct PercentText {
  // A 0..1 value as a whole-number percentage, halves away from zero: 0.57 -> "57%",
  // 0.005 -> "1%".
  static std::string p0(float value);
  // The level panels' rich-text label: "<size=35>57%</size>" for a slider at 0.57.
  static std::string sized(float value);
};

}  // namespace hh
