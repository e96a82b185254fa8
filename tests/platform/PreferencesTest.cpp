/*
 * Checks a key-value settings store, in memory and on SQLite, from plain reads and writes to
 * killed processes, damaged files and disks that refuse writes. Most tests follow one path:
 * prepare a file, open the store while capturing what it prints, use it, close it by resetting the
 * pointer, then reopen the file and compare the whole contents. That last step matters because the
 * store answers from memory even when nothing reaches the disk. The shared behaviour, the kinds of
 * damage, the disk troubles and the linked files are tables, so a new case is usually one more
 * row.
 */
#include "services/PreferencesFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "SmallDisk.h"
#include "core/Log.h"

namespace hh {
namespace {

namespace fs = std::filesystem;
using test::SmallDisk;
using test::TempDir;
using namespace std::string_literals;

// The ends of the 32-bit range, where a store that narrows or widens integers wrongly would show
// it first.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A file that cannot be opened reads as an empty string, so a caller cannot tell a missing file
// from an empty one.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The stream is a temporary, so it is flushed and closed before the function returns and the store
// can open the file at once.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs raw SQL against the file at `path`, for building files this store never writes itself.
void execSql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed, and the handle is closed before the
  // assertion, so failing SQL leaves no connection open on the file.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(SQLITE_OK, rc) << message;
}

// Opens a store that must come up cleanly: a warning on an intact file is a fault too.
std::unique_ptr<Preferences> openQuietly(const fs::path& path) {
  // The capture covers the opening alone. It uses EXPECT, so a stray warning fails the test but
  // the caller still gets its store.
  testing::internal::CaptureStderr();
  auto prefs = openSqlitePreferences(path.string());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  return prefs;
}

// Opens a store expected to complain, returning what it printed.
std::unique_ptr<Preferences> openCapturing(const fs::path& path, std::string& err) {
  // Messages printed after the opening do not reach `err`; tests that need those read the log
  // instead.
  testing::internal::CaptureStderr();
  auto prefs = openSqlitePreferences(path.string());
  err = testing::internal::GetCapturedStderr();
  return prefs;
}

// --- Behaviour shared by every store -------------------------------------------------------

struct Write {
  std::string key;
  PrefValue value;
};

// `writes` is a list because order and repeats matter, while `expected` is a map holding one final
// value per key.
struct BehaviourCase {
  const char* name;
  std::vector<Write> writes;
  std::map<std::string, PrefValue> expected;  // The whole store after the writes.
  std::vector<std::string> absent;            // Keys that must read as never written.
};

// Must stay above the table below, which copies it while the file's globals are initialised in
// order.
const std::string kLong(70000, 'x');  // Spills over several database pages.

// The `s` suffix picks the string kind of value and keeps bytes after a NUL: "a\0b"s has length 3,
// where a plain literal would stop at "a". Strings that look like numbers, such as "42", must come
// back as strings. Among the odd keys, "a" and "a\0b" are both written while "a\0" must stay
// absent, which fails if keys are cut at a NUL.
const BehaviourCase kBehaviour[] = {
    {"NothingWritten", {}, {}, {"volume", ""}},
    {"Integers",
     {{"zero", 0}, {"one", 1}, {"minusOne", -1}, {"min", kMin}, {"max", kMax}},
     {{"zero", 0}, {"one", 1}, {"minusOne", -1}, {"min", kMin}, {"max", kMax}},
     {"two"}},
    {"Strings",
     {{"empty", ""s},
      {"plain", "Herd"s},
      {"quotes", "it's \"quoted\""s},
      {"injection", "'); DROP TABLE prefs; --"s},
      {"nul", "a\0b"s},
      {"notUtf8", "\xff\xfe\x80"s},
      {"utf8", "K\xc3\xbche \xf0\x9f\x90\x84"s},
      {"number", "42"s},
      {"negative", "-7"s},
      {"long", kLong}},
     {{"empty", ""s},
      {"plain", "Herd"s},
      {"quotes", "it's \"quoted\""s},
      {"injection", "'); DROP TABLE prefs; --"s},
      {"nul", "a\0b"s},
      {"notUtf8", "\xff\xfe\x80"s},
      {"utf8", "K\xc3\xbche \xf0\x9f\x90\x84"s},
      {"number", "42"s},
      {"negative", "-7"s},
      {"long", kLong}},
     {}},
    {"KeysAreCaseSensitive",
     {{"Volume", 1}, {"volume", 2}, {"VOLUME", "loud"s}},
     {{"Volume", 1}, {"volume", 2}, {"VOLUME", "loud"s}},
     {"vOLUME", "volume "}},
    {"OddKeys",
     {{"", 5}, {"it's", 6}, {"a\0b"s, 7}, {"a", 8}, {"\xff"s, "x"s}},
     {{"", 5}, {"it's", 6}, {"a\0b"s, 7}, {"a", 8}, {"\xff"s, "x"s}},
     {"a\0"s, "b"}},
    {"StringReplacesInt", {{"k", 5}, {"k", "five"s}}, {{"k", "five"s}}, {}},
    {"IntReplacesString", {{"k", "five"s}, {"k", 5}}, {{"k", 5}}, {}},
    {"LastWriteWins",
     {{"i", 1}, {"s", "a"s}, {"i", 3}, {"s", "c"s}, {"i", kMin}},
     {{"i", kMin}, {"s", "c"s}},
     {}},
};

struct Backend {
  const char* name;
  std::function<std::unique_ptr<Preferences>(const fs::path& file)> open;
  // Reads go to a store reopened from the file after the writer was closed.
  bool reopenBeforeReading;
};

// The memory store has no reopened variant, since a second one would start empty. The last two
// rows differ only in whether reads come from the session that wrote or from the file.
const Backend kBackends[] = {
    {"Memory", [](const fs::path&) { return makeMemoryPreferences(); }, false},
    {"Sqlite", openQuietly, false},
    {"SqliteReopened", openQuietly, true},
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const Backend& backend, std::ostream* os) {
  *os << backend.name;
}
void PrintTo(const BehaviourCase& c, std::ostream* os) {
  *os << c.name;
}

// Each store runs each behaviour: 3 stores times 8 cases makes 24 tests.
class PreferencesBehaviour : public testing::TestWithParam<std::tuple<Backend, BehaviourCase>> {};

TEST_P(PreferencesBehaviour, ReadsBackWhatWasWritten) {
  const auto& [backend, c] = GetParam();
  TempDir dir;
  // Nested, so every SQLite run also proves missing directories are created.
  const fs::path file = dir.path() / "profile" / "settings" / "prefs.sqlite";

  auto prefs = backend.open(file);
  ASSERT_NE(nullptr, prefs);
  for (const auto& w : c.writes) {
    // The kind held by the variant chooses the setter, so one table drives both.
    if (const auto* i = std::get_if<std::int32_t>(&w.value)) {
      prefs->setInt(w.key, *i);
    } else {
      prefs->setString(w.key, std::get<std::string>(w.value));
    }
  }
  if (backend.reopenBeforeReading) {
    // Closes the first store before the second opens. Assigning alone would open the new one while
    // the old was still alive, and the test would no longer show what a closed file holds.
    prefs.reset();
    prefs = backend.open(file);
    ASSERT_NE(nullptr, prefs);
  }

  for (const auto& [key, value] : c.expected) {
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_TRUE(prefs->hasKey(key));
    // Reading a key as the other kind gives that kind's default and does not convert: the string
    // "42" reads as 0 through getInt, and the integer 1 reads as "" through getString.
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      EXPECT_EQ(*i, prefs->getInt(key));
      EXPECT_EQ("", prefs->getString(key));
    } else {
      EXPECT_EQ(0, prefs->getInt(key));
      EXPECT_EQ(std::get<std::string>(value), prefs->getString(key));
    }
  }
  for (const auto& key : c.absent) {
    SCOPED_TRACE("absent key \"" + key + "\"");
    EXPECT_FALSE(prefs->hasKey(key));
    EXPECT_EQ(0, prefs->getInt(key));
    EXPECT_EQ("", prefs->getString(key));
  }
  // Comparing the whole store catches extra entries, such as an integer left behind when a string
  // replaced it, which the loops over known keys would miss.
  EXPECT_EQ(c.expected, prefs->dump());
}

