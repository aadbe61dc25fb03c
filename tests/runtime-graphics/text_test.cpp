// Text in the built-in 8 by 16 font: cells, the cursor, wrapping, scrolling, control bytes and
// the two print modes.
#include <functional>
#include <random>
#include <utility>

#include "graphics_fixture.h"
#include "runtime/errors.h"
#include "runtime/program_end.h"

namespace {

constexpr ArgbColor kGrey = 0xFFC8C8C8;
constexpr ArgbColor kBlack = 0xFF000000;
constexpr ArgbColor kBlue = 0xFF0000FF;

using Cell = std::vector<ArgbColor>;

// The 8 x 16 pixels of a text cell of an image.
Cell CellAt(ImageHandle image, int row, int column) {
  ImageSnapshot s = SnapshotImage(image);
  Cell cell;
  for (int y = (row - 1) * 16; y < row * 16; ++y)
    for (int x = (column - 1) * 8; x < column * 8; ++x)
      cell.push_back(s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)]);
  return cell;
}

// How a byte looks printed in grey on black in the fill mode.
Cell Glyph(char c) {
  ImageHandle keep = GetDestination();
  ImageHandle image = NewImage(8, 16, 32);
  SetDestination(image);
  SetColors(kGrey, kBlack);
  PrintStringAt(0, 0, std::string(1, c));
  Cell cell = CellAt(image, 1, 1);
  SetDestination(keep);
  FreeImage(image);
  return cell;
}

class TextTest : public GraphicsTest {
 protected:
  // A 600 x 400 screen, grey on black, as the clipboard game sets it up.
  ImageHandle Terminal() {
    ImageHandle screen = NewImage(600, 400, 32);
    SetScreen(screen);
    SetDestination(kScreen);
    SetColors(kGrey, kBlack);
    ClearScreen();
    return screen;
  }
};

TEST_F(TextTest, GlyphsFollowCodePage437) {
  // Block and line characters have fixed shapes in the VGA font: rows of 8 pixels as bits.
  struct Case {
    unsigned char byte;
    std::vector<unsigned> rows;
  };
  const std::vector<Case> cases = {
      {0xDB, std::vector<unsigned>(16, 0xFF)},                                      // full block
      {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // upper half
      {0xDD, std::vector<unsigned>(16, 0xF0)},                                      // left half
      {0xB3, std::vector<unsigned>(16, 0x18)},                                      // vertical line
      {0xBA, std::vector<unsigned>(16, 0x36)},                                      // double line
      {' ', std::vector<unsigned>(16, 0)},
      {'A', {0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Cell cell = Glyph(char(c.byte));
    std::vector<unsigned> rows;
    for (int y = 0; y < 16; ++y) {
      unsigned bits = 0;
      for (int x = 0; x < 8; ++x) bits = bits << 1 | (cell[std::size_t(y * 8 + x)] == kGrey ? 1 : 0);
      rows.push_back(bits);
    }
    EXPECT_EQ(rows, c.rows) << "byte " << int(c.byte);
  }
  // The pictures of low bytes are glyphs too, all different from the blank.
  for (char c : {'\x01', '\x03', '\x0D', '\x1C', '\x7F'}) EXPECT_NE(Glyph(c), Glyph(' ')) << int(c);
  // Double-line box pieces and the four triangles have shapes of their own, not those of their
  // single-line or arrow neighbours.
  for (auto [own, neighbour] : std::vector<std::pair<unsigned char, unsigned char>>{
           {0xC9, 0xDA}, {0xCD, 0xC4}, {0xBC, 0xD9}, {0xCE, 0xC5},  // corners, lines, crossing
           {0x10, 0x1A}, {0x11, 0x1B}, {0x1E, 0x18}, {0x1F, 0x19}}) {  // triangles and arrows
    EXPECT_NE(Glyph(char(own)), Glyph(char(neighbour))) << int(own);
  }
}

TEST_F(TextTest, PrintModesFillTheCellOrKeepTheBackground) {
  ImageHandle image = Canvas(16, 16);
  DrawLine(0, 0, 15, 15, kBlue, LineShape::kFilledBox);
  SetColors(kGrey, kBlack);
  PrintText("A", false);
  Cell filled = CellAt(image, 1, 1);
  EXPECT_EQ(filled, Glyph('A'));

  SetPrintMode(kPrintKeepBackground);
  LocateCursor(1, 2);
  PrintText("A", false);
  Cell kept = CellAt(image, 1, 2);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i], filled[i] == kGrey ? kGrey : kBlue) << i;
  }
  SetPrintMode(7);
  EXPECT_EQ(Errors(), std::vector<int>{errors::kIllegalFunctionCall});
}

