// Text box editing on sequences of key hits, painted in a real window.
//
// Input: box width, font height and the length of the starting text, the starting text, then
// key hits (see NextKey). A box made by AddControl is consistent, and every key must keep it so:
// Page >= 1, 1 <= Cursor <= PageSize, 1 <= p <= LastPos = length of Text + 1, with the cursor
// position p = (Page - 1) * PageSize + Cursor. Beside the fields, a plain model of the text and
// the cursor position follows every key, and each key repaints (one presented frame) exactly
// when it should: never for a key it ignores, always for Home, End, Delete and Shift+Backspace,
// and otherwise when it moved the cursor.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/toolkit_window.h"

namespace {

struct Key {
  KeyHitCode code;
  TruthValue shift;
};

Key NextKey(ByteReader& in) {
  const std::uint8_t op = in.Next();
  switch (op % 16) {
    case 0: return {keys::kLeft, 0};
    case 1: return {keys::kRight, 0};
    case 2: return {keys::kHome, 0};
    case 3: return {keys::kEnd, 0};
    case 4: return {keys::kPageUp, 0};
    case 5: return {keys::kPageDown, 0};
    case 6: return {keys::kBackspace, 0};
    case 7: return {keys::kDelete, 0};
    case 8: return {keys::kBackspace, -1};
    case 9: return {keys::kDelete, -1};
    case 10: return {32 + in.Next() % 97, 0};  // the printable codes 32 to 128
    case 11: return {32 + in.Next() % 97, -1};
    case 12: return {0, (op & 0x10) != 0 ? -1 : 0};
    case 13: return {-(in.Next() | in.Next() << 8), 0};  // a release
    case 14: {                                           // any code, Shift or not
      const std::int32_t code = in.Next() | in.Next() << 8;
      return {code, (op & 0x10) != 0 ? -1 : 0};
    }
    default: {
      static const KeyHitCode kOthers[] = {keys::kTab,  keys::kEnter,  keys::kEscape,
                                           keys::kUp,   keys::kDown,   keys::kInsert,
                                           31,          129,           255,
                                           keys::kLeftShift, keys::kRightShift, 7};
      return {kOthers[in.Next() % (sizeof kOthers / sizeof kOthers[0])], 0};
    }
  }
}

// The model: the text and the cursor position, changed by a key as the player sees it.
struct Model {
  std::string text;
  std::int64_t p = 1;
  std::int64_t page_size = 1;

  std::int64_t Last() const { return std::int64_t(text.size()) + 1; }
  std::int64_t Page() const { return (p - 1) / page_size + 1; }

  // Applies the key; true when the box must be repainted.
  bool Apply(Key key) {
    const std::int64_t before = p;
    switch (key.code) {
      case keys::kLeft:
        if (p > 1) --p;
        return p != before;
      case keys::kRight:
        if (p < Last()) ++p;
        return p != before;
      case keys::kHome:
        p = 1;
        return true;
      case keys::kEnd:
        p = Last();
        return true;
      case keys::kPageUp:
        if (Page() > 1) p -= page_size;
        return p != before;
      case keys::kPageDown:
        if (Page() * page_size < Last()) p = Page() * page_size + 1;
        return p != before;
      case keys::kBackspace:
        if (key.shift != 0) {
          text.clear();
          p = 1;
          return true;
        }
        if (p > 1) {
          text.erase(std::size_t(p - 2), 1);
          --p;
        }
        return p != before;
      case keys::kDelete:
        if (key.shift != 0) {
          text.clear();
          p = 1;
        } else if (p < Last()) {
          text.erase(std::size_t(p - 1), 1);
        }
        return true;
      default:
        if (key.code >= 32 && key.code <= 128) {
          text.insert(std::size_t(p - 1), 1, static_cast<char>(key.code));
          ++p;
          return true;
        }
        return false;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OpenFuzzWindow(320, 64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in{data, size};
  const std::int32_t width = 4 + in.Next();
  const std::int32_t font_height = 6 + in.Next() % 35;
  const std::size_t length = in.Next() % 64;
  std::string start;
  while (start.size() < length && in.More()) start += static_cast<char>(in.Next());

  RecordingBackend& backend = FuzzBackend();
  backend.errors.clear();
  ClearControls();
  const std::int32_t index =
      AddControl(TextBox, 2, 2, width, font_height + 4, font_height, 0, 0, start);
  const Control& box = Controls(index);
  FUZZ_CHECK(box.Page == 1 && box.Cursor == 1 && box.LastPos == std::int32_t(start.size()) + 1,
             "a new box is not at the start of its text");

  Model model{start, 1, box.PageSize};
  for (int step = 1; in.More(); ++step) {
    const Key key = NextKey(in);
    MarkScreen();
    const int presents = backend.presents;
    TextBoxKey(index, key.code, key.shift);
    const int repaints = backend.presents - presents;
    FUZZ_CHECK(backend.errors.empty(), "key %d raised error %d", step, backend.errors.front());
    FUZZ_CHECK(box.LastPos == std::int64_t(box.Text.size()) + 1,
               "key %d (%d): LastPos %d for %zu characters", step, key.code, box.LastPos,
               box.Text.size());
    FUZZ_CHECK(repaints <= 1, "key %d (%d) repainted %d times", step, key.code, repaints);
    if (box.PageSize < 1) continue;  // a box without cells has no cursor to keep

    const bool repaint = model.Apply(key);
    const std::int64_t p = (std::int64_t(box.Page) - 1) * box.PageSize + box.Cursor;
    FUZZ_CHECK(box.Page >= 1 && box.Cursor >= 1 && box.Cursor <= box.PageSize && p >= 1 &&
                   p <= box.LastPos,
               "key %d (%d, shift %d) left the box inconsistent: page %d, cursor %d, page size "
               "%d, last %d",
               step, key.code, key.shift, box.Page, box.Cursor, box.PageSize, box.LastPos);
    FUZZ_CHECK(box.Text == model.text, "key %d (%d, shift %d): the text differs from the model",
               step, key.code, key.shift);
    FUZZ_CHECK(p == model.p, "key %d (%d, shift %d): cursor at %lld, expected %lld", step,
               key.code, key.shift, static_cast<long long>(p), static_cast<long long>(model.p));
    FUZZ_CHECK(repaints == (repaint ? 1 : 0), "key %d (%d, shift %d): %d repaints", step,
               key.code, key.shift, repaints);
  }
  return 0;
}
