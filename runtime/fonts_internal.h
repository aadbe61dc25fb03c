// Internals of fonts shared with the text module: glyphs, measuring and drawing characters.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/graphics_internal.h"
#include "runtime/types.h"

namespace graphics {

struct Glyph {
  std::int32_t width = 0;  // bitmap size
  std::int32_t rows = 0;
  std::int32_t left = 0;     // bitmap offset from the pen position
  std::int32_t top = 0;      // rows from the cell's top to the bitmap's top
  std::int32_t advance = 0;  // pen movement
  std::vector<std::uint8_t> coverage;  // width x rows, 0..255
};

struct Font;
Font* FindFont(FontHandle handle);
std::int32_t FontRowHeight(const Font& font);
// Width of one text cell: the glyph width of the built-in font, the advance of "W" otherwise.
std::int32_t FontCellWidth(const Font& font);
// The pen advance of one byte (the cell width for fixed-width fonts).
std::int32_t CharAdvance(Font& font, std::uint8_t byte);
std::int32_t TextWidth(Font& font, std::string_view text);
// Draws one byte with the cell's top-left corner at (x, y) and returns the pen advance. In the
// fill mode the cell (advance x row height) is first filled with `background`.
std::int32_t DrawChar(Image& image, Font& font, std::int32_t x, std::int32_t y, std::uint8_t byte,
                      ArgbColor foreground, ArgbColor background, bool fill);
void ResetFonts();
// Reads the system's font configuration, once: a program that waits for its first key does this
// meanwhile, so that its first font looked up by family does not have to.
void PrepareSystemFonts();

}  // namespace graphics
