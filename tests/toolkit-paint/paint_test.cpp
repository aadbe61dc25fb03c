// The painters, checked pixel by pixel on a headless window: edges and focus frames, caption
// and cell positions (halves rounded to the even neighbour), shadows, label alignment, image
// buttons, pictures, text box pages and cursor bar, list box rows and selection bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "program.h"

namespace {

constexpr ArgbColor kBlack = 0xFF000000u;
constexpr ArgbColor kWhite = 0xFFFFFFFFu;
constexpr ArgbColor kGrey = 0xFF888888u;
constexpr ArgbColor kWindowBack = 0xFFA8A8FCu;

// x / 2 rounded to the nearest integer, an exact half to the even neighbour, written out
// independently of the runtime's rounding.
int HalfToEven(int twice) {
  const int down = static_cast<int>(std::floor(twice / 2.0));
  if (twice % 2 == 0) return down;
  return down % 2 == 0 ? down : down + 1;
}

// Corner and edge-midpoint pixels of a control's box: top-left, top-right, bottom-left,
// bottom-right, then top, left, right, bottom.
std::vector<ArgbColor> EdgePixels(const ImageSnapshot& s, int x, int y, int w, int h) {
  return {PixelOf(s, x, y),         PixelOf(s, x + w, y),         PixelOf(s, x, y + h),
          PixelOf(s, x + w, y + h), PixelOf(s, x + w / 2, y),     PixelOf(s, x, y + h / 2),
          PixelOf(s, x + w, y + h / 2), PixelOf(s, x + w / 2, y + h)};
}
const std::vector<ArgbColor> kFocusFrame(8, kWhite);
const std::vector<ArgbColor> kRaised = {kWhite, kBlack, kBlack, kBlack,
                                        kWhite, kWhite, kBlack, kBlack};
const std::vector<ArgbColor> kSunken = {kBlack, kWhite, kWhite, kWhite,
                                        kBlack, kBlack, kWhite, kWhite};

TEST(PaintButton, RaisedEdgesAndFocusFrame) {
  auto run = RunProgram([] {
    OpenTestWindow();
    AddControl(Button, 10, 10, 100, 40, 16, 0, 0, "One");   // first control: focused look
    AddControl(Button, 10, 100, 100, 40, 16, 0, 0, "Two");
  });
  const ImageSnapshot s = run->Screen();
  EXPECT_EQ(EdgePixels(s, 10, 10, 100, 40), kFocusFrame);
  EXPECT_EQ(EdgePixels(s, 10, 100, 100, 40), kRaised);
  EXPECT_EQ(PixelOf(s, 12, 102), Rgb(224, 224, 224));
  EXPECT_EQ(PixelOf(s, 111, 100), kWindowBack);  // the box ends at X + W
}

TEST(PaintControl, RoundsIndexAndFocusHalvesToEvenAndSkipsLabels) {
  bool label_untouched = false;
  auto run = RunProgram([&] {
    OpenTestWindow();
    for (int i = 0; i < 4; ++i) AddControl(Button, 10, 10 + 50 * i, 80, 40, 16, 0, 0, "b");
    const std::int32_t label = AddControl(Label, 200, 10, 80, 40, 16, 0, 0, "A");
    PaintControl(2.5f, 0.6f);   // control 2, focused
    PaintControl(3.5f, 1.5f);   // control 4, focused
    PaintControl(1.0f, 0.4f);   // control 1, unfocused
    PaintControl(3.0f, 1.0f);
    PaintControl(3.0f, -0.5f);  // control 3, unfocused again
    Controls(label).Text = "B";
    Controls(label).BackColor = kBlack;
    const auto before = ScreenGeneration();
    PaintControl(static_cast<float>(label), 1.0f);
    label_untouched = ScreenGeneration() == before;
  });
  const ImageSnapshot s = run->Screen();
  // The top-right corner is White with the focus frame and Black on a raised edge.
  std::vector<ArgbColor> corners;
  for (int i = 0; i < 4; ++i) corners.push_back(PixelOf(s, 90, 10 + 50 * i));
  EXPECT_EQ(corners, (std::vector<ArgbColor>{kBlack, kWhite, kBlack, kWhite}));
  EXPECT_TRUE(label_untouched);
  EXPECT_TRUE(run->Errors().empty());
}

// The mismatches between the screen and an expected picture of a control's text line. The
// expected picture starts as a copy of the screen; the box interior is filled and the text
// (with its shadow, if any) drawn at the given place.
struct TextCheck {
  int at = -1;        // mismatches with the text where it should be
  int shifted = -1;   // mismatches with the text one pixel to the right (must be > 0)
};

TextCheck CheckTextLine(const Control& c, double x1, double x2, ArgbColor fill, int tx, int ty,
                        int shadow) {
  TextCheck out;
  for (int shift = 0; shift <= 1; ++shift) {
    const ImageHandle ref = CopyOfScreen();
    FillExpected(ref, x1, c.Y + 1, x2, c.Y + c.H - 1, fill);
    if (shadow != 0) {
      DrawExpectedText(ref, c.FontHeight, tx + shift + shadow, ty + shadow, c.Text, kBlack);
    }
    DrawExpectedText(ref, c.FontHeight, tx + shift, ty, c.Text, c.ForeColor);
    const int n = CountMismatches(ref, static_cast<int>(x1), c.Y + 1, static_cast<int>(x2),
                                  c.Y + c.H - 1);
    (shift == 0 ? out.at : out.shifted) = n;
    FreeImage(ref);
  }
  return out;
}

TEST(PaintButton, CaptionCentredWithHalvesToEven) {
  std::vector<TextCheck> checks;
  std::vector<int> expected_x;
  auto run = RunProgram([&] {
    OpenTestWindow(600, 300);
    AddControl(Label, 500, 250, 10, 10, 6, 0, 0, "");  // takes the focused look
    // A caption of even width in an odd-width box puts its centre on a half pixel.
    std::string caption;
    SetFont(FontBySize(16));
    for (const char* t : {"Ok", "Go", "Hi", "Test", "Abc", "Zintra", "Check", "Word"}) {
      if (PrintWidth(t) % 2 == 0) {
        caption = t;
        break;
      }
    }
    ASSERT_FALSE(caption.empty());
    const int w = PrintWidth(caption);
    // H - FontHeight = 15: the text row lies on a half pixel too (y + 7.5).
    for (int x : {10, 11}) {
      const std::int32_t i = AddControl(Button, x, 20 + 60 * (x - 10), 101, 31, 16, 0, 0, caption);
      const Control& c = Controls(i);
      const int tx = HalfToEven(2 * c.X + 101 - w);
      const int ty = HalfToEven(2 * c.Y + 15);
      expected_x.push_back(tx);
      checks.push_back(CheckTextLine(c, c.X + 1, c.X + c.W - 1, c.BackColor, tx, ty, 0));
    }
  });
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(expected_x[0] % 2, 0);
  EXPECT_EQ(expected_x[1] % 2, 0);
  for (const TextCheck& t : checks) {
    EXPECT_EQ(t.at, 0);
    EXPECT_GT(t.shifted, 0);
  }
}

TEST(PaintButtonAndLabel, ShadowFromHeight20OnOppositeSides) {
  struct Case {
    std::int32_t kind, font_height, shadow;
  };
  const Case cases[] = {{Button, 19, 0}, {Button, 20, -1}, {Label, 19, 0}, {Label, 20, 1}};
  std::vector<TextCheck> checks;
  auto run = RunProgram([&] {
    OpenTestWindow(600, 400);
    AddControl(Label, 500, 350, 10, 10, 6, 0, 0, "");
    int y = 10;
    for (const Case& k : cases) {
      const std::int32_t i = AddControl(k.kind, 20, y, 200, 40, k.font_height, 0, 999, "Shadow");
      const Control& c = Controls(i);
      SetFont(FontBySize(c.FontHeight));
      const int tx = RoundToInteger(c.X + (c.W - PrintWidth(c.Text)) * 0.5);
      const int ty = RoundToInteger(c.Y + (c.H - c.FontHeight) * 0.5);
      checks.push_back(CheckTextLine(c, c.X + 1, c.X + c.W - 1, c.BackColor, tx, ty, k.shadow));
      y += 60;
    }
  });
  ASSERT_EQ(checks.size(), 4u);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    EXPECT_EQ(checks[i].at, 0) << "case " << i;
    EXPECT_GT(checks[i].shifted, 0) << "case " << i;
  }
}

