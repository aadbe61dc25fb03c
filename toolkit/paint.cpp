// Painting buttons, labels and pictures, and the one entry that repaints a control of any
// kind. Every painter redraws its whole control from the record and presents the screen.
#include <cstdint>

#include "toolkit/paint_frame.h"
#include "toolkit/quillet.h"

namespace {

// The image of a button or label: handles below -1 are loaded images; 0 means none and -1 a
// file that did not load.
bool HasImage(const Control& c) { return c.Page < -1; }

// The whole image stretched onto the control's box on the screen, blended by its alpha.
void PutImageOnBox(const Control& c) {
  const ControlBox b = BoxOf(c);
  PutImage(b.x1, b.y1, b.x2, b.y2, c.Page, kScreen);
}

// Left of a line of text `width` pixels wide centred across the control.
std::int32_t CentredTextX(const Control& c, std::int32_t width) {
  return RoundToInteger(c.X + (static_cast<double>(c.W) - width) * 0.5);
}

// Top of a line of text centred vertically in the control.
std::int32_t CentredTextY(const Control& c) {
  return RoundToInteger(c.Y + (static_cast<double>(c.H) - c.FontHeight) * 0.5);
}

// The control's text at (x, y) in its ForeColor. From height 20 on a Black copy lies under
// it, `shadow` pixels to the right and down (a negative shadow: to the left and up).
void PrintCaption(const Control& c, double x, double y, std::int32_t shadow) {
  if (c.FontHeight > 19) {
    SetColors(Black);
    PrintStringAt(x + shadow, y + shadow, c.Text);
  }
  SetColors(c.ForeColor);
  PrintStringAt(x, y, c.Text);
}

}  // namespace

void PaintControl(float index, float focus) {
  const std::int32_t i = RoundToInteger(index);
  const std::int32_t f = RoundToInteger(focus);
  switch (Controls(i).Kind) {
    case Button:
      PaintButton(i, f);
      break;
    case TextBox:
      PaintTextBox(i, f);
      break;
    case ListBox:
      PaintListBox(i, f);
      break;
    case Picture:
      PaintPicture(i, f);
      break;
    default:
      // Labels have no focused look and are repainted by PaintLabel only.
      break;
  }
}

void PaintButton(std::int32_t index, std::int32_t focus) {
  const Control& c = Controls(index);
  const ControlBox b = BoxOf(c);
  if (HasImage(c)) {
    // The box is not filled first: transparent parts of the image keep what lies under them.
    PutImageOnBox(c);
  } else {
    DrawLine(b.x1, b.y1, b.x2, b.y2, c.BackColor, LineShape::kFilledBox);
    SetFont(FontBySize(c.FontHeight));
    // A button's shadow falls up and to the left.
    PrintCaption(c, CentredTextX(c, PrintWidth(c.Text)), CentredTextY(c), -1);
  }

  DrawControlEdges(b, focus, White, Black);  // raised
  DisplayFrame();
}

void PaintLabel(std::int32_t index) {
  const Control& c = Controls(index);
  const ControlBox b = BoxOf(c);
  if (HasImage(c)) {
    PutImageOnBox(c);
  } else {
    DrawLine(b.x1, b.y1, b.x2, b.y2, c.BackColor, LineShape::kFilledBox);
    SetFont(FontBySize(c.FontHeight));
    const std::int32_t w = PrintWidth(c.Text);
    std::int64_t tx = 0;  // an unknown alignment prints at the window's left edge
    switch (c.Cursor) {
      case 0:
        tx = CentredTextX(c, w);
        break;
      case 1:
        tx = std::int64_t{c.X} + 4;
        break;
      case 2:
        tx = std::int64_t{c.X} + c.W - 4 - w;
        break;
      default:
        break;
    }
    // A label's shadow falls down and to the right.
    PrintCaption(c, static_cast<double>(tx), CentredTextY(c), 1);
  }
  DisplayFrame();
}

void PaintPicture(std::int32_t index, std::int32_t focus) {
  const Control& c = Controls(index);
  const ControlBox b = BoxOf(c);
  // The caption is drawn into the picture's own image, which then goes onto the screen. A
  // picture whose image could not be made (Page 0) shows only its frame.
  if (!c.Text.empty() && c.Page < -1) {
    const ImageHandle before = GetDestination();
    SetDestination(c.Page);
    DrawLine(0, static_cast<double>(c.H) - c.FontHeight - 2, c.W - 1.0, c.H, c.BackColor,
             LineShape::kFilledBox);
    SetFont(FontBySize(c.FontHeight));
    SetColors(c.ForeColor, c.BackColor);
    const std::int32_t w = PrintWidth(c.Text);
    PrintStringAt((static_cast<double>(c.W) - w) * 0.5,
                  static_cast<double>(c.H) - c.FontHeight - 1, c.Text);
    SetDestination(kScreen);
    PutImageOnBox(c);
    SetDestination(before);
  }
  DrawLine(b.x1, b.y1, b.x2, b.y2, focus != 0 ? White : Black, LineShape::kBox);
  DisplayFrame();
}
