#pragma once
// Reads the theme of a data folder (core/Theme.h) from its theme.json:
//   { "colours": { "panel": [0.08, 0.16, 0.1, 1], ... },
//     "fontSizes": { "body": 28, "title": 48, ... },
//     "rounding": 0.2, "maxRounding": 16 }
// Colours are [r, g, b] or [r, g, b, a] in 0..1, font sizes whole pixels in 8..200, the
// rounding a share of a panel's smaller side in 0..0.5 and at most maxRounding (0..64) pixels.
// A folder without the file has the engine's plain theme; anything else wrong throws DataError
// naming the file and line.

#include <string>

#include "core/Theme.h"

namespace hh {

Theme readThemeFile(const std::string& dataDir);

}  // namespace hh