INSTANTIATE_TEST_SUITE_P(AllStores, PreferencesBehaviour,
                         testing::Combine(testing::ValuesIn(kBackends),
                                          testing::ValuesIn(kBehaviour)),
                         [](const testing::TestParamInfo<PreferencesBehaviour::ParamType>& test) {
                           // Gives names such as "SqliteReopened_OddKeys". GoogleTest accepts only
                           // letters, digits and underscores here, and names must be unique, so
                           // table names have to follow that too.
                           return std::string(std::get<0>(test.param).name) + "_" +
                                  std::get<1>(test.param).name;
                         });

// --- Durability ----------------------------------------------------------------------------

TEST(SqlitePreferences, WritesSurviveTheProcessBeingKilled) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  // The returned store is a temporary, closed at the end of this statement, so no connection is
  // carried across the fork.
  openQuietly(file)->setString("replaced", "old");

  // The child never closes the store: what it wrote is only as safe as each setter made it.
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    // Opens the store directly and asserts nothing, because a failure recorded here would stay in
    // the child's copy of the test.
    auto prefs = openSqlitePreferences(file.string());
    prefs->setInt("coins", 1250);
    prefs->setString("name", "Bessie");
    prefs->setInt("replaced", 7);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save. The exit
    // below keeps the child from running on into the parent's checks.
    std::raise(SIGKILL);
    std::_Exit(1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  // Confirms the child died by the signal; an ordinary exit or a crash would not prove what this
  // test is about.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  auto prefs = openQuietly(file);
  const std::map<std::string, PrefValue> expected{
      {"coins", 1250}, {"name", "Bessie"s}, {"replaced", 7}};
  // "replaced" was a string from the earlier session and must now be the integer 7, so a change of
  // kind has to survive the kill as well.
  EXPECT_EQ(expected, prefs->dump());
}

