// List boxes: the item list (items joined by "~"), splitting a text into pieces, the selected
// item, and painting one page of rows with the selection bar.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "toolkit/paint_frame.h"
#include "toolkit/quillet.h"

namespace {

std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The items of a list box's text: item k is element k.
RtArray<RuntimeString> ItemsOf(const Control& c) {
  RtArray<RuntimeString> items(1, 1);
  SplitText(c.Text, "~", items);
  return items;
}

}  // namespace

void SplitText(const RuntimeString& text_given, const RuntimeString& delimiter_given,
               RtArray<RuntimeString>& pieces) {
  // Either may be an element of pieces, which is overwritten and regrown below.
  const RuntimeString text = text_given;
  const RuntimeString delimiter = delimiter_given;
  if (!pieces.HasBounds()) {
    // The caller must pass an array that already has bounds.
    RaiseError(errors::kSubscriptOutOfRange);
    return;
  }
  const std::int32_t lower = ArrayLowerBound(pieces);
  std::int32_t slot = lower;
  std::int32_t position = 1;
  // An empty delimiter occurs nowhere: the whole text is the one piece (searching for it
  // would find it at the same place without end).
  if (!delimiter.empty()) {
    const std::int32_t step = static_cast<std::int32_t>(delimiter.size());
    std::int32_t hit = FindSubstring(position, text, delimiter);
    while (hit != 0) {
      pieces(slot) = Substring(text, position, hit - position);
      slot = slot + 1;
      if (slot > ArrayUpperBound(pieces)) pieces.Resize(lower, ArrayUpperBound(pieces) + 1000);
      position = hit + step;
      hit = FindSubstring(position, text, delimiter);
    }
  }
  pieces(slot) = Substring(text, position);
  pieces.Resize(lower, slot);
}

RuntimeString SelectedItem(std::int32_t index) {
  const Control& c = Controls(index);
  const RtArray<RuntimeString> items = ItemsOf(c);
  return items(ClampToInt32((std::int64_t{c.Page} - 1) * c.PageSize + c.Cursor));
}

void PaintListBox(std::int32_t index, std::int32_t focus) {
  Control& c = Controls(index);
  const ControlBox box = BoxOf(c);
  DrawFieldFrame(c, focus);

  const RtArray<RuntimeString> items = ItemsOf(c);
  c.LastPos = ArrayUpperBound(items);

  SetFont(FontBySize(c.FontHeight));
  const std::int32_t cell = RoundToInteger(c.FontHeight * 0.65);

  // The top row of the box shows no item; item row r starts at Y + r x FontHeight.
  for (std::int32_t r = 1; r <= c.PageSize; ++r) {
    const std::int64_t n = (std::int64_t{c.Page} - 1) * c.PageSize + r;
    if (n > c.LastPos) continue;
    const double y = c.Y + static_cast<double>(r) * c.FontHeight;
    if (r != c.Cursor) {
      SetColors(c.ForeColor);
    } else {
      DrawLine(box.x1 + 1, y, box.x2 - 1, y + c.FontHeight, c.ForeColor, LineShape::kFilledBox);
      SetColors(c.BackColor);
    }
    const RuntimeString& item = items(ClampToInt32(n));
    for (std::int32_t j = 1; j <= c.CharSpan; ++j) {
      const RuntimeString b = Substring(item, j, 1);
      const std::int32_t d = RoundToInteger((cell - PrintWidth(b)) / 2.0);
      PrintStringAt(c.X + 4.0 + (j - 1.0) * cell + d, y, b);
    }
  }
  DisplayFrame();
}
