// Screen and images, and drawing on them.
#include "runtime/images.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>

#include "runtime/errors.h"
#include "runtime/graphics_internal.h"
#include "runtime/program_end.h"

namespace graphics {
namespace {

// Size of the screen that exists before a program makes its own (80 by 25 cells of 8 by 16).
constexpr std::int32_t kDefaultScreenWidth = 640;
constexpr std::int32_t kDefaultScreenHeight = 400;

// What changed on the screen, so that a copy of it can be brought up to date by copying only
// the changed part. Changes are gathered in `pending` until the next copy closes them into an
// entry tagged with the generation of that moment.
struct DamageRect {
  std::int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; empty when x1 > x2
  bool whole = false;                             // the whole screen (or another screen)

  bool Empty() const { return !whole && (x1 > x2 || y1 > y2); }
  void Add(const DamageRect& r) {
    if (r.whole) whole = true;
    if (whole || r.Empty()) return;
    if (Empty()) {
      *this = r;
      return;
    }
    x1 = std::min(x1, r.x1);
    y1 = std::min(y1, r.y1);
    x2 = std::max(x2, r.x2);
    y2 = std::max(y2, r.y2);
  }
};

struct ScreenDamage {
  static constexpr std::size_t kEntries = 64;
  struct Entry {
    std::uint64_t generation = 0;
    DamageRect rect;
  };
  DamageRect pending;
  std::vector<Entry> entries;  // oldest first, at most kEntries
  // Changes up to this generation are no longer told apart: a copy at or before it is redone
  // whole.
  std::uint64_t forgotten_through = 0;
};

struct Images {
  std::unordered_map<ImageHandle, std::unique_ptr<Image>> by_handle;
  ImageHandle next_handle = -2;
  // The screen: an image that has a handle, or the default screen that has none.
  ImageHandle screen_handle = 0;  // 0 while the default screen is in use
  std::unique_ptr<Image> default_screen;
  ImageHandle destination = kScreen;
  ImageHandle source = kScreen;
  std::uint64_t generation = 0;
  ScreenDamage damage;
};

Images& State() {
  static Images images;
  return images;
}

Image& Screen() {
  Images& s = State();
  if (s.screen_handle != 0) return *s.by_handle.at(s.screen_handle);
  if (!s.default_screen) {
    s.default_screen = std::make_unique<Image>();
    s.default_screen->width = kDefaultScreenWidth;
    s.default_screen->height = kDefaultScreenHeight;
    s.default_screen->pixels.assign(std::size_t(kDefaultScreenWidth) * kDefaultScreenHeight, 0);
    s.damage.pending.whole = true;
  }
  return *s.default_screen;
}

bool IsScreen(const Image& image) {
  Images& s = State();
  if (s.screen_handle != 0) {
    auto it = s.by_handle.find(s.screen_handle);
    return it != s.by_handle.end() && it->second.get() == &image;
  }
  return s.default_screen.get() == &image;
}

// A new image with the default drawing state; nullptr when it cannot be had.
std::unique_ptr<Image> MakeImage(std::int32_t width, std::int32_t height) {
  if (!SizeAllowed(width, height)) return nullptr;
  try {
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    image->pixels.assign(std::size_t(width) * std::size_t(height), 0);
    return image;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

ImageHandle Register(std::unique_ptr<Image> image) {
  Images& s = State();
  ImageHandle handle = s.next_handle;
  s.next_handle = s.next_handle == INT_MIN ? -2 : s.next_handle - 1;
  while (s.by_handle.count(s.next_handle) != 0) --s.next_handle;
  s.by_handle.emplace(handle, std::move(image));
  return handle;
}

}  // namespace

ImageHandle AdoptPixels(std::int32_t width, std::int32_t height, std::vector<ArgbColor>&& pixels) {
  if (!SizeAllowed(width, height) || pixels.size() != std::size_t(width) * std::size_t(height)) {
    return kNoImage;
  }
  auto image = std::make_unique<Image>();
  image->width = width;
  image->height = height;
  image->pixels = std::move(pixels);
  return Register(std::move(image));
}

// Images are bounded by the memory their pixels take, not by a side: a tall narrow image (a
// message box of thousands of rows) is as good as a square one of the same area. Larger ones
// are refused: by NewImage with an error, by LoadImage with -1.
bool SizeAllowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImagePixels / height;
}

namespace {

// The image a handle names, or raises 258 and gives nullptr.
Image* ImageOrError(ImageHandle handle) {
  Image* image = FindImage(handle);
  if (image == nullptr) RaiseError(errors::kInvalidHandle);
  return image;
}

// Copies src onto dst: destination pixel (left + i, top + j) takes source pixel
// (columns[i], rows[j]); clipped to the destination, blended when it blends.
void CopyMapped(const Image& src, Image& dst, std::int32_t left, std::int32_t top,
                const std::vector<std::int32_t>& columns, const std::vector<std::int32_t>& rows) {
  const std::int32_t w = std::int32_t(columns.size());
  const std::int32_t h = std::int32_t(rows.size());
  const std::int32_t x0 = std::max(0, -left), x1 = std::min(w, dst.width - left);
  const std::int32_t y0 = std::max(0, -top), y1 = std::min(h, dst.height - top);
  if (x0 >= x1 || y0 >= y1) return;
  for (std::int32_t j = y0; j < y1; ++j) {
    EndIfRequested();
    const ArgbColor* from = src.pixels.data() + std::size_t(rows[j]) * std::size_t(src.width);
    ArgbColor* to = dst.Row(top + j);
    if (dst.blending) {
      for (std::int32_t i = x0; i < x1; ++i) to[left + i] = BlendOver(from[columns[i]], to[left + i]);
    } else {
      for (std::int32_t i = x0; i < x1; ++i) to[left + i] = from[columns[i]];
    }
  }
  Touched(dst, left + x0, top + y0, left + x1 - 1, top + y1 - 1);
}

// The whole source scaled by nearest pixel into the inclusive rectangle (x1, y1)-(x2, y2) of
// the destination, mirrored when a corner pair runs the other way. Only the part that lands on
// the destination is mapped.
void ScaledPut(const Image& src, Image& dst, std::int32_t x1, std::int32_t y1, std::int32_t x2,
               std::int32_t y2) {
  if (src.width == 0 || src.height == 0) return;
  const std::int64_t left = std::min(x1, x2), top = std::min(y1, y2);
  const std::int64_t w = std::int64_t(std::max(x1, x2)) - left + 1;
  const std::int64_t h = std::int64_t(std::max(y1, y2)) - top + 1;
  const std::int64_t vx0 = std::max<std::int64_t>(0, left);
  const std::int64_t vx1 = std::min<std::int64_t>(dst.width, left + w);
  const std::int64_t vy0 = std::max<std::int64_t>(0, top);
  const std::int64_t vy1 = std::min<std::int64_t>(dst.height, top + h);
  if (vx0 >= vx1 || vy0 >= vy1) return;
  // Destination pixel i of n samples the source pixel under its centre.
  auto sample = [](std::int64_t i, std::int64_t n, std::int32_t size, bool reversed) {
    if (reversed) i = n - 1 - i;
    return std::int32_t(std::clamp<std::int64_t>((2 * i + 1) * size / (2 * n), 0, size - 1));
  };
  std::vector<std::int32_t> columns, rows;
  columns.reserve(std::size_t(vx1 - vx0));
  rows.reserve(std::size_t(vy1 - vy0));
  for (std::int64_t x = vx0; x < vx1; ++x) columns.push_back(sample(x - left, w, src.width, x2 < x1));
  for (std::int64_t y = vy0; y < vy1; ++y) rows.push_back(sample(y - top, h, src.height, y2 < y1));
  CopyMapped(src, dst, std::int32_t(vx0), std::int32_t(vy0), columns, rows);
}

void Put(const Image& src, Image& dst, std::int32_t x, std::int32_t y) {
  std::vector<std::int32_t> columns(std::size_t(src.width)), rows(std::size_t(src.height));
  for (std::int32_t i = 0; i < src.width; ++i) columns[std::size_t(i)] = i;
  for (std::int32_t j = 0; j < src.height; ++j) rows[std::size_t(j)] = j;
  if (&src == &dst) {
    Image copy = src;  // overlapping copy within one image
    CopyMapped(copy, dst, x, y, columns, rows);
  } else {
    CopyMapped(src, dst, x, y, columns, rows);
  }
}

// A line between integer points, both included, clipped: the pixel of each step along the
// longer axis is the nearest to the exact line (halves towards the lower coordinate).
void Line(Image& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
          ArgbColor color) {
  const std::int64_t dx = x2 - x1, dy = y2 - y1;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  if (dx == 0 && dy == 0) {
    Plot(image, std::int32_t(x1), std::int32_t(y1), color);
    return;
  }
  // Step along the major axis from a to b; minor = m1 + round((major - a) * dm / dmajor).
  std::int64_t a = x_major ? x1 : y1, b = x_major ? x2 : y2;
  std::int64_t m1 = x_major ? y1 : x1, dm = x_major ? dy : dx;
  std::int64_t dmajor = b - a;
  if (dmajor < 0) {  // walk upwards: swap the ends
    std::swap(a, b);
    m1 = x_major ? y2 : x2;
    dm = -dm;
    dmajor = -dmajor;
  }
  const std::int64_t limit = x_major ? image.width : image.height;
  const std::int64_t from = std::max<std::int64_t>(a, 0), to = std::min<std::int64_t>(b, limit - 1);
  for (std::int64_t major = from; major <= to; ++major) {
    if ((major & 4095) == 0) EndIfRequested();
    // round((major - a) * dm / dmajor) with exact integers, halves rounding down.
    std::int64_t num = 2 * (major - a) * dm + dmajor;
    std::int64_t den = 2 * dmajor;
    std::int64_t q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;  // floor division
    if (x_major) {
      Plot(image, std::int32_t(major), std::int32_t(m1 + q), color);
    } else {
      Plot(image, std::int32_t(m1 + q), std::int32_t(major), color);
    }
  }
}

// Edge function of the triangle rasteriser: twice the signed area of (a, b, p).
std::int64_t Edge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by,
                  std::int64_t px, std::int64_t py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

Image* FindImage(ImageHandle handle) {
  if (handle == kScreen) return &Screen();
  auto it = State().by_handle.find(handle);
  return it == State().by_handle.end() ? nullptr : it->second.get();
}

Image& Destination() {
  Image* image = FindImage(State().destination);
  return image != nullptr ? *image : Screen();
}

void Touched(const Image& image) {
  if (!IsScreen(image)) return;
  Images& s = State();
  ++s.generation;
  s.damage.pending.whole = true;
}

void Touched(const Image& image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
             std::int32_t y2) {
  if (!IsScreen(image)) return;
  Images& s = State();
  ++s.generation;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  DamageRect r;
  r.x1 = std::max(x1, 0);
  r.y1 = std::max(y1, 0);
  r.x2 = std::min(x2, image.width - 1);
  r.y2 = std::min(y2, image.height - 1);
  s.damage.pending.Add(r);
}

void TouchedWithin(const Image& image) {
  if (IsScreen(image)) ++State().generation;
}

std::int32_t RoundPixel(double value) {
  constexpr double kLimit = double(1 << 28);
  if (std::isnan(value)) return 0;
  value = std::clamp(value, -kLimit, kLimit);
  double r = std::nearbyint(value);  // the default rounding mode: halves to even
  return std::int32_t(r);
}

ArgbColor BlendOver(ArgbColor source, ArgbColor destination) {
  const std::uint32_t sa = source >> 24;
  if (sa == 255) return source;
  if (sa == 0) return destination;
  const std::uint32_t da = destination >> 24;
  const std::uint32_t inv = 255 - sa;
  auto channel = [](ArgbColor c, int shift) { return (c >> shift) & 0xFFu; };
  if (da == 255) {
    ArgbColor out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      std::uint32_t v = (channel(source, shift) * sa + channel(destination, shift) * inv + 127) / 255;
      out |= v << shift;
    }
    return out;
  }
  // General case: out_a = sa + da (1 - sa), colours weighted by their share of out_a.
  const std::uint32_t weight_d = da * inv;              // scaled by 255
  const std::uint32_t alpha255 = sa * 255 + weight_d;   // out_a scaled by 255
  ArgbColor out = ((alpha255 + 127) / 255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    std::uint32_t v = (channel(source, shift) * sa * 255 + channel(destination, shift) * weight_d +
                       alpha255 / 2) /
                      alpha255;
    out |= v << shift;
  }
  return out;
}

void FillPixels(Image& image, ArgbColor color) {
  constexpr std::size_t kStep = std::size_t(1) << 20;
  for (std::size_t at = 0; at < image.pixels.size(); at += kStep) {
    EndIfRequested();
    const std::size_t end = std::min(image.pixels.size(), at + kStep);
    std::fill(image.pixels.begin() + std::ptrdiff_t(at), image.pixels.begin() + std::ptrdiff_t(end),
              color);
  }
}

void FillRect(Image& image, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              ArgbColor color, bool blend) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, image.width - 1);
  y2 = std::min(y2, image.height - 1);
  if (x1 > x2 || y1 > y2) return;
  const bool plain = !blend || (color >> 24) == 255;
  if (blend && (color >> 24) == 0) return;
  for (std::int32_t y = y1; y <= y2; ++y) {
    EndIfRequested();
    ArgbColor* row = image.Row(y);
    if (plain) {
      std::fill(row + x1, row + x2 + 1, color);
    } else {
      for (std::int32_t x = x1; x <= x2; ++x) row[x] = BlendOver(color, row[x]);
    }
  }
}

}  // namespace graphics

