#pragma once
// The local analytics service: a dependency check, a collection switch and named events.
// Delivered events are kept in order for the driver's `events` command and, when a store path
// is given, written to an SQLite file with the time and scene of each event.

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

  // Delivers one named event; while collection is off it is dropped with a debug line.
  void logEvent(const std::string& name);
  // Events delivered since the previous call, oldest first.
  std::vector<std::string> takeDelivered();

  void beginFrame() override;

 private:
  void store(const std::string& name);

  Engine& engine_;
  std::string status_ = kAvailable;
  bool collecting_ = false;
  struct PendingCheck {
    std::uint64_t askedInFrame;
    std::function<void(const std::string&)> done;
  };
  std::vector<PendingCheck> checks_;
  std::vector<std::string> delivered_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

}  // namespace hh
