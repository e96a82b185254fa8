#pragma once
// Preferences in an SQLite file, mirrored in memory so reads never touch the disk. The file is in
// WAL mode with synchronous=NORMAL and every setter is its own committed transaction, so a value
// is in the WAL before the setter returns and survives the game process dying at any later point
// (though not necessarily a power cut before the next checkpoint).
//
// A write the disk refuses stays in the mirror and on a list of unsaved keys; the next write or
// retrySaving() saves the whole list in one transaction. A store whose file could not be opened
// for writing at all reads what it can and reopens the file when retrying, as long as it could
// read the file: values it never saw are never written over. On a disk it cannot write, the
// newest values of a session that was killed are still in the write-ahead log; they are read
// from a copy of the file and its log in the temporary folder, and should that fail the store
// never writes (what it read may be older than the file).
//
// A file removed or moved away while the game runs is noticed before the next write: a line
// says so, the folder and file are made again, and every value is written to the new file (or
// waits in memory as on a full disk). The store's files are never opened through a symbolic
// link: a link in their place is reported and left alone, and values live in memory only.
//
// Layout, schema version 1 (PRAGMA user_version):
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID
// `value` holds an INTEGER for an int preference and TEXT for a string one; the column has no
// declared type on purpose, so SQLite applies no affinity and a string such as "42" stays TEXT.

#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/MemoryPreferences.h"
#include "core/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hh {

class SqlitePreferences final : public Preferences {
 public:
  // Why a file could not be used as a store.
  struct OpenFailure {
    // True only when the file itself is at fault (not a database, corrupt, a layout this code
    // never writes, something other than a file), so setting it aside and starting afresh is
    // the cure. False when the cause lies elsewhere (locked, read-only, disk full, I/O errors,
    // out of memory) and the file must be left alone.
    bool damaged = false;
    // True when another process holds the file, so what can be read of it may be stale.
    bool locked = false;
    std::string reason;
    // True when the file or one of its side files is a symbolic link, which is never followed.
    bool link = false;
  };
  using OpenResult = std::variant<std::unique_ptr<SqlitePreferences>, OpenFailure>;

  // Opens the store at `path`, creating an empty one when the file is missing or empty. The
  // directory must already exist. Only a damaged file comes back as a failure, untouched. A file
  // that cannot be written gives a store holding what could be read of it, with one line on
  // standard error saying so. Never throws except std::bad_alloc.
  static OpenResult open(const std::string& path);
  // A store for a file that cannot be used at all: values live in memory for this session and
  // every save reports `reason`.
  static std::unique_ptr<SqlitePreferences> unusable(std::string path, std::string reason);

  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::int32_t getInt(const std::string& key) const override;
  std::string getString(const std::string& key) const override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  std::optional<std::string> setAll(const std::map<std::string, PrefValue>& values) override;
  std::optional<std::string> unsaved() const override;
  std::size_t unsavedCount() const override { return unsaved_.size(); }
  void retrySaving() override;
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
  // An open, checked file and everything it holds.
  struct Connection {
    DbHandle db;
    StmtHandle upsert;
    MemoryPreferences values;
  };
  using Write = std::pair<const std::string*, const PrefValue*>;

  SqlitePreferences(std::string path, MemoryPreferences mirror);
  // Opens and checks the file for writing.
  static std::variant<Connection, OpenFailure> connect(const std::string& path);

  // Opens the file again after it could not be written; true when it now can be.
  bool attach();
  // Lets go of a file that was removed or moved away since it was opened, so the next save
  // makes it anew with every value; true when that happened.
  bool dropVanishedFile();
  // Saves every unsaved key in one transaction; reports the first failure of a run of them.
  void saveUnsaved();
  // saveUnsaved() when the file is open, else only the report.
  void saveOrReport();
  // Runs `writes` as one transaction; the reason when it did not commit.
  std::optional<std::string> commit(const std::vector<Write>& writes);
  std::vector<Write> unsavedWrites() const;
  void reportFailure();
  void reportRecovery();

  std::string path_;
  // Declared before the statement so the statement is finalized before the connection closes.
  // Both are null while the file cannot be opened for writing.
  DbHandle db_;
  StmtHandle upsert_;
  MemoryPreferences mirror_;
  std::set<std::string> unsaved_;
  // What stops saving now; empty while saving works.
  std::string problem_;
  // False when the file was never read (it may hold values this store never saw).
  bool mayAttach_ = true;
  // Set after a failure is logged, so a run of failures makes one line, not thousands.
  bool failureReported_ = false;
  // Set after the file was found removed: the next attach() makes its folder again.
  bool vanished_ = false;
  // retrySaving() calls to skip before the next attempt; the gap doubles after each failure.
  int retryWait_ = 0;
  int retryGap_ = 1;
};

}  // namespace hh
