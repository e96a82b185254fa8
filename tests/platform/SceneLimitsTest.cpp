// Game data past the loader's limits, and data files that are not what a data folder holds: each
// is refused with a DataError naming the file and line, never a crash, a hang or an exhausted
// machine. Every case writes its own small data folder.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "SmallDisk.h"
#include "scene/SceneParams.h"
#include "scene/Settings.h"

namespace hh::test {
namespace {

using testing::HasSubstr;

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string include(const std::string& file) {
  return R"({"include": ")" + file + R"("})";
}

// A chain of `n` prefabs, each placing the next.
void prefabChain(const fs::path& data, int n) {
  write(data / "scenes/Main.json", R"({"objects": [{"prefab": "P0"}]})");
  for (int i = 0; i < n; ++i) {
    std::string next =
        i + 1 < n ? R"(, "children": [{"prefab": "P)" + std::to_string(i + 1) + R"("}])" : "";
    write(data / ("prefabs/P" + std::to_string(i) + ".json"),
          R"({"name": "P)" + std::to_string(i) + "\"" + next + "}");
  }
}

// Level files that each include the next level `fan` times; the last has two objects.
void includeFan(const fs::path& data, int levels, int fan) {
  write(data / "scenes/Main.json", R"({"objects": [)" + include("levels/L0.json") + "]}");
  for (int i = 0; i < levels; ++i) {
    std::string list;
    for (int k = 0; k < fan; ++k)
      list += (k ? ", " : "") + include("levels/L" + std::to_string(i + 1) + ".json");
    write(data / ("levels/L" + std::to_string(i) + ".json"), R"({"objects": [)" + list + "]}");
  }
  write(data / ("levels/L" + std::to_string(levels) + ".json"),
        R"({"objects": [{"name": "A"}, {"name": "B"}]})");
}

// Prefabs that each pass their parameter down doubled: `doubled` makes the next value of `t`.
void doublingParams(const fs::path& data, int n, const std::string& doubled) {
  write(data / "scenes/Main.json",
        R"({"objects": [{"prefab": "D)" + std::to_string(n - 1) + R"("}]})");
  write(data / "prefabs/D0.json", R"({"params": {"t": "ab"}, "name": "D0",
      "components": [{"type": "Probe", "label": "$t"}]})");
  for (int i = 1; i < n; ++i) {
    write(data / ("prefabs/D" + std::to_string(i) + ".json"),
          R"({"params": {"t": "ab"}, "name": "D)" + std::to_string(i) +
              R"(", "children": [{"prefab": "D)" + std::to_string(i - 1) +
              R"(", "params": {"t": )" + doubled + "}}]}");
  }
}

// Prefabs each nesting `depth` objects, the innermost placing the next prefab.
void deepPrefabs(const fs::path& data, int n, int depth) {
  write(data / "scenes/Main.json", R"({"objects": [{"prefab": "N0"}]})");
  for (int i = 0; i < n; ++i) {
    std::string inner =
        i + 1 < n ? R"({"prefab": "N)" + std::to_string(i + 1) + R"("})" : R"({"name": "Leaf"})";
    for (int d = 0; d < depth; ++d)
      inner = R"({"name": "O)" + std::to_string(d) + R"(", "children": [)" + inner + "]}";
    write(data / ("prefabs/N" + std::to_string(i) + ".json"),
          R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + inner + "]}");
  }
}

// A scene that includes levels/Odd.json, which `make` puts in place.
void oddLevel(const fs::path& data, const std::function<void(const fs::path&)>& make) {
  write(data / "scenes/Main.json", R"({"objects": [
      )" + include("levels/Odd.json") + "]}");
  fs::create_directories(data / "levels");
  make(data / "levels/Odd.json");
}

struct LimitCase {
  const char* name;
  std::function<void(const fs::path& data, const fs::path& outside)> make;
  const char* message;
};

