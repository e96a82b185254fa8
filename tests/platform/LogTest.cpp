// The log keeps a bounded recent window, however long the game runs without a drain.

#include "core/Log.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hh
