// Fuzz target: the reader of the game's data files (scenes, prefabs, settings: JSON with
// comments) and the scene builder behind it. Any input either builds a scene that then runs a few
// frames, or is refused with a DataError; nothing else may happen.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "scene/JsonText.h"
#include "scene/SceneManager.h"

namespace hh {
void registerGameTypes();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hh::registerGameTypes();
  hh::Log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    hh::JsonDocument doc = hh::parseJsonText(text, "fuzz.json");
    // What every answer that quotes the data does with it.
    (void)doc.root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const hh::DataError&) {
  }
  hh::Engine engine(nullptr);
  engine.scenes().setDataDir(HH_FUZZ_DATA_DIR "/engine");
  try {
    engine.scenes().addFromText(text, "fuzz.json");
    for (int frame = 0; frame < 3; ++frame)
      engine.runFrame(1.0 / 60);
  } catch (const hh::DataError&) {
  }
  hh::Log::drain();
  return 0;
}
