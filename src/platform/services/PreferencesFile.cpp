#include "services/PreferencesFile.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <variant>

#include "core/MemoryPreferences.h"
#include "services/SqlitePreferences.h"

namespace hh {

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps beside a database. They belong to the copy that is set aside: left in place
// they could be replayed into the fresh store.
constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Anything at all at `path`, dangling symlinks included.
bool occupied(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// "<path>.damaged", else "<path>.damaged.N" for the lowest N from 1 whose name and side-file
// names are all free.
fs::path freeDamagedName(const fs::path& path) {
  auto isFree = [](const fs::path& candidate) {
    if (occupied(candidate)) return false;
    for (const char* suffix : kSideFileSuffixes) {
      if (occupied(withSuffix(candidate, suffix))) return false;
    }
    return true;
  };
  fs::path candidate = withSuffix(path, ".damaged");
  for (int n = 1; !isFree(candidate); ++n) {
    candidate = withSuffix(path, ".damaged." + std::to_string(n));
  }
  return candidate;
}

// Moves the file at `path` and its side files to `dest`. A side file that cannot be moved is
// deleted; the error is set only when the way is still not clear for a fresh store.
std::error_code moveAside(const fs::path& path, const fs::path& dest) {
  std::error_code ec;
  fs::rename(path, dest, ec);
  if (ec) return ec;
  for (const char* suffix : kSideFileSuffixes) {
    const fs::path side = withSuffix(path, suffix);
    if (!occupied(side)) continue;
    fs::rename(side, withSuffix(dest, suffix), ec);
    if (ec) fs::remove(side, ec);
    if (ec) return ec;
  }
  return {};
}

std::unique_ptr<Preferences> unsaved(const std::string& path, const std::string& what) {
  std::cerr << "Preferences file \"" << path << "\" " << what
            << "; preferences will not be saved this session." << std::endl;
  return SqlitePreferences::unusable(path, "the preferences file " + what);
}

std::unique_ptr<Preferences> openOrReplace(const std::string& path) {
  // SQLite takes an empty name for a private temporary file, which would silently save nothing.
  if (path.empty()) return unsaved(path, "has no name");
  const fs::path file(path);
  if (file.has_parent_path()) {
    // A failure here shows up, better worded, when SQLite cannot create the file.
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
  }

  auto first = SqlitePreferences::open(path);
  if (auto* store = std::get_if<0>(&first)) return std::move(*store);
  const auto& failure = std::get<1>(first);

  if (!occupied(file)) return unsaved(path, "could not be created (" + failure.reason + ")");

  const fs::path dest = freeDamagedName(file);
  const std::string damaged = "is damaged (" + failure.reason + ")";
  if (std::error_code ec = moveAside(file, dest)) {
    return unsaved(path, damaged + " and could not be moved aside (" + ec.message() + ")");
  }
  const std::string moved = damaged + "; moved it to \"" + dest.string() + "\"";

  std::cerr << "Preferences file \"" << path << "\" " << moved
            << "; starting with empty preferences." << std::endl;
  auto second = SqlitePreferences::open(path);
  if (auto* store = std::get_if<0>(&second)) return std::move(*store);
  return unsaved(path,
                 moved + ", but no new file could be created (" + std::get<1>(second).reason + ")");
}

}  // namespace

std::unique_ptr<Preferences> openSqlitePreferences(const std::string& path) {
  try {
    return openOrReplace(path);
  } catch (const std::exception& e) {
    // Only allocation can throw above; the game still gets a store to start with.
    return unsaved(path, std::string("could not be opened (") + e.what() + ")");
  }
}

}  // namespace hh