TEST(PaintLabel, AlignmentByCursor) {
  std::vector<TextCheck> checks;
  std::vector<int> xs;
  int width = 0;
  auto run = RunProgram([&] {
    OpenTestWindow(600, 400);
    int y = 10;
    for (std::int32_t cursor : {1, 2, 3}) {
      const std::int32_t i = AddControl(Label, 100, y, 200, 30, 16, 0, 888, "Left");
      Controls(i).Cursor = cursor;
      PaintLabel(i);
      const Control& c = Controls(i);
      SetFont(FontBySize(16));
      width = PrintWidth(c.Text);
      const int tx = cursor == 1 ? 104 : cursor == 2 ? 100 + 200 - 4 - width : 0;
      xs.push_back(tx);
      // A label's text may stand outside its box (alignment 3 prints at the window's left
      // edge): compare the whole width of its rows, with the window background outside.
      const ImageHandle ref = CopyOfScreen();
      FillExpected(ref, 0, c.Y, 599, c.Y + c.H, kWindowBack);
      FillExpected(ref, c.X, c.Y, c.X + c.W, c.Y + c.H, c.BackColor);
      DrawExpectedText(ref, 16, tx, c.Y + 7, c.Text, c.ForeColor);
      TextCheck t;
      t.at = CountMismatches(ref, 0, c.Y, 599, c.Y + c.H);
      FreeImage(ref);
      checks.push_back(t);
      y += 50;
    }
  });
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(xs[0], 104);
  EXPECT_EQ(xs[2], 0);
  for (const TextCheck& t : checks) EXPECT_EQ(t.at, 0);
}