TEST(SqlitePreferences, LaterSessionsBuildOnEarlierOnes) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  openQuietly(file)->setInt("a", 1);
  {
    // The inner scope ends this session before the file is opened for the final check.
    auto prefs = openQuietly(file);
    prefs->setString("a", "one");
    prefs->setInt("b", 2);
  }
  const std::map<std::string, PrefValue> expected{{"a", "one"s}, {"b", 2}};
  EXPECT_EQ(expected, openQuietly(file)->dump());
}

// --- Damaged files -------------------------------------------------------------------------

// A real store with enough in it to span several pages.
void writeRealStore(const fs::path& file) {
  // The values alone take 300 x 100 = 30000 bytes, more than seven pages of 4096. The store closes
  // on return, so the damage functions edit a finished file.
  auto prefs = openQuietly(file);
  for (int i = 0; i < 300; ++i)
    prefs->setString("key" + std::to_string(i), std::string(100, 'v'));
}

// Replaces bytes in place and keeps the length, so the damage is in the contents and not in the
// size. The assertion refuses a range that would run past the end.
void overwrite(const fs::path& file, std::size_t offset, const std::string& bytes) {
  std::string contents = readFile(file);
  ASSERT_LE(offset + bytes.size(), contents.size());
  contents.replace(offset, bytes.size(), bytes);
  writeFile(file, contents);
}

// The size must really shrink; otherwise the case would pass an undamaged store to the test.
void truncateTo(const fs::path& file, std::uintmax_t size) {
  ASSERT_GT(fs::file_size(file), size);
  fs::resize_file(file, size);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
};

