// Screen and images, and drawing on them.
//
// Every image keeps its own drawing state: foreground and background colours, font, print mode,
// text cursor and whether drawing on it blends by alpha. Drawing goes to the destination image
// and reads come from the source image; 0 names the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/types.h"

// Print modes of an image's text (SetPrintMode, text.h).
inline constexpr std::int32_t kPrintFillBackground = 1;  // each cell filled with the background
inline constexpr std::int32_t kPrintKeepBackground = 2;  // only the glyph pixels are drawn

// A new 32-bit image (mode must be 32): every pixel 0, foreground 0xFFFFFFFF, background
// 0xFF000000, the built-in font, the fill print mode, blending on, cursor at row 1, column 1.
// A width or height of 0 or less (or a mode other than 32) raises error 5 and gives 0; a size
// that cannot be allocated (more than 64 Mi pixels, 256 MiB, whatever the sides) raises 257,
// which ends the program.
ImageHandle NewImage(std::int32_t width, std::int32_t height, std::int32_t mode);
// The image becomes the screen (handle 0 names it from now on) and the destination and source
// go back to the screen; the window takes its size.
void SetScreen(ImageHandle image);
// Frees an off-screen image. The screen (0 or its own handle) raises 5; the destination or
// source in use, or a handle that names nothing, raise 258.
void FreeImage(ImageHandle image);
// Size of an image; without an argument, of the destination.
std::int32_t ImageWidth();
std::int32_t ImageWidth(ImageHandle image);
std::int32_t ImageHeight();
std::int32_t ImageHeight(ImageHandle image);
void SetDestination(ImageHandle image);
ImageHandle GetDestination();
void SetSource(ImageHandle image);
ImageHandle GetSource();
// Fills the destination with its background colour; the text cursor to row 1, column 1.
void ClearScreen();

// The whole source scaled onto the whole destination (copied 1:1 when the sizes agree).
void PutImage(ImageHandle source, ImageHandle destination);
// The whole source 1:1 with its top-left corner at (x, y) of the destination.
void PutImage(double x, double y, ImageHandle source, ImageHandle destination);
// The whole source scaled by nearest pixel into the inclusive rectangle (x1, y1)-(x2, y2).
void PutImage(double x1, double y1, double x2, double y2, ImageHandle source,
              ImageHandle destination);
// Maps the source triangle onto the destination triangle; triangles that share an edge leave
// no seam. A one-pixel source fills the triangle with that pixel's colour.
void MapTriangle(double sx1, double sy1, double sx2, double sy2, double sx3, double sy3,
                 ImageHandle source, double dx1, double dy1, double dx2, double dy2, double dx3,
                 double dy3, ImageHandle destination);
// Decodes an image file into a new 32-bit off-screen image; -1 on any failure (no error), also
// for an image of more pixels than NewImage allows.
ImageHandle LoadImage(const RuntimeString& file_name);
// Blending by alpha when drawing onto the image (the destination when no image is given).
void EnableBlending();
void EnableBlending(ImageHandle image);
void DisableBlending();
void DisableBlending(ImageHandle image);
TruthValue BlendingOn();

// ---- Drawing -------------------------------------------------------------------------------
// Colours of the destination, stored unchanged.
void SetColors(ArgbColor foreground);
void SetColors(ArgbColor foreground, ArgbColor background);
ArgbColor ForegroundColor();
ArgbColor BackgroundColor();

enum class LineShape { kLine, kBox, kFilledBox };
enum class SecondPoint { kAbsolute, kOffset };
// A line, an outlined box or a filled box between two points, both included, on the
// destination: coordinates rounded halves to even, clipped to the image, blended when the
// destination blends. The second point may be given as an offset from the first.
void DrawLine(double x1, double y1, double x2, double y2, ArgbColor color,
              LineShape shape = LineShape::kLine, SecondPoint second = SecondPoint::kAbsolute);
void SetPixel(double x, double y, ArgbColor color);

// ---- For the runtime's own presentation and for tests --------------------------------------
struct ImageSnapshot {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<ArgbColor> pixels;  // row by row, top row first
};
// A copy of an image's pixels (the screen by default).
ImageSnapshot SnapshotImage(ImageHandle image = kScreen);
// Counts every change of the screen's pixels; presentation skips a frame that has not changed.
std::uint64_t ScreenGeneration();
// Brings a copy of the screen up to date and returns the screen's generation, which the caller
// keeps with the copy. `pixels` (width x height) holds the screen as it was at
// `copied_generation`, an earlier result of this call; only what changed since then is copied.
// Generation 0, another size or a copy too old for the record of changes gets a whole copy.
std::uint64_t RefreshScreenCopy(std::int32_t& width, std::int32_t& height,
                                std::vector<ArgbColor>& pixels, std::uint64_t copied_generation);
// The part of the screen that changed after `generation` (an earlier ScreenGeneration()): the
// whole screen when that generation is too old for the record of changes or is 0.
ScreenArea ScreenChangedSince(std::uint64_t generation);
