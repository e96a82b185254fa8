#pragma once
// Opens one of the game's external pages, whose addresses live in data/settings.json under
// "urls". A missing address writes a debug line and opens nothing.

#include <string>

namespace hh {

struct ExternalPage {
  // `key` is the settings key below "urls", e.g. "privacy".
  static void open(const std::string& key);
};

}  // namespace hh
