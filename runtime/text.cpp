// Text on images: the text cursor, printing with wrapping and scrolling, and text at a pixel.
#include <algorithm>
#include <cstring>

#include "runtime/errors.h"
#include "runtime/graphics_internal.h"
#include "runtime/images.h"
#include "runtime/sound.h"
#include "runtime/text.h"

namespace graphics {
namespace {

// Columns between tab stops.
constexpr std::int32_t kTabColumns = 8;

Font& CurrentFontOf(Image& image) {
  Font* font = FindFont(image.font);
  if (font == nullptr) {  // cannot happen: fonts live until the images are reset
    image.font = kBuiltinFont;
    font = FindFont(kBuiltinFont);
  }
  return *font;
}

struct Layout {
  std::int32_t row_height;
  std::int32_t cell_width;
  std::int32_t rows;     // text rows of the image (the last one included)
  std::int32_t columns;  // whole cells per row
  std::int32_t scroll_bottom;  // last row of the scrolling text area (0: none)
};

Layout LayoutOf(Image& image, Font& font) {
  Layout layout{};
  layout.row_height = std::max(1, FontRowHeight(font));
  layout.cell_width = std::max(1, FontCellWidth(font));
  layout.rows = image.height / layout.row_height;
  layout.columns = image.width / layout.cell_width;
  layout.scroll_bottom = layout.rows - 1;
  return layout;
}

// Moves the text area's rows 2..bottom up by one row and clears the freed bottom row with the
// background colour.
void Scroll(Image& image, const Layout& layout) {
  const std::int32_t h = layout.row_height;
  const std::int32_t bottom_pixel = layout.scroll_bottom * h;  // first pixel row below the area
  if (layout.scroll_bottom <= 0) return;
  if (layout.scroll_bottom > 1) {
    std::memmove(image.Row(0), image.Row(h),
                 sizeof(ArgbColor) * std::size_t(image.width) * std::size_t(bottom_pixel - h));
  }
  std::fill(image.Row(bottom_pixel - h), image.Row(bottom_pixel), image.background);
  Touched(image);
}

// The cursor to column 1 of the next row; on the last row of the text area the area scrolls
// instead, and on the image's last text row the cursor stays on that row.
void NewLine(Image& image, const Layout& layout) {
  image.cursor_x = 0;
  if (image.cursor_row < layout.scroll_bottom) {
    ++image.cursor_row;
  } else if (image.cursor_row == layout.scroll_bottom) {
    Scroll(image, layout);
  }
}

std::int32_t CursorColumnOf(const Image& image, const Layout& layout) {
  return image.cursor_x / layout.cell_width + 1;
}

// Bytes that move the cursor instead of being drawn. Returns false for a byte to draw.
bool ControlByte(Image& image, const Layout& layout, std::uint8_t byte) {
  switch (byte) {
    case 7:  // bell
      Beep();
      return true;
    case 9: {  // tab: to the next tab stop
      const std::int32_t column = CursorColumnOf(image, layout);
      const std::int32_t next = ((column - 1) / kTabColumns + 1) * kTabColumns + 1;
      if (next > layout.columns) {
        NewLine(image, layout);
      } else {
        image.cursor_x = (next - 1) * layout.cell_width;
      }
      return true;
    }
    case 10:  // line feed
    case 13:  // carriage return
      NewLine(image, layout);
      return true;
    case 11:  // home
      image.cursor_row = 1;
      image.cursor_x = 0;
      return true;
    case 12:  // form feed: a cleared image, cursor home
      std::fill(image.pixels.begin(), image.pixels.end(), image.background);
      image.cursor_row = 1;
      image.cursor_x = 0;
      Touched(image);
      return true;
    case 28:  // cursor right, up to the last column
      if (CursorColumnOf(image, layout) < layout.columns) image.cursor_x += layout.cell_width;
      return true;
    case 29:  // cursor left, down to column 1
      image.cursor_x = std::max(0, image.cursor_x - layout.cell_width);
      return true;
    case 30:  // cursor up, down to row 1
      if (image.cursor_row > 1) --image.cursor_row;
      return true;
    case 31:  // cursor down, within the text rows
      if (image.cursor_row < layout.rows) ++image.cursor_row;
      return true;
    default:
      return false;
  }
}

}  // namespace
}  // namespace graphics

using graphics::Image;

void SetPrintMode(std::int32_t mode) {
  if (mode != kPrintFillBackground && mode != kPrintKeepBackground) {
    RaiseError(errors::kIllegalFunctionCall);
    return;
  }
  graphics::Destination().print_mode = mode;
}

void LocateCursor(std::int32_t row, std::int32_t column) {
  Image& image = graphics::Destination();
  const graphics::Layout layout = graphics::LayoutOf(image, graphics::CurrentFontOf(image));
  if (row < 1 || row > layout.rows || column < 1 || column > layout.columns) {
    RaiseError(errors::kIllegalFunctionCall);
    return;
  }
  image.cursor_row = row;
  image.cursor_x = (column - 1) * layout.cell_width;
}

std::int32_t CursorRow() { return graphics::Destination().cursor_row; }

std::int32_t CursorColumn() {
  Image& image = graphics::Destination();
  return graphics::CursorColumnOf(image, graphics::LayoutOf(image, graphics::CurrentFontOf(image)));
}

void WrapBeforePrint(const RuntimeString& text) {
  Image& image = graphics::Destination();
  graphics::Font& font = graphics::CurrentFontOf(image);
  if (image.cursor_x <= 0) return;
  if (std::int64_t(image.cursor_x) + graphics::TextWidth(font, text) > image.width) {
    graphics::NewLine(image, graphics::LayoutOf(image, font));
  }
}

void PrintText(const RuntimeString& text, bool line_end) {
  Image& image = graphics::Destination();
  graphics::Font& font = graphics::CurrentFontOf(image);
  const graphics::Layout layout = graphics::LayoutOf(image, font);
  const bool fill = image.print_mode == kPrintFillBackground;
  bool drawn = false;
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (graphics::ControlByte(image, layout, byte)) continue;
    const std::int32_t advance = graphics::CharAdvance(font, byte);
    // A character that would pass the right edge goes to the next row; one that ends exactly
    // at the edge leaves the cursor there, on its row.
    if (image.cursor_x > 0 && std::int64_t(image.cursor_x) + advance > image.width) {
      graphics::NewLine(image, layout);
    }
    const std::int32_t y = (image.cursor_row - 1) * layout.row_height;
    image.cursor_x += graphics::DrawChar(image, font, image.cursor_x, y, byte, image.foreground,
                                         image.background, fill);
    drawn = true;
  }
  if (drawn) graphics::TouchedWithin(image);  // DrawChar records the pixels of each character
  if (line_end) graphics::NewLine(image, layout);
}

void PrintStringAt(double x, double y, const RuntimeString& text) {
  if (text.empty()) return;
  Image& image = graphics::Destination();
  graphics::Font& font = graphics::CurrentFontOf(image);
  const bool fill = image.print_mode == kPrintFillBackground;
  std::int64_t pen = graphics::RoundPixel(x);
  const std::int32_t top = graphics::RoundPixel(y);
  for (char c : text) {
    if (pen >= image.width) break;
    pen += graphics::DrawChar(image, font, std::int32_t(pen), top, static_cast<std::uint8_t>(c),
                              image.foreground, image.background, fill);
  }
  graphics::TouchedWithin(image);  // DrawChar records the pixels of each character
}

std::int32_t PrintWidth(const RuntimeString& text) {
  Image& image = graphics::Destination();
  return graphics::TextWidth(graphics::CurrentFontOf(image), text);
}
