#include "services/SqlitePreferences.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <utility>

#include "core/Log.h"
#include "core/OwnFiles.h"

namespace hh {

namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
// Long enough to ride out another instance of the game finishing a write, short enough that a
// stuck lock does not look like a hung start-up.
constexpr int kBusyTimeoutMs = 2000;
// The longest gap, in retrySaving() calls (frames), between attempts to save what the disk
// refused: about a second at 60 frames a second.
constexpr int kMaxRetryGap = 64;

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

// Causes that mean the file's contents are not a store of ours. Everything else (a lock, a full
// disk, a read-only file or file system, failing I/O, memory) says nothing against the file,
// which must then be left exactly as it is.
bool isDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// Another process holds the file: what this store reads may be stale, so it must never write.
bool isHeldElsewhere(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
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
  return {isDamage(rc), isHeldElsewhere(rc), oneLine(std::move(reason))};
}

Failure damage(std::string reason) {
  return {true, false, oneLine(std::move(reason))};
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
  if (sqlite3_db_readonly(db, "main") == 1) return Failure{false, false, "the file is read-only"};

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

// A compiled upsert proves the table has the shape writes rely on: a plain SQL error here means a
// table of some other layout.
std::optional<Failure> prepareUpsert(sqlite3* db, sqlite3_stmt*& out) {
  const int rc = sqlite3_prepare_v2(db, kUpsert, -1, &out, nullptr);
  if (rc == SQLITE_OK) return std::nullopt;
  Failure failure = failureFrom(db, rc, "preparing writes");
  if (rc == SQLITE_ERROR) failure.damaged = true;
  return failure;
}

// `path` as a URI that opens the file read-only without locks, journal or WAL index: the way to
// read a store on a read-only file system, where not even the WAL can be opened.
std::string immutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?immutable=1";
}

// Every value of the store SQLite opens as `name` with `flags`, or nullopt when it cannot be
// read.
std::optional<MemoryPreferences> readStore(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
  bool fresh = false;
  MemoryPreferences values;
  if (rc != SQLITE_OK || checkSchema(db.get(), fresh)) return std::nullopt;
  if (!fresh && load(db.get(), values)) return std::nullopt;
  return values;
}

// Values read from the file alone, without writing anything (not even a lock or a WAL index),
// or nullopt when it cannot be read. Transactions still in its write-ahead log are not seen.
std::optional<MemoryPreferences> readFileAlone(const std::string& path) {
  return readStore(immutableUri(path),
                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW);
}

// A folder of the temporary folder, removed with everything in it when this goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / "herdhaul-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Values read from a copy of the file and its write-ahead log, opened as a store of its own in
// the temporary folder, where SQLite can replay the log; nullopt when no copy could be made or
// read.
std::optional<MemoryPreferences> readThroughCopy(const std::string& path) {
  ScratchFolder scratch;
  if (scratch.path().empty()) return std::nullopt;
  const fs::path copy = scratch.path() / "prefs.sqlite";
  std::error_code ec;
  fs::copy_file(path, copy, ec);
  if (!ec) fs::copy_file(path + "-wal", copy.string() + "-wal", ec);
  if (ec) return std::nullopt;
  return readStore(copy.string(), SQLITE_OPEN_READWRITE);
}

// What the file at `path` holds, read without writing to it. `complete` is false when the file
// has a write-ahead log that could not be read: the values may then be older than the file's.
struct ReadBack {
  std::optional<MemoryPreferences> values;
  bool complete = true;
};

ReadBack readWithoutWriting(const std::string& path) {
  std::error_code ec;
  const auto logSize = fs::file_size(path + "-wal", ec);
  if (ec || logSize == 0) return {readFileAlone(path), true};
  if (auto values = readThroughCopy(path)) return {std::move(values), true};
  return {readFileAlone(path), false};
}

int bindValue(sqlite3_stmt* stmt, int index, const PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(stmt, index, *i);
  return bindText(stmt, index, std::get<std::string>(value));
}

void setIn(MemoryPreferences& into, const std::string& key, const PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    into.setInt(key, *i);
  } else {
    into.setString(key, std::get<std::string>(value));
  }
}

}  // namespace

void SqlitePreferences::CloseDb::operator()(sqlite3* db) const {
  sqlite3_close(db);
}

void SqlitePreferences::FinalizeStmt::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

// [SECTION] Opening

