#pragma once
// Hands web addresses to the desktop's opener (`xdg-open`, found on PATH) and follows how each
// hand-over went, for the window to say so on screen. The opener is started directly, never
// through a shell, with the address as its one argument, and only for an http or https address
// (Settings::isWebAddress, as the game's settings are checked). It is never waited for: poll()
// reaps an opener that has finished and reads its exit status; one still running after
// `kPatience` seconds counts as having opened the page (openers that stay until the browser
// closes), and is reaped whenever it ends.
//
// Each address gets one notice, replaced as its outcome becomes known:
//   Opening   the opener was started ("Opening the page in your web browser")
//   Opened    the opener finished well, or is still going after kPatience
//   Failed    the address is not a web address, the opener is not installed or could not be
//             started, or it ended with a non-zero status or a signal
//             ("The page could not be opened")

#include <sys/types.h>

#include <string>
#include <vector>

namespace hh {

class DesktopOpener {
 public:
  enum class State { Opening, Opened, Failed };
  struct Notice {
    State state = State::Opening;
    std::string url;
    std::string headline;  // the English text the window draws (translated as it draws)
    std::string detail;    // the address, and why it failed
    double shownAt = 0;    // seconds on the caller's clock
  };
  static constexpr double kPatience = 3;
  static constexpr double kShownFor = 5;  // how long a settled notice stays on screen

  explicit DesktopOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  // Openers still running at the end are left to finish on their own.
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;

  // Starts the opener for `url` at time `now`; the notice says at once what happened.
  void open(const std::string& url, double now);
  // Reaps finished openers and settles their notices.
  void poll(double now);
  // The notice to show at `now`, or nullptr when there is none (any more).
  const Notice* notice(double now) const;

 private:
  void settle(State state, const std::string& why, double now);

  std::string program_;
  Notice notice_;
  bool any_ = false;
  pid_t current_ = -1;               // the opener of the notice shown, while it runs
  std::vector<pid_t> stillRunning_;  // earlier openers, reaped when they end
};

}  // namespace hh