// Each entry leaves a file at the given path that the store must refuse. Some break the SQLite
// format itself, others are valid databases whose table, version or values are not what the store
// accepts.
const DamageCase kDamage[] = {
    {"GarbageBytes",
     [](const fs::path& f) {
       std::string bytes;
       // Since 37 is odd, the pattern runs through all 256 byte values before repeating: 0, 37, 74
       // and so on, with i = 7 giving 259 % 256 = 3.
       for (int i = 0; i < 5000; ++i)
         bytes += static_cast<char>(i * 37 % 256);
       writeFile(f, bytes);
     }},
    {"TruncatedToHalf",
     [](const fs::path& f) {
       writeRealStore(f);
       truncateTo(f, fs::file_size(f) / 2);
     }},
    {"TruncatedToFirstPage",
     [](const fs::path& f) {
       writeRealStore(f);
       // Keeps exactly one page, so the header is whole but the pages it counts on are gone.
       truncateTo(f, 4096);
     }},
    {"TruncatedInsideHeader",
     [](const fs::path& f) {
       writeRealStore(f);
       // An SQLite header is 100 bytes, so 60 cuts it off partway.
       truncateTo(f, 60);
     }},
    {"TablePageOverwritten",
     [](const fs::path& f) {
       writeRealStore(f);
       // Offset 8192 is the start of the third page; the header and the first two pages stay
       // intact, so a look at the header alone would not find this.
       overwrite(f, 4096 * 2, std::string(4096, '\x5a'));
     }},
    // Every row still reads, but the next write that needs a page would fail.
    {"FreeListBroken",
     [](const fs::path& f) {
       writeRealStore(f);
       // Keys compare as text, so only "key0" sorts before 'key1' and stays. Deleting the other
       // 299 rows puts pages on the free list, which the next step then breaks.
       execSql(f, "DELETE FROM prefs WHERE key >= 'key1'");
       // The number is stored high byte first: 0x270f is 9999, far past the end of a file this
       // small.
       overwrite(f, 32, "\x00\x00\x27\x0f"s);  // First free-list trunk page: 9999.
     }},
    {"ForeignDatabase",
     [](const fs::path& f) { execSql(f, "CREATE TABLE saves (slot INTEGER, blob BLOB)"); }},
    {"PrefsTableWithoutUniqueKeys",
     [](const fs::path& f) {
       // The table name and the version are both as expected; only the missing primary key gives
       // it away, so checking the version is not enough.
       execSql(f, "CREATE TABLE prefs (key TEXT, value); PRAGMA user_version = 1;");
     }},
    {"UnknownSchemaVersion",
     [](const fs::path& f) {
       // The table matches the store's own layout and only the version differs.
       execSql(f,
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
               "PRAGMA user_version = 2;");
     }},
    {"ValueOfUnknownKind",
     [](const fs::path& f) {
       // Layout and version are right, but 0.5 is stored as a real number, and a PrefValue holds
       // only a 32-bit integer or a string.
       execSql(f,
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
               "PRAGMA user_version = 1; INSERT INTO prefs VALUES ('volume', 0.5);");
     }},
    {"IntegerWiderThan32Bits",
     [](const fs::path& f) {
       // This is 2 to the power of 32; cut down to 32 bits it would quietly read as 0 coins.
       execSql(f,
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
               "PRAGMA user_version = 1; INSERT INTO prefs VALUES ('coins', 4294967296);");
     }},
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedFile : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsSetAsideAndReplacedByAnEmptyStore) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  const fs::path aside = dir.path() / "prefs.sqlite.damaged";
  GetParam().damage(file);
  // Read before opening, because the opening moves the file away.
  const std::string original = readFile(file);

  std::string err;
  auto prefs = openCapturing(file, err);
  ASSERT_NE(nullptr, prefs);

  // One line naming both the file and where its copy went.
  EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
  // The quotes are part of the search: without the closing one, the store's path would also match
  // as the start of the ".damaged" path.
  EXPECT_NE(std::string::npos, err.find("\"" + file.string() + "\"")) << err;
  EXPECT_NE(std::string::npos, err.find("\"" + aside.string() + "\"")) << err;
  // Compared whole rather than printed: the bytes are kilobytes of binary.
  EXPECT_TRUE(original == readFile(aside)) << "the copy differs from the damaged file";

  EXPECT_TRUE(prefs->dump().empty());
  // The replacement has to be a real store on disk, so a value is written, the store closed and
  // the file reopened without a warning.
  prefs->setInt("coins", 3);
  prefs.reset();
  const std::map<std::string, PrefValue> expected{{"coins", 3}};
  EXPECT_EQ(expected, openQuietly(file)->dump());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<DamageCase>& test) {
                           return std::string(test.param.name);
                         });

