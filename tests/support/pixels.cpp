/*
 * Reads pixels of an ImageSnapshot stored row by row, width pixels per row, and builds text masks
 * and mismatch counts on top of PixelOf.
 */
#include "tests/support/pixels.h"

#include <cstddef>

ArgbColor PixelOf(const ImageSnapshot& image, int x, int y) {
  // The bounds check comes first, so Mask and CountOther may pass any coordinates; outside points
  // give kNoPixel.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return kNoPixel;
  // Row-major index: in a 10-wide image, (3, 2) is 2 * 10 + 3 = 23.
  return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                      static_cast<std::size_t>(x)];
}

std::vector<std::string> Mask(const ImageSnapshot& image, ArgbColor ink) {
  std::vector<std::string> rows(static_cast<std::size_t>(image.height),
                                std::string(static_cast<std::size_t>(image.width), '.'));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (PixelOf(image, x, y) == ink) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    }
  }
  return rows;
}

int CountOther(const ImageSnapshot& image, int x1, int y1, int x2, int y2, ArgbColor color) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += PixelOf(image, x, y) != color ? 1 : 0;
  }
  return count;
}
