// Fuzz target: the preferences store opening whatever bytes it finds in its file. The store must
// always come up; a file it cannot read as its own is set aside byte for byte (never deleted),
// and the fresh store it starts then saves and reads back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/Log.h"
#include "services/PreferencesFile.h"

namespace fs = std::filesystem;

namespace {
fs::path folder;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "preferences: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hh::Log::setEcho(false);
  std::string pattern = (fs::temp_directory_path() / "hh_fuzz_prefs_XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  folder = pattern;
  std::cerr.rdbuf(nullptr);  // the store's reports on damaged files; libFuzzer's own output stays
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = folder / "prefs.sqlite";
  const fs::path aside = folder / "prefs.sqlite.damaged";
  for (const auto& entry : fs::directory_iterator(folder))
    fs::remove_all(entry.path());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << bytes;

  auto prefs = hh::openSqlitePreferences(file.string());
  check(prefs != nullptr, "no store");
  if (fs::exists(aside)) check(bytesOf(aside) == bytes, "the damaged copy differs from the file");
  prefs->setInt("fuzz", 7);
  prefs->setString("name", "Bessie");
  const bool saved = !prefs->unsaved();
  prefs.reset();
  if (saved) {
    auto again = hh::openSqlitePreferences(file.string());
    check(again->getInt("fuzz") == 7 && again->getString("name") == "Bessie",
          "a saved write did not read back");
  }
  hh::Log::drain();
  return 0;
}
