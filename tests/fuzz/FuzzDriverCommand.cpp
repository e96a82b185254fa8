// Fuzz target: the headless driver's command reader and every command behind it, on the driver's
// fixture scenes. Each input is one command line; its answer must be one valid JSON object in
// valid UTF-8, and no argument may reach the type-error net (every field is to be checked by the
// command itself, with a message naming it).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "core/Log.h"

namespace {

struct Game {
  Game() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hh_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    saves = pattern;
    hh::Options options;
    options.gameData = HH_FUZZ_DATA_DIR "/driver";
    app = std::make_unique<hh::GameApp>(options, saves);
    driver = std::make_unique<hh::HeadlessDriver>(*app, 1.0 / 60);
  }
  std::string saves;
  std::unique_ptr<hh::GameApp> app;
  std::unique_ptr<hh::HeadlessDriver> driver;
};

Game* game = nullptr;
// How the driver words an argument that no check caught before it was used.
constexpr const char* kNet = "an argument has the wrong type";

// Commands that may legitimately run for minutes of simulated time are kept short.
bool quick(const std::string& line) {
  const nlohmann::json c = nlohmann::json::parse(line, nullptr, false);
  if (!c.is_object()) return true;
  const std::string cmd =
      c.value("cmd", nlohmann::json()).is_string() ? c["cmd"].get<std::string>() : "";
  if (cmd == "until") return false;
  if (cmd == "quit") return false;
  for (const char* key : {"frames", "seconds"}) {
    if (c.contains(key) && c[key].is_number() && c[key].get<double>() > 60) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hh::Log::setEcho(false);
  game = new Game();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos || !quick(line)) return -1;
  const std::string answer = game->driver->answer(line);
  const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("ok")) {
    std::fprintf(stderr, "not a valid answer: %s\n", answer.c_str());
    std::abort();
  }
  if (parsed["ok"] == false && parsed.value("error", "").starts_with(kNet)) {
    std::fprintf(stderr, "an argument went unchecked: %s -> %s\n", line.c_str(), answer.c_str());
    std::abort();
  }
  hh::Log::drain();
  return 0;
}
