// The log keeps a bounded recent window, however long the game runs without a drain.

#include "core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SmallDisk.h"
#include "core/OwnFiles.h"

#include <string>

namespace hh {
namespace {

TEST(Log, KeepsTheNewestLinesAndSaysHowManyWereDropped) {
  Log::drain();
  const std::size_t written = Log::kKeptLines * 20;
  for (std::size_t i = 0; i < written; ++i)
    Log::debug("Internet == Yes " + std::to_string(i));
  Log::error("the last one");

  const auto lines = Log::drain();
  ASSERT_EQ(Log::kKeptLines + 1, lines.size());
  const std::size_t dropped = written + 1 - Log::kKeptLines;
  EXPECT_EQ("(" + std::to_string(dropped) + " earlier log lines dropped)", lines[0].text);
  EXPECT_FALSE(lines[0].error);
  EXPECT_EQ("Internet == Yes " + std::to_string(dropped), lines[1].text);
  EXPECT_EQ("the last one", lines.back().text);
  EXPECT_TRUE(lines.back().error);
  EXPECT_TRUE(Log::drain().empty()) << "a drain starts the count afresh";
}

TEST(Log, CutsAVeryLongLine) {
  Log::drain();
  Log::debug(std::string(Log::kLineBytes * 100, 'x'));
  const auto lines = Log::drain();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(std::string(Log::kLineBytes, 'x'), lines[0].text);
}

// The log file in the saves folder: made afresh each run, but never through a link, which would
// empty the file it points to.
TEST(LogFile, IsCreatedAfreshButNeverThroughALink) {
  test::TempDir dir;
  const auto log = dir.path() / "herdhaul.log";
  std::string why;
  std::FILE* file = createOwnFile(log.string(), why);
  ASSERT_NE(nullptr, file) << why;
  std::fputs("first run\n", file);
  std::fclose(file);
  file = createOwnFile(log.string(), why);
  ASSERT_NE(nullptr, file) << why;
  std::fclose(file);
  EXPECT_EQ(0u, std::filesystem::file_size(log));

  const auto precious = dir.path() / "precious.txt";
  std::ofstream(precious) << "keep me";
  std::filesystem::remove(log);
  std::filesystem::create_symlink(precious, log);
  EXPECT_EQ(nullptr, createOwnFile(log.string(), why));
  EXPECT_NE(std::string::npos, why.find("symbolic link")) << why;
  EXPECT_EQ(7u, std::filesystem::file_size(precious));
}

}  // namespace
}  // namespace hh
