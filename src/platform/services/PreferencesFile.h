#pragma once
// Opening the preferences store from its file in the saves folder.

#include <memory>
#include <string>

#include "core/Preferences.h"

namespace hh {

// Preferences in an SQLite file at `path`. A damaged file (not a database, corrupt, a layout this
// game never writes) is reported on standard error, moved aside to "<path>.damaged" (or
// "<path>.damaged.N" when that exists) and kept there, and replaced by a fresh empty store. A
// file that is healthy but cannot be written now (full disk, read-only, I/O errors, locked) is
// never moved: its values are read where possible and writes wait in memory. The game always
// starts.
std::unique_ptr<Preferences> openSqlitePreferences(const std::string& path);

}  // namespace hh
