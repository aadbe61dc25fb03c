// Images, copies, triangles, image files and the drawing primitives.
#include <fstream>
#include <functional>

#include <lodepng.h>

#include "graphics_fixture.h"
#include "runtime/errors.h"
#include "runtime/graphics_internal.h"
#include "runtime/program_end.h"

namespace {

constexpr ArgbColor kRed = 0xFFFF0000;
constexpr ArgbColor kGreen = 0xFF00FF00;
constexpr ArgbColor kBlue = 0xFF0000FF;
constexpr ArgbColor kWhite = 0xFFFFFFFF;
constexpr ArgbColor kHalfRed = 0x80FF0000;
// kHalfRed composed over opaque blue.
constexpr ArgbColor kHalfRedOnBlue = 0xFF80007F;

// A fresh canvas has no pixels that differ from 0, white on black, the built-in font, blending on
// and the cursor at row 1, column 1.
TEST_F(GraphicsTest, NewImageStartsWithTheDocumentedState) {
  ImageHandle image = Canvas(600, 400);
  // Valid image handles are below -1, so any result of -1 or more means the image did not open.
  EXPECT_LT(image, -1);
  EXPECT_EQ(ImageWidth(image), 600);
  EXPECT_EQ(ImageHeight(), 400);
  EXPECT_EQ(CountOther(image, 0, 0, 599, 399, 0), 0);
  EXPECT_EQ(ForegroundColor(), 0xFFFFFFFFu);
  EXPECT_EQ(BackgroundColor(), 0xFF000000u);
  EXPECT_EQ(CurrentFont(), kBuiltinFont);
  EXPECT_EQ(BlendingOn(), kTrue);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
  // The fill print mode: a printed blank paints its cell in the background colour.
  PrintText(" ", false);
  EXPECT_EQ(CountOther(image, 0, 0, 7, 15, 0xFF000000), 0);
  // The blank fills only its 8 x 16 cell, so column 8 keeps the zero that a new image starts with.
  EXPECT_EQ(Pixel(image, 8, 0), 0u);
  EXPECT_NE(NewImage(1, 1, 32), image);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GraphicsTest, BadSizesAndHandlesRaiseErrors) {
  // A zero width or a negative height returns handle 0 and raises one illegal-function-call error
  // each.
  EXPECT_EQ(NewImage(0, 10, 32), 0);
  EXPECT_EQ(NewImage(10, -1, 32), 0);
  EXPECT_EQ(Errors(), (std::vector<int>{errors::kIllegalFunctionCall, errors::kIllegalFunctionCall}));
  Errors().clear();
  // A size that cannot be had ends the program through the out-of-memory error, never a crash.
  EXPECT_THROW(NewImage(60000, 60000, 32), ProgramEnd);

  ImageHandle image = NewImage(4, 4, 32);
  ImageHandle other = NewImage(4, 4, 32);
  // After the free, four calls each raise an invalid-handle error: naming it as the destination,
  // freeing it again, freeing a handle never issued, and putting it as a source.
  FreeImage(other);
  SetDestination(other);  // freed: names nothing
  EXPECT_EQ(GetDestination(), kScreen);
  FreeImage(other);
  FreeImage(-12345);
  PutImage(0, 0, other, image);
  EXPECT_EQ(Errors(), (std::vector<int>(4, errors::kInvalidHandle)));
  Errors().clear();

  // Once an image is the screen, neither kScreen nor its own handle can free it; both raise
  // illegal-function-call and the screen stays 4 pixels wide.
  SetScreen(image);
  FreeImage(kScreen);
  FreeImage(image);  // the screen under its own handle
  EXPECT_EQ(Errors(), (std::vector<int>(2, errors::kIllegalFunctionCall)));
  EXPECT_EQ(ImageWidth(kScreen), 4);
}

// Images are bounded by their pixels' memory (64 Mi pixels, 256 MiB), not by a side: a
// message box of a thousand rows and more is an ordinary image.
TEST_F(GraphicsTest, ImagesOfAnyShapeUpToTheirPixelBoundOpen) {
  // Each case is a width, a height and whether SizeAllowed must accept it; 8192 x 8192 is exactly
  // 2^26 pixels, and one more row or one more pixel goes past the bound.
  const struct {
    std::int64_t width, height;
    bool allowed;
  } sizes[] = {
      {480, 16608, true},          {1, std::int64_t(1) << 26, true},
      {std::int64_t(1) << 26, 1, true}, {8192, 8192, true},
      {8192, 8193, false},         {1, (std::int64_t(1) << 26) + 1, false},
      {std::int64_t(1) << 31, std::int64_t(1) << 31, false}, {0, 5, false},
  };
  for (const auto& size : sizes) {
    EXPECT_EQ(graphics::SizeAllowed(size.width, size.height), size.allowed)
        << size.width << " x " << size.height;
  }
  // 480 x 16608 is about 8 million pixels, far under the bound, though its height is long.
  const ImageHandle tall = NewImage(480, 16608, 32);
  ASSERT_LT(tall, -1);
  EXPECT_EQ(ImageHeight(tall), 16608);
  SetDestination(tall);
  // 16608 / 16 gives 1038 text rows, so row 1038 is the last one; its cell spans y 16592 to 16607,
  // and y 16599 lies inside the glyph.
  LocateCursor(1038, 1);
  PrintText("x", false);
  EXPECT_NE(Pixel(tall, 3, 16607 - 8), 0u) << "the last text row is drawn on";
  // 40000 x 3 is 120000 pixels, so a side longer than 16384 is still allowed.
  EXPECT_LT(NewImage(40000, 3, 32), -1);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GraphicsTest, SetScreenMakesHandleZeroNameTheImageAndCountsChanges) {
  ImageHandle image = NewImage(30, 20, 32);
  ImageHandle off = NewImage(5, 5, 32);
  const std::uint64_t before = ScreenGeneration();
  SetDestination(off);
  SetSource(off);
  // SetScreen sends both destination and source back to kScreen and raises the screen generation.
  SetScreen(image);
  EXPECT_EQ(GetDestination(), kScreen);
  EXPECT_EQ(GetSource(), kScreen);
  EXPECT_GT(ScreenGeneration(), before);
  EXPECT_EQ(ImageWidth(kScreen), 30);
  EXPECT_EQ(ImageHeight(), 20);

  std::uint64_t g = ScreenGeneration();
  SetDestination(off);
  DrawLine(0, 0, 4, 4, kRed, LineShape::kFilledBox);
  EXPECT_EQ(ScreenGeneration(), g) << "an off-screen image is not the screen";
  // Drawing through the screen image's own handle counts as drawing on the screen, so the
  // generation rises again.
  SetDestination(image);  // the screen by its own handle
  SetPixel(1, 1, kRed);
  EXPECT_GT(ScreenGeneration(), g);
  EXPECT_EQ(Pixel(kScreen, 1, 1), kRed);
}

// The three shapes, both corner orders, offsets, rounding and clipping, on an 8 x 6 image.
TEST_F(GraphicsTest, DrawLineShapes) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"line", [] { DrawLine(1, 1, 6, 3, kRed); },
       {"........", ".##.....", "...##...", ".....##.", "........", "........"}},
      {"line drawn backwards", [] { DrawLine(6, 3, 1, 1, kRed); },
       {"........", ".##.....", "...##...", ".....##.", "........", "........"}},
      {"steep line", [] { DrawLine(2, 0, 3, 5, kRed); },
       {"..#.....", "..#.....", "..#.....", "...#....", "...#....", "...#...."}},
      {"box", [] { DrawLine(2, 1, 5, 4, kRed, LineShape::kBox); },
       {"........", "..####..", "..#..#..", "..#..#..", "..####..", "........"}},
      {"box by offset",
       [] { DrawLine(2, 1, 3, 3, kRed, LineShape::kBox, SecondPoint::kOffset); },
       {"........", "..####..", "..#..#..", "..#..#..", "..####..", "........"}},
      {"filled box, corners swapped", [] { DrawLine(5, 4, 2, 1, kRed, LineShape::kFilledBox); },
       {"........", "..####..", "..####..", "..####..", "..####..", "........"}},
      {"filled box by negative offset",
       [] { DrawLine(5, 4, -3, -3, kRed, LineShape::kFilledBox, SecondPoint::kOffset); },
       {"........", "..####..", "..####..", "..####..", "..####..", "........"}},
      {"halves round to even",
       [] {
         // With halves rounded to even, 1.5 becomes 2, 0.5 becomes 0 and 2.5 becomes 2, so this is
         // the vertical line x = 2 from y 0 to 2.
         DrawLine(1.5, 0.5, 2.5, 2.5, kRed);                          // (2,0)-(2,2)
         // 0.5 becomes 0, 4.5 becomes 4 and 3.5 becomes 4, so the filled box is the single row y =
         // 4 from x 0 to 4.
         DrawLine(0.5, 4.5, 3.5, 4.5, kRed, LineShape::kFilledBox);  // (0,4)-(4,4)
       },
       {"..#.....", "..#.....", "..#.....", "........", "#####...", "........"}},
      {"clipped",
       [] {
         DrawLine(-5, -5, 1, 1, kRed, LineShape::kFilledBox);
         // A box only two rows high has no inside, so its top and bottom edges fill rows 2 and 3
         // across the whole width.
         DrawLine(-3, 2, 20, 3, kRed, LineShape::kBox);
         DrawLine(-1e6, 5, 1e6, 5, kRed);
         // Coordinates near 1e12 must be clipped without overflow, and a box entirely outside
         // draws nothing.
         DrawLine(1e12, 1e12, 3e12, -2e12, kRed, LineShape::kFilledBox);  // all outside
       },
       {"##......", "##......", "########", "########", "........", "########"}},
      {"huge diagonal", [] { DrawLine(-1e12, -1e12, 1e12, 1e12, kRed); },
       {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#.."}},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset state and its own 8 x 6 canvas, so no pixels or settings carry
    // over from the case before.
    ResetGraphics();
    ImageHandle image = Canvas(8, 6);
    c.draw();
    EXPECT_EQ(Mask(image, kRed), c.expected) << c.name;
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GraphicsTest, BlendingComposesByAlphaAndCanBeSwitchedOff) {
  ImageHandle image = Canvas(8, 8);
  DrawLine(0, 0, 7, 7, kBlue, LineShape::kFilledBox);
  DrawLine(0, 0, 3, 3, kHalfRed, LineShape::kFilledBox);
  EXPECT_EQ(Pixel(image, 0, 0), kHalfRedOnBlue);
  // An outline blends each pixel once, corners included.
  DrawLine(4, 4, 7, 7, kHalfRed, LineShape::kBox);
  EXPECT_EQ(Pixel(image, 4, 4), kHalfRedOnBlue);
  EXPECT_EQ(Pixel(image, 7, 7), kHalfRedOnBlue);
  EXPECT_EQ(Pixel(image, 5, 4), kHalfRedOnBlue);
  // The inside of an outline is never touched, so (5,5) stays plain blue.
  EXPECT_EQ(Pixel(image, 5, 5), kBlue);

  // DisableBlending with a handle switches blending off for that image, and BlendingOn reports the
  // current destination's setting.
  DisableBlending(image);
  EXPECT_EQ(BlendingOn(), kFalse);
  SetPixel(6, 6, kHalfRed);
  EXPECT_EQ(Pixel(image, 6, 6), kHalfRed) << "written as given, alpha included";
  EnableBlending();
  SetPixel(6, 6, 0x00123456);
  EXPECT_EQ(Pixel(image, 6, 6), kHalfRed) << "a transparent colour changes nothing";

  // Over a transparent pixel the colour keeps its own alpha.
  ImageHandle clear = Canvas(1, 1);
  // A new 1 x 1 canvas starts fully transparent, so the blend has nothing under it and the pixel
  // keeps kHalfRed's own alpha.
  SetPixel(0, 0, kHalfRed);
  EXPECT_EQ(Pixel(clear, 0, 0), kHalfRed);
}

// Builds the 2 x 2 image red, green over blue, white, and restores the caller's destination before
// returning.
ImageHandle Checker2x2() {
  ImageHandle src = NewImage(2, 2, 32);
  ImageHandle keep = GetDestination();
  SetDestination(src);
  SetPixel(0, 0, kRed);
  SetPixel(1, 0, kGreen);
  SetPixel(0, 1, kBlue);
  SetPixel(1, 1, kWhite);
  SetDestination(keep);
  return src;
}

TEST_F(GraphicsTest, PutImageScalesIntoAnInclusiveRectangle) {
  ImageHandle src = Checker2x2();
  ImageHandle dst = NewImage(6, 6, 32);
  // The corners are inclusive, so (1,1)-(4,4) is 4 x 4 pixels and each source pixel fills a 2 x 2
  // block.
  PutImage(1, 1, 4, 4, src, dst);
  const ArgbColor k = 0;
  const std::vector<std::vector<ArgbColor>> expected = {
      {k, k, k, k, k, k},
      {k, kRed, kRed, kGreen, kGreen, k},
      {k, kRed, kRed, kGreen, kGreen, k},
      {k, kBlue, kBlue, kWhite, kWhite, k},
      {k, kBlue, kBlue, kWhite, kWhite, k},
      {k, k, k, k, k, k},
  };
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(dst, x, y), expected[y][x]) << x << "," << y;

  // Whole onto whole: scaled to the destination's size.
  ImageHandle big = NewImage(4, 2, 32);
  // From 2 x 2 onto 4 x 2, x doubles and y stays, so (1,0) shows source (0,0) and (2,1) shows
  // source (1,1).
  PutImage(src, big);
  EXPECT_EQ(Pixel(big, 1, 0), kRed);
  EXPECT_EQ(Pixel(big, 2, 1), kWhite);

  // A rectangle far larger than the destination maps only the visible part.
  ImageHandle small = NewImage(3, 3, 32);
  // The rectangle's middle is at 0, so all nine visible pixels lie in its lower-right quarter and
  // show the white source pixel.
  PutImage(-1e9, -1e9, 1e9, 1e9, src, small);
  EXPECT_EQ(Pixel(small, 0, 0), kWhite);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GraphicsTest, PutImageAtAPointCopiesClipsAndBlends) {
  ImageHandle src = Checker2x2();
  ImageHandle dst = Canvas(3, 3);
  DrawLine(0, 0, 2, 2, kBlue, LineShape::kFilledBox);
  // Put at (-1,-1), source (1,1) lands on (0,0), and (1,0) would need a source column 2 that does
  // not exist, so it keeps its blue.
  PutImage(-1, -1, src, dst);
  EXPECT_EQ(Pixel(dst, 0, 0), kWhite);
  EXPECT_EQ(Pixel(dst, 1, 0), kBlue);

  // A half-transparent source pixel is blended over the destination.
  SetDestination(src);
  // With blending off on src, SetPixel stores kHalfRed with its alpha, so the put below has a
  // translucent pixel to blend.
  DisableBlending();
  SetPixel(0, 0, kHalfRed);
  PutImage(1.5, 1.5, src, dst);  // rounds to (2, 2)
  EXPECT_EQ(Pixel(dst, 2, 2), kHalfRedOnBlue);
  // Without blending it is copied as it is.
  DisableBlending(dst);
  PutImage(1, 1, src, dst);
  EXPECT_EQ(Pixel(dst, 1, 1), kHalfRed);
}

