#pragma once
// What the device and the operating system report and do for the game: quitting, external
// links, network reachability, memory, going to the background, the screen-sleep setting.

#include <string>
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
  int sleepTimeout_ = 0;
};

}  // namespace hh
