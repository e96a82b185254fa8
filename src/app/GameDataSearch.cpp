/*
 * Finds the data folder by building an ordered list of candidates and stopping at the first that
 * holds a build.json. forThisProcess gathers the inputs of the running binary and hands them to
 * run, which depends on its parameters alone; failure lists the folders tried.
 */
#include "app/GameDataSearch.h"

#include <cstdlib>
#include <filesystem>

namespace hh {
namespace {

namespace fs = std::filesystem;

bool holdsBuildList(const std::string& folder) {
  std::error_code ec;
  // With the error_code overload, a folder that cannot be examined counts as not holding the list
  // instead of throwing.
  return !folder.empty() && fs::is_regular_file(fs::path(folder) / "build.json", ec);
}

std::string installedBeside(const std::string& executable) {
  if (executable.empty()) return "";
  fs::path data = fs::path(executable).parent_path() / HH_DATA_FROM_BIN;
  // Works on the text alone: "/a/bin/../share" becomes "/a/share".
  return data.lexically_normal().string();
}

}  // namespace

GameDataSearch GameDataSearch::run(const std::string& executable, const char* environment,
                                   const std::string& sourceData) {
  GameDataSearch search;
  std::vector<std::string> candidates;
  if (environment && *environment) candidates.emplace_back(environment);
  if (std::string installed = installedBeside(executable); !installed.empty()) {
    candidates.push_back(installed);
  }
  candidates.push_back(sourceData);
  for (const std::string& c : candidates) {
    search.tried.push_back(c);
    if (holdsBuildList(c)) {
      search.found = c;
      break;
    }
  }
  return search;
}

GameDataSearch GameDataSearch::forThisProcess() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the empty path drops the installed candidate and the others are
  // still tried.
  return run(ec ? std::string() : self.string(), std::getenv("HERDHAUL_DATA"), HH_SOURCE_DATA_DIR);
}

std::string GameDataSearch::failure() const {
  std::string out = "the game data cannot be found (looked in";
  for (std::size_t i = 0; i < tried.size(); ++i)
    out += (i ? ", " : " ") + tried[i];
  return out + "; --game-data DIR or HERDHAUL_DATA names it)";
}

}  // namespace hh
