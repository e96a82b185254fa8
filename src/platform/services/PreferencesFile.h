#pragma once
// Opening the preferences store from its file in the saves folder.

#include <memory>
#include <string>

#include "core/Preferences.h"

namespace hh {

// Preferences in an SQLite file at `path`. A damaged or unreadable file is reported on standard
// error, moved aside to "<path>.damaged" (or "<path>.damaged.N" when that exists), and replaced
// by a fresh empty store, so the game always starts.
std::unique_ptr<Preferences> openSqlitePreferences(const std::string& path);

}  // namespace hh
