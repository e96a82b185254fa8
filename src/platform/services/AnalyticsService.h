#pragma once
// The local analytics service: a dependency check, a collection switch and named events.
// Delivered events are kept in order for the driver's `events` command and, when a store path
// is given, written to an SQLite file with the time and scene of each event. Events the file
// refuses (a full or read-only disk) wait in memory, in order, and are written when it takes
// them again (tried at the start of a frame, less often while it keeps refusing, at least
// about once a second); past kMaxUnsaved the oldest are let go.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hh {

class AnalyticsService : public FrameService {
 public:
  static constexpr const char* kAvailable = "available";
  static constexpr std::size_t kMaxUnsaved = 10000;

  // Registers itself with the engine's frame; `storePath` empty keeps events in memory only.
  AnalyticsService(Engine& engine, const std::string& storePath);
  ~AnalyticsService() override;

  // The service the game logs through, or nullptr before the app created one.
  static AnalyticsService* current();

  // Reports the dependency status on the main thread one frame after it is asked.
  void checkAndFixDependencies(std::function<void(const std::string& status)> done);
  // What later dependency checks report ("available" or any other status).
  void setReportedStatus(std::string status) { status_ = std::move(status); }

  void setCollectionEnabled(bool enabled) { collecting_ = enabled; }
  bool collectionEnabled() const { return collecting_; }

  // While held (a level is being shown by the walkthrough), every event is dropped with a
  // debug line, whatever the collection switch says.
  void setHeld(bool held) { held_ = held; }
  bool held() const { return held_; }

  // Delivers one named event; while collection is off it is dropped with a debug line.
  void logEvent(const std::string& name);
  // Events delivered since the previous call, oldest first.
  std::vector<std::string> takeDelivered();

  void beginFrame() override;

  // Events the store has not taken yet.
  std::size_t unsaved() const { return unsaved_.size(); }

 private:
  struct Unsaved {
    double time;
    std::string scene;
    std::string name;
  };
  void close();
  void store(const std::string& name);
  void flush();
  bool writeAll();

  Engine& engine_;
  std::string status_ = kAvailable;
  bool collecting_ = false;
  bool held_ = false;
  struct PendingCheck {
    std::uint64_t askedInFrame;
    std::function<void(const std::string&)> done;
  };
  std::vector<PendingCheck> checks_;
  std::vector<std::string> delivered_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::deque<Unsaved> unsaved_;
  bool refusing_ = false;                  // the store refused the last write
  static constexpr int kMaxRetryGap = 64;  // frames
  int retryGap_ = 1, retryWait_ = 0;
  std::size_t dropped_ = 0;  // unsaved events let go while it refuses
};

}  // namespace hh
