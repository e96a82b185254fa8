// The driver against input no command should ever carry: arguments of the wrong type, bytes that
// are not UTF-8, nesting far deeper than any command, numbers that do not fit. Every line gets an
// answer that is valid JSON, and the driver reads on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "services/PreferencesFile.h"

namespace hh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test talks to a real GameApp through a HeadlessDriver as a command-line user would: one
// JSON command line in, one JSON answer out. SetUp only makes a fresh temporary save directory;
// the app and driver come from start(), which a test calls itself so that it can first put
// something in the store. ask() needs start() to have run, and successive calls reach the same
// driver, so what one command changes is there for the next.
class DriverInput : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so afterwards `pattern` holds the name of the
    // directory it created.
    std::string pattern = (fs::temp_directory_path() / "hh_driver_XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    saves_ = pattern;
  }
  void TearDown() override {
    // The driver was built on *app_, so it goes first, and both go before the directory the app
    // was given for its saves.
    driver_.reset();
    app_.reset();
    // With an error_code, remove_all reports a failed removal there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(saves_, ec);
  }

  // Starts the game on the driver's fixture scenes; `before` may fill the saves first.
  void start() {
    Options options;
    options.gameData = HH_TEST_DATA_DIR "/driver";
    app_ = std::make_unique<GameApp>(options, saves_.string());
    driver_ = std::make_unique<HeadlessDriver>(*app_, 1.0 / 60);
  }

  // The answer to `line` as the command loop gives it: one line that parses as JSON (and so is
  // valid UTF-8).
  json ask(const std::string& line) {
    std::istringstream in(line + "\n");
    std::ostringstream out;
    // The stream holds a single line, so run() meets the end of input after it and has to return 0
    // even when the command itself was refused.
    EXPECT_EQ(0, driver_->run(in, out));
    const std::string text = out.str();
    EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
    // The `false` turns off exceptions: bad JSON comes back as a discarded value, and the check
    // below can print the raw text.
    json answer = json::parse(text, nullptr, false);
    EXPECT_FALSE(answer.is_discarded()) << "not valid JSON: " << text;
    return answer;
  }

  fs::path saves_;
  std::unique_ptr<GameApp> app_;
  // Declared after app_, so it is also destroyed before it.
  std::unique_ptr<HeadlessDriver> driver_;
};

// `named` is looked for as a substring of the error. It is mostly the argument's name, but a bad
// preference value must name its key (PP), and a bad field value the type wanted (string).
struct BadArgument {
  const char* command;
  const char* named;  // what the error must mention
};

// One wrong argument per command that takes arguments.
const BadArgument kBadArguments[] = {
    {R"({"cmd":"prefs","dump":"yes"})", "dump"},
    {R"({"cmd":"prefs","get":"PP"})", "get"},
    {R"({"cmd":"prefs","get":["PP",3]})", "get"},
    {R"({"cmd":"prefs","set":[1,2]})", "set"},
    {R"({"cmd":"prefs","set":{"PP":true}})", "PP"},
    {R"({"cmd":"prefs","set":{"PP":1.5}})", "PP"},
    {R"({"cmd":"step","frames":"ten"})", "frames"},
    {R"({"cmd":"step","frames":2.5})", "frames"},
    // One line may not keep the driver busy for long.
    {R"({"cmd":"step","frames":10000000})", "frames"},
    {R"({"cmd":"wait","seconds":86400})", "seconds"},
    {R"({"cmd":"wait","seconds":"1"})", "seconds"},
    {R"({"cmd":"until","path":"Canvas","active":"yes"})", "active"},
    {R"({"cmd":"until","path":"Canvas","active":true,"timeout":"5"})", "timeout"},
    {R"({"cmd":"click","path":7})", "path"},
    {R"({"cmd":"click","bound":false})", "bound"},
    {R"({"cmd":"get","component":"Slider","nth":"first"})", "nth"},
    {R"({"cmd":"get","component":"Slider","field":3})", "field"},
    {R"({"cmd":"set","path":"Truck","position":"here"})", "position"},
    {R"({"cmd":"set","path":"Truck","position":[1,2,1e300]})", "position"},
    {R"({"cmd":"set","path":"Truck","active":1})", "active"},
    {R"({"cmd":"set","path":"Canvas/Title","component":"Text","field":"text","value":[1]})",
     "string"},
    {R"({"cmd":"call","path":"Canvas/Horn","component":"Animator","op":7})", "op"},
    {R"({"cmd":"axis","name":"Horizontal","value":"left"})", "value"},
    {R"({"cmd":"key","key":"A","hold":"yes"})", "hold"},
    {R"({"cmd":"key","key":["A"]})", "key"},
    {R"({"cmd":"touch","count":"one"})", "count"},
    {R"({"cmd":"mouse","down":"yes"})", "down"},
    {R"({"cmd":"find","name":5})", "name"},
    {R"({"cmd":"device","memoryMB":"lots"})", "memoryMB"},
    {R"({"cmd":"device","foreground":0})", "foreground"},
    {R"({"cmd":"load","index":"0"})", "index"},
    {R"({"cmd":"load","scene":0})", "scene"},
    {R"({"cmd":"ads","configure":{"banner":{"latency":"soon"}}})", "latency"},
    {R"({"cmd":"ads","act":5})", "act"},
    {R"({"cmd":5})", "cmd"},
};

