// TrueType fonts: finding and loading them, cell sizes, drawing in both print modes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "graphics_fixture.h"
#include "greek_only_font.h"
#include "huge_glyph_font.h"
#include "runtime/errors.h"
#include "tests/support/peak_memory.h"

namespace {

constexpr ArgbColor kGrey = 0xFFC8C8C8;
constexpr ArgbColor kBlack = 0xFF000000;
constexpr ArgbColor kBlue = 0xFF0000FF;
constexpr ArgbColor kGreen = 0xFF008000;

// Rows (from the image's top) that hold a pixel other than `background`.
std::pair<int, int> InkRows(ImageHandle image, ArgbColor background) {
  ImageSnapshot s = SnapshotImage(image);
  int first = -1, last = -1;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)] != background) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

TEST_F(GraphicsTest, ArialIsFoundThroughTheSystemFontsFromAnEmptyDirectory) {
  WorkDir dir;
  FontHandle mono = LoadFont("arial.ttf", 24, "MONOSPACE");
  FontHandle plain = LoadFont("arial.ttf", 24);
  ASSERT_GE(mono, 32);
  ASSERT_GE(plain, 32);
  EXPECT_NE(mono, plain);
  EXPECT_EQ(FontHeight(mono), 24);

  Canvas(600, 400);
  SetFont(plain);
  const int w = PrintWidth("W");
  EXPECT_GT(PrintWidth("W"), PrintWidth("i")) << "a proportional font";
  SetFont(mono);
  EXPECT_EQ(FontCellWidth(mono), w) << "every cell takes the advance of W";
  EXPECT_EQ(PrintWidth("iW."), 3 * w);
  // 400 / 24 = 16 text rows; 600 / w columns.
  LocateCursor(16, 600 / w);
  EXPECT_TRUE(Errors().empty());
  LocateCursor(17, 1);
  LocateCursor(1, 600 / w + 1);
  EXPECT_EQ(Errors(), std::vector<int>(2, errors::kIllegalFunctionCall));
}

TEST_F(GraphicsTest, FontsThatCannotBeLoadedGiveMinusOne) {
  WorkDir dir;
  std::ofstream("notafont.ttf") << "This is not a TrueType file, only some text.\n";
  std::ofstream("empty.ttf");
  EXPECT_EQ(LoadFont("notafont.ttf", 24), kNoFont);
  EXPECT_EQ(LoadFont("empty.ttf", 24), kNoFont);
  EXPECT_EQ(LoadFont("nosuchfontfamilyatall.ttf", 24), kNoFont);
  EXPECT_EQ(LoadFont("", 24), kNoFont);
  EXPECT_EQ(LoadFont(".", 24), kNoFont) << "a directory";
  EXPECT_EQ(LoadFont("arial.ttf", 0), kNoFont);
  EXPECT_TRUE(Errors().empty());
}