using graphics::FindImage;
using graphics::Image;
using graphics::RoundPixel;
using graphics::State;
using graphics::Touched;

ImageHandle NewImage(std::int32_t width, std::int32_t height, std::int32_t mode) {
  if (width <= 0 || height <= 0 || mode != 32) {
    RaiseError(errors::kIllegalFunctionCall);
    return 0;
  }
  std::unique_ptr<Image> image = graphics::MakeImage(width, height);
  if (!image) {
    RaiseError(errors::kOutOfMemory);
    return kNoImage;
  }
  return graphics::Register(std::move(image));
}

void SetScreen(ImageHandle image) {
  if (image == kScreen) return;
  if (FindImage(image) == nullptr) {
    RaiseError(errors::kInvalidHandle);
    return;
  }
  auto& s = State();
  s.screen_handle = image;
  s.default_screen.reset();
  s.destination = kScreen;  // the new screen is drawn on and read from
  s.source = kScreen;
  ++s.generation;
  s.damage.pending.whole = true;
}

void FreeImage(ImageHandle image) {
  auto& s = State();
  auto it = s.by_handle.find(image);
  if (image == kScreen || image == s.screen_handle) {
    RaiseError(errors::kIllegalFunctionCall);
    return;
  }
  if (it == s.by_handle.end() || image == s.destination || image == s.source) {
    RaiseError(errors::kInvalidHandle);
    return;
  }
  s.by_handle.erase(it);
}