TEST(SqlitePreferences, EachDamagedCopyGetsTheFirstFreeName) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  const std::string names[] = {"prefs.sqlite.damaged", "prefs.sqlite.damaged.1",
                               "prefs.sqlite.damaged.2"};
  // Each round overwrites the fresh store left by the round before, so damage keeps turning up at
  // the same path. The name inside the bytes shows later which copy is which.
  for (const auto& name : names) {
    writeFile(file, "garbage for " + name + std::string(600, '!'));
    std::string err;
    auto prefs = openCapturing(file, err);
    EXPECT_NE(std::string::npos, err.find("\"" + (dir.path() / name).string() + "\"")) << err;
  }
  // Every copy is still there with its own bytes.
  for (const auto& name : names) {
    EXPECT_EQ("garbage for " + name + std::string(600, '!'), readFile(dir.path() / name));
  }
}

TEST(SqlitePreferences, WriteAheadLogGoesWithTheDamagedCopy) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  writeFile(file, std::string(5000, '#'));
  // A log belongs to the database beside it. Left under the old name, it would sit next to the
  // new, unrelated store.
  writeFile(dir.path() / "prefs.sqlite-wal", "stale log");

  std::string err;
  auto prefs = openCapturing(file, err);
  EXPECT_EQ("stale log", readFile(dir.path() / "prefs.sqlite.damaged-wal"));
  // The new store may have a log of its own by now, so only the old bytes are ruled out, not the
  // file.
  EXPECT_NE("stale log", readFile(dir.path() / "prefs.sqlite-wal"));
  EXPECT_TRUE(prefs->dump().empty());
  prefs->setString("name", "Daisy");
  prefs.reset();
  EXPECT_EQ("Daisy", openQuietly(file)->getString("name"));
}

TEST(SqlitePreferences, DirectoryInTheWayIsSetAside) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  // The directory has to move as a whole, with its contents, to free the name for the store.
  fs::create_directory(file);
  writeFile(file / "inside.txt", "keep me");

  std::string err;
  auto prefs = openCapturing(file, err);
  EXPECT_NE(std::string::npos, err.find("prefs.sqlite.damaged")) << err;
  EXPECT_EQ("keep me", readFile(dir.path() / "prefs.sqlite.damaged" / "inside.txt"));
  prefs->setInt("level", 4);
  EXPECT_EQ(4, openQuietly(file)->getInt("level"));
}

TEST(SqlitePreferences, FileLockedByAnotherProcessIsLeftAlone) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  openQuietly(file)->setInt("coins", 9);
  const std::string before = readFile(file);

  // Another instance of the game holding the file for good.
  sqlite3* other = nullptr;
  // A second connection in this process plays the other instance. Its open exclusive transaction
  // blocks the store for the whole of the opening below.
  ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &other));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other,
                                    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                                    "INSERT INTO prefs VALUES ('held', 1);",
                                    nullptr, nullptr, nullptr));
  std::string err;
  auto prefs = openCapturing(file, err);
  // Rolled back only after the store has given up, so the "held" row is gone before the file is
  // compared with its earlier bytes.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_NE(nullptr, prefs);
  EXPECT_NE(std::string::npos, err.find("will not be saved")) << err;
  // A busy file is not a damaged one: moving it would pull it out from under the process using it.
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite.damaged"));
  EXPECT_TRUE(before == readFile(file));
  EXPECT_EQ(9, openQuietly(file)->getInt("coins"));
}

TEST(SqlitePreferences, EmptyFileIsANewStoreNotDamage) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  // SQLite treats a file of zero length as a new database, so even a warning here would be wrong,
  // and openQuietly fails on one.
  writeFile(file, "");
  openQuietly(file)->setInt("level", 2);
  EXPECT_EQ(2, openQuietly(file)->getInt("level"));
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite.damaged"));
}

