#pragma once
// The game's icon, drawn from one list of shapes (no picture files ship with the game): the
// window's icon at run time, and the PNGs and the SVG that `cmake --install` puts in the
// freedesktop icon theme (made at build time by dist/MakeIcons.cpp). A red truck with a trailer
// and a horse looking out of it, on grass under a sky, in a rounded square.

#include <string>

#include "render/PixelImage.h"

namespace hh {

class GameIcon {
 public:
  // The icon as a `size` x `size` picture, transparent outside its rounded square.
  static PixelImage draw(int size);
  // The same shapes as an SVG document (256 x 256 user units).
  static std::string svg();
};

}  // namespace hh