TEST_F(GraphicsTest, MapTriangleHalvesOfASquareMeetWithoutSeamOrOverlap) {
  ImageHandle dst = Canvas(8, 8);
  DrawLine(0, 0, 7, 7, kBlue, LineShape::kFilledBox);
  ImageHandle dot = NewImage(1, 1, 32);
  SetDestination(dot);
  DisableBlending();
  SetPixel(0, 0, kHalfRed);
  SetDestination(dst);
  // The first six numbers are the source triangle, here all at (0,0) of the 1 x 1 dot, and the
  // next six are the destination corners; the two destination triangles share the diagonal from
  // (6,1) to (1,6).
  MapTriangle(0, 0, 0, 0, 0, 0, dot, 1, 1, 6, 1, 1, 6, dst);
  MapTriangle(0, 0, 0, 0, 0, 0, dot, 6, 1, 6, 6, 1, 6, dst);
  // Each pixel of the square is covered exactly once: blended once, never twice, no gaps.
  EXPECT_EQ(CountOther(dst, 1, 1, 5, 5, kHalfRedOnBlue), 0);
  // Only x and y 1 to 5 change, so the right and bottom edges at 6 are left out and the shared
  // diagonal is covered by one triangle only.
  EXPECT_EQ(Mask(dst, kBlue),
            (std::vector<std::string>{"########", "#.....##", "#.....##", "#.....##", "#.....##",
                                      "#.....##", "########", "########"}));
}

