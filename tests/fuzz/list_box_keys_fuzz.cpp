// List box navigation on sequences of key hits, painted in a real window.
//
// Input: font height, box height (tall enough for rows of a font height the window has) and
// width, the item text and a number of extra empty items, then key hits (see NextKey). A list box made by AddControl selects its first item and every
// key must keep the selection on an item: Page >= 1, 1 <= Cursor <= PageSize and
// 1 <= p <= LastPos, with p = (Page - 1) * PageSize + Cursor and LastPos the number of items.
// Beside the fields, a plain model of the selected position follows every key, and each key
// repaints (one presented frame) exactly when it should: never for a key it ignores, always for
// Home and End, and otherwise when the selection moved.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/toolkit_window.h"

namespace {

KeyHitCode NextKey(ByteReader& in) {
  switch (in.Next() % 8) {
    case 0: return keys::kUp;
    case 1: return keys::kDown;
    case 2: return keys::kHome;
    case 3: return keys::kEnd;
    case 4: return keys::kPageUp;
    case 5: return keys::kPageDown;
    case 6: return -(in.Next() | in.Next() << 8);  // a release, or 0
    default: return in.Next() | in.Next() << 8;    // any other code
  }
}

// The model: the selected item, moved by a key as the player sees it.
struct Model {
  std::int64_t p = 1;
  std::int64_t page_size = 1;
  std::int64_t items = 1;

  std::int64_t Page() const { return (p - 1) / page_size + 1; }

  // Applies the key; true when the list box must be repainted.
  bool Apply(KeyHitCode key) {
    const std::int64_t before = p;
    switch (key) {
      case keys::kUp:
        if (p > 1) --p;
        return p != before;
      case keys::kDown:
        if (p < items) ++p;
        return p != before;
      case keys::kHome:
        p = 1;
        return true;
      case keys::kEnd:
        p = items;
        return true;
      case keys::kPageUp:
        if (Page() > 1) p -= page_size;
        return p != before;
      case keys::kPageDown:
        if (Page() * page_size < items) p = std::min(p + page_size, items);
        return p != before;
      default:
        return false;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OpenFuzzWindow(320, 240);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in{data, size};
  const std::int32_t font_height = 6 + in.Next() % 35;
  const std::int32_t height = 18 + in.Next();  // three rows of the smallest font
  const std::int32_t width = in.Next();
  const std::size_t length = in.Next();
  const std::size_t extra_items = in.Next();
  std::string items;
  while (items.size() < length && in.More()) items += static_cast<char>(in.Next());
  items += std::string(extra_items, '~');
  const std::int64_t item_count = std::count(items.begin(), items.end(), '~') + 1;

  RecordingBackend& backend = FuzzBackend();
  backend.errors.clear();
  ClearControls();
  const std::int32_t index =
      AddControl(ListBox, 2, 2, width, height, font_height, 0, 0, items);
  const Control& list = Controls(index);
  FUZZ_CHECK(backend.errors.empty(), "adding the list box raised error %d",
             backend.errors.front());
  FUZZ_CHECK(list.LastPos == item_count, "LastPos %d for %lld items", list.LastPos,
             static_cast<long long>(item_count));

  Model model{1, list.PageSize, item_count};
  for (int step = 1; in.More(); ++step) {
    const KeyHitCode key = NextKey(in);
    MarkScreen();
    const int presents = backend.presents;
    ListBoxKey(index, key);
    const int repaints = backend.presents - presents;
    FUZZ_CHECK(backend.errors.empty(), "key %d raised error %d", step, backend.errors.front());
    FUZZ_CHECK(list.LastPos == item_count, "key %d (%d): LastPos %d for %lld items", step, key,
               list.LastPos, static_cast<long long>(item_count));
    FUZZ_CHECK(repaints <= 1, "key %d (%d) repainted %d times", step, key, repaints);
    if (list.PageSize < 1) continue;  // a list box without rows has no selection to keep

    const bool repaint = model.Apply(key);
    const std::int64_t p = (std::int64_t(list.Page) - 1) * list.PageSize + list.Cursor;
    FUZZ_CHECK(list.Page >= 1 && list.Cursor >= 1 && list.Cursor <= list.PageSize && p >= 1 &&
                   p <= list.LastPos,
               "key %d (%d) left the selection off the items: page %d, cursor %d, page size "
               "%d, items %d",
               step, key, list.Page, list.Cursor, list.PageSize, list.LastPos);
    FUZZ_CHECK(p == model.p, "key %d (%d): selection at %lld, expected %lld", step, key,
               static_cast<long long>(p), static_cast<long long>(model.p));
    FUZZ_CHECK(repaints == (repaint ? 1 : 0), "key %d (%d): %d repaints", step, key, repaints);
  }
  return 0;
}
