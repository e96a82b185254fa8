// Writes the game's icon into a freedesktop icon theme folder:
//   make_icons OUT APP_ID  ->  OUT/hicolor/{48x48,128x128,256x256}/apps/APP_ID.png
//                              OUT/hicolor/scalable/apps/APP_ID.svg
// Exit status 1 (with a message) when a file cannot be written.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/window/GameIcon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_icons OUT APP_ID\n";
    return 1;
  }
  namespace fs = std::filesystem;
  fs::path theme = fs::path(argv[1]) / "hicolor";
  std::string id = argv[2];
  for (int size : {48, 128, 256}) {
    std::string folder = std::to_string(size) + "x" + std::to_string(size);
    fs::create_directories(theme / folder / "apps");
    fs::path file = theme / folder / "apps" / (id + ".png");
    if (!hh::GameIcon::draw(size).writePng(file.string())) {
      std::cerr << "make_icons: cannot write " << file << '\n';
      return 1;
    }
  }
  fs::create_directories(theme / "scalable" / "apps");
  fs::path svg = theme / "scalable" / "apps" / (id + ".svg");
  std::ofstream(svg) << hh::GameIcon::svg();
  if (!fs::exists(svg)) {
    std::cerr << "make_icons: cannot write " << svg << '\n';
    return 1;
  }
  return 0;
}
