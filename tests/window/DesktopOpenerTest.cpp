// Links handed to the desktop's opener: a stand-in opener (a script on a temporary folder)
// records what it was given, or fails, or takes its time; each outcome settles the notice the
// window shows. No display needed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/window/DesktopOpener.h"

namespace hh {
namespace {

namespace fs = std::filesystem;
using State = DesktopOpener::State;

class DesktopOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hh_opener_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // An opener (the file `name`) that writes its arguments, one a line, to `args`, then runs
  // `then`.
  std::string opener(const std::string& then, const std::string& name = "opener") {
    fs::path script = dir / name;
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '"
                          << (dir / "args").string() << "'\n"
                          << then << "\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  std::string args() {
    std::ifstream in(dir / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Polls until the notice has settled (the opener has ended), at most a few real seconds.
  const DesktopOpener::Notice* settled(DesktopOpener& o) {
    for (int i = 0; i < 500; ++i) {
      o.poll(0.1);
      if (o.notice(0.1)->state != State::Opening) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return o.notice(0.1);
  }
  fs::path dir;
};

// The address reaches the opener as one argument, untouched: no shell reads its ; $( ) or '.
TEST_F(DesktopOpenerTest, TheAddressIsTheOpenersOneArgumentAndAWellEndedOpenerSaysOpened) {
  DesktopOpener o(opener("exit 0"));
  EXPECT_EQ(o.notice(0), nullptr);
  const std::string url = "https://example.org/a;touch$(x)'b'&c=1";
  o.open(url, 0);
  EXPECT_EQ(o.notice(0)->state, State::Opening);
  EXPECT_EQ(o.notice(0)->headline, "Opening the page in your web browser");
  const DesktopOpener::Notice* n = settled(o);
  EXPECT_EQ(n->state, State::Opened);
  EXPECT_EQ(n->headline, "Opened in your web browser");
  EXPECT_EQ(n->detail, url);
  EXPECT_EQ(args(), url + "\n");
  EXPECT_FALSE(fs::exists(dir / "x"));
  // A settled notice goes after a while.
  EXPECT_NE(o.notice(0.1 + DesktopOpener::kShownFor - 0.5), nullptr);
  EXPECT_EQ(o.notice(0.1 + DesktopOpener::kShownFor + 0.5), nullptr);
}

TEST_F(DesktopOpenerTest, EveryWayOfNotOpeningSaysSo) {
  struct Case {
    const char* what;
    std::string program;
    std::string url;
    std::string detail;
    bool programRuns;
  };
  const std::string page = "https://example.org/privacy";
  const Case cases[] = {
      {"the opener fails", opener("exit 3", "failing"), page,
       page + " (" + (dir / "failing").string() + " answered 3)", true},
      {"the opener is missing", (dir / "none").string(), page,
       page + " (" + (dir / "none").string() + " is not installed)", false},
      {"a file address", opener("exit 0"), "file:///etc/passwd",
       "file:///etc/passwd (not a web address)", false},
      {"a program address", opener("exit 0"), "javascript:alert(1)",
       "javascript:alert(1) (not a web address)", false},
      {"an option for the opener", opener("exit 0"), "--help", "--help (not a web address)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "args");
    DesktopOpener o(c.program);
    o.open(c.url, 0);
    const DesktopOpener::Notice* n = settled(o);
    EXPECT_EQ(n->state, State::Failed);
    EXPECT_EQ(n->headline, "The page could not be opened");
    EXPECT_EQ(n->detail, c.detail);
    EXPECT_EQ(fs::exists(dir / "args"), c.programRuns);
  }
}

// An opener that stays (until the browser closes) counts as opened once it has had its time;
// a second link replaces the first one's notice.
TEST_F(DesktopOpenerTest, AnOpenerThatStaysCountsAsOpenedAndANewLinkTakesTheNotice) {
  DesktopOpener o(opener("exec sleep 1"));
  o.open("https://example.org/one", 0);
  o.poll(DesktopOpener::kPatience - 0.1);
  EXPECT_EQ(o.notice(DesktopOpener::kPatience - 0.1)->state, State::Opening);
  o.poll(DesktopOpener::kPatience);
  EXPECT_EQ(o.notice(DesktopOpener::kPatience)->state, State::Opened);
  o.open("https://example.org/two", 4);
  EXPECT_EQ(o.notice(4)->url, "https://example.org/two");
  EXPECT_EQ(o.notice(4)->state, State::Opening);
}

}  // namespace
}  // namespace hh