TEST(PaintButton, ImageFromAPngFileAndTextFallbacks) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("toolkit-paint-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // 8 by 8: left half opaque red, right half fully transparent.
  ImageSnapshot png;
  png.width = 8;
  png.height = 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) png.pixels.push_back(x < 4 ? 0xFFFF0000u : 0x00000000u);
  }
  const std::string good = (dir / "half.png").string();
  ASSERT_TRUE(headless::WritePng(png, good));
  const std::string broken = (dir / "broken.png").string();
  std::ofstream(broken) << "this is not an image";

  std::int32_t page_good = 0, page_broken = 0, page_missing = 99;
  auto run = RunProgram([&] {
    OpenTestWindow();
    AddControl(Label, 300, 250, 10, 10, 6, 0, 0, "");
    page_good = Controls(AddControl(Button, 50, 50, 15, 15, 12, 0, 0, "<" + good)).Page;
    page_broken = Controls(AddControl(Button, 50, 100, 200, 30, 12, 0, 0, "<" + broken)).Page;
    page_missing = Controls(AddControl(Label, 50, 150, 200, 30, 12, 0, 888, "<" + good + "x")).Page;
  });
  fs::remove_all(dir);
  EXPECT_LT(page_good, -1);
  EXPECT_EQ(page_broken, -1);
  EXPECT_EQ(page_missing, 0);
  EXPECT_TRUE(run->Errors().empty());

  const ImageSnapshot s = run->Screen();
  // Stretched 2:1 onto the 16 by 16 box; the transparent half keeps the window background.
  EXPECT_EQ(PixelOf(s, 53, 58), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(s, 56, 58), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(s, 60, 58), kWindowBack);
  EXPECT_EQ(EdgePixels(s, 50, 50, 15, 15), kRaised);  // the edges go over the image
  // A file that does not decode and a file that does not exist: plain controls whose caption
  // is the whole text, "<" included.
  EXPECT_EQ(PixelOf(s, 52, 102), Rgb(224, 224, 224));
  EXPECT_EQ(PixelOf(s, 52, 152), Rgb(224, 224, 224));
  auto has_ink = [&](int y1, ArgbColor fill) {
    for (int y = y1; y < y1 + 30; ++y) {
      for (int x = 51; x < 250; ++x) {
        if (PixelOf(s, x, y) != fill) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(has_ink(101, Rgb(224, 224, 224)));
  EXPECT_TRUE(has_ink(151, Rgb(224, 224, 224)));
}

TEST(PaintPicture, CaptionStripAndFrames) {
  auto run = RunProgram([] {
    OpenTestWindow();
    AddControl(Picture, 100, 20, 100, 60, 16, 0, 0, "Cap");  // first control: focused
    AddControl(Picture, 100, 120, 100, 60, 16, 800, 888, "");
  });
  EXPECT_TRUE(run->Errors().empty());
  const ImageSnapshot s = run->Screen();
  const ArgbColor strip = Rgb(0, 112, 0), caption = Rgb(140, 252, 0);
  EXPECT_EQ(EdgePixels(s, 100, 20, 100, 60), kFocusFrame);
  EXPECT_EQ(PixelOf(s, 150, 40), kBlack);  // the image above the strip
  // The strip is the image's bottom FontHeight + 2 rows (42 to 59), stretched by one pixel.
  EXPECT_EQ(PixelOf(s, 102, 20 + 38), kBlack);
  EXPECT_EQ(PixelOf(s, 102, 20 + 46), strip);
  EXPECT_EQ(PixelOf(s, 102, 20 + 59), strip);
  // The caption's ink is centred across the picture, inside the strip.
  int left = 1000, right = -1, top = 1000;
  for (int y = 21; y < 80; ++y) {
    for (int x = 101; x < 200; ++x) {
      const ArgbColor p = PixelOf(s, x, y);
      if (p != strip && p != kBlack) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
      }
    }
  }
  ASSERT_GE(right, left);
  EXPECT_NEAR((left + right) / 2.0, 150.0, 3.0);
  EXPECT_GE(top, 20 + 42);
  bool caption_colour = false;
  for (int x = left; x <= right; ++x) {
    for (int y = top; y < 80; ++y) caption_colour = caption_colour || PixelOf(s, x, y) == caption;
  }
  EXPECT_TRUE(caption_colour);
  // Without a caption only the frame is drawn; the image stays off the screen.
  EXPECT_EQ(EdgePixels(s, 100, 120, 100, 60), std::vector<ArgbColor>(8, kBlack));
  EXPECT_EQ(PixelOf(s, 150, 150), kWindowBack);
}

// ---- Text boxes -----------------------------------------------------------------------------

// The guess-box geometry: X 20, Y 20, W 300, H 90, FontHeight 45: cells of 29 from column 24,
// the text row at 42 (42.5 to even), the cursor bar from row 23 to row 107.
TEST(PaintTextBox, FocusedEmptyBoxShowsTheThreeColumnBar) {
  auto run = RunProgram([] {
    OpenTestWindow();
    AddControl(TextBox, 20, 20, 300, 90, 45, 0, 0, "");
    AddControl(TextBox, 20, 150, 300, 90, 45, 0, 0, "");
  });
  const ImageSnapshot s = run->Screen();
  const ArgbColor back = Rgb(56, 56, 140);
  EXPECT_EQ(EdgePixels(s, 20, 20, 300, 90), kFocusFrame);
  for (int y : {23, 60, 107}) {
    EXPECT_EQ(PixelOf(s, 23, y), kBlack) << y;
    EXPECT_EQ(PixelOf(s, 24, y), kGrey) << y;
    EXPECT_EQ(PixelOf(s, 25, y), kWhite) << y;
  }
  EXPECT_EQ(PixelOf(s, 24, 22), back);
  EXPECT_EQ(PixelOf(s, 24, 108), back);
  EXPECT_EQ(PixelOf(s, 26, 60), back);
  // Unfocused: sunken edges and no bar.
  EXPECT_EQ(EdgePixels(s, 20, 150, 300, 90), kSunken);
  EXPECT_EQ(PixelOf(s, 24, 190), back);
}

struct BoxCheck {
  int at = -1;
  int shifted = -1;
  int greys = -1;
  std::int32_t last_pos = 0;
};

// Repaints text box i unfocused with the given text and page, and compares its interior with
// the expected characters: the text positions of the page up to LastPos, each centred in its
// cell with halves to even.
BoxCheck CheckCells(std::int32_t i, const std::string& text, std::int32_t page,
                    std::int32_t cursor, std::int32_t focus) {
  Control& c = Controls(i);
  c.Text = text;
  c.Page = page;
  c.Cursor = cursor;
  c.LastPos = 1;  // stale on purpose: the paint brings it up to date
  PaintTextBox(i, focus);
  BoxCheck out;
  out.last_pos = c.LastPos;
  SetFont(FontBySize(c.FontHeight));
  for (int shift = 0; shift <= 1; ++shift) {
    const ImageHandle ref = CopyOfScreen();
    FillExpected(ref, c.X + 1, c.Y + 1, c.X + c.W - 1, c.Y + c.H - 1, c.BackColor);
    for (int j = 1; j <= c.PageSize; ++j) {
      const int q = (page - 1) * c.PageSize + j;
      if (q > static_cast<int>(text.size())) break;
      const std::string ch = text.substr(q - 1, 1);
      const int x = c.X + 4 + (j - 1) * c.CharSpan + HalfToEven(c.CharSpan - PrintWidth(ch));
      DrawExpectedText(ref, c.FontHeight, x + shift, HalfToEven(2 * c.Y + c.H - c.FontHeight),
                       ch, c.ForeColor);
    }
    const int n = CountMismatches(ref, c.X + 1, c.Y + 1, c.X + c.W - 1, c.Y + c.H - 1);
    (shift == 0 ? out.at : out.shifted) = n;
    FreeImage(ref);
  }
  const ImageSnapshot s = SnapshotImage(kScreen);
  out.greys = 0;
  for (int y = c.Y; y <= c.Y + c.H; ++y) {
    for (int x = c.X; x <= c.X + c.W; ++x) out.greys += PixelOf(s, x, y) == kGrey;
  }
  return out;
}

TEST(PaintTextBox, CellsPagesAndCursorBar) {
  std::vector<BoxCheck> checks;
  std::string odd_down, odd_up;  // characters whose centring offset ends in .5
  auto run = RunProgram([&] {
    OpenTestWindow();
    AddControl(Label, 300, 250, 10, 10, 6, 0, 0, "");
    const std::int32_t i = AddControl(TextBox, 20, 20, 300, 90, 45, 0, 0, "");
    SetFont(FontBySize(45));
    for (char ch = '!'; ch <= '~'; ++ch) {
      const int diff = 29 - PrintWidth(std::string(1, ch));
      if (diff % 2 == 0) continue;
      const int down = static_cast<int>(std::floor(diff / 2.0));
      std::string& slot = down % 2 == 0 ? odd_down : odd_up;
      if (slot.empty()) slot = std::string(1, ch);
    }
    // One page with both kinds of half offsets.
    checks.push_back(CheckCells(i, "W" + odd_down + odd_up + "i", 1, 1, 0));
    // A text longer than one page, on its second page: only K, L and M show.
    checks.push_back(CheckCells(i, "ABCDEFGHIJKLM", 2, 1, 0));
    // Exactly one page of text, focused, on page 2: no characters, the bar in cell 1.
    checks.push_back(CheckCells(i, "ABCDEFGHIJ", 2, 1, -1));
    // Cursor behind LastPos, and cursor PageSize + 1: no bar although focused.
    checks.push_back(CheckCells(i, "AB", 1, 5, -1));
    checks.push_back(CheckCells(i, "ABCDEFGHIJKLMNO", 1, 11, -1));
    // Page beyond the end of the text: nothing at all.
    checks.push_back(CheckCells(i, "AB", 3, 1, -1));
  });
  EXPECT_TRUE(run->Errors().empty());
  ASSERT_EQ(checks.size(), 6u);
  EXPECT_FALSE(odd_down.empty());
  EXPECT_FALSE(odd_up.empty());
  const std::int32_t last_pos[] = {5, 14, 11, 3, 16, 3};
  for (std::size_t k = 0; k < checks.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(checks[k].last_pos, last_pos[k]);
    if (k == 2) {
      EXPECT_EQ(checks[k].greys, 107 - 23 + 1);  // one grey column of the bar, cell 1
    } else {
      EXPECT_EQ(checks[k].at, 0);
      EXPECT_EQ(checks[k].greys, 0);
    }
    if (k < 2) {
      EXPECT_GT(checks[k].shifted, 0);
    }
  }
}

// ---- List boxes -----------------------------------------------------------------------------

// The mismatches between an unfocused list box (and 19 columns right of it) and its expected
// picture: the fill, the bar of the Cursor row, and each shown row's bytes centred in cells
// of the given width; `shift` moves the expected text one pixel right.
int ListRowMismatches(const Control& c, int cell, const std::vector<std::string>& rows,
                      int shift) {
  SetFont(FontBySize(c.FontHeight));
  const ImageHandle ref = CopyOfScreen();
  FillExpected(ref, c.X + 1, c.Y + 1, c.X + c.W - 1, c.Y + c.H - 1, c.BackColor);
  FillExpected(ref, c.X + c.W, c.Y, c.X + c.W, c.Y + c.H, kWhite);
  FillExpected(ref, c.X + c.W + 1, c.Y, c.X + c.W + 19, c.Y + c.H, kWindowBack);
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
    const int y = c.Y + c.FontHeight * r;
    ArgbColor ink = c.ForeColor;
    if (r == c.Cursor) {
      FillExpected(ref, c.X + 1, y, c.X + c.W - 1, y + c.FontHeight, c.ForeColor);
      ink = c.BackColor;
    }
    for (int j = 1; j <= static_cast<int>(rows[r - 1].size()); ++j) {
      const std::string b = rows[r - 1].substr(j - 1, 1);
      const int x = c.X + 4 + (j - 1) * cell + HalfToEven(cell - PrintWidth(b));
      DrawExpectedText(ref, c.FontHeight, x + shift, y, b, ink);
    }
  }
  const int n = CountMismatches(ref, c.X + 1, c.Y + 1, c.X + c.W + 19, c.Y + c.H - 1);
  FreeImage(ref);
  return n;
}

