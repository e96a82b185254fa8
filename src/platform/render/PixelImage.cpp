/*
 * Holds the pixel access and PNG traffic of a picture kept as one row-after-row array of four-byte
 * pixels.
 */
#include "render/PixelImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace hh {

PixelImage::Rgba PixelImage::at(int x, int y) const {
  // Must come before the clamps, whose upper bound would be -1 here.
  if (pixels_.empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void PixelImage::flipRows() {
  for (int y = 0; y < height_ / 2; ++y) {
    // With 5 rows, 0 and 1 trade places with 4 and 3, and row 2 stays.
    std::swap_ranges(pixels_.begin() + y * width_, pixels_.begin() + (y + 1) * width_,
                     pixels_.begin() + (height_ - 1 - y) * width_);
  }
}

bool PixelImage::writePng(const std::string& path) const {
  if (pixels_.empty()) return false;
  return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

PixelImage PixelImage::readPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes the buffer match Rgba, whatever the file stores.
  unsigned char* raw = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!raw) return {};
  PixelImage image(w, h);
  std::memcpy(image.data(), raw, static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(raw);
  return image;
}

}  // namespace hh