TEST_F(GraphicsTest, MapTriangleSamplesTheSourceTriangle) {
  ImageHandle src = NewImage(8, 8, 32);
  SetDestination(src);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(x, y, 0xFF000000u | ArgbColor(x * 16) << 8 | ArgbColor(y * 16));
  ImageHandle dst = NewImage(16, 16, 32);
  // The same triangle at the same place: a copy of the covered pixels.
  MapTriangle(0, 0, 7, 0, 0, 7, src, 0, 0, 7, 0, 0, 7, dst);
  EXPECT_EQ(Pixel(dst, 3, 2), Pixel(src, 3, 2));
  EXPECT_EQ(Pixel(dst, 0, 6), Pixel(src, 0, 6));
  // (7,7) lies beyond the hypotenuse, where x + y is 14 and more than 7, so it is not covered and
  // stays 0.
  EXPECT_EQ(Pixel(dst, 7, 7), 0u);
  // Twice the size: destination (2x, 2y) shows source (x, y).
  MapTriangle(0, 0, 7, 0, 0, 7, src, 0, 0, 14, 0, 0, 14, dst);
  EXPECT_EQ(Pixel(dst, 6, 4), Pixel(src, 3, 2));
}

// ---- Image files ---------------------------------------------------------------------------

std::vector<unsigned char> RgbaOf(const std::vector<ArgbColor>& pixels) {
  // lodepng takes bytes in R, G, B, A order, while ArgbColor keeps alpha in its top byte.
  std::vector<unsigned char> rgba;
  for (ArgbColor p : pixels) {
    rgba.push_back((p >> 16) & 0xFF);
    rgba.push_back((p >> 8) & 0xFF);
    rgba.push_back(p & 0xFF);
    rgba.push_back(p >> 24);
  }
  return rgba;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              std::streamsize(bytes.size()));
}