TEST(SqlitePreferences, UnusablePathStillGivesAWorkingStore) {
  TempDir dir;
  // A regular file where a directory is needed: nothing can be created below it.
  const fs::path blocker = dir.path() / "blocker";
  writeFile(blocker, "not a directory");

  for (const fs::path& path : {blocker / "prefs.sqlite", fs::path()}) {
    SCOPED_TRACE("path \"" + path.string() + "\"");
    std::string err;
    auto prefs = openCapturing(path, err);
    ASSERT_NE(nullptr, prefs);
    EXPECT_NE(std::string::npos, err.find("will not be saved")) << err;
    // The game can go on with values held in memory, though they last only as long as this object.
    prefs->setString("name", "Clover");
    EXPECT_EQ("Clover", prefs->getString("name"));
  }
  // The file in the way is not the store, so it is no one's to move.
  EXPECT_EQ("not a directory", readFile(blocker));
  EXPECT_FALSE(fs::exists(dir.path() / "blocker.damaged"));
}

// Runs the retries of a few seconds of frames; true once everything is saved.
bool retriedUntilSaved(Preferences& prefs) {
  // The limit turns a store that cannot save into a false result instead of an endless loop.
  for (int frame = 0; frame < 200 && prefs.unsaved(); ++frame)
    prefs.retrySaving();
  return !prefs.unsaved();
}

// --- A full or read-only disk ---------------------------------------------------------------

struct DiskTroubleCase {
  const char* name;
  std::function<void(SmallDisk&)> cause;
};

const DiskTroubleCase kDiskTrouble[] = {
    {"Full", [](SmallDisk& disk) { disk.fill(); }},
    {"ReadOnly", [](SmallDisk& disk) { disk.setReadOnly(true); }},
    {"FullThenReadOnly",
     [](SmallDisk& disk) {
       disk.fill();
       disk.setReadOnly(true);
     }},
};

void PrintTo(const DiskTroubleCase& c, std::ostream* os) {
  *os << c.name;
}

// Each test starts from a healthy, closed store on a small disk of its own; the trouble begins
// only when the test body calls `cause`.
class DiskTrouble : public testing::TestWithParam<DiskTroubleCase> {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies need no check of their
    // own.
    if (!disk_.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    file_ = disk_.path() / "prefs.sqlite";
    auto prefs = openQuietly(file_);
    prefs->setInt("coins", 500);
    prefs->setString("name", "Bessie");
  }

  SmallDisk disk_;
  fs::path file_;
  const std::map<std::string, PrefValue> saved_{{"coins", 500}, {"name", "Bessie"s}};
};

TEST_P(DiskTrouble, LeavesAHealthyStoreInPlaceWithItsValues) {
  const std::string before = readFile(file_);
  GetParam().cause(disk_);

  std::string err;
  auto prefs = openCapturing(file_, err);
  EXPECT_EQ(saved_, prefs->dump()) << err;
  EXPECT_FALSE(fs::exists(disk_.path() / "prefs.sqlite.damaged")) << err;
  EXPECT_EQ(std::string::npos, err.find("damaged")) << err;
  // Closed before the comparison, so anything written while closing would count as a change too.
  prefs.reset();
  EXPECT_TRUE(before == readFile(file_)) << "the file changed";
}

TEST_P(DiskTrouble, RefusedWritesWaitInMemoryAndAreSavedOnceTheDiskAllows) {
  GetParam().cause(disk_);
  std::string err;
  auto prefs = openCapturing(file_, err);
  // Throws away what the opening logged, so the count below covers only the two writes.
  Log::drain();

  prefs->setInt("coins", 900);
  prefs->setInt("level", 2);
  // A refused setInt still takes effect in memory, unlike the all-or-nothing write further down.
  EXPECT_EQ(900, prefs->getInt("coins"));
  ASSERT_TRUE(prefs->unsaved().has_value());
  // One report for the run of failures, not one per write.
  const auto lines = Log::drain();
  EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.error; }));

  // The driver's all-or-nothing write fails and changes nothing, in memory either.
  EXPECT_TRUE(prefs->setAll({{"coins", 901}, {"extra", 1}}).has_value());
  EXPECT_EQ(900, prefs->getInt("coins"));
  EXPECT_FALSE(prefs->hasKey("extra"));

  // Still refused: retrying changes nothing on disk.
  for (int frame = 0; frame < 10; ++frame)
    prefs->retrySaving();
  EXPECT_TRUE(prefs->unsaved().has_value());

  // The changes made during the trouble must now reach the file, merged with the name stored
  // before it.
  disk_.heal();
  EXPECT_TRUE(retriedUntilSaved(*prefs));
  prefs.reset();
  const std::map<std::string, PrefValue> expected{
      {"coins", 900}, {"level", 2}, {"name", "Bessie"s}};
  EXPECT_EQ(expected, openQuietly(file_)->dump());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DiskTrouble, testing::ValuesIn(kDiskTrouble),
                         [](const testing::TestParamInfo<DiskTroubleCase>& test) {
                           return std::string(test.param.name);
                         });