TEST(PaintListBox, RowsSelectionBarAndCells) {
  const ArgbColor fore = Rgb(224, 224, 252), back = Rgb(84, 84, 168);
  const std::string long_item = "abcdefghijklmnopqrst";  // 20 bytes, 15 cells shown
  std::vector<int> mismatches, shifted;
  ImageSnapshot page2;
  std::int32_t last_pos = 0;
  std::vector<std::string> selected;
  auto run = RunProgram([&] {
    OpenTestWindow(500, 400);
    AddControl(ListBox, 320, 20, 100, 100, 20, 0, 0, "");  // focused, empty: one empty item
    // Height 10: cells of 6 (6.5 to even), 18 cells across, 8 rows; the selected row's text
    // is drawn in the fill colour on the bar.
    const std::int32_t k = AddControl(ListBox, 100, 220, 120, 100, 10, 0, 0,
                                      "The quick brown fox jumps~over~the lazy dog");
    Controls(k).Cursor = 3;
    PaintListBox(k, 0);
    // Height 20: cells of 13, 15 cells across, 5 rows; the bar on the empty item of row 2.
    const std::int32_t i = AddControl(ListBox, 100, 40, 200, 150, 20, 0, 0,
                                      long_item + "~~c~d~e~f~g");
    Control& c = Controls(i);
    c.Cursor = 2;
    PaintListBox(i, 0);
    last_pos = c.LastPos;
    for (int shift = 0; shift <= 1; ++shift) {
      (shift == 0 ? mismatches : shifted)
          .push_back(ListRowMismatches(c, 13, {long_item.substr(0, 15), "", "c", "d", "e"}, shift));
      (shift == 0 ? mismatches : shifted)
          .push_back(ListRowMismatches(Controls(k), 6, {"The quick brown fo", "over", "the lazy dog"},
                                       shift));
    }

    selected.push_back(SelectedItem(i));  // page 1, row 2: the empty item
    c.Cursor = 3;
    selected.push_back(SelectedItem(i));
    c.Page = 2;
    c.Cursor = 2;
    selected.push_back(SelectedItem(i));
    c.Cursor = 4;  // item 9 of 7: past the last item
    PaintListBox(i, 0);
    page2 = SnapshotImage(kScreen);
    selected.push_back(SelectedItem(i));  // error 9, then the first item
  });
  EXPECT_EQ(last_pos, 7);
  EXPECT_EQ(mismatches, (std::vector<int>{0, 0}));
  ASSERT_EQ(shifted.size(), 2u);
  EXPECT_GT(shifted[0], 0);
  EXPECT_GT(shifted[1], 0);
  EXPECT_EQ(selected, (std::vector<std::string>{"", "c", "g", long_item}));
  ASSERT_EQ(run->Errors().size(), 1u);
  EXPECT_EQ(run->Errors()[0].code, 9);

  const ImageSnapshot first = run->Screen();
  // The focused empty list box: White outline, the bar on row 1 with no text.
  EXPECT_EQ(EdgePixels(first, 320, 20, 100, 100), kFocusFrame);
  EXPECT_EQ(PixelOf(first, 321, 40), fore);
  EXPECT_EQ(PixelOf(first, 419, 60), fore);
  EXPECT_EQ(PixelOf(first, 321, 39), back);
  EXPECT_EQ(PixelOf(first, 321, 61), back);

  // Page 2: f and g on rows 1 and 2, rows 3 to 5 plain fill, no bar anywhere; sunken edges.
  EXPECT_EQ(EdgePixels(page2, 100, 40, 200, 150), kSunken);
  int bar_pixels = 0, ink_below = 0, ink_rows = 0;
  for (int y = 41; y < 190; ++y) {
    for (int x = 101; x < 300; ++x) {
      const ArgbColor p = PixelOf(page2, x, y);
      bar_pixels += p == fore && x > 200;
      if (p != back) (y >= 100 ? ink_below : ink_rows) += 1;
    }
  }
  EXPECT_EQ(bar_pixels, 0);
  EXPECT_EQ(ink_below, 0);
  EXPECT_GT(ink_rows, 0);
}