// A font file cut short opens in FreeType, but its glyphs come out empty: such a file is no
// font, so the programs report a font that did not load instead of drawing blank text.
TEST_F(GraphicsTest, AFontFileCutShortDoesNotLoad) {
  WorkDir dir;
  std::ifstream real("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                     std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100000u);
  std::ofstream("whole.ttf", std::ios::binary) << bytes;
  for (std::size_t kept : {20000, 100000}) {
    std::ofstream("cut.ttf", std::ios::binary | std::ios::trunc) << bytes.substr(0, kept);
    for (int height : {6, 24, 128}) {
      EXPECT_EQ(LoadFont("cut.ttf", height), kNoFont) << kept << " bytes at height " << height;
      EXPECT_EQ(LoadFont("cut.ttf", height, "MONOSPACE"), kNoFont) << kept << " bytes";
    }
    std::remove("cut.ttf");
  }
  const FontHandle whole = LoadFont("whole.ttf", 24);
  ASSERT_GE(whole, 32);
  ImageHandle image = Canvas(100, 30);
  ClearScreen();
  SetFont(whole);
  PrintStringAt(0, 0, "W");
  EXPECT_GT(CountOther(image, 0, 0, 99, 29, kBlack), 20);
  EXPECT_TRUE(Errors().empty());
}

// A font made for another script maps no letter to a glyph of its own: every letter would be
// its missing-glyph shape. Such a font does not load, so the programs report a font that did
// not load; saved as arial.ttf it is found before the system's stand-in.
TEST_F(GraphicsTest, AFontWithoutLatinLettersDoesNotLoad) {
  WorkDir dir;
  std::ofstream("arial.ttf", std::ios::binary)
      .write(reinterpret_cast<const char*>(kGreekOnlyFont), sizeof kGreekOnlyFont);
  for (int height : {6, 24, 128}) {
    EXPECT_EQ(LoadFont("arial.ttf", height), kNoFont) << height;
    EXPECT_EQ(LoadFont("arial.ttf", height, "MONOSPACE"), kNoFont) << height;
  }
  EXPECT_TRUE(Errors().empty());
}

// A font whose outlines reach a thousand ems beyond the em: rendered whole, one glyph at height
// 24 would take a gigabyte. What a glyph costs is bounded by the height asked for, and what is
// drawn of it stays in the text's rows, as with any font.
TEST_F(GraphicsTest, AGlyphFarLargerThanItsEmCostsWhatItsHeightAllows) {
  WorkDir dir;
  std::ofstream("arial.ttf", std::ios::binary)
      .write(reinterpret_cast<const char*>(kHugeGlyphFont), sizeof kHugeGlyphFont);
  for (int height : {6, 24, 45, 128}) {
    ImageHandle image = Canvas(height * 12, height * 3);
    DrawLine(0, 0, height * 12, height * 3, kBlue, LineShape::kFilledBox);
    const PeakMemory peak;
    const FontHandle font = LoadFont("arial.ttf", height, "MONOSPACE");
    ASSERT_GE(font, 32) << height;
    SetFont(font);
    SetPrintMode(kPrintKeepBackground);
    SetColors(kGrey, kBlack);
    PrintStringAt(height * 4, height, "crane");
    // A few glyphs of at most 9 x 128 x 128 bytes each while rendered, 3 x 128 x 128 kept.
    if (PeakMemory::kBoundsHold) {
      EXPECT_LT(peak.GrowthKb(), 1024) << height;
    }
    auto [first, last] = InkRows(image, kBlue);
    EXPECT_EQ(first, height) << height << ": the glyphs fill the text's rows, and no other";
    EXPECT_EQ(last, 2 * height - 1) << height;
    SetDestination(kScreen);
    FreeImage(image);
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GraphicsTest, TextOfHeightHStaysInRowsYToYPlusHMinusOne) {
  // The toolkit loads one file at every height from 6 to 128.
  for (int h = 6; h <= 128; h += 1) {
    FontHandle font = LoadFont("arial.ttf", h);
    ASSERT_GE(font, 32) << h;
    if (h % 17 != 6) continue;  // draw at a spread of heights
    ImageHandle image = Canvas(h * 12, h * 3);
    DrawLine(0, 0, h * 12, h * 3, kBlue, LineShape::kFilledBox);
    SetFont(font);
    SetPrintMode(kPrintKeepBackground);
    SetColors(kGrey, kBlack);
    PrintStringAt(0, h, "\x90gjW|_y(");  // capital E acute, descenders, brackets
    auto [first, last] = InkRows(image, kBlue);
    EXPECT_GE(first, h) << h;
    EXPECT_LE(last, 2 * h - 1) << h;
    EXPECT_GE(last, h + h / 2) << h << ": descenders reach the lower part of the cell";
  }
}

TEST_F(GraphicsTest, TrueTypePrintModes) {
  WorkDir dir;
  FontHandle mono = LoadFont("arial.ttf", 24, "MONOSPACE");
  ASSERT_GE(mono, 32);
  ImageHandle image = Canvas(600, 400);
  DrawLine(0, 0, 599, 399, kBlue, LineShape::kFilledBox);
  SetFont(mono);
  const int w = FontCellWidth(mono);

  // Fill mode: the whole cell (w x 24) in the background colour, the glyph blended on it in
  // the foreground colour, nothing outside the cell.
  SetColors(kBlack, kGreen);
  LocateCursor(2, 17);
  PrintText("A", true);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CountOther(image, 16 * w, 24, 17 * w - 1, 47, kBlue), w * 24) << "cell covered";
  EXPECT_EQ(CountOther(image, 0, 0, 599, 23, kBlue), 0);
  EXPECT_EQ(CountOther(image, 17 * w, 24, 599, 47, kBlue), 0);
  EXPECT_EQ(CountOther(image, 0, 48, 599, 399, kBlue), 0);
  EXPECT_EQ(Pixel(image, 16 * w, 24), kGreen) << "a corner of the cell is background";
  EXPECT_GT(CountOther(image, 16 * w, 24, 17 * w - 1, 47, kGreen), 20) << "the glyph shows";

  // Keep mode: only glyph pixels change; where the glyph covers a pixel fully it is the
  // foreground colour, partly covered pixels lie between foreground and the old pixel.
  SetPrintMode(kPrintKeepBackground);
  SetColors(0xFFFFFFFF, kGreen);
  PrintStringAt(0, 100, "H");
  ImageSnapshot s = SnapshotImage(image);
  int full = 0;
  for (int y = 90; y < 140; ++y)
    for (int x = 0; x < 40; ++x) {
      ArgbColor p = s.pixels[std::size_t(y) * 600 + std::size_t(x)];
      EXPECT_NE(p, kGreen);
      if (p == 0xFFFFFFFF) ++full;
      if (y < 100 || y >= 124) {
        EXPECT_EQ(p, kBlue) << x << "," << y;
      }
    }
  EXPECT_GT(full, 20);

  // Text partly outside the image is clipped at every edge.
  SetPrintMode(kPrintFillBackground);
  PrintStringAt(-7.5, -10, "Wg");
  PrintStringAt(590, 390, "Wg");
  EXPECT_NE(Pixel(image, 0, 0), kBlue);
  EXPECT_NE(Pixel(image, 599, 399), kBlue);
}

TEST_F(GraphicsTest, ScreenshotOfBothFonts) {
  WorkDir dir;
  FontHandle board = LoadFont("arial.ttf", 24, "MONOSPACE");
  ASSERT_GE(board, 32);
  ImageHandle screen = NewImage(600, 400, 32);
  SetScreen(screen);
  SetColors(kGrey, kBlack);
  ClearScreen();
  LocateCursor(8, 1);
  for (const char* line : {"                          The Skinny on Zintra:", "",
                           "                You get 6 tries to guess a 5 letter word.",
                           "   Box \xC9\xCD\xCD\xBB  shades \xB0\xB1\xB2\xDB  cards \x03\x04\x05\x06"}) {
    WrapBeforePrint(line);
    PrintText(line, true);
  }
  SetFont(board);
  const char* guess = "crane";
  const ArgbColor backs[] = {0xFF008000, 0xFFFFFF00, kBlack, 0xFF008000, kBlack};
  for (int j = 0; j < 5; ++j) {
    LocateCursor(2, j + 17);
    SetColors(backs[j] == kBlack ? kGrey : kBlack, backs[j]);
    PrintText(std::string(1, guess[j]), true);
  }
  SetFont(kBuiltinFont);
  SetColors(kGrey, kBlack);
  LocateCursor(24, 6);
  PrintText("You have to click the Tavik app to get focus back into the app.", false);
  std::string path = WriteSnapshot(kScreen, "graphics-screenshot.png");
  EXPECT_NE(CountOther(kScreen, 0, 24, 599, 47, kBlack), 0);
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  (void)screen;
}

}  // namespace
