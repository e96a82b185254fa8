#pragma once
// What the device and the operating system report and do for the game: quitting, external
// links, network reachability, memory, going to the background, the wall clock, the
// screen-sleep setting.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hh {

enum class NetworkReachability { NotReachable, CarrierData, LocalAreaNetwork };

class Application {
 public:
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Recorded in order; the windowed build also hands each address to the desktop.
  void openUrl(const std::string& url) { openedUrls_.push_back(url); }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  NetworkReachability reachability() const { return reachability_; }
  void setReachability(NetworkReachability r) { reachability_ = r; }
  bool online() const { return reachability_ != NetworkReachability::NotReachable; }

  int systemMemoryMB() const { return memoryMB_; }
  void setSystemMemoryMB(int mb) { memoryMB_ = mb; }

  // The engine tells behaviours through onApplicationPause when this changes.
  bool foreground() const { return foreground_; }
  void setForeground(bool f) { foreground_ = f; }

  // The device's wall clock (UTC seconds), which also runs while the app is in the background
  // or suspended. Set by a front-end that has one (the interactive window: the system clock) or
  // by tests (a clock moved by hand); empty in headless runs, where callers measure on the
  // engine's unscaled clock so that runs stay deterministic.
  using Clock = std::function<double()>;
  const Clock& wallClock() const { return wallClock_; }
  void setWallClock(Clock clock) { wallClock_ = std::move(clock); }

  // Seconds before the screen dims; kNeverSleep keeps it awake.
  static constexpr int kNeverSleep = -1;
  int sleepTimeout() const { return sleepTimeout_; }
  void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

 private:
  bool quitRequested_ = false;
  std::vector<std::string> openedUrls_;
  NetworkReachability reachability_ = NetworkReachability::LocalAreaNetwork;
  int memoryMB_ = 4096;
  bool foreground_ = true;
  Clock wallClock_;
  int sleepTimeout_ = 0;
};

}  // namespace hh