TEST_F(DriverInput, AWrongArgumentIsAFailedCommandNamingIt) {
  start();
  ASSERT_EQ(true, ask(R"({"cmd":"boot"})")["ok"]);
  // Some lines of the table try to write true and 1.5 to PP. The dump at the end must show PP
  // still at 1 and no other key beside it.
  ask(R"({"cmd":"prefs","set":{"PP":1}})");
  for (const BadArgument& bad : kBadArguments) {
    SCOPED_TRACE(bad.command);
    json answer = ask(bad.command);
    EXPECT_EQ(false, answer["ok"]);
    // A missing "error" reads as an empty string, in which nothing is found, so an answer without
    // a message fails here too.
    EXPECT_NE(std::string::npos, answer.value("error", "").find(bad.named)) << answer.dump();
  }
  // Nothing above changed a thing, and the driver still answers.
  EXPECT_EQ(json({{"ok", true}, {"values", {{"PP", 1}}}}), ask(R"({"cmd":"prefs","dump":true})"));
}

TEST_F(DriverInput, NumbersThatDoNotFitAreRefusedNotWrapped) {
  start();
  // Cut to 32 bits, some of these would look harmless: 4294967298 is 2^32 + 2 and would become 2,
  // and 18446744073709551615 would become -1. 2147483648 and -2147483649 lie just one outside the
  // range.
  for (const char* value : {"18446744073709551615", "4294967298", "2147483648", "-2147483649",
                            "9223372036854775807", "-9223372036854775808"}) {
    SCOPED_TRACE(value);
    json answer = ask(std::string(R"({"cmd":"prefs","set":{"coins":)") + value + "}}");
    EXPECT_EQ(false, answer["ok"]);
  }
  // The two ends of the 32-bit range are still accepted and read back exactly.
  for (const char* value : {"2147483647", "-2147483648"}) {
    ask(std::string(R"({"cmd":"prefs","set":{"coins":)") + value + "}}");
    EXPECT_EQ(json::parse(value), ask(R"({"cmd":"prefs","get":["coins"]})")["values"]["coins"]);
  }
}

TEST_F(DriverInput, StoredBytesThatAreNotUtf8AreReplacedInAnswers) {
  // Written before start(), so the app finds the bytes already stored. 0xFF occurs nowhere in
  // UTF-8, and 0xC3 opens a two-byte sequence that the end of the string cuts short.
  openSqlitePreferences((saves_ / "prefs.sqlite").string())->setString("Name", "Be\xffssie\xc3");
  start();
  json answer = ask(R"({"cmd":"prefs","get":["Name"]})");
  // EF BF BD is U+FFFD, the replacement character: one for each bad byte, with the letters around
  // them kept.
  EXPECT_EQ("Be\xef\xbf\xbdssie\xef\xbf\xbd", answer["values"]["Name"]);
  EXPECT_EQ(true, ask(R"({"cmd":"prefs","dump":true})")["ok"]);
}

TEST_F(DriverInput, DeepNestingIsRefusedAndErrorsQuoteOnlyAnExcerpt) {
  start();
  ask(R"({"cmd":"boot"})");
  const std::string deep(100000, '[');
  // The brackets are balanced, so this is well-formed JSON and depth is the reason it is refused,
  // which "deeper" in the error confirms.
  json answer =
      ask(R"({"cmd":"set","path":"Canvas/Title","component":"Text","field":"text","value":)" +
          deep + std::string(100000, ']') + "}");
  EXPECT_EQ(false, answer["ok"]);
  EXPECT_NE(std::string::npos, answer.value("error", "").find("deeper")) << answer.dump();
  // Unclosed, and brackets inside strings do not count.
  EXPECT_EQ(false, ask(R"({"cmd":"step","frames":)" + deep)["ok"]);
  // Here the 100000 brackets are the name of a preference, inside quotes, so the command nests
  // only two levels and succeeds.
  EXPECT_EQ(true, ask(R"({"cmd":"prefs","set":{")" + deep + R"(":1}})")["ok"]);

  // An array of 10001 ones, about 20000 characters but a single level deep: it is refused for its
  // type, and the error must stay under 200 characters.
  std::string wide = "[1";
  for (int i = 0; i < 10000; ++i)
    wide += ",1";
  wide += "]";
  answer = ask(R"({"cmd":"set","path":"Canvas/Title","component":"Text","field":"text","value":)" +
               wide + "}");
  EXPECT_EQ(false, answer["ok"]);
  EXPECT_LT(answer.value("error", "").size(), 200u) << answer.dump();
}

TEST_F(DriverInput, ErrorsQuoteEmbeddedNulsInsteadOfEndingThere) {
  start();
  json answer = ask(R"({"cmd":"load","scene":"Mead\u0000ow"})");
  EXPECT_EQ(false, answer["ok"]);
  // The NUL is shown as a backslash and a 0, and the comparison covers the text after it, so a
  // message ending at the NUL would fail.
  EXPECT_EQ("scene 'Mead\\0ow' is not in the build list", answer.value("error", ""));
}

TEST_F(DriverInput, QuitWithUnsavedGameWritesSaysHowMany) {
  // A store that cannot be used: every write waits in memory.
  fs::create_symlink(saves_ / "elsewhere.sqlite", saves_ / "prefs.sqlite");
  // What start() prints to stderr is captured and dropped; GetCapturedStderr also ends the
  // capture.
  testing::internal::CaptureStderr();
  start();
  testing::internal::GetCapturedStderr();
  // Two different keys, hence the 2 in the expected message.
  app_->engine().prefs().setInt("coins", 3);
  app_->engine().prefs().setInt("level", 2);
  json answer = ask(R"({"cmd":"quit"})");
  EXPECT_EQ(false, answer["ok"]);
  // Position 0: the error must begin with the count, not just contain it.
  EXPECT_EQ(0u, answer.value("error", "").find("2 of the game's writes are not saved"))
      << answer.dump();
}

}  // namespace
}  // namespace hh
