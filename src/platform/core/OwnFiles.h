#pragma once
// The game's own files in the saves folder are never reached through a symbolic link: a link in
// their place could point the game's writes at any file of the player's.

#include <cstdio>
#include <optional>
#include <string>

namespace hh {

// The first of `path` and the SQLite side files beside it ("-wal", "-shm", "-journal") that is
// a symbolic link, or nullopt.
std::optional<std::string> symlinkAmongStoreFiles(const std::string& path);

// Creates or empties the file at `path` for writing, without following a symbolic link there.
// Null when it cannot, with the reason in `error`.
std::FILE* createOwnFile(const std::string& path, std::string& error);

}  // namespace hh