TEST_F(TextTest, CursorCellsOfA600By400Screen) {
  ImageHandle screen = Terminal();
  LocateCursor(25, 75);  // the last text row can be located
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 75);
  PrintText("Z", false);
  EXPECT_EQ(CellAt(screen, 25, 75), Glyph('Z'));
  EXPECT_EQ(Pixel(screen, 599, 399), kBlack);
  for (auto [row, column] : std::vector<std::pair<int, int>>{{0, 1}, {26, 1}, {1, 0}, {1, 76}}) {
    LocateCursor(row, column);
  }
  EXPECT_EQ(Errors(), std::vector<int>(4, errors::kIllegalFunctionCall));
  EXPECT_EQ(CursorRow(), 25) << "a refused move leaves the cursor";
  ClearScreen();
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(TextTest, LongTextWrapsAndALineEndOnRow24Scrolls) {
  ImageHandle screen = Terminal();
  LocateCursor(1, 1);
  PrintText("top", true);
  LocateCursor(2, 1);
  PrintText("second", false);
  LocateCursor(25, 1);
  PrintText("bottom", false);
  LocateCursor(23, 70);
  PrintText("0123456789", false);  // six fit on row 23; the rest wraps to row 24
  EXPECT_EQ(CellAt(screen, 23, 75), Glyph('5'));
  EXPECT_EQ(CellAt(screen, 24, 1), Glyph('6'));
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 5);

  PrintText("", true);  // a line end on row 24 scrolls rows 1 to 24 up by one row
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CellAt(screen, 1, 1), Glyph('s')) << "row 2 moved to row 1";
  EXPECT_EQ(CellAt(screen, 22, 75), Glyph('5'));
  EXPECT_EQ(CellAt(screen, 23, 1), Glyph('6'));
  EXPECT_EQ(CountOther(screen, 0, 23 * 16, 599, 24 * 16 - 1, kBlack), 0) << "row 24 cleared";
  EXPECT_EQ(CellAt(screen, 25, 1), Glyph('b')) << "row 25 does not scroll";

  // A line end on row 25 does not scroll either.
  LocateCursor(25, 10);
  PrintText("x", true);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CellAt(screen, 1, 1), Glyph('s'));
}

TEST_F(TextTest, TextEndingAtTheRightEdgeKeepsItsRow) {
  ImageHandle screen = Terminal();
  LocateCursor(5, 71);
  PrintText("abcde", false);
  EXPECT_EQ(CursorRow(), 5);
  PrintText("", true);  // one line end: one row down, not two
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 1);

  LocateCursor(7, 71);
  PrintText("abcde", false);
  PrintText("f", false);  // the next character goes to the next row
  EXPECT_EQ(CellAt(screen, 8, 1), Glyph('f'));
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_EQ(CursorColumn(), 2);
}

TEST_F(TextTest, WrapBeforePrintMovesTextThatWouldPassTheEdge) {
  Terminal();
  struct Case {
    int column;
    std::size_t length;
    int row_after, column_after;
  };
  // From column 13 there is room for 63 characters.
  const std::vector<Case> cases = {
      {13, 63, 4, 13}, {13, 64, 5, 1}, {1, 200, 4, 1}, {13, 0, 4, 13}, {75, 1, 4, 75}, {75, 2, 5, 1}};
  for (const Case& c : cases) {
    LocateCursor(4, c.column);
    WrapBeforePrint(std::string(c.length, 'x'));
    EXPECT_EQ(CursorRow(), c.row_after) << c.column << " " << c.length;
    EXPECT_EQ(CursorColumn(), c.column_after) << c.column << " " << c.length;
  }
}