std::int32_t ImageWidth() { return graphics::Destination().width; }
std::int32_t ImageHeight() { return graphics::Destination().height; }

std::int32_t ImageWidth(ImageHandle image) {
  Image* found = graphics::ImageOrError(image);
  return found != nullptr ? found->width : 0;
}

std::int32_t ImageHeight(ImageHandle image) {
  Image* found = graphics::ImageOrError(image);
  return found != nullptr ? found->height : 0;
}

void SetDestination(ImageHandle image) {
  if (graphics::ImageOrError(image) != nullptr) State().destination = image;
}

ImageHandle GetDestination() { return State().destination; }

void SetSource(ImageHandle image) {
  if (graphics::ImageOrError(image) != nullptr) State().source = image;
}

ImageHandle GetSource() { return State().source; }

void ClearScreen() {
  Image& image = graphics::Destination();
  graphics::FillPixels(image, image.background);
  image.cursor_row = 1;
  image.cursor_x = 0;
  Touched(image);
}

void PutImage(ImageHandle source, ImageHandle destination) {
  Image* src = graphics::ImageOrError(source);
  if (src == nullptr) return;
  Image* dst = graphics::ImageOrError(destination);
  if (dst == nullptr) return;
  if (src->width == dst->width && src->height == dst->height) {
    graphics::Put(*src, *dst, 0, 0);
  } else {
    graphics::ScaledPut(*src, *dst, 0, 0, dst->width - 1, dst->height - 1);
  }
}

