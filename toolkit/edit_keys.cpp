// Keyboard editing of text boxes and keyboard navigation of list boxes.
//
// Both routines work on the Page, Cursor, PageSize and LastPos fields of one control, where the
// position of the cursor (text box) or of the selected item (list box) is
// (Page - 1) * PageSize + Cursor. Each repaints its control, focused, at most once per call:
// after a move, a Backspace that removed or a clear, and after Home, End and Delete always; a
// typed character repaints only when the cursor moved on behind it. Every key code that a
// routine does not handle, 0 and key releases included, leaves the control alone.
//
// The arithmetic is done in 64 bits, so that fields that are far out of their normal range can
// neither overflow nor index outside the text; results are stored back as 32-bit values.
#include <algorithm>
#include <cstdint>

#include "toolkit/quillet.h"

namespace {

using Wide = std::int64_t;

// The first n bytes of text (all of it when it is shorter, "" for n of 0 or less).
RuntimeString Head(const RuntimeString& text, Wide n) {
  if (n <= 0) return RuntimeString();
  return text.substr(0, static_cast<std::size_t>(std::min<Wide>(n, Wide(text.size()))));
}

// The bytes of text from position start (from 1) on; "" when start lies past the end.
RuntimeString Tail(const RuntimeString& text, Wide start) {
  if (start < 1) start = 1;
  if (start > Wide(text.size())) return RuntimeString();
  return text.substr(static_cast<std::size_t>(start - 1));
}

std::int32_t Narrow(Wide v) {
  return static_cast<std::int32_t>(
      std::clamp<Wide>(v, INT32_MIN, INT32_MAX));
}

// True when a page after `page` holds at least one position: last > page * page_size, which is
// the comparison page < last / page_size with the exact quotient. A box or list without cells
// (page_size below 1) has no later page.
bool LaterPageExists(Wide page, Wide page_size, Wide last) {
  if (page_size < 1) return false;
  return last > page * page_size;
}

// Puts Page and Cursor on position `last`: the page is last / page_size rounded up, the cursor
// the cell of `last` in it. Without cells (page_size below 1) there is no page to go to, and
// both fields stay as they are.
void PlaceAtEnd(Control& c, Wide last) {
  const Wide size = c.PageSize;
  if (size < 1) return;
  if (last % size == 0) {
    c.Page = Narrow(last / size);
    c.Cursor = Narrow(size);
  } else {
    c.Page = Narrow(last / size + 1);
    c.Cursor = Narrow(last % size);
  }
}

// The text box's step forward by one position, judged with the LastPos stored in c and the
// position p of entry. True when the cursor moved.
bool Advance(Control& c, Wide p) {
  if (c.Cursor < c.PageSize && c.LastPos > p) {
    c.Cursor = c.Cursor + 1;
    return true;
  }
  if (c.Cursor == c.PageSize && LaterPageExists(c.Page, c.PageSize, c.LastPos)) {
    c.Page = c.Page + 1;
    c.Cursor = 1;
    return true;
  }
  return false;
}

void Clear(Control& c) {
  c.Text.clear();
  c.Cursor = 1;
  c.Page = 1;
  c.LastPos = 1;
}

void RecountLastPos(Control& c) { c.LastPos = Narrow(Wide(c.Text.size()) + 1); }

// One position back: within the page, or to the last cell or row of the page before. False
// at the first position.
bool StepBack(Control& c) {
  if (c.Cursor > 1) {
    c.Cursor = c.Cursor - 1;
    return true;
  }
  if (c.Page > 1) {
    c.Page = c.Page - 1;
    c.Cursor = c.PageSize;
    return true;
  }
  return false;
}

// Home, End and PgUp, which move a text box's cursor and a list box's selection alike: Home to
// the first position, End to position LastPos, PgUp one page back in the same cell or row.
// True when the control is to be repainted: always for Home and End, for PgUp when it moved.
bool JumpKey(Control& c, KeyHitCode key) {
  switch (key) {
    case keys::kHome:
      c.Page = 1;
      c.Cursor = 1;
      return true;
    case keys::kEnd:
      PlaceAtEnd(c, c.LastPos);
      return true;
    default:  // PgUp
      if (c.Page <= 1) return false;
      c.Page = c.Page - 1;
      return true;
  }
}

}  // namespace

void TextBoxKey(std::int32_t index, KeyHitCode key, TruthValue shift) {
  Control& c = Controls(index);
  const Wide p = (Wide(c.Page) - 1) * c.PageSize + c.Cursor;
  bool repaint = false;

  switch (key) {
    case keys::kLeft:
      repaint = StepBack(c);
      break;
    case keys::kRight:
      repaint = Advance(c, p);
      break;
    case keys::kHome:
    case keys::kEnd:
    case keys::kPageUp:
      repaint = JumpKey(c, key);
      break;
    case keys::kPageDown:
      if (LaterPageExists(c.Page, c.PageSize, c.LastPos)) {
        c.Page = c.Page + 1;
        c.Cursor = 1;
        repaint = true;
      }
      break;
    case keys::kBackspace:
      if (shift != 0) {
        Clear(c);
        repaint = true;
      } else if (c.Cursor > 1 || c.Page > 1) {
        // The byte before the cursor goes (when there is one at p - 1).
        c.Text = Head(c.Text, p - 2) + Tail(c.Text, p);
        RecountLastPos(c);
        StepBack(c);
        repaint = true;
      }
      break;
    case keys::kDelete:
      if (shift != 0) {
        Clear(c);
      } else {
        // The byte at the cursor goes; at the end of the text nothing does.
        c.Text = Head(c.Text, p - 1) + Tail(c.Text, p + 1);
        RecountLastPos(c);
      }
      repaint = true;
      break;
    default:
      if (key >= 32 && key <= 128) {
        c.Text = Head(c.Text, p - 1) + static_cast<char>(static_cast<unsigned char>(key)) +
                 Tail(c.Text, p);
        RecountLastPos(c);
        repaint = Advance(c, p);
      }
      break;
  }

  if (repaint) PaintTextBox(index, -1);
}

// A list box whose PageSize is below 1 shows no rows. For it the keys that need a page length
// keep to what needs no division: Down never turns to a later page, PgDn does nothing and End
// leaves the selection where it is (and repaints, as End always does). Up, Home and PgUp work as
// for any list.
void ListBoxKey(std::int32_t index, KeyHitCode key) {
  Control& c = Controls(index);
  const Wide size = c.PageSize;
  const Wide last = c.LastPos;
  const Wide p = (Wide(c.Page) - 1) * size + c.Cursor;
  bool repaint = false;

  switch (key) {
    case keys::kUp:
      repaint = StepBack(c);
      break;
    case keys::kDown:
      if (c.Cursor < size && p < last) {
        c.Cursor = c.Cursor + 1;
        repaint = true;
      } else if (c.Cursor == size && LaterPageExists(c.Page, size, last)) {
        c.Page = c.Page + 1;
        c.Cursor = 1;
        repaint = true;
      }
      break;
    case keys::kHome:
    case keys::kEnd:
    case keys::kPageUp:
      repaint = JumpKey(c, key);
      break;
    case keys::kPageDown:
      if (LaterPageExists(c.Page, size, last)) {
        c.Page = c.Page + 1;
        // On the partly filled last page the row is kept only where that page has one.
        if (c.Page > last / size && c.Cursor > last % size) c.Cursor = Narrow(last % size);
        repaint = true;
      }
      break;
    default:
      break;
  }

  if (repaint) PaintListBox(index, -1);
}
