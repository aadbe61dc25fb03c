// Text on images: the text cursor, printing with wrapping and scrolling, and text at a pixel.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/fonts_internal.h"
#include "runtime/graphics_internal.h"
#include "runtime/images.h"
#include "runtime/program_end.h"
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

// Moves the text area's rows up by `count` rows (rows that would pass row 1 are lost) and
// clears the freed rows at its bottom with the background colour.
void Scroll(Image& image, const Layout& layout, std::int64_t count = 1) {
  if (layout.scroll_bottom <= 0 || count <= 0) return;
  const std::int32_t h = layout.row_height;
  const std::int32_t bottom_pixel = layout.scroll_bottom * h;  // first pixel row below the area
  const std::int32_t rows = std::int32_t(std::min<std::int64_t>(count, layout.scroll_bottom));
  const std::int32_t kept_pixels = bottom_pixel - rows * h;
  if (kept_pixels > 0) {
    std::memmove(image.Row(0), image.Row(rows * h),
                 sizeof(ArgbColor) * std::size_t(image.width) * std::size_t(kept_pixels));
  }
  std::fill(image.Row(kept_pixels), image.Row(bottom_pixel), image.background);
  Touched(image);
}

// The cursor to column 1 of the next row; true when it stands on the last row of the text
// area, which then has to scroll instead. On the image's last text row the cursor stays there.
bool CursorToNextRow(Image& image, const Layout& layout) {
  image.cursor_x = 0;
  if (image.cursor_row == layout.scroll_bottom) return true;
  if (image.cursor_row < layout.scroll_bottom) ++image.cursor_row;
  return false;
}

void NewLine(Image& image, const Layout& layout) {
  if (CursorToNextRow(image, layout)) Scroll(image, layout);
}

std::int32_t CursorColumnOf(const Image& image, const Layout& layout) {
  return image.cursor_x / layout.cell_width + 1;
}

constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kFormFeed = 12;

// One walk of the printing rules over bytes without a bell: the cursor moves as each byte
// says. The text area's scrolling is only counted, never done here: a walk that draws is told
// how many scrolls the whole text makes (`total_scrolls`) and draws each character on the row
// where the scrolls still to come will have moved it, or not at all when they move it out of
// the area. A walk that does not draw only counts.
struct PrintWalk {
  Image& image;
  Font& font;
  const Layout& layout;
  bool draw = false;
  bool fill = false;
  std::int64_t total_scrolls = 0;
  std::int64_t scrolls = 0;  // made so far
  bool drawn = false;

  void NewLine() {
    if (CursorToNextRow(image, layout)) ++scrolls;
  }

  void Step(std::uint8_t byte) {
    if (ControlByte(byte)) return;
    const std::int32_t advance = CharAdvance(font, byte);
    // A character that would pass the right edge goes to the next row; one that ends exactly
    // at the edge leaves the cursor there, on its row.
    if (image.cursor_x > 0 && std::int64_t(image.cursor_x) + advance > image.width) NewLine();
    if (draw) {
      std::int64_t row = image.cursor_row;
      if (row <= layout.scroll_bottom) row -= total_scrolls - scrolls;
      if (row >= 1) {
        DrawChar(image, font, image.cursor_x, std::int32_t(row - 1) * layout.row_height, byte,
                 image.foreground, image.background, fill);
        drawn = true;
      }
    }
    image.cursor_x += advance;
  }

  // Bytes that move the cursor instead of being drawn. Returns false for a byte to draw.
  bool ControlByte(std::uint8_t byte) {
    switch (byte) {
      case kBell:  // rung by PrintText between walks
        return true;
      case 9: {  // tab: to the next tab stop
        const std::int32_t column = CursorColumnOf(image, layout);
        const std::int32_t next = ((column - 1) / kTabColumns + 1) * kTabColumns + 1;
        if (next > layout.columns) {
          NewLine();
        } else {
          image.cursor_x = (next - 1) * layout.cell_width;
        }
        return true;
      }
      case 10:  // line feed
      case 13:  // carriage return
        NewLine();
        return true;
      case 11:  // home
        image.cursor_row = 1;
        image.cursor_x = 0;
        return true;
      case kFormFeed:  // a cleared image, cursor home
        if (draw) {
          FillPixels(image, image.background);
          Touched(image);
        }
        image.cursor_row = 1;
        image.cursor_x = 0;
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
};

// Prints bytes that hold no bell. A text that scrolls the area many times would cost a scroll
// of the whole area per line and the drawing of every line; instead a first walk finds how often
// the text scrolls after its last form feed (which clears everything before it), and a second
// walk from that form feed scrolls the area once by that count and draws only what stays in
// it. Each character's pixels stay within its own text row, and every row that scrolls in
// starts in the background colour, so the image ends exactly as when each line scrolled in
// turn. Closing the window ends the program between any two bytes.
void PrintPiece(Image& image, Font& font, const Layout& layout, bool fill, std::string_view text) {
  const std::int32_t start_row = image.cursor_row;
  const std::int32_t start_x = image.cursor_x;
  PrintWalk count{image, font, layout};
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    EndIfRequested();
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == kFormFeed) {
      from = i;
      count.scrolls = 0;
    }
    count.Step(byte);
  }
  image.cursor_row = start_row;
  image.cursor_x = start_x;

  PrintWalk walk{image, font, layout, /*draw=*/true, fill, count.scrolls};
  std::size_t i = from;
  if (i < text.size() && static_cast<std::uint8_t>(text[i]) == kFormFeed) {
    walk.Step(kFormFeed);
    ++i;
  }
  Scroll(image, layout, count.scrolls);
  for (; i < text.size(); ++i) {
    EndIfRequested();
    walk.Step(static_cast<std::uint8_t>(text[i]));
  }
  if (walk.drawn) TouchedWithin(image);  // DrawChar records the pixels of each character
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
  // A bell presents the screen and waits, so the text before it is on the screen first.
  std::string_view rest = text;
  for (;;) {
    const std::size_t bell = rest.find(char(graphics::kBell));
    graphics::PrintPiece(image, font, layout, fill, rest.substr(0, bell));
    if (bell == std::string_view::npos) break;
    Beep();
    rest.remove_prefix(bell + 1);
  }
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
    EndIfRequested();
    pen += graphics::DrawChar(image, font, std::int32_t(pen), top, static_cast<std::uint8_t>(c),
                              image.foreground, image.background, fill);
  }
  graphics::TouchedWithin(image);  // DrawChar records the pixels of each character
}

std::int32_t PrintWidth(const RuntimeString& text) {
  Image& image = graphics::Destination();
  return graphics::TextWidth(graphics::CurrentFontOf(image), text);
}