void PutImage(double x, double y, ImageHandle source, ImageHandle destination) {
  Image* src = graphics::ImageOrError(source);
  if (src == nullptr) return;
  Image* dst = graphics::ImageOrError(destination);
  if (dst == nullptr) return;
  graphics::Put(*src, *dst, RoundPixel(x), RoundPixel(y));
}

void PutImage(double x1, double y1, double x2, double y2, ImageHandle source,
              ImageHandle destination) {
  Image* src = graphics::ImageOrError(source);
  if (src == nullptr) return;
  Image* dst = graphics::ImageOrError(destination);
  if (dst == nullptr) return;
  if (src == dst) {
    Image copy = *src;
    graphics::ScaledPut(copy, *dst, RoundPixel(x1), RoundPixel(y1), RoundPixel(x2), RoundPixel(y2));
  } else {
    graphics::ScaledPut(*src, *dst, RoundPixel(x1), RoundPixel(y1), RoundPixel(x2), RoundPixel(y2));
  }
}

void MapTriangle(double sx1, double sy1, double sx2, double sy2, double sx3, double sy3,
                 ImageHandle source, double dx1, double dy1, double dx2, double dy2, double dx3,
                 double dy3, ImageHandle destination) {
  Image* src_found = graphics::ImageOrError(source);
  if (src_found == nullptr) return;
  Image* dst = graphics::ImageOrError(destination);
  if (dst == nullptr) return;
  Image copy;
  const Image* src = src_found;
  if (src_found == dst) {
    copy = *src_found;
    src = &copy;
  }
  std::int64_t x1 = RoundPixel(dx1), y1 = RoundPixel(dy1);
  std::int64_t x2 = RoundPixel(dx2), y2 = RoundPixel(dy2);
  std::int64_t x3 = RoundPixel(dx3), y3 = RoundPixel(dy3);
  double ux1 = sx1, uy1 = sy1, ux2 = sx2, uy2 = sy2, ux3 = sx3, uy3 = sy3;
  std::int64_t area = graphics::Edge(x1, y1, x2, y2, x3, y3);
  if (area == 0) return;
  if (area < 0) {  // make the corners run clockwise on screen (y down)
    std::swap(x2, x3);
    std::swap(y2, y3);
    std::swap(ux2, ux3);
    std::swap(uy2, uy3);
    area = -area;
  }
  // Pixel (x, y) is covered when the point (x, y) lies inside the triangle; a point on an edge
  // counts only for top and left edges, so triangles that share an edge cover each pixel of it
  // exactly once.
  auto top_left = [](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    return (ay == by && bx > ax) || by < ay;
  };
  const std::int64_t bias1 = top_left(x2, y2, x3, y3) ? 0 : -1;
  const std::int64_t bias2 = top_left(x3, y3, x1, y1) ? 0 : -1;
  const std::int64_t bias3 = top_left(x1, y1, x2, y2) ? 0 : -1;
  const std::int64_t left = std::max<std::int64_t>({std::min({x1, x2, x3}), 0});
  const std::int64_t right = std::min<std::int64_t>(std::max({x1, x2, x3}), dst->width - 1);
  const std::int64_t top = std::max<std::int64_t>(std::min({y1, y2, y3}), 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::max({y1, y2, y3}), dst->height - 1);
  if (left > right || top > bottom || src->width == 0 || src->height == 0) return;
  const bool one_colour = RoundPixel(ux1) == RoundPixel(ux2) && RoundPixel(ux2) == RoundPixel(ux3) &&
                          RoundPixel(uy1) == RoundPixel(uy2) && RoundPixel(uy2) == RoundPixel(uy3);
  auto sample = [&](double u, double v) {
    std::int32_t sx = std::clamp(RoundPixel(u), 0, src->width - 1);
    std::int32_t sy = std::clamp(RoundPixel(v), 0, src->height - 1);
    return src->pixels[std::size_t(sy) * std::size_t(src->width) + std::size_t(sx)];
  };
  const ArgbColor flat = sample(ux1, uy1);
  const double inv_area = 1.0 / double(area);
  for (std::int64_t y = top; y <= bottom; ++y) {
    EndIfRequested();
    ArgbColor* row = dst->Row(std::int32_t(y));
    for (std::int64_t x = left; x <= right; ++x) {
      const std::int64_t w1 = graphics::Edge(x2, y2, x3, y3, x, y);
      const std::int64_t w2 = graphics::Edge(x3, y3, x1, y1, x, y);
      const std::int64_t w3 = graphics::Edge(x1, y1, x2, y2, x, y);
      if (w1 + bias1 < 0 || w2 + bias2 < 0 || w3 + bias3 < 0) continue;
      ArgbColor color = flat;
      if (!one_colour) {
        const double b1 = double(w1) * inv_area, b2 = double(w2) * inv_area;
        const double b3 = 1.0 - b1 - b2;
        color = sample(b1 * ux1 + b2 * ux2 + b3 * ux3, b1 * uy1 + b2 * uy2 + b3 * uy3);
      }
      row[x] = dst->blending ? graphics::BlendOver(color, row[x]) : color;
    }
  }
  Touched(*dst, std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom));
}

