// The analytics store on a disk that refuses writes: events wait in memory, in order, and reach
// the file once the disk takes writes again; nothing is lost and nothing is written twice.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "SmallDisk.h"
#include "TestClock.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "services/AnalyticsService.h"

namespace hh::test {
namespace {

std::vector<std::string> storedNames(const fs::path& file) {
  std::vector<std::string> names;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM events ORDER BY id", -1, &q, nullptr);
    while (q && sqlite3_step(q) == SQLITE_ROW)
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return names;
}

struct Refusal {
  const char* name;
  std::function<void(SmallDisk&)> cause;
};

class AnalyticsOnATroubledDisk : public testing::TestWithParam<Refusal> {};

TEST_P(AnalyticsOnATroubledDisk, EventsWaitInOrderAndReachTheFileWhenItTakesWritesAgain) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  fs::path file = disk.path() / "analytics.sqlite";
  std::vector<std::string> expected;
  {
    Engine engine(makeMemoryPreferences());
    AnalyticsService analytics(engine, file.string());
    analytics.setCollectionEnabled(true);
    analytics.logEvent("before");
    GetParam().cause(disk);
    // Enough events that the store's cache cannot hide the refusal.
    for (int i = 0; i < 200; ++i)
      analytics.logEvent("during_" + std::to_string(i) + std::string(200, 'x'));
    runFrames(engine, 3, 1.0 / 60);
    ASSERT_GT(analytics.unsaved(), 0u) << "the disk refused nothing";
    Log::drain();

    disk.heal();
    runFrames(engine, 70, 1.0 / 60);
    EXPECT_EQ(analytics.unsaved(), 0u) << "written within about a second";
    analytics.logEvent("after");
    expected = analytics.takeDelivered();
  }
  EXPECT_EQ(storedNames(file), expected) << "every event once, in the order it was delivered";
}

// (A read-only remount is refused while the store holds its file open, so a full disk it is.)
INSTANTIATE_TEST_SUITE_P(Refusals, AnalyticsOnATroubledDisk,
                         testing::Values(Refusal{"Full", [](SmallDisk& d) { d.fill(); }}),
                         [](const auto& p) { return std::string(p.param.name); });

// The store's name, or its log's, is a link to another program's database: neither is written.
class AnalyticsStoreLink : public testing::TestWithParam<const char*> {};

TEST_P(AnalyticsStoreLink, IsNeverFollowed) {
  TempDir dir;
  const fs::path other = dir.path() / "other.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(other.c_str(), &db));
    sqlite3_exec(db, "CREATE TABLE mine (x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const auto before = fs::file_size(other);
  const fs::path file = dir.path() / "analytics.sqlite";
  fs::create_symlink(other, file.string() + GetParam());
  Log::drain();
  {
    Engine engine(makeMemoryPreferences());
    AnalyticsService analytics(engine, file.string());
    analytics.setCollectionEnabled(true);
    analytics.logEvent("one");
    runFrames(engine, 3, 1.0 / 60);
  }
  const auto lines = Log::drain();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(std::string::npos, lines[0].text.find("symbolic link")) << lines[0].text;
  EXPECT_EQ(before, fs::file_size(other));
  EXPECT_FALSE(fs::exists(other.string() + "-wal"));
  EXPECT_TRUE(fs::is_symlink(file.string() + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Files, AnalyticsStoreLink, testing::Values("", "-wal"),
                         [](const auto& p) { return std::string(*p.param ? "Log" : "Store"); });

}  // namespace
}  // namespace hh::test
