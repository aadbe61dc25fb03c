// Shape routines: a grid of lines and filled ellipses, circles and triangles, drawn onto the
// current destination. None of them presents the screen or changes the destination.
#include <cstdint>

#include "toolkit/quillet.h"

ImageHandle TriangleTexture = 0;

namespace {

// One horizontal span of pixels, both ends included.
void Span(std::int32_t x1, std::int32_t x2, std::int32_t y, ArgbColor color) {
  DrawLine(x1, y, x2, y, color, LineShape::kFilledBox);
}

// The offsets 0, step, 2 x step, ... that do not pass the limit, in a single-precision counter.
// Once the counter stops moving (a zero step, or a step too small or too large for it to change)
// the loop ends rather than drawing the same line for ever.
template <class DrawAt>
void GridOffsets(float limit, float step, DrawAt draw_at) {
  const double last = limit;
  if (step >= 0 ? last < 0 : last > 0) return;
  float i = 0;
  for (;;) {
    draw_at(i);
    const double s = static_cast<double>(i) + step;
    const float next = static_cast<float>(s);
    if (next == i || !(step >= 0 ? s <= last : s >= last)) return;
    i = next;
  }
}

}  // namespace

void DrawGrid(float x, float y, float w, float h, float column_step, float row_step) {
  const ArgbColor color = ForegroundColor();
  GridOffsets(w, column_step, [&](float i) {
    const float at = x + i;
    const float bottom = y + h;
    DrawLine(at, y, at, bottom, color);
  });
  GridOffsets(h, row_step, [&](float i) {
    const float at = y + i;
    const float right = x + w;
    DrawLine(x, at, right, at, color);
  });
}

void FillEllipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                 ArgbColor color) {
  if (rx == 0 || ry == 0) return;
  // The squares are taken in 64 bits; within the routine's range (radii up to 46340) that gives
  // the same values as squaring in 32 bits and widening.
  const std::int64_t a = std::int64_t{rx} * rx;
  const std::int64_t b = std::int64_t{ry} * ry;
  const std::int64_t p = a * b;
  Span(cx - rx, cx + rx, cy, color);
  std::int32_t y = 0;
  while (y < ry) {
    ++y;
    // The quotient is cut to an integer before the square root, as the shape has always been.
    const std::int64_t q = (p - std::int64_t{y} * y * a) / b;
    const std::int32_t x = RoundToInteger(SquareRoot(static_cast<double>(q)));
    Span(cx - x, cx + x, cy + y, color);
    Span(cx - x, cx + x, cy - y, color);
  }
}

void FillCircle(std::int32_t cx, std::int32_t cy, std::int32_t r, ArgbColor color) {
  // Integer midpoint method: every row of the disc is drawn once, so a translucent colour is
  // blended evenly.
  std::int32_t x = r;
  std::int32_t y = 0;
  std::int32_t e = 0;
  while (x > y) {
    if (e <= 0) {
      ++y;
      Span(cx - x, cx + x, cy + y, color);
      Span(cx - x, cx + x, cy - y, color);
      e += 2 * y;
    } else {
      Span(cx - y, cx + y, cy - x, color);
      Span(cx - y, cx + y, cy + x, color);
      --x;
      e -= 2 * x;
    }
  }
  Span(cx - r, cx + r, cy, color);
}

void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, ArgbColor color) {
  const ImageHandle destination = GetDestination();
  // One one-pixel image serves every call; it holds the colour exactly, alpha included.
  if (TriangleTexture == 0) TriangleTexture = NewImage(1, 1, 32);
  SetDestination(TriangleTexture);
  DisableBlending(TriangleTexture);
  SetPixel(0, 0, color);
  EnableBlending(TriangleTexture);
  SetDestination(destination);
  MapTriangle(0, 0, 0, 0, 0, 0, TriangleTexture, x1, y1, x2, y2, x3, y3, destination);
}