void EnableBlending() { graphics::Destination().blending = true; }
void DisableBlending() { graphics::Destination().blending = false; }

void EnableBlending(ImageHandle image) {
  if (Image* found = graphics::ImageOrError(image)) found->blending = true;
}

void DisableBlending(ImageHandle image) {
  if (Image* found = graphics::ImageOrError(image)) found->blending = false;
}

TruthValue BlendingOn() { return Truth(graphics::Destination().blending); }

void SetColors(ArgbColor foreground) { graphics::Destination().foreground = foreground; }

void SetColors(ArgbColor foreground, ArgbColor background) {
  Image& image = graphics::Destination();
  image.foreground = foreground;
  image.background = background;
}

ArgbColor ForegroundColor() { return graphics::Destination().foreground; }
ArgbColor BackgroundColor() { return graphics::Destination().background; }

void DrawLine(double x1, double y1, double x2, double y2, ArgbColor color, LineShape shape,
              SecondPoint second) {
  Image& image = graphics::Destination();
  std::int32_t ax = RoundPixel(x1), ay = RoundPixel(y1);
  std::int32_t bx = second == SecondPoint::kOffset ? RoundPixel(x1 + x2) : RoundPixel(x2);
  std::int32_t by = second == SecondPoint::kOffset ? RoundPixel(y1 + y2) : RoundPixel(y2);
  switch (shape) {
    case LineShape::kLine:
      graphics::Line(image, ax, ay, bx, by, color);
      break;
    case LineShape::kFilledBox:
      graphics::FillRect(image, ax, ay, bx, by, color, image.blending);
      break;
    case LineShape::kBox: {
      if (ax > bx) std::swap(ax, bx);
      if (ay > by) std::swap(ay, by);
      // Each pixel of the outline once, so a translucent colour blends evenly.
      graphics::FillRect(image, ax, ay, bx, ay, color, image.blending);
      if (by != ay) graphics::FillRect(image, ax, by, bx, by, color, image.blending);
      if (by - ay >= 2) {
        graphics::FillRect(image, ax, ay + 1, ax, by - 1, color, image.blending);
        if (bx != ax) graphics::FillRect(image, bx, ay + 1, bx, by - 1, color, image.blending);
      }
      break;
    }
  }
  Touched(image, ax, ay, bx, by);
}

