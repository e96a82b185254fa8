#include "services/SqlitePreferences.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <utility>

namespace hh {

namespace {

constexpr int kSchemaVersion = 1;
// Long enough to ride out another instance of the game finishing a write, short enough that a
// stuck lock does not look like a hung start-up.
constexpr int kBusyTimeoutMs = 2000;

// Sets user_version to kSchemaVersion.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

using Failure = SqlitePreferences::OpenFailure;

struct Finalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Causes that say nothing about the file's contents; the file must not be set aside for them.
bool isTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

// Reasons end up inside a one-line report, and SQLite's own messages may span lines.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

Failure failureFrom(sqlite3* db, int rc, const char* doing) {
  std::string reason = doing;
  reason += ": ";
  // A null handle means sqlite3_open_v2 ran out of memory before it could allocate one.
  reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {!isTransient(rc), oneLine(std::move(reason))};
}

Failure damage(std::string reason) {
  return {true, oneLine(std::move(reason))};
}

// TEXT and BLOB values exactly as stored: column_blob does no encoding conversion and
// column_bytes counts embedded NULs.
std::string columnBytes(sqlite3_stmt* stmt, int column) {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// Binds the bytes of `text` to parameter `index` as TEXT. The statement only borrows the bytes,
// so they must outlive the step that uses them.
int bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs `sql`, which must yield at most one row whose first column is an integer, into `out`.
std::optional<Failure> queryInt(sqlite3* db, const char* sql, const char* doing,
                                std::int64_t& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement stmt(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    out = sqlite3_column_int64(stmt.get(), 0);
    return std::nullopt;
  }
  return failureFrom(db, rc, doing);
}

// Everything before the first write only reads: a file that turns out not to be ours must be set
// aside exactly as it was found.
std::optional<Failure> check(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) return damage("the file cannot be written");

  // The first statement to read the file, so this is where a file that is not a database shows.
  // Pages the load would never read (free lists, torn interior pages) still make later writes
  // fail, so the whole file is checked once; a preferences file is a few pages.
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
  Statement quickCheck(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(quickCheck.get());
  if (rc != SQLITE_ROW) return failureFrom(db, rc, "reading the file");
  if (std::string verdict = columnBytes(quickCheck.get(), 0); verdict != "ok") {
    return damage("the integrity check failed: " + verdict);
  }
  return std::nullopt;
}

// Sets `fresh` for a new or empty file, which has no schema yet; anything else must carry ours.
std::optional<Failure> checkSchema(sqlite3* db, bool& fresh) {
  std::int64_t version = 0;
  std::int64_t objects = 0;
  if (auto failure = queryInt(db, "PRAGMA user_version", "reading the schema version", version)) {
    return failure;
  }
  if (auto failure =
          queryInt(db, "SELECT count(*) FROM sqlite_master", "reading the schema", objects)) {
    return failure;
  }
  fresh = version == 0 && objects == 0;
  if (fresh) return std::nullopt;
  if (version == 0) return damage("it is a database of some other kind");
  if (version != kSchemaVersion) {
    return damage("it has schema version " + std::to_string(version) + ", this game reads " +
                  std::to_string(kSchemaVersion));
  }
  return std::nullopt;
}

// The first writes, so they come only once the file is known to be ours or empty. Should WAL be
// refused (a file system without shared memory), the rollback journal that stays in force is
// just as durable, only slower.
std::optional<Failure> configure(sqlite3* db) {
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return failureFrom(db, rc, "configuring the file");
    }
  }
  return std::nullopt;
}

std::optional<Failure> createSchema(sqlite3* db) {
  // The table and the version land in one transaction, so a crash here leaves a file that still
  // reads as empty next time.
  if (int rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    Failure failure = failureFrom(db, rc, "creating the schema");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
  }
  return std::nullopt;
}

std::optional<Failure> load(sqlite3* db, MemoryPreferences& into) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
  Statement select(raw);
  if (rc != SQLITE_OK) return failureFrom(db, rc, "reading the preferences");
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const int keyType = sqlite3_column_type(select.get(), 0);
    if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) {
      return damage("it holds a key that is not a string");
    }
    std::string key = columnBytes(select.get(), 0);
    switch (sqlite3_column_type(select.get(), 1)) {
      case SQLITE_INTEGER: {
        const std::int64_t value = sqlite3_column_int64(select.get(), 1);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
          return damage("the value of \"" + key + "\" does not fit 32 bits");
        }
        into.setInt(key, static_cast<std::int32_t>(value));
        break;
      }
      case SQLITE_TEXT:
      case SQLITE_BLOB:
        into.setString(key, columnBytes(select.get(), 1));
        break;
      default:
        return damage("the value of \"" + key + "\" is neither an integer nor a string");
    }
  }
  if (rc != SQLITE_DONE) return failureFrom(db, rc, "reading the preferences");
  return std::nullopt;
}

}  // namespace

