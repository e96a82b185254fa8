/*
 * Keeps the time facts of one level and turns them, with the outcome, into a verdict word and a
 * printed line. Label text goes through readTimer to become seconds, and noteTimer compares each
 * reading with the one before, so readings must arrive in the order shown. The verdict and the
 * line then read what those calls left in the fields.
 */
#include "app/LevelReport.h"

#include <cctype>
#include <cstdio>

#include "flow/WalkthroughRoute.h"

namespace hh {

namespace {
std::string clock(const std::optional<int>& seconds) {
  if (!seconds) return "-";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", *seconds / 60, *seconds % 60);
  return buf;
}

bool digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

// Readings 160, 159 give a total of 160 and a timer that ran; a following 270 makes the total 270
// and clears timerRan until the next fall. An equal reading changes nothing.
void LevelReport::noteTimer(int seconds) {
  if (!timerLeft || seconds > *timerLeft) {
    timerTotal = seconds;
    timerRan = false;
  } else if (seconds < *timerLeft) {
    timerRan = true;
  }
  timerLeft = seconds;
}

bool LevelReport::won() const {
  if (outcome == Outcome::Completed && noClock) return true;
  // Multiplying avoids the rounding of a division: of 160 s, 40 left passes (160 >= 160) and 39
  // does not (156).
  return outcome == Outcome::Completed && timerTotal && timerLeft && *timerTotal > 0 && timerRan &&
         *timerLeft * 4 >= *timerTotal;
}

const char* LevelReport::verdict() const {
  switch (outcome) {
    case Outcome::Completed:
      if (won()) return "won";
      if (!timerTotal || !timerLeft) return "no timer";
      return timerRan ? "too slow" : "timer off";
    case Outcome::Failed:
      return "failed";
    case Outcome::Stuck:
      return "stuck";
    case Outcome::Locked:
      return "locked";
  }
  return "?";
}

std::string LevelReport::line() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%-5s %d  %-8s %6.1f s  timer %s of %s",
                WalkthroughRoute::modeName(mode), level, verdict(), gameSeconds,
                clock(timerLeft).c_str(), clock(timerTotal).c_str());
  std::string out = buf;
  if (noClock) out += "  (no clock)";
  if (!detail.empty()) out += "  (" + detail + ")";
  return out;
}

std::optional<int> LevelReport::readTimer(std::string_view label) {
  for (std::size_t colon = label.find(':'); colon != std::string_view::npos;
       colon = label.find(':', colon + 1)) {
    std::size_t start = colon;
    while (start > 0 && digit(label[start - 1]))
      --start;
    // One to four digits must stand before the colon, which also keeps the sum far from
    // overflowing an int.
    bool minutes = start < colon && colon - start <= 4;
    std::string_view after = label.substr(colon + 1);
    bool twoDigits = after.size() >= 2 && digit(after[0]) && digit(after[1]) &&
                     (after.size() == 2 || !digit(after[2]));
    // A colon that fits no time is passed over: "a: 2:40" fails at the first colon and gives 160
    // at the second.
    if (!minutes || !twoDigits) continue;
    int m = 0;
    for (std::size_t i = start; i < colon; ++i)
      m = m * 10 + (label[i] - '0');
    return m * 60 + (after[0] - '0') * 10 + (after[1] - '0');
  }
  return std::nullopt;
}

}  // namespace hh