// A session killed after a write leaves it in the write-ahead log only; `coins` is 700 there and
// 500 in the file itself.
void killAfterWrite(const fs::path& file) {
  // Closing this first session puts 500 in the main file, so any later read of 700 can only have
  // come from the log.
  openQuietly(file)->setInt("coins", 500);
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    auto prefs = openSqlitePreferences(file.string());
    prefs->setInt("coins", 700);
    std::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  // Without a log that holds something, the tests built on this helper would prove nothing.
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

TEST(SqlitePreferences, AFullDiskStillReadsWhatAKilledSessionLeftInTheLog) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const fs::path file = disk.path() / "prefs.sqlite";
  killAfterWrite(file);
  // Filled only after the kill, so the log was written in full and just the reading has to manage
  // without space.
  disk.fill();
  std::string err;
  EXPECT_EQ(700, openCapturing(file, err)->getInt("coins")) << err;
}

TEST(SqlitePreferences, AReadOnlyStartAfterAKillReadsTheLogAndSavesOnceWritable) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const fs::path file = disk.path() / "prefs.sqlite";
  killAfterWrite(file);
  disk.setReadOnly(true);
  std::string err;
  auto prefs = openCapturing(file, err);
  EXPECT_EQ(700, prefs->getInt("coins")) << err;
  prefs->setInt("level", 3);
  EXPECT_TRUE(prefs->unsaved().has_value());

  disk.heal();
  // Saving must keep the 700 recovered from the log as well as the new level, not go back to the
  // 500 in the main file.
  EXPECT_TRUE(retriedUntilSaved(*prefs));
  prefs.reset();
  const std::map<std::string, PrefValue> expected{{"coins", 700}, {"level", 3}};
  EXPECT_EQ(expected, openQuietly(file)->dump());
}

TEST(SqlitePreferences, AReadOnlyStartThatCannotReadTheLogNeverWritesBack) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const fs::path file = disk.path() / "prefs.sqlite";
  killAfterWrite(file);
  disk.setReadOnly(true);
  // No temporary folder to read a copy in.
  const char* before = std::getenv("TMPDIR");
  // Copied because changing the variable may invalidate the pointer from getenv. Afterwards
  // `before` serves only to tell whether the variable was set.
  const std::string saved = before ? before : "";
  setenv("TMPDIR", (disk.path() / "none").c_str(), 1);
  std::string err;
  auto prefs = openCapturing(file, err);
  // Restored right after the opening, since the environment is shared with every later test in the
  // process.
  before ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
  EXPECT_NE(std::string::npos, err.find("not the newest")) << err;
  EXPECT_NE(std::string::npos, err.find("will not be saved")) << err;

  // If the store saw only the main file's 500, this makes 501, and saving that later would bury
  // the 700 still waiting in the log.
  prefs->setInt("coins", prefs->getInt("coins") + 1);
  disk.heal();
  // The disk accepts writes again, yet the retries must go on refusing, because this session did
  // not start from the newest values.
  for (int frame = 0; frame < 200; ++frame)
    prefs->retrySaving();
  EXPECT_TRUE(prefs->unsaved().has_value());
  prefs.reset();
  EXPECT_EQ(700, openQuietly(file)->getInt("coins"));
}

