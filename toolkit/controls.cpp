// Adding controls: the toolkit's only constructor. Each new control is fully set up from its
// kind's rules and painted at once.
#include <cmath>
#include <cstdint>

#include "toolkit/quillet.h"

namespace {

// Arithmetic on caller-given sizes is done in 64 bits so that extreme values cannot overflow;
// the result is stored back as a 32-bit field.
std::int32_t Narrow(std::int64_t v) { return static_cast<std::int32_t>(v); }

// Font height of a button, text box or picture: lowered to h - 2 unless it fits below h - 1.
std::int32_t FramedFontHeight(std::int32_t fh, std::int32_t h) {
  return std::int64_t{fh} < std::int64_t{h} - 1 ? fh : Narrow(std::int64_t{h} - 2);
}

// The colours given by two codes, or the kind's defaults when both codes are 0.
void SetCodeColors(Control& c, std::int32_t fore_code, std::int32_t back_code,
                   std::int32_t default_fore, std::int32_t default_back) {
  if (fore_code == 0 && back_code == 0) {
    c.ForeColor = ColorFromCode(default_fore);
    c.BackColor = ColorFromCode(default_back);
  } else {
    c.ForeColor = ColorFromCode(fore_code);
    c.BackColor = ColorFromCode(back_code);
  }
}

// A button or label whose text is "<" and the name of an existing file shows that image.
void LoadNamedImage(Control& c, const RuntimeString& text) {
  if (StringsEqual(LeftString(text, 1), "<") && FileExists(Substring(text, 2))) {
    c.Page = LoadImage(Substring(text, 2));
  }
}

}  // namespace

std::int32_t AddControl(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h, std::int32_t font_height, std::int32_t fore_code,
                        std::int32_t back_code, const RuntimeString& text_given) {
  // The text may be another control's, which growing the array below would move.
  const RuntimeString text = text_given;
  ControlCount = ControlCount + 1;
  const std::int32_t n = ControlCount;
  Controls.Resize(0, n);

  Control& c = Controls(n);
  c.Kind = kind;
  c.X = x;
  c.Y = y;
  c.W = w;
  c.H = h;
  c.Text = text;
  c.Page = 0;
  c.Cursor = 0;
  c.CharSpan = 0;
  c.PageSize = 0;
  c.LastPos = 0;

  // Control 1 holds the focus after every call; only the first control of the run is painted
  // with the focused look.
  FocusIndex = 1;
  const std::int32_t focus = n == 1 ? 1 : 0;

  switch (kind) {
    case Button:
      LoadNamedImage(c, text);
      c.FontHeight = FramedFontHeight(font_height, h);
      SetCodeColors(c, fore_code, back_code, 800, 888);
      PaintButton(n, focus);
      break;

    case TextBox:
      c.FontHeight = FramedFontHeight(font_height, h);
      SetCodeColors(c, fore_code, back_code, 778, 225);
      c.Page = 1;
      c.Cursor = 1;
      c.CharSpan = Narrow(static_cast<std::int64_t>(std::floor(c.FontHeight * 0.65)));
      // A font height of 0 or 1 gives cells of no width: such a box has no cells at all.
      c.PageSize = c.CharSpan == 0
                       ? 0
                       : Narrow(static_cast<std::int64_t>(std::floor(
                             static_cast<double>(std::int64_t{c.W} - 4) / c.CharSpan)));
      c.LastPos = Narrow(static_cast<std::int64_t>(c.Text.size()) + 1);
      PaintTextBox(n, focus);
      break;

    case ListBox:
      SetCodeColors(c, fore_code, back_code, 889, 336);
      c.FontHeight = 3 * std::int64_t{font_height} <= h
                         ? font_height
                         : Narrow(static_cast<std::int64_t>(std::floor(h / 3.0)));
      c.Page = 1;
      c.Cursor = 1;
      if (c.FontHeight == 0) {
        // Rows of no height: no cells and no rows rather than a division by zero.
        c.CharSpan = 0;
        c.PageSize = 0;
      } else {
        c.CharSpan = RoundToInteger(w / (c.FontHeight * 0.65));
        c.PageSize = Narrow(static_cast<std::int64_t>(std::floor(
            static_cast<double>(std::int64_t{h} - 2 * std::int64_t{c.FontHeight}) /
            c.FontHeight)));
      }
      PaintListBox(n, focus);
      break;

    case Label:
      LoadNamedImage(c, text);
      c.FontHeight = font_height <= h ? font_height : h;
      if (fore_code == 0 && back_code == 0) {
        c.ForeColor = LabelForeColor;
        c.BackColor = WindowBackColor;
      } else {
        c.ForeColor = ColorFromCode(fore_code);
        c.BackColor = ColorFromCode(back_code);
      }
      // Cursor stays 0: the text is centred.
      PaintLabel(n);
      break;

    case Picture:
      c.FontHeight = FramedFontHeight(font_height, h);
      if (!text.empty()) SetCodeColors(c, fore_code, back_code, 590, 40);
      c.Page = NewImage(c.W, c.H, 32);
      // An image that could not be made (its error already reported) is left alone: filling
      // "it" would draw on the screen instead. Either way drawing goes back to the screen.
      if (c.Page < -1) {
        SetDestination(c.Page);
        DrawLine(0, 0, c.W - 1.0, c.H - 1.0, Black, LineShape::kFilledBox);
      }
      SetDestination(kScreen);
      PaintPicture(n, focus);
      break;

    default:
      // Any other kind keeps only the common fields and is not painted.
      break;
  }
  return n;
}