TEST_F(TextTest, ControlBytesMoveTheCursorInsteadOfDrawing) {
  struct Case {
    const char* name;
    std::string bytes;
    int row, column;  // where the cursor starts
    int row_after, column_after;
  };
  const std::vector<Case> cases = {
      {"bell", "\x07", 5, 10, 5, 10},
      {"tab", "\x09", 5, 10, 5, 17},
      {"tab on a stop", "\x09", 5, 9, 5, 17},
      {"line feed", "\x0A", 5, 10, 6, 1},
      {"home", "\x0B", 5, 10, 1, 1},
      {"carriage return", "\x0D", 5, 10, 6, 1},
      {"right", "\x1C\x1C", 5, 10, 5, 12},
      {"left", "\x1D", 5, 10, 5, 9},
      {"left at column 1", "\x1D", 5, 1, 5, 1},
      {"up", "\x1E", 5, 10, 4, 10},
      {"down", "\x1F", 5, 10, 6, 10},
      {"up at row 1", "\x1E", 1, 10, 1, 10},
  };
  for (const Case& c : cases) {
    ImageHandle screen = Terminal();
    DrawLine(0, 0, 599, 399, kBlue, LineShape::kFilledBox);
    LocateCursor(c.row, c.column);
    PrintText(c.bytes, false);
    EXPECT_EQ(CursorRow(), c.row_after) << c.name;
    EXPECT_EQ(CursorColumn(), c.column_after) << c.name;
    EXPECT_EQ(CountOther(screen, 0, 0, 599, 399, kBlue), 0) << c.name << " drew something";
  }
  EXPECT_EQ(Tones(), 1) << "the bell beeps";

  // Between characters: "A", two steps right, "B".
  ImageHandle screen = Terminal();
  PrintText("A\x1C\x1C" "B", false);
  EXPECT_EQ(CellAt(screen, 1, 1), Glyph('A'));
  EXPECT_EQ(CellAt(screen, 1, 4), Glyph('B'));
  EXPECT_EQ(CountOther(screen, 8, 0, 23, 15, kBlack), 0);

  // Form feed clears the image and homes the cursor.
  LocateCursor(3, 3);
  PrintText("\x0C", false);
  EXPECT_EQ(CountOther(screen, 0, 0, 599, 399, kBlack), 0);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

// A text printed at once must leave the image and the cursor exactly as printing it one byte at
// a time does, however often it scrolls: line ends past the bottom of the text area, wrapping,
// every control byte (bells and form feeds included), both print modes with a translucent
// colour over a patterned image, both kinds of font, and images of one and two text rows.
TEST_F(TextTest, TextPrintedAtOnceEndsAsWhenPrintedByteByByte) {
  WorkDir dir;
  const FontHandle proportional = LoadFont("arial.ttf", 24);
  const FontHandle monospace = LoadFont("arial.ttf", 24, "MONOSPACE");
  ASSERT_GE(proportional, 32);
  ASSERT_GE(monospace, 32);
  struct Case {
    const char* name;
    FontHandle font;
    std::int32_t mode;
    ArgbColor fore, back;
    int width, height;
  };
  const Case cases[] = {
      {"built-in, fill", kBuiltinFont, kPrintFillBackground, kGrey, kBlack, 600, 400},
      {"built-in, keep, translucent", kBuiltinFont, kPrintKeepBackground, 0x80C8C8C8, 0x40102030,
       600, 400},
      {"proportional, keep", proportional, kPrintKeepBackground, 0xA0FFFFFF, kBlack, 300, 200},
      {"monospace, fill, translucent", monospace, kPrintFillBackground, kGrey, 0x80000080, 200,
       100},
      {"one text row", kBuiltinFont, kPrintFillBackground, kGrey, kBlack, 40, 20},
      {"two text rows", kBuiltinFont, kPrintFillBackground, kGrey, kBlack, 40, 35},
  };
  std::mt19937 random(20240611);
  auto text_of = [&](std::size_t length, bool bells_and_form_feeds) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      const unsigned pick = random() % 1000;
      if (pick < 750) {
        text += char(32 + random() % 96);
      } else if (pick < 860) {
        text += "\r\n\n\r"[random() % 4];
      } else if (pick < 920) {
        text += char(128 + random() % 128);
      } else if (pick < 996 || !bells_and_form_feeds) {
        text += "\t\x0B\x1C\x1D\x1E\x1F\x1F"[random() % 7];
      } else {
        text += random() % 2 == 0 ? '\x0C' : '\x07';
      }
    }
    return text;
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 3; ++round) {
      // A short text, a long one, and one that scrolls hundreds of times without a form feed.
      const std::string text = text_of(round == 0 ? 40 : round == 1 ? 3000 : 6000, round != 2);
      ImageHandle images[2];
      for (ImageHandle& image : images) {
        image = Canvas(c.width, c.height);
        for (int x = 0; x < c.width; x += 10) {
          DrawLine(x, 0, x + 9, c.height - 1, 0xFF000000u | ArgbColor(x * 2654435761u >> 8),
                   LineShape::kFilledBox);
        }
        SetFont(c.font);
        SetPrintMode(c.mode);
        SetColors(c.fore, c.back);
        if (round == 2) LocateCursor(1, 2);
      }
      SetDestination(images[0]);
      PrintText(text, false);
      SetDestination(images[1]);
      for (char byte : text) PrintText(std::string(1, byte), false);
      const std::string where = std::string(c.name) + ", round " + std::to_string(round);
      EXPECT_TRUE(SnapshotImage(images[0]).pixels == SnapshotImage(images[1]).pixels) << where;
      const int row = CursorRow(), column = CursorColumn();
      SetDestination(images[0]);
      EXPECT_EQ(CursorRow(), row) << where;
      EXPECT_EQ(CursorColumn(), column) << where;
      SetDestination(kScreen);
      for (ImageHandle image : images) FreeImage(image);
    }
  }
  EXPECT_TRUE(Errors().empty());
}