TEST(PaintListBox, NoRowsWhenPageSizeIsBelowOne) {
  std::int32_t last_pos = 0;
  int inside = -1;
  auto run = RunProgram([&] {
    OpenTestWindow();
    AddControl(Label, 300, 250, 10, 10, 6, 0, 0, "");
    const std::int32_t i = AddControl(ListBox, 20, 20, 200, 100, 20, 0, 0, "a~b");
    Controls(i).PageSize = 0;
    Controls(i).Text = "a~b~c";
    PaintListBox(i, 0);
    last_pos = Controls(i).LastPos;
    const ImageSnapshot s = SnapshotImage(kScreen);
    inside = 0;
    for (int y = 21; y < 120; ++y) {
      for (int x = 21; x < 220; ++x) inside += PixelOf(s, x, y) != Controls(i).BackColor;
    }
  });
  EXPECT_EQ(last_pos, 3);
  EXPECT_EQ(inside, 0);
}

// Indices outside the control array raise error 9 and the painters go on with element 0.
TEST(Painters, IndexOutsideTheControlsRaisesError9AndGoesOn) {
  bool finished = false;
  auto run = RunProgram([&] {
    OpenTestWindow();
    AddControl(Button, 10, 10, 80, 30, 16, 0, 0, "ok");
    PaintButton(2, 0);
    PaintLabel(-1);
    PaintPicture(7, 0);
    PaintControl(99.0f, 0.0f);
    finished = true;
  });
  EXPECT_TRUE(finished);
  EXPECT_EQ(run->ExitStatus(), 0);
  ASSERT_FALSE(run->Errors().empty());
  for (const auto& e : run->Errors()) EXPECT_EQ(e.code, 9);
}

}  // namespace
