#pragma once
// An RGBA picture with its top row first: what a screenshot holds. Written to and read from
// PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace hh {

class PixelImage {
 public:
  struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
  };

  PixelImage() = default;
  PixelImage(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  // The pixel at (x, y) from the top-left; coordinates are clamped into the picture.
  Rgba at(int x, int y) const;
  Rgba* data() { return pixels_.data(); }
  // Turns a picture read bottom row first (as OpenGL reads it) the right way up.
  void flipRows();

  // False (with nothing written) when the file cannot be written.
  bool writePng(const std::string& path) const;
  // An empty picture when the file cannot be read.
  static PixelImage readPng(const std::string& path);

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba> pixels_;
};

}  // namespace hh