// Closing the window ends the program inside long operations too, before they change a pixel:
// they look for the end request between characters, rows and buffers, not only in waits.
TEST_F(TextTest, LongOperationsEndTheProgramWhenTheWindowIsClosed) {
  WorkDir dir;
  const FontHandle proportional = LoadFont("arial.ttf", 24);
  ASSERT_GE(proportional, 32);
  const ImageHandle screen = Terminal();
  const ImageHandle other = NewImage(600, 400, 32);
  const std::string text(100000, 'x');
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"PrintText", [&] { PrintText(text, true); }},
      {"PrintStringAt", [&] { PrintStringAt(0, 0, text); }},
      {"PrintWidth", [&] {
         SetFont(proportional);
         PrintWidth(text);
       }},
      {"ClearScreen", [] { ClearScreen(); }},
      {"filled box", [] { DrawLine(0, 0, 599, 399, kBlue, LineShape::kFilledBox); }},
      {"line", [] { DrawLine(0, 0, 599, 399, kBlue); }},
      {"PutImage", [&] { PutImage(other, kScreen); }},
      {"PutImage scaled", [&] { PutImage(0, 0, 300, 200, other, kScreen); }},
      {"MapTriangle", [&] { MapTriangle(0, 0, 1, 0, 0, 1, other, 0, 0, 599, 0, 0, 399, kScreen); }},
  };
  SetDestination(other);
  SetColors(kBlue, kBlue);
  ClearScreen();
  SetDestination(kScreen);
  const ImageSnapshot before = SnapshotImage(screen);
  for (const auto& [name, operation] : operations) {
    RequestProgramEnd(3);
    try {
      operation();
      ADD_FAILURE() << name << " went on after the window was closed";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 3) << name;
    }
    ClearProgramEndRequest();
    EXPECT_TRUE(SnapshotImage(screen).pixels == before.pixels) << name;
  }
}

TEST_F(TextTest, PrintStringAtDrawsAtARoundedPixelWithoutMovingTheCursor) {
  ImageHandle screen = Terminal();
  LocateCursor(10, 10);
  PrintStringAt(2.5, 3.5, "Hi");  // halves to even: (2, 4)
  ImageHandle reference = NewImage(600, 400, 32);
  SetDestination(reference);
  SetColors(kGrey, kBlack);
  ClearScreen();
  PrintStringAt(2, 4, "Hi");
  EXPECT_EQ(SnapshotImage(screen).pixels, SnapshotImage(reference).pixels);
  SetDestination(kScreen);
  EXPECT_EQ(CursorRow(), 10);
  EXPECT_EQ(CursorColumn(), 10);

  // No wrapping: what passes the right edge is cut off; bytes that PrintText treats as control
  // bytes are drawn as their pictures.
  PrintStringAt(596, 100, "\x0D\x0D");
  EXPECT_NE(CountOther(screen, 596, 100, 599, 115, kBlack), 0);
  EXPECT_EQ(CountOther(screen, 0, 116, 599, 140, kBlack), 0);
  PrintStringAt(-4, -8, "\xDB");  // partly off the top-left corner
  EXPECT_EQ(CountOther(screen, 0, 0, 3, 7, kGrey), 0);
  EXPECT_EQ(PrintWidth("Hello"), 40);
  EXPECT_EQ(FontHeight(), 16);
  EXPECT_EQ(FontCellWidth(), 8);
  EXPECT_EQ(PrintWidth(""), 0);
}

TEST_F(TextTest, SetFontRefusesUnknownHandlesAndResetsTheCursor) {
  Terminal();
  LocateCursor(3, 4);
  SetFont(kBuiltinFont);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
  LocateCursor(3, 4);
  for (FontHandle bad : {kNoFont, 0, 17, 32, 1000}) SetFont(bad);
  EXPECT_EQ(Errors(), std::vector<int>(5, errors::kInvalidHandle));
  EXPECT_EQ(CurrentFont(), kBuiltinFont);
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(TextTest, EachImageKeepsItsOwnDrawingState) {
  Terminal();
  LocateCursor(4, 5);
  ImageHandle box = NewImage(80, 32, 32);
  SetDestination(box);
  EXPECT_EQ(ForegroundColor(), 0xFFFFFFFFu);
  EXPECT_EQ(CursorRow(), 1);
  SetColors(kBlue, kGrey);
  PrintText("abc", false);
  SetDestination(kScreen);
  EXPECT_EQ(ForegroundColor(), kGrey);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 5);
  SetDestination(box);
  EXPECT_EQ(CursorColumn(), 4);
}

}  // namespace
