// The command line's new flags, and where the game finds its data when installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameDataSearch.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

// Tests the reading of the command line's flags and the search for the folder that holds the
// game's data. The flag tests hand argument lists to parseCommandLine and look for a part of an
// error, or for the options read. The search tests build a throwaway tree under the temp folder,
// with a made-up binary path and build.json files marking the data folders, and run GameDataSearch
// on it.
TEST(CommandLine, VersionVerboseAfterZeroAndSizeAreReadOrRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the message, or null when the flags are fine
  };
  const Case cases[] = {
      {{"--version"}, nullptr},
      {{"--verbose", "--screenshot", "a.png", "--after", "0"}, nullptr},
      {{"--after", "-1"}, "--after wants a number of seconds from 0"},
      {{"--after", "nan"}, "--after wants"},
      {{"--version=1"}, "--version takes no value"},
      {{"--size", "1600x900"}, nullptr},
  };
  for (const Case& c : cases) {
    ParseResult r = parseCommandLine(c.args);
    if (!c.error) {
      EXPECT_FALSE(r.error) << c.args[0] << ": " << r.error.value_or("");
      continue;
    }
    // An assertion, since the next line dereferences the error.
    ASSERT_TRUE(r.error) << c.args[0];
    EXPECT_NE(r.error->find(c.error), std::string::npos) << *r.error;
  }
  EXPECT_TRUE(parseCommandLine({"--version"}).options.version);
  Options shot = parseCommandLine({"--verbose", "--after", "0"}).options;
  EXPECT_TRUE(shot.verbose);
  EXPECT_EQ(shot.screenshotAfter, 0) << "--after 0: the first frame";
  EXPECT_FALSE(parseCommandLine({}).options.sizeSet);
  Options sized = parseCommandLine({"--size", "1600x900"}).options;
  EXPECT_TRUE(sized.sizeSet) << "a size asked for wins over the stored one";
  EXPECT_EQ(sized.width, 1600);
  EXPECT_NE(usage().find("--version"), std::string::npos);
}

class GameDataSearchTest : public testing::Test {
 protected:
  GameDataSearchTest() {
    // mkdtemp writes over the six X's in place and creates the folder, so the pattern has to be a
    // writable string and each test gets a tree of its own.
    std::string pattern = (fs::temp_directory_path() / "hh_data_XXXXXX").string();
    root = mkdtemp(pattern.data());
    binary = root / "prefix" / "bin" / "herdhaul";
    // HH_DATA_FROM_BIN is relative to the binary's folder. lexically_normal folds the path as text
    // without touching the disk, so it works before the folder exists.
    installed = (binary.parent_path() / HH_DATA_FROM_BIN).lexically_normal();
  }
  ~GameDataSearchTest() override { fs::remove_all(root); }
  // A folder that holds a build list.
  std::string data(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "build.json") << R"({"scenes": []})";
    return folder.string();
  }

  fs::path root, binary, installed;
};

TEST_F(GameDataSearchTest, TheEnvironmentThenTheDataBesideTheBinaryThenTheSourceTree) {
  std::string source = data(root / "source" / "data");
  std::string env = data(root / "elsewhere");
  struct Case {
    const char* name;
    const char* environment;
    bool installedData;
    std::string found;
  };
  // A folder that exists but holds no build.json: the variable naming it is passed over and the
  // installed data is found.
  fs::create_directories(root / "empty");
  const std::string emptyEnv = (root / "empty").string();
  const Case cases[] = {
      {"a build tree", nullptr, false, source},
      {"installed", nullptr, true, installed.string()},
      {"installed, with the variable", env.c_str(), true, env},
      {"a variable naming no data", emptyEnv.c_str(), true, installed.string()},
  };
  for (const Case& c : cases) {
    // An earlier case may have left installed data behind, so each case starts without it.
    fs::remove_all(installed);
    if (c.installedData) data(installed);
    GameDataSearch s = GameDataSearch::run(binary.string(), c.environment, source);
    EXPECT_EQ(s.found, c.found) << c.name;
  }
  fs::remove_all(installed);
  GameDataSearch none = GameDataSearch::run(binary.string(), nullptr, (root / "gone").string());
  EXPECT_EQ(none.found, "");
  // With no variable set, two places are tried.
  EXPECT_EQ(none.tried.size(), 2u);
  EXPECT_NE(none.failure().find(installed.string()), std::string::npos) << none.failure();
  EXPECT_NE(none.failure().find("HERDHAUL_DATA"), std::string::npos);
}

}  // namespace
}  // namespace hh
