#pragma once
// Preferences in an SQLite file, mirrored in memory so reads never touch the disk. The file is in
// WAL mode with synchronous=NORMAL and every setter is its own committed transaction, so a value
// is in the WAL before the setter returns and survives the game process dying at any later point
// (though not necessarily a power cut before the next checkpoint).
//
// Layout, schema version 1 (PRAGMA user_version):
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID
// `value` holds an INTEGER for an int preference and TEXT for a string one; the column has no
// declared type on purpose, so SQLite applies no affinity and a string such as "42" stays TEXT.

#include <memory>
#include <string>
#include <variant>

#include "core/MemoryPreferences.h"
#include "core/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hh {

class SqlitePreferences final : public Preferences {
 public:
  // Why a file could not be used as a store.
  struct OpenFailure {
    // True when the file itself is at fault (not a database, corrupt, a layout this code never
    // writes, unreadable), so setting it aside and starting afresh is the cure. False when the
    // cause lies elsewhere (locked by another process, out of memory, disk full) and the file
    // must be left alone.
    bool damaged = false;
    std::string reason;
  };
  using OpenResult = std::variant<std::unique_ptr<SqlitePreferences>, OpenFailure>;

  // Opens the store at `path`, creating an empty one when the file is missing or empty. The
  // directory must already exist. Never throws except std::bad_alloc.
  static OpenResult open(const std::string& path);

  ~SqlitePreferences() override = default;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::int32_t getInt(const std::string& key) const override;
  std::string getString(const std::string& key) const override;
  // A write that fails on disk (disk full, file locked) is reported on standard error and still
  // kept in memory, so the rest of the session sees a consistent store.
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  bool hasKey(const std::string& key) const override;
  std::map<std::string, PrefValue> dump() const override;

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using DbHandle = std::unique_ptr<sqlite3, CloseDb>;
  using StmtHandle = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

  SqlitePreferences(std::string path, DbHandle db, StmtHandle upsert, MemoryPreferences mirror);

  // Runs the prepared upsert with `key` and whatever `bindValue` binds to parameter 2.
  template <typename BindValue>
  void writeThrough(const std::string& key, BindValue bindValue);

  std::string path_;
  // Declared before the statement so the statement is finalized before the connection closes.
  DbHandle db_;
  StmtHandle upsert_;
  MemoryPreferences mirror_;
  // Set after a failed write is reported, so a run of failures makes one line, not thousands.
  bool writeFailureReported_ = false;
};

}  // namespace hh