void SetPixel(double x, double y, ArgbColor color) {
  Image& image = graphics::Destination();
  const std::int32_t px = RoundPixel(x), py = RoundPixel(y);
  graphics::Plot(image, px, py, color);
  Touched(image, px, py, px, py);
}

ImageSnapshot SnapshotImage(ImageHandle image) {
  ImageSnapshot snapshot;
  Image* found = FindImage(image);
  if (found == nullptr) return snapshot;
  snapshot.width = found->width;
  snapshot.height = found->height;
  snapshot.pixels = found->pixels;
  return snapshot;
}

std::uint64_t ScreenGeneration() { return State().generation; }

namespace {

// Moves the changes recorded since the last call into the record of changes by generation.
void RecordPendingDamage() {
  graphics::Images& s = State();
  graphics::ScreenDamage& d = s.damage;
  if (d.pending.Empty()) return;
  if (d.entries.size() == graphics::ScreenDamage::kEntries) {
    d.forgotten_through = d.entries.front().generation;
    d.entries.erase(d.entries.begin());
  }
  d.entries.push_back(graphics::ScreenDamage::Entry{s.generation, d.pending});
  d.pending = graphics::DamageRect{};
}

// What changed on the screen after `generation`, as recorded (RecordPendingDamage first).
graphics::DamageRect ChangesSince(std::uint64_t generation) {
  const graphics::Images& s = State();
  const graphics::ScreenDamage& d = s.damage;
  graphics::DamageRect changed;
  if (generation == 0 || generation <= d.forgotten_through || generation > s.generation) {
    changed.whole = true;
    return changed;
  }
  for (const graphics::ScreenDamage::Entry& e : d.entries) {
    if (e.generation > generation) changed.Add(e.rect);
  }
  return changed;
}

}  // namespace

