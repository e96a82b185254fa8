#include "services/AnalyticsService.h"

#include <sqlite3.h>

#include <filesystem>

#include "core/Log.h"
#include "scene/SceneManager.h"

namespace hh {
namespace {
AnalyticsService* g_service = nullptr;
}

AnalyticsService::AnalyticsService(Engine& engine, const std::string& storePath) : engine_(engine) {
  engine_.addFrameService(this);
  g_service = this;
  if (storePath.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(storePath).parent_path(), ec);
  const char* schema =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, time REAL NOT NULL,"
      " scene TEXT NOT NULL, name TEXT NOT NULL);";
  // SQLite here is built to read names starting with "file:" as URIs; keep such a name a name.
  const std::string name = storePath.starts_with("file:") ? "./" + storePath : storePath;
  if (sqlite3_open(name.c_str(), &db_) != SQLITE_OK ||
      sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "INSERT INTO events (time, scene, name) VALUES (?, ?, ?)", -1,
                         &insert_, nullptr) != SQLITE_OK) {
    Log::error("analytics: cannot use " + storePath + " (" + sqlite3_errmsg(db_) +
               "); events are kept in memory only");
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
    insert_ = nullptr;
    db_ = nullptr;
  }
}

AnalyticsService::~AnalyticsService() {
  engine_.removeFrameService(this);
  if (g_service == this) g_service = nullptr;
  sqlite3_finalize(insert_);
  sqlite3_close(db_);
}

AnalyticsService* AnalyticsService::current() {
  return g_service;
}

void AnalyticsService::checkAndFixDependencies(std::function<void(const std::string&)> done) {
  checks_.push_back({engine_.time().frame, std::move(done)});
}

void AnalyticsService::beginFrame() {
  std::vector<PendingCheck> due;
  std::erase_if(checks_, [&](PendingCheck& c) {
    if (c.askedInFrame >= engine_.time().frame) return false;
    due.push_back(std::move(c));
    return true;
  });
  // Completions are handed to the main-thread dispatcher, which runs right after this step.
  for (PendingCheck& c : due) {
    engine_.dispatcher().post([done = std::move(c.done), status = status_] { done(status); });
  }
}

void AnalyticsService::logEvent(const std::string& name) {
  if (!collecting_) {
    Log::debug("analytics: collection is off, event '" + name + "' dropped");
    return;
  }
  delivered_.push_back(name);
  store(name);
}

void AnalyticsService::store(const std::string& name) {
  if (!insert_) return;
  const std::string& scene = engine_.scenes().activeSceneName();
  sqlite3_bind_double(insert_, 1, engine_.time().unscaledTime);
  sqlite3_bind_text(insert_, 2, scene.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 3, name.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(insert_) != SQLITE_DONE) {
    Log::error(std::string("analytics: event not stored: ") + sqlite3_errmsg(db_));
  }
  sqlite3_reset(insert_);
}

std::vector<std::string> AnalyticsService::takeDelivered() {
  return std::exchange(delivered_, {});
}

}  // namespace hh