void SqlitePreferences::CloseDb::operator()(sqlite3* db) const {
  sqlite3_close(db);
}

void SqlitePreferences::FinalizeStmt::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

SqlitePreferences::OpenResult SqlitePreferences::open(const std::string& path) {
  // SQLite here is built to read names starting with "file:" as URIs; keep such a name a name.
  const std::string name = path.starts_with("file:") ? "./" + path : path;
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The handle must be closed even when opening failed.
  DbHandle db(raw);
  if (rc != SQLITE_OK) return failureFrom(db.get(), rc, "opening the file");
  // Closing after a rejected file must not fold its WAL into it either.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  bool fresh = false;
  if (auto failure = check(db.get())) return *failure;
  if (auto failure = checkSchema(db.get(), fresh)) return *failure;

  MemoryPreferences mirror;
  StmtHandle upsert;
  auto prepareUpsert = [&]() -> std::optional<Failure> {
    sqlite3_stmt* stmt = nullptr;
    const int prc = sqlite3_prepare_v2(db.get(), kUpsert, -1, &stmt, nullptr);
    upsert.reset(stmt);
    if (prc != SQLITE_OK) return failureFrom(db.get(), prc, "preparing writes");
    return std::nullopt;
  };
  if (!fresh) {
    // Both statements compiling proves the table has the shape writes rely on.
    if (auto failure = prepareUpsert()) return *failure;
    if (auto failure = load(db.get(), mirror)) return *failure;
  }
  if (auto failure = configure(db.get())) return *failure;
  if (fresh) {
    if (auto failure = createSchema(db.get())) return *failure;
    if (auto failure = prepareUpsert()) return *failure;
  }
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  return std::unique_ptr<SqlitePreferences>(
      new SqlitePreferences(path, std::move(db), std::move(upsert), std::move(mirror)));
}

SqlitePreferences::SqlitePreferences(std::string path, DbHandle db, StmtHandle upsert,
                                     MemoryPreferences mirror)
    : path_(std::move(path)),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      mirror_(std::move(mirror)) {}

std::int32_t SqlitePreferences::getInt(const std::string& key) const {
  return mirror_.getInt(key);
}

std::string SqlitePreferences::getString(const std::string& key) const {
  return mirror_.getString(key);
}

bool SqlitePreferences::hasKey(const std::string& key) const {
  return mirror_.hasKey(key);
}

std::map<std::string, PrefValue> SqlitePreferences::dump() const {
  return mirror_.dump();
}

void SqlitePreferences::setInt(const std::string& key, std::int32_t value) {
  writeThrough(key, [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 2, value); });
  mirror_.setInt(key, value);
}

void SqlitePreferences::setString(const std::string& key, const std::string& value) {
  writeThrough(key, [&value](sqlite3_stmt* stmt) { return bindText(stmt, 2, value); });
  mirror_.setString(key, value);
}

template <typename BindValue>
void SqlitePreferences::writeThrough(const std::string& key, BindValue bindValue) {
  sqlite3_stmt* stmt = upsert_.get();
  int rc = bindText(stmt, 1, key);
  if (rc == SQLITE_OK) rc = bindValue(stmt);
  // Outside an explicit transaction the step is its own transaction: committed to the WAL when
  // it returns DONE.
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const bool saved = rc == SQLITE_DONE;
  if (!saved && !writeFailureReported_) {
    std::cerr << "Preferences file \"" << path_ << "\" could not save \"" << key << "\" ("
              << sqlite3_errmsg(db_.get())
              << "); changes are kept for this session only until saving works again." << std::endl;
  }
  writeFailureReported_ = !saved;
  sqlite3_reset(stmt);
  // The bindings borrow the caller's strings; drop them before those go away.
  sqlite3_clear_bindings(stmt);
}

}  // namespace hh
