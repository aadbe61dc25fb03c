// Text box editing and list box navigation, on control records alone.
//
// This executable links the key routines alone, with its own control array and its own
// stand-ins for the two painters, which record every repaint: the tables can say exactly when a
// key repaints, and no window or screen is needed.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "toolkit/quillet.h"

namespace {

// One recorded painter call: the control index and the focus flag it was passed.
struct Paint {
  std::int32_t index;
  std::int32_t focus;
};
// Filled by PaintTextBox and emptied by FreshControl, and again before each key in the random
// test, so its size is the number of repaints one key caused.
std::vector<Paint> text_paints;
std::vector<Paint> list_paints;

}  // namespace

// Global like the painters, so the key routines work on this array; the tests reach a control only
// through index 1.
RtArray<Control> Controls;
// Defined at global scope, outside the unnamed namespace, so it has external linkage and the key
// routines resolve to it; it appends one record per call and draws nothing, so a case can count
// its repaints.
void PaintTextBox(std::int32_t index, std::int32_t focus) { text_paints.push_back({index, focus}); }
void PaintListBox(std::int32_t index, std::int32_t focus) { list_paints.push_back({index, focus}); }

namespace {

using namespace keys;

// Control 1 of a fresh control array, with nothing painted yet.
Control& FreshControl(std::int32_t kind) {
  // Replaces the whole array, so no field set by an earlier case carries over into the next one.
  Controls = RtArray<Control>(0, 1);
  text_paints.clear();
  list_paints.clear();
  // Only Kind is set here; each test fills in the text, page and cursor fields itself before
  // sending a key.
  Controls(1).Kind = kind;
  return Controls(1);
}

// ---- Text boxes ---------------------------------------------------------------------------

struct TextState {
  // One text box as a table row sees it: Page and Cursor name a cell, and the absolute position is
  // (Page - 1) * PageSize + Cursor, e.g. page 2, cell 1 with PageSize 10 is position 11.
  std::string text;
  std::int32_t page;
  std::int32_t cursor;
  std::int32_t last;  // -1: length of text + 1
};

// A row of the text key table: the fields before the key, the key and its shift flag (-1 held, 0
// not), the fields expected after, and whether exactly one PaintTextBox(1, -1) call is expected.
struct TextCase {
  const char* what;
  std::int32_t page_size;
  TextState before;
  KeyHitCode key;
  TruthValue shift;
  TextState after;
  bool repaint;
};

// Builds n letters cycling through a..z, e.g. Chars(12) is "abcdefghijkl" and Chars(28) ends in
// "ab".
std::string Chars(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// Lengths chosen around a page of 10 cells: 9 chars end at position 10 (page 1, cell 10), 10 chars
// end at position 11 (page 2, cell 1), 25 chars end at position 26 (page 3, cell 6).
const std::string k9 = Chars(9);
const std::string k10 = Chars(10);
const std::string k12 = Chars(12);
const std::string k25 = Chars(25);

// Worked example, "Left in cell 1 of page 2": k12 at page 2 cell 1 is position 11, one step back
// is position 10, which is page 1 cell 10, and the box repaints.
const TextCase kTextCases[] = {
    // Keys the box does not handle.
    {"no key", 10, {"abc", 1, 2, -1}, 0, 0, {"abc", 1, 2, -1}, false},
    {"release of a letter", 10, {"abc", 1, 2, -1}, -65, 0, {"abc", 1, 2, -1}, false},
    {"release of Left", 10, {"abc", 1, 2, -1}, -kLeft, 0, {"abc", 1, 2, -1}, false},
    {"Tab", 10, {"abc", 1, 2, -1}, kTab, 0, {"abc", 1, 2, -1}, false},
    {"Enter", 10, {"abc", 1, 2, -1}, kEnter, 0, {"abc", 1, 2, -1}, false},
    {"Escape", 10, {"abc", 1, 2, -1}, kEscape, 0, {"abc", 1, 2, -1}, false},
    {"Up", 10, {"abc", 1, 2, -1}, kUp, 0, {"abc", 1, 2, -1}, false},
    {"Down", 10, {"abc", 1, 2, -1}, kDown, 0, {"abc", 1, 2, -1}, false},
    {"Insert", 10, {"abc", 1, 2, -1}, kInsert, 0, {"abc", 1, 2, -1}, false},
    {"code 31", 10, {"abc", 1, 2, -1}, 31, 0, {"abc", 1, 2, -1}, false},
    {"code 129", 10, {"abc", 1, 2, -1}, 129, 0, {"abc", 1, 2, -1}, false},
    {"code 7", 10, {"abc", 1, 2, -1}, 7, 0, {"abc", 1, 2, -1}, false},
    {"Shift with no key", 10, {"abc", 1, 2, -1}, 0, -1, {"abc", 1, 2, -1}, false},

    // Cursor keys.
    {"Left within the page", 10, {"abc", 1, 3, -1}, kLeft, 0, {"abc", 1, 2, -1}, true},
    {"Left at position 1", 10, {"abc", 1, 1, -1}, kLeft, 0, {"abc", 1, 1, -1}, false},
    {"Left in cell 1 of page 2", 10, {k12, 2, 1, -1}, kLeft, 0, {k12, 1, 10, -1}, true},
    {"Shift+Left is Left", 10, {"abc", 1, 3, -1}, kLeft, -1, {"abc", 1, 2, -1}, true},
    {"Right within the text", 10, {"abc", 1, 2, -1}, kRight, 0, {"abc", 1, 3, -1}, true},
    {"Right at the end", 10, {"abc", 1, 4, -1}, kRight, 0, {"abc", 1, 4, -1}, false},
    {"Right in cell 10, 10 chars", 10, {k10, 1, 10, -1}, kRight, 0, {k10, 2, 1, -1}, true},
    {"Right in cell 9, 9 chars", 10, {k9, 1, 9, -1}, kRight, 0, {k9, 1, 10, -1}, true},
    {"Right in cell 10, 9 chars", 10, {k9, 1, 10, -1}, kRight, 0, {k9, 1, 10, -1}, false},
    {"Home", 10, {k25, 3, 6, -1}, kHome, 0, {k25, 1, 1, -1}, true},
    {"Home at the start", 10, {"ab", 1, 1, -1}, kHome, 0, {"ab", 1, 1, -1}, true},
    {"End, 0 chars", 10, {"", 1, 1, -1}, kEnd, 0, {"", 1, 1, -1}, true},
    {"End, 9 chars", 10, {k9, 1, 1, -1}, kEnd, 0, {k9, 1, 10, -1}, true},
    {"End, 10 chars", 10, {k10, 1, 1, -1}, kEnd, 0, {k10, 2, 1, -1}, true},
    {"End, 25 chars", 10, {k25, 1, 4, -1}, kEnd, 0, {k25, 3, 6, -1}, true},
    {"PgUp keeps the cell", 10, {k25, 3, 6, -1}, kPageUp, 0, {k25, 2, 6, -1}, true},
    {"PgUp on page 1", 10, {k25, 1, 6, -1}, kPageUp, 0, {k25, 1, 6, -1}, false},
    {"PgDn, 10 chars", 10, {k10, 1, 4, -1}, kPageDown, 0, {k10, 2, 1, -1}, true},
    {"PgDn, 9 chars", 10, {k9, 1, 4, -1}, kPageDown, 0, {k9, 1, 4, -1}, false},

    // Typing.
    {"type into an empty box", 10, {"", 1, 1, -1}, 'a', 0, {"a", 1, 2, -1}, true},
    {"type in the middle", 10, {"abcd", 1, 3, -1}, 'X', 0, {"abXcd", 1, 4, -1}, true},
    {"type at the start", 10, {"abcd", 1, 1, -1}, 'X', 0, {"Xabcd", 1, 2, -1}, true},
    {"tenth char turns the page", 10, {k9, 1, 10, -1}, 'j', 0, {k10, 2, 1, -1}, true},
    {"type on page 3", 10, {k25, 3, 2, -1}, '!', 0, {Chars(21) + "!" + "vwxy", 3, 3, -1}, true},
    {"code 32 is a blank", 10, {"ab", 1, 3, -1}, 32, 0, {"ab ", 1, 4, -1}, true},
    {"code 128 is byte 128", 10, {"ab", 1, 3, -1}, 128, 0, {"ab\x80", 1, 4, -1}, true},
    {"Shift+letter is the letter", 10, {"ab", 1, 3, -1}, 'C', -1, {"abC", 1, 4, -1}, true},

    // Removing.
    {"Backspace in the middle", 10, {"abcd", 1, 3, -1}, kBackspace, 0, {"acd", 1, 2, -1}, true},
    {"Backspace at position 1", 10, {"abcd", 1, 1, -1}, kBackspace, 0, {"abcd", 1, 1, -1}, false},
    {"Backspace in cell 1 of page 2", 10, {k12, 2, 1, -1}, kBackspace, 0,
     {Chars(9) + "kl", 1, 10, -1}, true},
    {"Delete in the middle", 10, {"abcd", 1, 2, -1}, kDelete, 0, {"acd", 1, 2, -1}, true},
    {"Delete at the end recounts", 10, {"abc", 1, 4, 9}, kDelete, 0, {"abc", 1, 4, 4}, true},
    {"Shift+Backspace clears", 10, {k25, 3, 6, -1}, kBackspace, -1, {"", 1, 1, -1}, true},
    {"Shift+Backspace at position 1", 10, {"ab", 1, 1, -1}, kBackspace, -1, {"", 1, 1, -1}, true},
    {"Shift+Delete clears", 10, {k12, 2, 3, -1}, kDelete, -1, {"", 1, 1, -1}, true},

    // Fields that are not consistent are used as they are.
    {"Right with Cursor PageSize+1", 10, {k12, 1, 11, -1}, kRight, 0, {k12, 1, 11, -1}, false},
    {"typing with Cursor PageSize+1", 10, {k12, 1, 11, -1}, 'Z', 0,
     {k10 + "Z" + "kl", 1, 11, -1}, false},
    {"typing with p beyond LastPos", 10, {"ab", 1, 6, -1}, 'x', 0, {"abx", 1, 6, -1}, false},
    {"End repairs p beyond LastPos", 10, {"ab", 2, 6, -1}, kEnd, 0, {"ab", 1, 3, -1}, true},
    {"Home repairs a page past the text", 10, {"ab", 4, 6, -1}, kHome, 0, {"ab", 1, 1, -1}, true},
    {"Shift+Delete repairs", 10, {"ab", 4, 11, 2}, kDelete, -1, {"", 1, 1, -1}, true},

    // A box without cells: the page keys have no page to go to, typing does not move.
    {"no cells: End keeps the fields", 0, {"abc", 1, 1, -1}, kEnd, 0, {"abc", 1, 1, -1}, true},
    {"no cells: PgDn", 0, {"abc", 1, 1, -1}, kPageDown, 0, {"abc", 1, 1, -1}, false},
    {"no cells: Right", -2, {"abc", 1, 1, -1}, kRight, 0, {"abc", 1, 1, -1}, false},
    {"no cells: typing", 0, {"abc", 1, 1, -1}, 'x', 0, {"xabc", 1, 1, -1}, false},
};

// Resolves the -1 marker to text length + 1, e.g. "abc" gives 4; an explicit value such as the 9
// in the Delete row is kept, so that row can expect the key to recount it to 4.
std::int32_t LastOf(const TextState& s) {
  return s.last >= 0 ? s.last : static_cast<std::int32_t>(s.text.size()) + 1;
}

// Runs every row on a fresh control, then checks all four fields, that PageSize is never changed
// (even 0 or -2), and the exact repaint count.
TEST(TextBoxKey, KeyTable) {
  for (const TextCase& t : kTextCases) {
    SCOPED_TRACE(t.what);
    Control& c = FreshControl(TextBox);
    c.PageSize = t.page_size;
    c.Text = t.before.text;
    c.Page = t.before.page;
    c.Cursor = t.before.cursor;
    // LastPos is one past the last character, so a cursor at LastPos sits just after the text.
    c.LastPos = LastOf(t.before);

    // Control index 1 is passed; the expected paint record must carry the same index.
    TextBoxKey(1, t.key, t.shift);

    const Control& d = Controls(1);
    EXPECT_EQ(d.Text, t.after.text);
    EXPECT_EQ(d.Page, t.after.page);
    EXPECT_EQ(d.Cursor, t.after.cursor);
    EXPECT_EQ(d.LastPos, LastOf(t.after));
    EXPECT_EQ(d.PageSize, t.page_size);
    // A repainting key calls the text painter once with focus -1; a key that changes nothing must
    // not call it at all.
    if (t.repaint) {
      ASSERT_EQ(text_paints.size(), 1u);
      EXPECT_EQ(text_paints[0].index, 1);
      EXPECT_EQ(text_paints[0].focus, -1);
    } else {
      EXPECT_TRUE(text_paints.empty());
    }
    // A text box key never reaches the list painter.
    EXPECT_TRUE(list_paints.empty());
  }
}

// Types 23 characters into an empty box of 10 cells and checks each page turn, e.g. the 10th char
// leaves position 11, so page 10 / 10 + 1 = 2 and cell 10 % 10 + 1 = 1.
TEST(TextBoxKey, TypingOpensPageAfterPage) {
  Control& c = FreshControl(TextBox);
  c.PageSize = 10;
  c.Text = "";
  c.Page = 1;
  c.Cursor = 1;
  c.LastPos = 1;
  for (int i = 1; i <= 23; ++i) {
    // 'a' + i % 26 stays within 'a'..'z', inside the printable range the box inserts.
    TextBoxKey(1, 'a' + (i % 26), 0);
    // Typed char i leaves the cursor on position i + 1, its page and cell derived from it.
    EXPECT_EQ(Controls(1).Page, i / 10 + 1) << i;
    EXPECT_EQ(Controls(1).Cursor, i % 10 + 1) << i;
    EXPECT_EQ(Controls(1).LastPos, i + 1) << i;
  }
  // Each keystroke inserts and moves, so each must repaint exactly once.
  EXPECT_EQ(text_paints.size(), 23u);
}

// Random key sequences on consistent boxes, checked against a model that keeps the text and
// the absolute cursor position. Every key keeps a consistent box consistent, and the fields
// always match the one consistent Page and Cursor of the model's position.
TEST(TextBoxKey, RandomKeysKeepTheBoxConsistent) {
  // A fixed seed makes every run replay the same key sequences, so a failure can be reproduced.
  std::mt19937 rng(20240611);
  // Returns a value in 0..n-1 by taking the generator output modulo n; n must be positive.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Keys the model ignores: releases (negative codes), control keys, and codes outside 32..128
  // such as 1, 31, 129 and 255; each should leave the box unchanged and unpainted.
  const KeyHitCode kNoise[] = {0, -65, -kLeft, kTab, kEnter, kEscape, kUp, kDown, kInsert, 31, 129, 255, 1};

  int keys_done = 0;
  while (keys_done < 100000) {
    // Page length 1..12, text of 0..3*size+1 chars, start position anywhere from 1 to one past the
    // end, so boxes span up to four pages.
    const std::int32_t size = 1 + pick(12);
    std::string model = Chars(pick(3 * size + 2));
    std::int64_t pos = 1 + pick(static_cast<int>(model.size()) + 1);

    Control& c = FreshControl(TextBox);
    c.PageSize = size;
    c.Text = model;
    // Derives the consistent page and cell from pos, e.g. size 4 and pos 6 give page 2, cell 2.
    c.Page = static_cast<std::int32_t>((pos - 1) / size + 1);
    c.Cursor = static_cast<std::int32_t>((pos - 1) % size + 1);
    c.LastPos = static_cast<std::int32_t>(model.size()) + 1;

    // Each box gets 200 keys; keys_done counts across all boxes until 100000 keys have been
    // checked.
    for (int n = 0; n < 200; ++n, ++keys_done) {
      KeyHitCode key = 0;
      // Shift is held on about one key in ten.
      TruthValue shift = pick(10) == 0 ? -1 : 0;
      const int r = pick(100);
      if (r < 35) {
        key = 32 + pick(97);  // 32..128
      } else if (r < 45) {
        key = kBackspace;
      } else if (r < 52) {
        key = kDelete;
      } else if (r < 62) {
        key = kLeft;
      } else if (r < 72) {
        key = kRight;
      } else if (r < 75) {
        key = kHome;
      } else if (r < 78) {
        key = kEnd;
      } else if (r < 84) {
        key = kPageUp;
      } else if (r < 90) {
        key = kPageDown;
      } else {
        key = kNoise[pick(static_cast<int>(std::size(kNoise)))];
      }
      // Shifted Backspace and Delete clear the whole text, so they get a rarer 1-in-25 shift to
      // keep texts long enough to exercise paging.
      if (key == kBackspace || key == kDelete) shift = pick(25) == 0 ? -1 : 0;

      const std::string old_model = model;
      const std::int64_t old_pos = pos;
      const std::int64_t last = static_cast<std::int64_t>(model.size()) + 1;
      const std::int64_t page = (pos - 1) / size + 1;
      // Set for the keys the table shows repainting even when nothing moves: Home, End, every
      // Delete and shifted Backspace.
      bool always_paints = false;
      switch (key) {
        case kLeft: if (pos > 1) --pos; break;
        case kRight: if (pos < last) ++pos; break;
        case kHome: pos = 1; always_paints = true; break;
        case kEnd: pos = last; always_paints = true; break;
        // PageUp keeps the cell and steps back one page, e.g. size 10 at position 26 goes to 16.
        case kPageUp: if (page > 1) pos -= size; break;
        // PageDown goes to cell 1 of the next page, and only if that page holds a position, e.g.
        // size 10 with 10 chars has last 11 > 10, so pos becomes 11.
        case kPageDown: if (last > page * size) pos = page * size + 1; break;
        case kBackspace:
          if (shift != 0) {
            model.clear();
            pos = 1;
            always_paints = true;
          } else if (pos > 1) {
            // Removes the character before the cursor (string index pos - 2), then the cursor
            // follows it back.
            model.erase(static_cast<std::size_t>(pos - 2), 1);
            --pos;
          }
          break;
        case kDelete:
          always_paints = true;
          if (shift != 0) {
            model.clear();
            pos = 1;
          } else if (pos < last) {
            // Removes the character under the cursor (string index pos - 1); the cursor stays put.
            model.erase(static_cast<std::size_t>(pos - 1), 1);
          }
          break;
        default:
          // Only codes 32..128 insert, as a single byte at the cursor, and the cursor moves past
          // it.
          if (key >= 32 && key <= 128) {
            model.insert(static_cast<std::size_t>(pos - 1), 1, static_cast<char>(key));
            ++pos;
          }
          break;
      }
      // Keys other than those listed repaint exactly when the text or the position changed.
      const bool expect_paint = always_paints || model != old_model || pos != old_pos;

      text_paints.clear();
      TextBoxKey(1, key, shift);

      const Control& d = Controls(1);
      // Absolute position recomputed from the fields in 64 bits so the product cannot overflow.
      const std::int64_t p = (std::int64_t{d.Page} - 1) * d.PageSize + d.Cursor;
      ASSERT_GE(d.Page, 1);
      ASSERT_GE(d.Cursor, 1);
      // A consistent box keeps its cell within the page; the random boxes never reach cell
      // PageSize + 1.
      ASSERT_LE(d.Cursor, d.PageSize);
      ASSERT_GE(p, 1);
      ASSERT_LE(p, d.LastPos);
      ASSERT_EQ(d.LastPos, static_cast<std::int64_t>(d.Text.size()) + 1);
      ASSERT_EQ(d.Text, model) << "key " << key << " shift " << shift;
      ASSERT_EQ(p, pos) << "key " << key << " shift " << shift;
      // Exactly one repaint when the model expects one, none otherwise.
      ASSERT_EQ(text_paints.size(), expect_paint ? 1u : 0u) << "key " << key;
    }
  }
}

// ---- List boxes ---------------------------------------------------------------------------

struct ListCase {
  const char* what;
  std::int32_t page_size;
  std::int32_t items;  // LastPos
  std::int32_t page;
  std::int32_t cursor;
  KeyHitCode key;
  std::int32_t new_page;
  std::int32_t new_cursor;
  bool repaint;
};

// With 10 items and 4 rows, pages hold items 1-4, 5-8 and 9-10, so End selects page 3, row 2 (item
// 10).
const ListCase kListCases[] = {
    // 10 items, 4 rows a page.
    {"10/4 End", 4, 10, 1, 1, kEnd, 3, 2, true},
    {"10/4 Down at a page's last row", 4, 10, 2, 4, kDown, 3, 1, true},
    {"10/4 Down within a page", 4, 10, 2, 2, kDown, 2, 3, true},
    {"10/4 Down on the last item", 4, 10, 3, 2, kDown, 3, 2, false},
    {"10/4 PgDn onto the short page", 4, 10, 2, 3, kPageDown, 3, 2, true},
    {"10/4 PgDn keeps the row", 4, 10, 1, 3, kPageDown, 2, 3, true},
    {"10/4 PgDn on the last page", 4, 10, 3, 1, kPageDown, 3, 1, false},
    {"10/4 Up at a page's first row", 4, 10, 3, 1, kUp, 2, 4, true},
    {"10/4 Up within a page", 4, 10, 2, 3, kUp, 2, 2, true},
    {"10/4 Up on the first item", 4, 10, 1, 1, kUp, 1, 1, false},
    {"10/4 PgUp keeps the row", 4, 10, 3, 2, kPageUp, 2, 2, true},
    {"10/4 PgUp on page 1", 4, 10, 1, 3, kPageUp, 1, 3, false},
    {"10/4 Home", 4, 10, 3, 2, kHome, 1, 1, true},
    // 8 items, 4 rows a page.
    {"8/4 End", 4, 8, 1, 2, kEnd, 2, 4, true},
    {"8/4 PgDn", 4, 8, 1, 3, kPageDown, 2, 3, true},
    {"8/4 Down on the last item", 4, 8, 2, 4, kDown, 2, 4, false},
    // 5 items, 1 row a page.
    {"5/1 Down", 1, 5, 2, 1, kDown, 3, 1, true},
    {"5/1 PgDn", 1, 5, 2, 1, kPageDown, 3, 1, true},
    {"5/1 End", 1, 5, 1, 1, kEnd, 5, 1, true},
    {"5/1 Up", 1, 5, 3, 1, kUp, 2, 1, true},
    // An empty list: one empty item.
    {"empty Up", 4, 1, 1, 1, kUp, 1, 1, false},
    {"empty Down", 4, 1, 1, 1, kDown, 1, 1, false},
    {"empty PgUp", 4, 1, 1, 1, kPageUp, 1, 1, false},
    {"empty PgDn", 4, 1, 1, 1, kPageDown, 1, 1, false},
    {"empty Home", 4, 1, 1, 1, kHome, 1, 1, true},
    {"empty End", 4, 1, 1, 1, kEnd, 1, 1, true},
    // Keys a list does not handle.
    {"no key", 4, 10, 2, 2, 0, 2, 2, false},
    {"release of Down", 4, 10, 2, 2, -kDown, 2, 2, false},
    {"Enter", 4, 10, 2, 2, kEnter, 2, 2, false},
    {"Tab", 4, 10, 2, 2, kTab, 2, 2, false},
    {"Left", 4, 10, 2, 2, kLeft, 2, 2, false},
    {"a letter", 4, 10, 2, 2, 'a', 2, 2, false},
    // A selection past the last item (the list got shorter).
    {"past the end: Down", 4, 3, 1, 4, kDown, 1, 4, false},
    {"past the end: PgDn", 4, 3, 1, 4, kPageDown, 1, 4, false},
    {"past the end, later page: Down", 4, 5, 3, 2, kDown, 3, 2, false},
    {"past the end: Home", 4, 3, 2, 3, kHome, 1, 1, true},
    {"past the end: End", 4, 3, 2, 3, kEnd, 1, 3, true},
    {"past the end: Up steps back", 4, 3, 1, 4, kUp, 1, 3, true},
    {"past the end: PgUp steps back", 4, 3, 3, 2, kPageUp, 2, 2, true},
    // A click into the strip above the bottom zone can leave row PageSize + 1.
    {"row PageSize+1: Down", 4, 10, 1, 5, kDown, 1, 5, false},
    // No rows: nothing divides by the page length and nothing runs on.
    {"no rows: End", 0, 5, 1, 1, kEnd, 1, 1, true},
    {"no rows: PgDn", 0, 5, 1, 1, kPageDown, 1, 1, false},
    {"no rows: Down", 0, 5, 1, 1, kDown, 1, 1, false},
    {"negative rows: End", -3, 5, 2, 1, kEnd, 2, 1, true},
    {"negative rows: PgDn", -3, 5, 1, 1, kPageDown, 1, 1, false},
    {"negative rows: Home", -3, 5, 2, 1, kHome, 1, 1, true},
};

// Same pattern as the text table, but ListBoxKey takes no shift flag and only Page and Cursor may
// change.
TEST(ListBoxKey, KeyTable) {
  for (const ListCase& t : kListCases) {
    SCOPED_TRACE(t.what);
    Control& c = FreshControl(ListBox);
    // Text holds no item list; every expectation here depends on LastPos alone, and Text is not
    // checked afterwards.
    c.Text = "the items are not read";
    c.PageSize = t.page_size;
    c.LastPos = t.items;
    c.Page = t.page;
    c.Cursor = t.cursor;

    ListBoxKey(1, t.key);

    const Control& d = Controls(1);
    EXPECT_EQ(d.Page, t.new_page);
    EXPECT_EQ(d.Cursor, t.new_cursor);
    // The item count is an input only; no list key changes it.
    EXPECT_EQ(d.LastPos, t.items);
    EXPECT_EQ(d.PageSize, t.page_size);
    if (t.repaint) {
      ASSERT_EQ(list_paints.size(), 1u);
      EXPECT_EQ(list_paints[0].index, 1);
      EXPECT_EQ(list_paints[0].focus, -1);
    } else {
      EXPECT_TRUE(list_paints.empty());
    }
    // A list key never reaches the text painter.
    EXPECT_TRUE(text_paints.empty());
  }
}

// Walking a list down and back up visits every item once, in order, with no repaint at the
// ends.
TEST(ListBoxKey, DownAndUpWalkEveryItem) {
  // Page lengths 1..5 against 1..12 items cover single-page lists, full final pages and short
  // final pages.
  for (std::int32_t size = 1; size <= 5; ++size) {
    for (std::int32_t items = 1; items <= 12; ++items) {
      SCOPED_TRACE(testing::Message() << "size " << size << " items " << items);
      Control& c = FreshControl(ListBox);
      c.PageSize = size;
      c.LastPos = items;
      c.Page = 1;
      c.Cursor = 1;
      // Absolute item number of the selection, e.g. page 3, row 2 with 4 rows is item 10.
      auto position = [] {
        return (Controls(1).Page - 1) * Controls(1).PageSize + Controls(1).Cursor;
      };
      // Each Down moves exactly one item, crossing to row 1 of the next page after the last row.
      for (std::int32_t n = 2; n <= items; ++n) {
        ListBoxKey(1, kDown);
        ASSERT_EQ(position(), n);
        // The row never passes the page length; stepping on from the last row opens the next page
        // instead.
        ASSERT_LE(Controls(1).Cursor, size);
      }
      // Down on the last item must neither move nor repaint.
      list_paints.clear();
      ListBoxKey(1, kDown);
      EXPECT_EQ(position(), items);
      EXPECT_TRUE(list_paints.empty());
      // Up retraces every item back to 1, crossing to the previous page's last row at row 1.
      for (std::int32_t n = items - 1; n >= 1; --n) {
        ListBoxKey(1, kUp);
        ASSERT_EQ(position(), n);
      }
    }
  }
}

}  // namespace