ScreenArea ScreenChangedSince(std::uint64_t generation) {
  RecordPendingDamage();
  const Image& screen = graphics::Screen();
  const graphics::DamageRect changed = ChangesSince(generation);
  if (changed.whole) return ScreenArea{0, 0, screen.width, screen.height};
  if (changed.Empty()) return ScreenArea{};
  const std::int32_t x1 = std::max(changed.x1, 0);
  const std::int32_t y1 = std::max(changed.y1, 0);
  const std::int32_t x2 = std::min(changed.x2, screen.width - 1);
  const std::int32_t y2 = std::min(changed.y2, screen.height - 1);
  if (x1 > x2 || y1 > y2) return ScreenArea{};
  return ScreenArea{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

std::uint64_t RefreshScreenCopy(std::int32_t& width, std::int32_t& height,
                                std::vector<ArgbColor>& pixels, std::uint64_t copied_generation) {
  graphics::Images& s = State();
  const Image& screen = graphics::Screen();
  RecordPendingDamage();
  graphics::DamageRect changed = ChangesSince(copied_generation);
  if (width != screen.width || height != screen.height || pixels.size() != screen.pixels.size()) {
    changed.whole = true;
  }
  if (changed.whole) {
    width = screen.width;
    height = screen.height;
    pixels.assign(screen.pixels.begin(), screen.pixels.end());
  } else if (!changed.Empty()) {
    const std::size_t n = std::size_t(changed.x2 - changed.x1 + 1);
    for (std::int32_t y = changed.y1; y <= changed.y2; ++y) {
      const std::size_t at = std::size_t(y) * std::size_t(screen.width) + std::size_t(changed.x1);
      std::copy_n(screen.pixels.data() + at, n, pixels.data() + at);
    }
  }
  return s.generation;
}

void graphics::ResetImages() {
  auto& s = State();
  s.by_handle.clear();
  s.next_handle = -2;
  s.screen_handle = 0;
  s.default_screen.reset();
  s.destination = kScreen;
  s.source = kScreen;
  ++s.generation;  // whatever was presented is stale now
  s.damage.pending.whole = true;
}
