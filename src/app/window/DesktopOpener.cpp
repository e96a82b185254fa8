/*
 * Starts one opener process per address and tracks it by pid without blocking. open() sets the
 * notice and spawns, poll() must then be called regularly to collect exit statuses and move the
 * notice on, and notice() only reads. Just one process, `current_`, can still change the notice;
 * the others sit in `stillRunning_` solely to be reaped.
 */
#include "app/window/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "scene/Settings.h"

extern char** environ;

namespace hh {
namespace {

constexpr const char* kOpening = "Opening the page in your web browser";
constexpr const char* kOpened = "Opened in your web browser";
constexpr const char* kFailed = "The page could not be opened";

// 0 while `pid` runs; 1 and its wait status once it has ended (or cannot be waited for).
int reaped(pid_t pid, int& status) {
  pid_t r = waitpid(pid, &status, WNOHANG);
  if (r == 0) return 0;
  // Real wait statuses are not negative, so -1 marks a process whose outcome is unknown; poll()
  // reports it as not finished.
  if (r < 0) status = -1;
  return 1;
}

}  // namespace

void DesktopOpener::open(const std::string& url, double now) {
  // The earlier opener loses its hold on the notice but must still be reaped, or it would stay a
  // zombie.
  if (current_ > 0) stillRunning_.push_back(current_);
  current_ = -1;
  any_ = true;
  notice_ = Notice{State::Opening, url, kOpening, url, now};
  if (!Settings::isWebAddress(url)) {
    settle(State::Failed, "not a web address", now);
    return;
  }
  // argv needs writable strings, hence the local copies.
  std::string program = program_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = -1;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    settle(State::Failed,
           err == ENOENT ? program_ + " is not installed" : program_ + ": " + std::strerror(err),
           now);
    return;
  }
  current_ = pid;
}

void DesktopOpener::poll(double now) {
  std::erase_if(stillRunning_, [](pid_t pid) {
    int status = 0;
    return reaped(pid, status) != 0;
  });
  if (current_ <= 0) return;
  int status = 0;
  if (!reaped(current_, status)) {
    // Started at 10 s, an opener still running at the 13 s poll counts as Opened. Its later exit
    // status is then ignored, and the display time restarts at 13.
    if (now - notice_.shownAt >= kPatience && notice_.state == State::Opening) {
      notice_.state = State::Opened;
      notice_.headline = kOpened;
      notice_.shownAt = now;
      stillRunning_.push_back(current_);
      current_ = -1;
    }
    return;
  }
  current_ = -1;
  if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    settle(State::Opened, "", now);
  } else if (status >= 0 && WIFEXITED(status)) {
    settle(State::Failed, program_ + " answered " + std::to_string(WEXITSTATUS(status)), now);
  } else {
    settle(State::Failed, program_ + " did not finish", now);
  }
}

void DesktopOpener::settle(State state, const std::string& why, double now) {
  notice_.state = state;
  notice_.headline = state == State::Opened ? kOpened : kFailed;
  notice_.detail = why.empty() ? notice_.url : notice_.url + " (" + why + ")";
  notice_.shownAt = now;
}

const DesktopOpener::Notice* DesktopOpener::notice(double now) const {
  if (!any_) return nullptr;
  // An Opening notice does not expire here; it waits for poll() to settle it.
  if (notice_.state != State::Opening && now - notice_.shownAt > kShownFor) return nullptr;
  return &notice_;
}

}  // namespace hh
