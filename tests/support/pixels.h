// Colours and pixels of images and presented frames, for checks of what was drawn.
#pragma once

#include <string>
#include <vector>

#include "runtime/images.h"

// An opaque colour from its levels, 0 to 255 each.
constexpr ArgbColor Rgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<ArgbColor>(r) << 16 | static_cast<ArgbColor>(g) << 8 |
         static_cast<ArgbColor>(b);
}

// What PixelOf gives outside the image: a colour that no drawing in the tests makes.
inline constexpr ArgbColor kNoPixel = 0x00DEADBEu;

ArgbColor PixelOf(const ImageSnapshot& image, int x, int y);
// The image as rows of characters: '#' where the pixel equals `ink`, '.' elsewhere.
std::vector<std::string> Mask(const ImageSnapshot& image, ArgbColor ink);
// The pixels of the inclusive rectangle that are not `color` (outside the image counts too).
int CountOther(const ImageSnapshot& image, int x1, int y1, int x2, int y2, ArgbColor color);