void Le32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
  // Writes v as four bytes, lowest first, the byte order of BMP header fields.
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A 24-bit BMP of 2 x 2 pixels (rows stored bottom-up, each padded to 4 bytes).
std::vector<unsigned char> Bmp2x2(ArgbColor top_left, ArgbColor top_right, ArgbColor bottom_left,
                                  ArgbColor bottom_right, std::uint32_t claimed_side = 2) {
  // A row of 2 pixels at 3 bytes each is 6 bytes, padded to 8, so the two rows take 16 bytes after
  // the 54-byte headers.
  std::vector<unsigned char> b(54 + 16, 0);
  b[0] = 'B';
  b[1] = 'M';
  // The BMP fields in order: file size, pixel data offset, info header size 40, width, height, one
  // plane, 24 bits per pixel, and pixel data size.
  Le32(b, 2, std::uint32_t(b.size()));
  Le32(b, 10, 54);
  Le32(b, 14, 40);
  Le32(b, 18, claimed_side);
  Le32(b, 22, claimed_side);
  b[26] = 1;
  b[28] = 24;
  Le32(b, 34, 16);
  auto put = [&](std::size_t at, ArgbColor c) {
    // BMP stores each pixel as blue, green, red.
    b[at] = c & 0xFF;
    b[at + 1] = (c >> 8) & 0xFF;
    b[at + 2] = (c >> 16) & 0xFF;
  };
  // The bottom row comes first at offset 54; the top row starts after the 2-byte padding, at 62.
  put(54, bottom_left);
  put(57, bottom_right);
  put(62, top_left);
  put(65, top_right);
  return b;
}