const LimitCase kLimits[] = {
    {"PrefabChain", [](auto& d, auto&) { prefabChain(d, 40); }, "inside 32 other files"},
    {"IncludeChain", [](auto& d, auto&) { includeFan(d, 40, 1); }, "inside 32 other files"},
    {"IncludeFanOut", [](auto& d, auto&) { includeFan(d, 5, 10); }, "more than 100000 objects"},
    {"DoubledText", [](auto& d, auto&) { doublingParams(d, 20, R"("${t}${t}")"); },
     "grows past 16384 bytes"},
    {"DoubledList", [](auto& d, auto&) { doublingParams(d, 18, R"(["$t", "$t"])"); },
     "grows past 16384 bytes"},
    {"DeepNesting", [](auto& d, auto&) { deepPrefabs(d, 30, 10); }, "nest more than 256 deep"},
    {"LinkOutside",
     [](auto& d, auto& outside) {
       write(outside / "secret.json", R"({"objects": []})");
       oddLevel(d, [&](const fs::path& p) { fs::create_symlink(outside / "secret.json", p); });
     },
     "outside the data folder"},
    {"LinkToADevice",
     [](auto& d, auto&) {
       oddLevel(d, [](const fs::path& p) { fs::create_symlink("/dev/zero", p); });
     },
     "outside the data folder"},
    {"Fifo",
     [](auto& d, auto&) {
       oddLevel(d, [](const fs::path& p) { ASSERT_EQ(0, mkfifo(p.c_str(), 0600)); });
     },
     "is not a regular file"},
    {"Folder",
     [](auto& d, auto&) { oddLevel(d, [](const fs::path& p) { fs::create_directory(p); }); },
     "is not a regular file"},
    {"HugeFile",
     [](auto& d, auto&) {
       oddLevel(d, [](const fs::path& p) {
         write(p, "");
         fs::resize_file(p, kMaxDataFileBytes + 1);
       });
     },
     "is larger than 16 MiB"},
};

class DataPastTheLimits : public EngineTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(DataPastTheLimits, IsRefusedWithFileAndLine) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(dir.path() / "outside");
  write(data / "build.json", R"({"scenes": ["Main"]})");
  GetParam().make(data, dir.path() / "outside");
  engine.scenes().setDataDir(data.string());
  try {
    engine.scenes().loader().scene("Main");
    FAIL() << "loaded";
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    EXPECT_THAT(e.what(), HasSubstr((data / "scenes/Main.json:").string()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataPastTheLimits, testing::ValuesIn(kLimits),
                         [](const auto& p) { return std::string(p.param.name); });

// Up to the limits, the same shapes load: the limits leave room for real data.
TEST_F(EngineTest, DataWithinTheLimitsLoads) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  write(data / "build.json", R"({"scenes": ["Main"]})");
  prefabChain(data, 30);
  engine.scenes().setDataDir(data.string());
  EXPECT_NE(nullptr, engine.scenes().loader().scene("Main"));

  fs::remove_all(data / "scenes");
  doublingParams(data, 12, R"("${t}${t}")");
  includeFan(data, 4, 10);
  write(data / "scenes/Main.json",
        R"({"objects": [{"prefab": "D11"}, )" + include("levels/L0.json") + "]}");
  engine.scenes().setDataDir(data.string());
  auto scene = engine.scenes().loader().scene("Main");
  EXPECT_EQ(20001u, scene->roots.size());
}

// Addresses in the settings go to the system's URL opener, which would run a script, open a
// local file or read an option: only web addresses are taken.
TEST(SettingsUrls, OnlyWebAddressesLoadAndOthersNameTheirLine) {
  TempDir dir;
  const fs::path file = dir.path() / "settings.json";
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "--help", "http://",
                          "https:///path", "https://a b", "HTTPS://host", "mailto:a@b"}) {
    SCOPED_TRACE(bad);
    write(file, std::string("{\n  \"urls\": {\n    \"store\": \"https://ok.example\",\n"
                            "    \"privacy\": \"") +
                    bad + "\" }\n}\n");
    Settings settings;
    try {
      settings.load(file.string());
      FAIL() << "loaded";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(),
                  HasSubstr(file.string() + ":2: 'urls.privacy' must be an http or https"));
    }
  }
  write(file, R"({"urls": {"store": "https://ok.example/a?b=1", "dev": "http://ok.example"}})");
  Settings settings;
  settings.load(file.string());
  EXPECT_EQ("http://ok.example", settings.string("urls.dev"));
}

}  // namespace
}  // namespace hh::test
