// Internals of images and drawing, shared with the font and text modules of the runtime.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/images.h"
#include "runtime/types.h"

namespace graphics {

struct Image {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<ArgbColor> pixels;  // row by row, top row first
  ArgbColor foreground = 0xFFFFFFFF;
  ArgbColor background = 0xFF000000;
  FontHandle font = kBuiltinFont;
  std::int32_t print_mode = kPrintFillBackground;
  std::int32_t cursor_row = 1;  // text row from 1
  std::int32_t cursor_x = 0;    // pixel column where the next character goes
  bool blending = true;

  ArgbColor* Row(std::int32_t y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
};

// The image a handle names (0: the screen), or nullptr.
Image* FindImage(ImageHandle handle);
Image& Destination();
// The most pixels an image may hold: 64 Mi pixels, 256 MiB of pixel memory. Any width and
// height whose product stays within it are allowed.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 26;
// Whether an image of that size may be made (LoadImage refuses larger ones before decoding).
bool SizeAllowed(std::int64_t width, std::int64_t height);
// A new off-screen image with the default drawing state holding the given pixels; -1 when the
// size is not allowed.
ImageHandle AdoptPixels(std::int32_t width, std::int32_t height, std::vector<ArgbColor>&& pixels);
// To be called after changing an image's pixels: keeps the screen's generation count and the
// record of what changed on it. Without a rectangle the whole image counts as changed; with one
// (inclusive corners in any order, clipped here) only the pixels in it may have changed.
void Touched(const Image& image);
void Touched(const Image& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
             std::int32_t y2);
// Counts a change whose pixels the routines that made it have recorded already.
void TouchedWithin(const Image& image);

// Nearest integer, an exact half to the even neighbour, kept within +-2^28 so that pixel
// arithmetic never overflows.
std::int32_t RoundPixel(double value);

// `source` composed over `destination` by the source's alpha.
ArgbColor BlendOver(ArgbColor source, ArgbColor destination);
// One pixel, clipped; blended when the image blends.
inline void Plot(Image& image, std::int32_t x, std::int32_t y, ArgbColor color) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  ArgbColor& p = image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
  p = image.blending ? BlendOver(color, p) : color;
}
// Every pixel of the image in one colour, not blended.
void FillPixels(Image& image, ArgbColor color);
// Every pixel of the rectangle x1..x2, y1..y2 (inclusive, any order), clipped.
void FillRect(Image& image, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              ArgbColor color, bool blend);

// Frees every image and forgets the screen (ResetGraphics does this and frees the fonts).
void ResetImages();

}  // namespace graphics
