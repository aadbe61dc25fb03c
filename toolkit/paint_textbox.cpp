// Painting a text box: one page of fixed-width cells, each character centred in its cell,
// and a three-column cursor bar when the box has the focus.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "toolkit/paint_frame.h"
#include "toolkit/quillet.h"

void PaintTextBox(std::int32_t index, std::int32_t focus) {
  Control& c = Controls(index);
  const ControlBox b = BoxOf(c);
  DrawFieldFrame(c, focus);

  c.LastPos = static_cast<std::int32_t>(static_cast<std::int64_t>(c.Text.size()) + 1);

  SetFont(FontBySize(c.FontHeight));
  SetColors(c.ForeColor);

  const std::int32_t page_size = c.PageSize;
  const double text_y = c.Y + (static_cast<double>(c.H) - c.FontHeight) * 0.5;
  for (std::int32_t j = 1; j <= page_size; ++j) {
    const std::int64_t q = (std::int64_t{c.Page} - 1) * page_size + j;
    // Cells behind the end of the text stay background: no character and no cursor bar.
    if (q > c.LastPos) continue;
    const std::int32_t at = static_cast<std::int32_t>(
        std::max<std::int64_t>(q, std::numeric_limits<std::int32_t>::min()));
    const RuntimeString ch = Substring(c.Text, at, 1);
    const std::int32_t offset =
        RoundToInteger((static_cast<double>(c.CharSpan) - PrintWidth(ch)) * 0.5);
    const double x = c.X + 4.0 + (j - 1.0) * c.CharSpan;
    if (c.Cursor == j && focus != 0) {
      // Drawn before this cell's character, so the character lies over the bar.
      DrawLine(x - 1, b.y1 + 3, x - 1, b.y2 - 3, Black, LineShape::kFilledBox);
      DrawLine(x, b.y1 + 3, x, b.y2 - 3, 0xFF888888u, LineShape::kFilledBox);
      DrawLine(x + 1, b.y1 + 3, x + 1, b.y2 - 3, White, LineShape::kFilledBox);
    }
    PrintStringAt(x + offset, text_y, ch);
  }
  DisplayFrame();
}
