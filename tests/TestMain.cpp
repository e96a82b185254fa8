// Test entry point: registers every type once and keeps the log echo off stderr.
//
// With HH_TEST_TIMEOUT=SECONDS in the environment each test has that long: one that takes longer
// is named on standard error and the process ends with status 1, so a test that hangs says which
// it is instead of waiting for the runner's own time-out.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Log.h"

namespace hh {
void registerGameTypes();
}

namespace {

// Written before each test, read by the signal handler: only async-signal-safe calls there.
char g_hungMessage[512];

void onHang(int) {
  const ssize_t written = write(STDERR_FILENO, g_hungMessage, std::strlen(g_hungMessage));
  (void)written;
  _exit(1);
}

class Watchdog : public testing::EmptyTestEventListener {
 public:
  explicit Watchdog(unsigned seconds) : seconds_(seconds) {}
  void OnTestStart(const testing::TestInfo& test) override {
    std::snprintf(g_hungMessage, sizeof g_hungMessage,
                  "\n%s.%s did not finish within %u s (HH_TEST_TIMEOUT): stopped\n",
                  test.test_suite_name(), test.name(), seconds_);
    alarm(seconds_);
  }
  void OnTestEnd(const testing::TestInfo&) override { alarm(0); }

 private:
  unsigned seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  hh::registerGameTypes();
  hh::Log::setEcho(false);
  if (const char* timeout = std::getenv("HH_TEST_TIMEOUT")) {
    const long seconds = std::strtol(timeout, nullptr, 10);
    if (seconds > 0) {
      signal(SIGALRM, onHang);
      testing::UnitTest::GetInstance()->listeners().Append(
          new Watchdog(static_cast<unsigned>(seconds)));
    }
  }
  return RUN_ALL_TESTS();
}
