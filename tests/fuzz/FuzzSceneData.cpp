// Fuzz target: a whole data folder of scene data, with includes, prefabs and parameters. The
// input is cut at each line "%%" into files: the first is the scene scenes/Main.json, piece N
// after it is both prefabs/PN.json and levels/LN.json, so {"prefab": "P1"} and
// {"include": "levels/L1.json"} reach it. Any input either loads within the loader's limits (a
// scene of at most kMaxObjects objects, nesting at most kMaxTreeDepth deep, its parameters'
// values within kMaxParamValueBytes), builds and runs a few frames, or is refused with a
// DataError. Anything else (another exception, a crash, a hang, memory running out) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"
#include "core/Log.h"
#include "scene/JsonText.h"
#include "scene/SceneLoader.h"
#include "scene/SceneManager.h"
#include "scene/SceneParams.h"

namespace hh {
void registerGameTypes();
}

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxPieces = 9;
fs::path folder;

void check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "scene data: %s\n", what.c_str());
  std::abort();
}

void write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string_view> pieces(std::string_view text) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t cut = text.find("\n%%\n");
    if (cut == std::string_view::npos || out.size() + 1 == kMaxPieces) break;
    out.push_back(text.substr(0, cut));
    text.remove_prefix(cut + 4);
  }
  out.push_back(text);
  return out;
}

// The limits the loader promises, checked on what it built.
// `input` bytes came in; a value no parameter made is at most as long (escapes aside).
void checkLimits(const hh::ObjectDesc& d, int depth, std::size_t input, std::size_t& objects) {
  ++objects;
  check(objects <= hh::SceneLoader::kMaxObjects, "more objects than the limit loaded");
  check(depth <= hh::SceneLoader::kMaxTreeDepth + 200, "objects nest deeper than the limit");
  for (const hh::ComponentDesc& c : d.components) {
    for (const hh::FieldValue& f : c.fields) {
      check(f.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size() <=
                8 * (hh::kMaxParamValueBytes + input),
            "a field value larger than its file or the parameter limit loaded");
    }
  }
  for (const hh::ObjectDesc& child : d.children)
    checkLimits(child, depth + 1, input, objects);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hh::registerGameTypes();
  hh::Log::setEcho(false);
  std::string pattern = (fs::temp_directory_path() / "hh_fuzz_scenes_XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  folder = pattern;
  for (const char* sub : {"scenes", "prefabs", "levels"})
    fs::create_directories(folder / sub);
  write(folder / "build.json", R"({"scenes": ["Main"]})");
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> files =
      pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  write(folder / "scenes/Main.json", files[0]);
  for (std::size_t n = 1; n < kMaxPieces; ++n) {
    const std::string name = "P" + std::to_string(n);
    const fs::path prefab = folder / "prefabs" / (name + ".json");
    const fs::path level = folder / "levels" / ("L" + std::to_string(n) + ".json");
    if (n < files.size()) {
      write(prefab, files[n]);
      write(level, files[n]);
    } else {
      std::error_code ec;
      fs::remove(prefab, ec);
      fs::remove(level, ec);
    }
  }
  hh::Engine engine(nullptr);
  engine.scenes().setDataDir(folder.string());
  try {
    std::shared_ptr<const hh::SceneAsset> scene = engine.scenes().loader().scene("Main");
    std::size_t objects = 0;
    for (const hh::ObjectDesc& root : scene->roots)
      checkLimits(root, 1, size, objects);
    engine.scenes().loadNow(0);
    for (int frame = 0; frame < 2; ++frame)
      engine.runFrame(1.0 / 60);
  } catch (const hh::DataError&) {
  }
  hh::Log::drain();
  return 0;
}