std::variant<SqlitePreferences::Connection, Failure> SqlitePreferences::connect(
    const std::string& path) {
  if (auto link = symlinkAmongStoreFiles(path)) {
    return Failure{false, false,
                   "\"" + *link + "\" is a symbolic link, which the game never follows", true};
  }
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    return damage("it is not a file");
  }
  // SQLite here is built to read names starting with "file:" as URIs; keep such a name a name.
  const std::string name = path.starts_with("file:") ? "./" + path : path;
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(name.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // The handle must be closed even when opening failed.
  DbHandle db(raw);
  if (rc != SQLITE_OK) return failureFrom(db.get(), rc, "opening the file");
  // Closing after a rejected file must not fold its WAL into it either.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  bool fresh = false;
  if (auto failure = check(db.get())) return *failure;
  if (auto failure = checkSchema(db.get(), fresh)) return *failure;

  Connection connection{std::move(db), nullptr, {}};
  sqlite3_stmt* upsert = nullptr;
  if (!fresh) {
    auto failure = prepareUpsert(connection.db.get(), upsert);
    connection.upsert.reset(upsert);
    if (failure) return *failure;
    if (auto loaded = load(connection.db.get(), connection.values)) return *loaded;
  }
  if (auto failure = configure(connection.db.get())) return *failure;
  if (fresh) {
    if (auto failure = createSchema(connection.db.get())) return *failure;
    auto failure = prepareUpsert(connection.db.get(), upsert);
    connection.upsert.reset(upsert);
    if (failure) return *failure;
  }
  sqlite3_db_config(connection.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return connection;
}

SqlitePreferences::OpenResult SqlitePreferences::open(const std::string& path) {
  auto connected = connect(path);
  if (auto* connection = std::get_if<Connection>(&connected)) {
    std::unique_ptr<SqlitePreferences> store(
        new SqlitePreferences(path, std::move(connection->values)));
    store->db_ = std::move(connection->db);
    store->upsert_ = std::move(connection->upsert);
    return store;
  }
  Failure failure = std::get<Failure>(std::move(connected));
  if (failure.damaged) return failure;
  if (failure.link) {
    std::cerr << "Preferences file \"" << path << "\" cannot be used (" << failure.reason
              << "); preferences will not be saved this session." << std::endl;
    return unusable(path, failure.reason);
  }

  ReadBack read = readWithoutWriting(path);
  std::optional<MemoryPreferences>& values = read.values;
  const bool retry = values && read.complete && !failure.locked;
  std::cerr << "Preferences file \"" << path << "\" cannot be written (" << failure.reason << "); "
            << (!values         ? "its values could not be read"
                : read.complete ? "its values were read"
                                : "its values were read, but not the newest ones in its log")
            << (retry ? " and changes are kept in memory until it can be written."
                      : ", and preferences will not be saved this session.")
            << std::endl;
  std::unique_ptr<SqlitePreferences> store(
      new SqlitePreferences(path, values ? std::move(*values) : MemoryPreferences()));
  store->problem_ = failure.reason;
  store->mayAttach_ = retry;
  return store;
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::unusable(std::string path,
                                                               std::string reason) {
  std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(std::move(path), {}));
  store->problem_ = std::move(reason);
  store->mayAttach_ = false;
  return store;
}

SqlitePreferences::SqlitePreferences(std::string path, MemoryPreferences mirror)
    : path_(std::move(path)), mirror_(std::move(mirror)) {}

SqlitePreferences::~SqlitePreferences() {
  // Last chance for what the disk refused so far.
  if (!unsaved_.empty() && db_) saveUnsaved();
}

// [SECTION] Reading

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

// [SECTION] Writing

void SqlitePreferences::setInt(const std::string& key, std::int32_t value) {
  mirror_.setInt(key, value);
  unsaved_.insert(key);
  saveOrReport();
}

void SqlitePreferences::setString(const std::string& key, const std::string& value) {
  mirror_.setString(key, value);
  unsaved_.insert(key);
  saveOrReport();
}

void SqlitePreferences::saveOrReport() {
  if (dropVanishedFile()) attach();
  if (db_) {
    saveUnsaved();
  } else {
    reportFailure();
  }
}

std::optional<std::string> SqlitePreferences::setAll(
    const std::map<std::string, PrefValue>& values) {
  dropVanishedFile();
  if (!db_ && !attach()) return "the preferences file cannot be written (" + problem_ + ")";
  // Unsaved values are newer than the file, so they go along; the new ones win.
  std::vector<Write> writes = unsavedWrites();
  std::erase_if(writes, [&](const Write& w) { return values.contains(*w.first); });
  for (const auto& [key, value] : values)
    writes.emplace_back(&key, &value);
  if (auto error = commit(writes)) return "the preferences could not be saved (" + *error + ")";
  for (const auto& [key, value] : values)
    setIn(mirror_, key, value);
  unsaved_.clear();
  reportRecovery();
  return std::nullopt;
}

std::optional<std::string> SqlitePreferences::unsaved() const {
  if (unsaved_.empty()) return std::nullopt;
  return problem_;
}

void SqlitePreferences::retrySaving() {
  if (unsaved_.empty() || (!db_ && !mayAttach_)) return;
  if (retryWait_ > 0) {
    --retryWait_;
    return;
  }
  dropVanishedFile();
  if (db_ || attach()) saveUnsaved();
  if (unsaved_.empty()) {
    retryGap_ = 1;
    return;
  }
  retryWait_ = retryGap_;
  retryGap_ = std::min(retryGap_ * 2, kMaxRetryGap);
}

bool SqlitePreferences::attach() {
  if (!mayAttach_) return false;
  if (vanished_) {
    // A failure here shows up, better worded, when SQLite cannot create the file.
    std::error_code ignored;
    fs::create_directories(fs::path(path_).parent_path(), ignored);
  }
  auto connected = connect(path_);
  if (auto* failure = std::get_if<Failure>(&connected)) {
    problem_ = failure->reason;
    return false;
  }
  Connection& connection = std::get<Connection>(connected);
  // The file may have changed meanwhile; what this session wrote since is newer still.
  for (const Write& w : unsavedWrites())
    setIn(connection.values, *w.first, *w.second);
  mirror_ = std::move(connection.values);
  db_ = std::move(connection.db);
  upsert_ = std::move(connection.upsert);
  vanished_ = false;
  return true;
}

bool SqlitePreferences::dropVanishedFile() {
  int moved = 0;
  if (!db_ ||
      sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK ||
      !moved) {
    return false;
  }
  upsert_.reset();
  db_.reset();
  // Nothing of this session is in a file any more.
  for (const auto& [key, value] : mirror_.values())
    unsaved_.insert(key);
  vanished_ = true;
  problem_ = "the file was removed or moved away while the game ran";
  failureReported_ = true;
  Log::error("Preferences file \"" + path_ +
             "\" was removed or moved away while the game ran; it is made again with every value, "
             "and until that works changes are kept in memory.");
  return true;
}

std::vector<SqlitePreferences::Write> SqlitePreferences::unsavedWrites() const {
  std::vector<Write> writes;
  const auto& values = mirror_.values();
  for (const std::string& key : unsaved_) {
    auto it = values.find(key);
    if (it != values.end()) writes.emplace_back(&it->first, &it->second);
  }
  return writes;
}

void SqlitePreferences::saveUnsaved() {
  if (auto error = commit(unsavedWrites())) {
    problem_ = *error;
    reportFailure();
    return;
  }
  unsaved_.clear();
  reportRecovery();
}

std::optional<std::string> SqlitePreferences::commit(const std::vector<Write>& writes) {
  sqlite3* db = db_.get();
  sqlite3_stmt* stmt = upsert_.get();
  // One write is its own transaction; several share one, so they are saved all or none.
  const bool batch = writes.size() > 1;
  int rc = batch ? sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
  for (std::size_t i = 0; rc == SQLITE_OK && i < writes.size(); ++i) {
    rc = bindText(stmt, 1, *writes[i].first);
    if (rc == SQLITE_OK) rc = bindValue(stmt, 2, *writes[i].second);
    // Outside an explicit transaction the step is its own transaction: committed to the WAL
    // when it returns DONE.
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
    // The bindings borrow the caller's strings; drop them before those go away.
    sqlite3_clear_bindings(stmt);
  }
  if (batch && rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return std::nullopt;
  std::string error = oneLine(sqlite3_errmsg(db));
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return error;
}

void SqlitePreferences::reportFailure() {
  if (failureReported_) return;
  failureReported_ = true;
  Log::error("Preferences file \"" + path_ + "\" could not save (" + problem_ +
             (mayAttach_
                  ? "); changes are kept in memory and saved as soon as the file can be written."
                  : "); changes are kept in memory for this session only."));
}

void SqlitePreferences::reportRecovery() {
  problem_.clear();
  if (!failureReported_) return;
  failureReported_ = false;
  Log::debug("Preferences file \"" + path_ + "\" is saved again.");
}

}  // namespace hh
