// Drawing the backend's dialogs with the built-in 8 by 16 font, in software, and the keys that
// answer them.
#include "runtime/desktop/error_dialog.h"

#include <algorithm>

#include "runtime/builtin_font.h"

namespace desktop {
namespace {

// The box is a dark frame two pixels wide around a light face (the two fills at the box's
// drawing); each button is a one-pixel edge around its own face.
constexpr ArgbColor kFrameColor = 0xFF1A1A1A;
constexpr ArgbColor kFaceColor = 0xFFD9D9D9;
constexpr ArgbColor kButtonEdge = 0xFF404040;
constexpr ArgbColor kButtonFace = 0xFFE6E6E6;
constexpr ArgbColor kTextColor = 0xFF000000;
constexpr int kMargin = 16;
constexpr int kLineHeight = 20;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 10;  // from the middle of the box to each button

// Draws in place into the caller's pixel vector, width by height, row by row; every drawing is
// clipped to that area, so a box or a text partly outside the window draws only its visible part.
struct Canvas {
  std::vector<ArgbColor>& pixels;
  std::int32_t width;
  std::int32_t height;

  void Fill(int x, int y, int w, int h, ArgbColor color) {
    const int x1 = std::max(x, 0);
    const int y1 = std::max(y, 0);
    const int x2 = std::min(x + w, width);
    const int y2 = std::min(y + h, height);
    for (int row = y1; row < y2; ++row) {
      std::fill_n(pixels.begin() + std::ptrdiff_t(row) * width + x1, std::max(0, x2 - x1), color);
    }
  }

  void Text(int x, int y, const std::string& text) {
    for (unsigned char c : text) {
      for (int row = 0; row < graphics::kBuiltinGlyphHeight; ++row) {
        // The byte is read unsigned, so all 256 values index the glyph table; a row's high bit is
        // the glyph's leftmost column.
        const std::uint8_t bits = graphics::kBuiltinGlyphs[c][row];
        for (int column = 0; column < graphics::kBuiltinGlyphWidth; ++column) {
          const int px = x + column;
          const int py = y + row;
          if ((bits & (0x80 >> column)) != 0 && px >= 0 && px < width && py >= 0 && py < height) {
            pixels[std::size_t(py) * std::size_t(width) + std::size_t(px)] = kTextColor;
          }
        }
      }
      x += graphics::kBuiltinGlyphWidth;
    }
  }

  void Button(const ScreenArea& box, const std::string& label) {
    Fill(box.x, box.y, box.width, box.height, kButtonEdge);
    Fill(box.x + 1, box.y + 1, box.width - 2, box.height - 2, kButtonFace);
    // Centred by integer division, so an odd leftover space puts the label one pixel nearer the
    // left and top.
    const int text_width = int(label.size()) * graphics::kBuiltinGlyphWidth;
    Text(box.x + (box.width - text_width) / 2,
         box.y + (box.height - graphics::kBuiltinGlyphHeight) / 2, label);
  }
};

// The text cut into lines of at most `columns` characters, at blanks where it can be.
std::vector<std::string> WrapText(const std::string& text, std::size_t columns) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // At least one column, so each pass takes at least one character and the loop ends.
  columns = std::max<std::size_t>(columns, 1);
  while (at < text.size()) {
    std::size_t end = std::min(text.size(), at + columns);
    if (end < text.size()) {
      // A blank at or before `end` breaks the line there and is dropped with the blanks after it.
      // Example: "abc def" in 5 columns gives "abc", then "def". With no such blank after `at`,
      // the word is cut at `columns`.
      std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  return lines;
}

}  // namespace

std::vector<DialogButton> DrawDialog(const Dialog& dialog, std::vector<ArgbColor>& pixels,
                                     std::int32_t width, std::int32_t height) {
  Canvas canvas{pixels, width, height};
  const std::string heading = (dialog.question ? "Error " : "Fatal error ") +
                              std::to_string(dialog.code);
  // The question; a fatal error's text says itself that the program ends.
  const std::string last = dialog.question ? "Continue?" : "";
  const int char_width = graphics::kBuiltinGlyphWidth;

  // As wide as the longest line needs, within the window.
  const int widest = int(std::max({heading.size(), dialog.text.size(), last.size(),
                                   std::size_t(200 / char_width)})) * char_width;
  // At most 8 pixels less than the window, but 120 pixels even in a narrower window.
  const int w = std::min(widest + 2 * kMargin, std::max(width - 8, 120));
  std::vector<std::string> lines =
      WrapText(dialog.text, std::size_t(std::max(1, (w - 2 * kMargin) / char_width)));
  // A 120-pixel box holds one text line, and each further line adds kLineHeight. Example: a
  // 400-pixel window keeps (400 - 120) / 20 + 1 = 15 lines, and the rest are dropped.
  const int max_lines = std::max(1, (height - 120) / kLineHeight + 1);
  if (int(lines.size()) > max_lines) lines.resize(std::size_t(max_lines));
  // An empty text still counts as one line, so the box never shrinks below 120 pixels.
  const int h = 120 + (std::max<int>(int(lines.size()), 1) - 1) * kLineHeight;
  // A box larger than the window starts at its top left corner and is cut off at the right and
  // bottom.
  const int x = std::max(0, (width - w) / 2);
  const int y = std::max(0, (height - h) / 2);

  canvas.Fill(x, y, w, h, kFrameColor);
  canvas.Fill(x + 2, y + 2, w - 4, h - 4, kFaceColor);
  int line_y = y + 10;
  canvas.Text(x + kMargin, line_y, heading);
  for (const std::string& line : lines) {
    line_y += kLineHeight;
    canvas.Text(x + kMargin, line_y, line);
  }
  // The question goes one line below the last text line; a fatal error draws nothing here.
  canvas.Text(x + kMargin, line_y + kLineHeight, last);

  // The buttons are 12 pixels above the box's bottom edge, and these same boxes are what clicks
  // are tested against.
  const int button_y = y + h - kButtonHeight - 12;
  const int middle = x + w / 2;
  std::vector<DialogButton> buttons;
  if (dialog.question) {
    buttons.push_back({{middle - kButtonGap - kButtonWidth, button_y, kButtonWidth, kButtonHeight},
                       true});
    buttons.push_back({{middle + kButtonGap, button_y, kButtonWidth, kButtonHeight}, false});
    canvas.Button(buttons[0].box, "Yes");
    canvas.Button(buttons[1].box, "No");
  } else {
    buttons.push_back({{middle - kButtonWidth / 2, button_y, kButtonWidth, kButtonHeight}, true});
    canvas.Button(buttons[0].box, "OK");
  }
  return buttons;
}

// Enter and y answer yes. Escape and n answer no to a question but OK to a fatal message, which
// Space also answers. Any other key leaves the dialog open.
std::optional<bool> AnswerOfKey(SDL_Keycode key, bool question) {
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_y) return true;
  if (key == SDLK_ESCAPE || key == SDLK_n) return !question;
  if (key == SDLK_SPACE && !question) return true;
  return std::nullopt;
}

}  // namespace desktop