TEST_F(GraphicsTest, LoadImageDecodesPngAndBmp) {
  WorkDir dir(WorkDir::kStayOutside);
  // One pixel is half transparent and one is fully transparent, so the loaded pixels must keep the
  // file's alpha exactly.
  const std::vector<ArgbColor> pixels = {kRed, 0x80112233, kBlue, kWhite, kGreen, 0x00000000};
  std::vector<unsigned char> png;
  ASSERT_EQ(lodepng::encode(png, RgbaOf(pixels), 3, 2), 0u);
  WriteBytes(dir.File("three.png"), png);
  ImageHandle image = LoadImage(dir.File("three.png"));
  ASSERT_LT(image, -1);
  EXPECT_EQ(ImageWidth(image), 3);
  EXPECT_EQ(ImageHeight(image), 2);
  ImageSnapshot s = SnapshotImage(image);
  EXPECT_EQ(s.pixels, pixels);

  WriteBytes(dir.File("four.bmp"), Bmp2x2(kRed, kGreen, kBlue, kWhite));
  ImageHandle bmp = LoadImage(dir.File("four.bmp"));
  ASSERT_LT(bmp, -1);
  EXPECT_EQ(SnapshotImage(bmp).pixels, (std::vector<ArgbColor>{kRed, kGreen, kBlue, kWhite}));
  // A loaded image is an ordinary image: it blends and can be drawn on.
  SetDestination(bmp);
  EXPECT_EQ(BlendingOn(), kTrue);
  EXPECT_TRUE(Errors().empty());
}

