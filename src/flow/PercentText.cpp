#include "flow/PercentText.h"

#include <cmath>

namespace hh {
namespace {
// Rounds in double so that a float such as 0.57f does not land on 56.99999.
long wholePercent(float value) {
  double percent = static_cast<double>(value) * 100.0;
  if (!std::isfinite(percent)) return 0;
  long rounded = std::lround(std::round(percent * 1e4) / 1e4);
  return rounded == 0 ? 0 : rounded;
}
}  // namespace

std::string PercentText::p0(float value) {
  return std::to_string(wholePercent(value)) + "%";
}

std::string PercentText::sized(float value) {
  return "<size=35>" + std::to_string(wholePercent(value)) + "%</size>";
}

}  // namespace hh
