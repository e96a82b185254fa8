// Cost of durable preference writes: each set* is its own committed transaction in the WAL. One
// iteration is 10,000 writes; the target is well under a second for the lot.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/PreferencesFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 10000;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "hh_prefs_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  std::string file() const { return (path_ / "prefs.sqlite").string(); }

 private:
  fs::path path_;
};

// Keys the way the game uses them: a working set rewritten over and over (`range(0)` distinct
// keys), so after the first round every write replaces a row.
std::vector<std::string> makeKeys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i)
    keys.push_back("mission." + std::to_string(i) + ".best");
  return keys;
}

void BM_DurableIntWrites(benchmark::State& state) {
  BenchDir dir;
  auto prefs = hh::openSqlitePreferences(dir.file());
  const auto keys = makeKeys(static_cast<int>(state.range(0)));
  std::int32_t value = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i)
      prefs->setInt(keys[i % keys.size()], ++value);
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_DurableIntWrites)->Arg(50)->Arg(kWrites)->Unit(benchmark::kMillisecond);

void BM_DurableStringWrites(benchmark::State& state) {
  BenchDir dir;
  auto prefs = hh::openSqlitePreferences(dir.file());
  const auto keys = makeKeys(50);
  // Alternating per round, so every write changes its row: SQLite skips pages whose bytes an
  // update leaves as they were, which would make this measure nothing.
  const std::string values[] = {std::string(64, 'h'), std::string(64, 'w')};
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) {
      prefs->setString(keys[i % keys.size()], values[(i / keys.size()) % 2]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_DurableStringWrites)->Unit(benchmark::kMillisecond);

// Reads come from the in-memory mirror and should cost no more than a map lookup.
void BM_Reads(benchmark::State& state) {
  BenchDir dir;
  auto prefs = hh::openSqlitePreferences(dir.file());
  const auto keys = makeKeys(50);
  for (const auto& key : keys)
    prefs->setInt(key, 1);
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(prefs->getInt(keys[i++ % keys.size()]));
}
BENCHMARK(BM_Reads);

}  // namespace