// Grey and 16-bit files come in with fewer channels or wider samples than the screen's pixels.
// (The 16-bit samples are 0 or 65535 only: the decoder's byte order for the others is its own.)
TEST_F(GraphicsTest, LoadImageWidensGreyAnd16BitPnm) {
  WorkDir dir(WorkDir::kStayOutside);
  auto bytes = [](const std::string& header, std::vector<unsigned char> samples) {
    std::vector<unsigned char> b(header.begin(), header.end());
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> file;
    std::vector<ArgbColor> pixels;
  };
  const Case cases[] = {
      {"grey8.pgm", bytes("P5\n2 1\n255\n", {0x10, 0xF0}), {0xFF101010, 0xFFF0F0F0}},
      {"grey16.pgm",
       bytes("P5\n3 2\n65535\n", {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}),
       {0xFF000000, kWhite, 0xFF000000, kWhite, kWhite, 0xFF000000}},
      {"rgb16.ppm", bytes("P6\n1 1\n65535\n", {0xFF, 0xFF, 0, 0, 0xFF, 0xFF}), {0xFFFF00FF}},
  };
  for (const Case& c : cases) {
    WriteBytes(dir.File(c.name), c.file);
    const ImageHandle image = LoadImage(dir.File(c.name));
    ASSERT_LT(image, -1) << c.name;
    EXPECT_EQ(SnapshotImage(image).pixels, c.pixels) << c.name;
    FreeImage(image);
  }
  EXPECT_TRUE(Errors().empty());
}