TEST(SqlitePreferences, ARemovedSavesFolderIsMadeAgainWithEveryValue) {
  TempDir dir;
  const fs::path folder = dir.path() / "saves";
  const fs::path file = folder / "prefs.sqlite";
  auto prefs = openQuietly(file);
  prefs->setInt("coins", 500);
  prefs->setString("name", "Bessie");
  Log::drain();

  // The store still has the file open. On Linux, writes to a deleted file succeed and are then
  // lost, so success alone does not show that a value was kept.
  fs::remove_all(folder);
  prefs->setInt("level", 2);
  EXPECT_FALSE(prefs->unsaved().has_value());
  auto lines = Log::drain();
  // Only errors count, so other log lines do not disturb the check for exactly one.
  std::erase_if(lines, [](const LogLine& l) { return !l.error; });
  ASSERT_EQ(1u, lines.size()) << "one line says so";
  EXPECT_NE(std::string::npos, lines[0].text.find("was removed or moved away")) << lines[0].text;
  EXPECT_EQ(std::nullopt, prefs->setAll({{"coins", 600}}));
  prefs.reset();
  // The new file needs the earlier values too, not just those written after the folder went; coins
  // is 600 because setAll worked on the new file.
  const std::map<std::string, PrefValue> expected{
      {"coins", 600}, {"level", 2}, {"name", "Bessie"s}};
  EXPECT_EQ(expected, openQuietly(file)->dump());
}

TEST(SqlitePreferences, AMovedAwayFileIsNoticedBeforeTheNextWrite) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  auto prefs = openQuietly(file);
  prefs->setInt("coins", 500);
  // An open handle follows a renamed file, so an unnoticed move would send the next write to
  // "elsewhere.sqlite".
  fs::rename(file, dir.path() / "elsewhere.sqlite");
  // The driver's all-or-nothing write is the first to find it gone.
  EXPECT_EQ(std::nullopt, prefs->setAll({{"level", 4}}));
  prefs.reset();
  const std::map<std::string, PrefValue> expected{{"coins", 500}, {"level", 4}};
  EXPECT_EQ(expected, openQuietly(file)->dump());
}

// Each of the store's files in turn is a link to a file of someone else's.
class StoreFileLink : public testing::TestWithParam<const char*> {};

// The parameter is what is added to the store's path to name the linked file. Both the link and
// its target must come through unchanged.
TEST_P(StoreFileLink, IsNeverFollowedForReadingOrWriting) {
  TempDir dir;
  const fs::path other = dir.path() / "other.db";
  execSql(other, "CREATE TABLE mine (x); INSERT INTO mine VALUES (1);");
  const std::string before = readFile(other);
  const fs::path file = dir.path() / "prefs.sqlite";
  // When the link takes the store's own name, nothing may exist there yet, or creating the link
  // would throw. In the other cases a real store comes first.
  if (std::string(GetParam()) != "") openQuietly(file)->setInt("coins", 5);
  fs::create_symlink(other, file.string() + GetParam());

  std::string err;
  auto prefs = openCapturing(file, err);
  EXPECT_NE(std::string::npos, err.find("symbolic link")) << err;
  prefs->setInt("coins", 9);
  EXPECT_TRUE(prefs->unsaved().has_value());
  // Both ways of writing must report failure, as neither may reach the other database through the
  // link.
  EXPECT_TRUE(prefs->setAll({{"coins", 10}}).has_value());
  prefs.reset();
  EXPECT_TRUE(before == readFile(other)) << "the link's target changed";
  EXPECT_TRUE(fs::is_symlink(file.string() + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Files, StoreFileLink, testing::Values("", "-wal", "-journal"),
                         [](const testing::TestParamInfo<const char*>& test) {
                           std::string name = test.param;
                           // Drops the leading dash, which a test name cannot contain: "-wal"
                           // becomes "wal".
                           return name.empty() ? std::string("Store") : name.substr(1);
                         });

TEST(SqlitePreferences, AStoreThatCannotBeUsedReportsEveryWriteAsUnsaved) {
  TempDir dir;
  const fs::path blocker = dir.path() / "blocker";
  writeFile(blocker, "not a directory");
  std::string err;
  auto prefs = openCapturing(blocker / "prefs.sqlite", err);
  prefs->setInt("coins", 3);
  EXPECT_EQ(3, prefs->getInt("coins"));
  EXPECT_TRUE(prefs->unsaved().has_value());
  EXPECT_TRUE(prefs->setAll({{"coins", 4}}).has_value());
  // The single write stayed in memory and the failed setAll was undone, so the value is 3 and not
  // 4.
  EXPECT_EQ(3, prefs->getInt("coins"));
}

}  // namespace
}  // namespace hh
