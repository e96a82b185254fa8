/*
 * Keeps named events in a list in memory and, when the store path is usable, also writes them to
 * an SQLite table. An event goes from logEvent through store into the unsaved_ queue, and flush
 * then tries to write the whole queue with writeAll. A failed write leaves the queue as it was,
 * and beginFrame tries again after a growing wait. Without a prepared insert_ the store step does
 * nothing, so only delivered_ receives the event. beginFrame also passes on the dependency checks
 * asked for in an earlier frame.
 */
#include "services/AnalyticsService.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "core/Log.h"
#include "core/OwnFiles.h"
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
  if (auto link = symlinkAmongStoreFiles(storePath)) {
    Log::error("analytics: cannot use " + storePath + " (\"" + *link +
               "\" is a symbolic link, which the game never follows); events are kept in memory "
               "only");
    return;
  }
  // SQLite here is built to read names starting with "file:" as URIs; keep such a name a name.
  const std::string name = storePath.starts_with("file:") ? "./" + storePath : storePath;
  if (sqlite3_open_v2(name.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "INSERT INTO events (time, scene, name) VALUES (?, ?, ?)", -1,
                         &insert_, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so the reason is read from db_ first
    // and close() then releases it. The null insert_ left behind is what turns storing off.
    Log::error("analytics: cannot use " + storePath + " (" + sqlite3_errmsg(db_) +
               "); events are kept in memory only");
    close();
  }
}

void AnalyticsService::close() {
  // The statement goes first, because sqlite3_close refuses a connection that still has one. Both
  // calls accept null, and clearing the pointers lets the destructor call this again after a
  // failed constructor.
  sqlite3_finalize(insert_);
  sqlite3_close(db_);
  insert_ = nullptr;
  db_ = nullptr;
}

AnalyticsService::~AnalyticsService() {
  engine_.removeFrameService(this);
  // A service created later may have taken over g_service, and it must stay current.
  if (g_service == this) g_service = nullptr;
  close();
}

AnalyticsService* AnalyticsService::current() {
  return g_service;
}

void AnalyticsService::checkAndFixDependencies(std::function<void(const std::string&)> done) {
  checks_.push_back({engine_.time().frame, std::move(done)});
}

void AnalyticsService::beginFrame() {
  if (!unsaved_.empty() && --retryWait_ <= 0) flush();
  std::vector<PendingCheck> due;
  std::erase_if(checks_, [&](PendingCheck& c) {
    // A check asked in frame 10 stays queued through frame 10 and falls due in frame 11.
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
  if (held_) {
    Log::debug("analytics: a level is being shown, event '" + name + "' dropped");
    return;
  }
  if (!collecting_) {
    Log::debug("analytics: collection is off, event '" + name + "' dropped");
    return;
  }
  delivered_.push_back(name);
  store(name);
}

void AnalyticsService::store(const std::string& name) {
  if (!insert_) return;
  // Time and scene are taken now, so an event written late still carries the moment it was logged.
  // It joins the back of the queue, behind events already waiting.
  unsaved_.push_back({engine_.time().unscaledTime, engine_.scenes().activeSceneName(), name});
  if (unsaved_.size() > kMaxUnsaved) {
    unsaved_.pop_front();
    ++dropped_;
  }
  flush();
}

void AnalyticsService::flush() {
  if (!writeAll()) {
    if (!refusing_) {
      Log::error(std::string("analytics: event not stored: ") + sqlite3_errmsg(db_) +
                 "; events wait in memory and are tried again");
      retryGap_ = 1;
    }
    refusing_ = true;
    // A disk that stays full is asked again less and less often, up to about once a second.
    retryWait_ = retryGap_;
    // Failures in a row give waits of 1, 2, 4 and so on up to 64 frames. The gap returns to 1 when
    // a new run of refusals begins.
    retryGap_ = std::min(retryGap_ * 2, kMaxRetryGap);
    return;
  }
  // Clearing is right only because writeAll stores all or nothing: no event is lost here or
  // written twice later.
  unsaved_.clear();
  if (!refusing_) return;
  refusing_ = false;
  std::string lost = dropped_ ? " (" + std::to_string(dropped_) + " of the oldest let go)" : "";
  Log::debug("analytics: the store takes events again; the waiting ones are written" + lost);
  dropped_ = 0;
}

// Every waiting event in one transaction (one write to the disk, not one per event): all of
// them are stored, or none.
bool AnalyticsService::writeAll() {
  // A single insert is already its own transaction in SQLite, so BEGIN and COMMIT are needed only
  // from two events up.
  const bool batch = unsaved_.size() > 1;
  bool ok = !batch || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
    sqlite3_bind_double(insert_, 1, it->time);
    sqlite3_bind_text(insert_, 2, it->scene.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 3, it->name.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert_) == SQLITE_DONE;
    // The reset is needed after a failed step too, since SQLite rejects new bindings on a
    // statement that has not been reset.
    sqlite3_reset(insert_);
  }
  if (ok && batch) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // SQLite ends the transaction itself on some errors, such as a full disk. Autocommit is off only
  // while one is still open, so ROLLBACK runs just then.
  if (!ok && !sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

std::vector<std::string> AnalyticsService::takeDelivered() {
  return std::exchange(delivered_, {});
}

}  // namespace hh
