// The event loop and keyboard focus.
//
// One pass of RunEventLoop: drain the mouse queue (the wheel scrolls a focused list box), take
// the newest mouse state, handle a held left or right button over the first control under the
// mouse, take one key hit (Tab, Shift+Tab and Enter), hand that key hit to the focused text box
// or list box, give every picture its per-frame call, present the frame and keep to 60 passes
// a second.
//
// A click whose press and release both arrive between two passes (a very fast click, or
// synthetic input) would leave the newest mouse event with the button up. The drain therefore
// notes such a click, and the pass handles it as a button held at the press's position. The
// first pass starts from the mouse as it finds it: a click already queued then was made before
// the loop ran (on an earlier screen that did not read the mouse, for instance), so it is no
// click for the controls.
//
// Handlers may change FocusIndex and any control (and may add controls), so nothing read from
// the control array is kept across a handler call.
#include <cmath>
#include <cstdint>
#include <limits>

#include "toolkit/click_tracker.h"
#include "toolkit/quillet.h"

namespace {

using Wide = std::int64_t;

constexpr double kClickPause = 0.2;
constexpr std::int32_t kPassesPerSecond = 60;

// The cell, counted from 1, that lies `offset` pixels into a row of cells `size` pixels wide:
// floor(offset / size) + 1, worked out in floating point. Results beyond the 32-bit range (a
// zero cell size among them) are held at its ends.
std::int32_t CellAt(Wide offset, std::int32_t size) {
  const double f = std::floor(static_cast<double>(offset) / static_cast<double>(size)) + 1;
  if (std::isnan(f)) return 1;
  if (f >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (f <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(f);
}

bool ControlIsHit(const Control& c, std::int32_t x, std::int32_t y) {
  return Wide(c.X) <= x && x <= Wide(c.X) + c.W && Wide(c.Y) <= y && y <= Wide(c.Y) + c.H;
}

// A click moves the focus to the control clicked, unless it has the focus already or is a label.
void ClickFocus(std::int32_t i) {
  if (i != FocusIndex && Controls(i).Kind != Label) {
    PaintControl(static_cast<float>(FocusIndex), 0);
    FocusIndex = i;
    PaintControl(static_cast<float>(FocusIndex), -1);
  }
}

// A click inside a text box puts the cursor into the cell under the mouse; a click beyond the
// end of the text puts it at the end (a box without cells, PageSize below 1, has no end cell
// and keeps the cursor of the click). Clicks on the left margin or the right edge do nothing.
void TextBoxClick(std::int32_t i, std::int32_t x) {
  Control& c = Controls(i);
  if (!(Wide(c.X) + 4 < x && x < Wide(c.X) + c.W)) return;
  c.Cursor = CellAt(Wide(x) - c.X - 4, c.CharSpan);
  const Wide last = c.LastPos;
  const Wide size = c.PageSize;
  if ((Wide(c.Page) - 1) * size + c.Cursor > last && size >= 1) {
    if (last % size == 0) {
      c.Page = static_cast<std::int32_t>(last / size);
      c.Cursor = c.PageSize;
    } else {
      c.Page = static_cast<std::int32_t>(last / size + 1);
      c.Cursor = static_cast<std::int32_t>(last % size);
    }
  }
  PaintTextBox(i, -1);
}

// A click on a list box: its top row goes to the first item (left half) or a page up (right
// half), its bottom row to the last item or a page down; the exact middle column of those rows
// does nothing. A click on an item row selects that row, or the last item when the row lies
// below it.
void ListBoxClick(std::int32_t i, std::int32_t x, std::int32_t y) {
  const Wide top = Controls(i).Y;
  const Wide height = Controls(i).H;
  const Wide font = Controls(i).FontHeight;
  const double middle = Controls(i).X + Controls(i).W * 0.5;
  if (top <= y && y <= top + font) {
    if (x < middle) {
      ListBoxKey(i, keys::kHome);
    } else if (x > middle) {
      ListBoxKey(i, keys::kPageUp);
    }
    return;
  }
  if (y >= top + height - font) {
    if (x < middle) {
      ListBoxKey(i, keys::kEnd);
    } else if (x > middle) {
      ListBoxKey(i, keys::kPageDown);
    }
    return;
  }
  Control& box = Controls(i);
  box.Cursor = CellAt(y - top - font, box.FontHeight);
  if ((Wide(box.Page) - 1) * box.PageSize + box.Cursor > box.LastPos) {
    ListBoxKey(i, keys::kEnd);
  }
  PaintListBox(i, -1);
}

// One pass; `follow_clicks` false leaves out the clicks made within the drain (the first pass).
void RunOnePass(bool follow_clicks) {
  // 1. Every queued mouse event; the wheel is used by a focused list box, and the buttons'
  // changes are followed for clicks that begin and end within the drain.
  ClickTracker left_clicks(1);
  ClickTracker right_clicks(2);
  while (NextMouseEvent() != 0) {
    if (follow_clicks) {
      left_clicks.Take();
      right_clicks.Take();
    }
    if (Controls(FocusIndex).Kind == ListBox) {
      const std::int32_t wheel = MouseWheel();
      if (wheel > 0) {
        ListBoxKey(FocusIndex, keys::kDown);
      } else if (wheel < 0) {
        ListBoxKey(FocusIndex, keys::kUp);
      }
    }
  }

  // 2. The newest mouse state. A button that is up in it but was clicked within the drain
  // counts as held at the press's position. A button held in the newest event keeps the
  // newest position, and a click of the other button counts only when it was pressed there;
  // with both buttons up the left click, when there was one, gives the position.
  std::int32_t x = RoundToInteger(MouseX());
  std::int32_t y = RoundToInteger(MouseY());
  TruthValue left = MouseButton(1);
  TruthValue right = MouseButton(2);
  if (left == 0 && right == 0) {
    if (left_clicks.Clicked()) {
      x = left_clicks.ClickX();
      y = left_clicks.ClickY();
    } else if (right_clicks.Clicked()) {
      x = right_clicks.ClickX();
      y = right_clicks.ClickY();
    }
  }
  if (left == 0 && left_clicks.ClickedAt(x, y)) left = kTrue;
  if (right == 0 && right_clicks.ClickedAt(x, y)) right = kTrue;

  // 3. The first control under the mouse takes the buttons.
  const std::int32_t count = ControlCount;
  for (std::int32_t i = 1; i <= count; ++i) {
    if (!ControlIsHit(Controls(i), x, y)) continue;
    if (left != 0) {
      Delay(kClickPause);
      ClickFocus(i);
      switch (Controls(i).Kind) {
        case Button:
          OnButtonClick(i);
          break;
        case TextBox:
          TextBoxClick(i, x);
          break;
        case ListBox:
          ListBoxClick(i, x, y);
          break;
        case Picture: {
          std::int32_t px = x - Controls(i).X;
          std::int32_t py = y - Controls(i).Y;
          OnPictureClick(i, px, py);
          break;
        }
        default:
          break;
      }
    }
    if (right != 0) {
      Delay(kClickPause);
      ClickFocus(i);
      if (Controls(i).Kind == ListBox) OnListSelect(i);
    }
    break;
  }

  // 4. One key hit: Tab and Shift+Tab move the focus; Enter acts on a button, text box or list.
  const KeyHitCode k = NextKeyHit();
  const TruthValue shift = Truth(KeyIsDown(keys::kLeftShift) != 0 || KeyIsDown(keys::kRightShift) != 0);
  if (k == keys::kTab) {
    MoveFocus(shift != 0 ? -1 : 1);
  } else if (k == keys::kEnter) {
    switch (Controls(FocusIndex).Kind) {
      case Button:
        OnButtonClick(FocusIndex);
        MoveFocus(1);
        break;
      case TextBox:
        MoveFocus(1);
        break;
      case ListBox:
        OnListSelect(FocusIndex);
        MoveFocus(1);
        break;
      default:
        break;
    }
  }

  // 5. The key hit, whatever it is, goes on to the focused text box or list box.
  switch (Controls(FocusIndex).Kind) {
    case TextBox:
      TextBoxKey(FocusIndex, k, shift);
      break;
    case ListBox:
      ListBoxKey(FocusIndex, k);
      break;
    default:
      break;
  }

  // 6. Every picture's per-frame call.
  const std::int32_t pictures = ControlCount;
  for (std::int32_t i = 1; i <= pictures; ++i) {
    if (Controls(i).Kind == Picture) OnPictureFrame(i);
  }

  // 7. Present and keep the pace.
  DisplayFrame();
  LimitFrameRate(kPassesPerSecond);
}

}  // namespace

void RunEventLoop() {
  RunOnePass(false);
  for (;;) RunOnePass(true);
}

// Moves the focus by step through the controls, wrapping at both ends and passing over labels,
// and repaints the old focus unfocused and the new one focused. When no control can take the
// focus (none at all, or only labels, or none on the path a larger step takes) the focus stays
// where it is and nothing is painted.
void MoveFocus(std::int32_t step) {
  const std::int32_t count = ControlCount;
  Wide target = FocusIndex;
  bool found = false;
  // After the first step the index always lies in 1..count, so count + 1 steps visit every
  // index that the walk can reach.
  for (Wide tries = 0; tries <= Wide(count) && count >= 1; ++tries) {
    target += step;
    if (target > count) target = 1;
    if (target < 1) target = count;
    if (Controls(static_cast<std::int32_t>(target)).Kind != Label) {
      found = true;
      break;
    }
  }
  if (!found) return;
  PaintControl(static_cast<float>(FocusIndex), 0);
  FocusIndex = static_cast<std::int32_t>(target);
  PaintControl(static_cast<float>(FocusIndex), -1);
}