// LoadImage takes what NewImage allows, by either decoder: images longer than 16384 pixels a
// side load when their area is within the bound.
TEST_F(GraphicsTest, LoadImageTakesLongNarrowImages) {
  WorkDir dir(WorkDir::kStayOutside);
  std::vector<ArgbColor> pixels(20000 * 2, kGreen);
  // A different last pixel checks that the far end of the long row is decoded in its place.
  pixels.back() = kRed;
  std::vector<unsigned char> png;
  ASSERT_EQ(lodepng::encode(png, RgbaOf(pixels), 20000, 2), 0u);
  WriteBytes(dir.File("wide.png"), png);
  // A binary grey header for 1 x 17000 pixels with 8-bit samples; the resize appends the 17000
  // samples.
  std::vector<unsigned char> pgm = {'P', '5', '\n', '1', ' ', '1', '7', '0', '0', '0',
                                    '\n', '2', '5', '5', '\n'};
  pgm.resize(pgm.size() + 17000, 0x10);
  WriteBytes(dir.File("tall.pgm"), pgm);

  const ImageHandle wide = LoadImage(dir.File("wide.png"));
  ASSERT_LT(wide, -1);
  EXPECT_EQ(ImageWidth(wide), 20000);
  EXPECT_TRUE(SnapshotImage(wide).pixels == pixels);
  const ImageHandle tall = LoadImage(dir.File("tall.pgm"));
  ASSERT_LT(tall, -1);
  EXPECT_EQ(ImageHeight(tall), 17000);
  EXPECT_EQ(Pixel(tall, 0, 16999), 0xFF101010u);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GraphicsTest, LoadImageGivesMinusOneForBadFiles) {
  WorkDir dir(WorkDir::kStayOutside);
  std::vector<unsigned char> png;
  ASSERT_EQ(lodepng::encode(png, RgbaOf({kRed, kRed, kRed, kRed}), 2, 2), 0u);

  WriteBytes(dir.File("truncated.png"), std::vector<unsigned char>(png.begin(), png.begin() + 40));
  WriteBytes(dir.File("garbage.jpg"), std::vector<unsigned char>(300, 0x5A));
  WriteBytes(dir.File("empty.png"), {});
  // Headers that claim 60000 x 60000 pixels: the PNG with a valid checksum.
  std::vector<unsigned char> huge = png;
  // Width sits at offset 16 and height at 20 of the PNG, inside the IHDR chunk and big-endian, so
  // both are cleared before the two low bytes are set.
  Le32(huge, 16, 0);
  huge[16 + 2] = 0xEA;  // width 60000, big-endian
  huge[16 + 3] = 0x60;
  huge[20 + 2] = 0xEA;
  huge[20 + 3] = 0x60;
  // The chunk's CRC covers its 4-byte type and 13 data bytes, starting at offset 12, and is stored
  // big-endian just after them at 29.
  const unsigned crc = lodepng_crc32(&huge[12], 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = (crc >> (24 - 8 * i)) & 0xFF;
  WriteBytes(dir.File("huge.png"), huge);
  WriteBytes(dir.File("huge.bmp"), Bmp2x2(kRed, kRed, kRed, kRed, 60000));
  // A JPEG Huffman table of 16 x 17 = 272 codes, more than a table can hold.
  std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x23, 0x00};
  jpeg.insert(jpeg.end(), 16, 0x11);
  jpeg.insert(jpeg.end(), 272, 0x00);
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  WriteBytes(dir.File("codes.jpg"), jpeg);
  jpeg.insert(jpeg.begin(), {0xFF, 0xFF});  // fill bytes before the start marker
  WriteBytes(dir.File("filled.jpg"), jpeg);

  for (const char* name :
       {"truncated.png", "garbage.jpg", "empty.png", "huge.png", "huge.bmp", "codes.jpg",
        "filled.jpg", "missing.png"}) {
    // A file that cannot be read or decoded returns kNoImage without raising an error, as the
    // check after the loop shows.
    EXPECT_EQ(LoadImage(dir.File(name)), kNoImage) << name;
  }
  EXPECT_EQ(LoadImage(""), kNoImage);
  // dir.File("") names the directory itself, which must fail like a missing file.
  EXPECT_EQ(LoadImage(dir.File("")), kNoImage) << "a directory";
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
