// The grid and the filled shapes, pixel by pixel on an off-screen image of a headless program.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "runtime/headless/headless.h"
#include "tests/support/pixels.h"
#include "toolkit/quillet.h"

namespace {

constexpr ArgbColor kRed = 0xFFFF0000;
constexpr ArgbColor kWhite = 0xFFFFFFFF;

// ---- Running drawing code on the program thread --------------------------------------------

std::function<void()> drawing;  // set before the program starts
std::mutex result_mutex;
std::vector<ImageSnapshot> snapshots;  // guarded by result_mutex

void Keep(const ImageSnapshot& snapshot) {
  std::lock_guard<std::mutex> lock(result_mutex);
  snapshots.push_back(snapshot);
}

void DrawingMain() {
  DeclareQuillet();
  drawing();
}

std::vector<ImageSnapshot> RunDrawing(std::function<void()> draw) {
  {
    std::lock_guard<std::mutex> lock(result_mutex);
    snapshots.clear();
  }
  drawing = std::move(draw);
  headless::ProgramRun run(&DrawingMain);
  EXPECT_TRUE(run.WaitForEnd());
  EXPECT_TRUE(run.Errors().empty());
  std::lock_guard<std::mutex> lock(result_mutex);
  return snapshots;
}

// A w x h image as the destination, optionally filled, then the shape drawn and the image kept.
ImageSnapshot DrawShape(std::int32_t w, std::int32_t h, ArgbColor fill,
                        std::function<void()> shape) {
  const std::vector<ImageSnapshot> shots = RunDrawing([&] {
    const ImageHandle image = NewImage(w, h, 32);
    SetDestination(image);
    if (fill != 0) DrawLine(0, 0, w - 1, h - 1, fill, LineShape::kFilledBox);
    shape();
    EXPECT_EQ(GetDestination(), image);
    Keep(SnapshotImage(image));
  });
  return shots.empty() ? ImageSnapshot{} : shots.front();
}

std::set<std::pair<int, int>> Painted(const ImageSnapshot& s, ArgbColor background = 0) {
  std::set<std::pair<int, int>> points;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (PixelOf(s, x, y) != background) points.insert({x, y});
  return points;
}

// The half-width of every row of the image around column cx, top row first: -1 for an empty
// row. A row that is not one span centred on cx fails the test.
std::vector<int> HalfWidths(const ImageSnapshot& s, int cx, ArgbColor background = 0) {
  std::vector<int> widths;
  for (int y = 0; y < s.height; ++y) {
    int left = -1;
    int right = -1;
    int count = 0;
    for (int x = 0; x < s.width; ++x) {
      if (PixelOf(s, x, y) == background) continue;
      if (left < 0) left = x;
      right = x;
      ++count;
    }
    if (count == 0) {
      widths.push_back(-1);
      continue;
    }
    EXPECT_EQ(count, right - left + 1) << "row " << y << " is not one span";
    EXPECT_EQ(cx - left, right - cx) << "row " << y << " is not centred";
    widths.push_back(cx - left);
  }
  return widths;
}

// The half-widths of the rows that hold pixels, top to bottom; empty rows in between fail.
std::vector<int> ShapeRows(const std::vector<int>& all) {
  std::vector<int> rows;
  bool ended = false;
  for (int w : all) {
    if (w < 0) {
      if (!rows.empty()) ended = true;
      continue;
    }
    EXPECT_FALSE(ended) << "a gap between rows";
    rows.push_back(w);
  }
  return rows;
}

// ---- Grid ------------------------------------------------------------------------------------

TEST(DrawGrid, LinesAtEveryStepThatDoesNotPassTheExtent) {
  struct Case {
    float x, y, w, h, column_step, row_step;
    std::vector<int> columns;  // x of each vertical line
    std::vector<int> rows;     // y of each horizontal line
  };
  const Case cases[] = {
      {0, 0, 100, 50, 25, 10, {0, 25, 50, 75, 100}, {0, 10, 20, 30, 40, 50}},
      {10, 10, 100, 100, 30, 30, {10, 40, 70, 100}, {10, 40, 70, 100}},
      {100, 100, -50, -50, -25, -25, {100, 75, 50}, {100, 75, 50}},
      {10, 10, 50, 50, -10, -10, {}, {}},  // negative steps with positive extents
      {10, 10, -50, -50, 10, 10, {}, {}},  // positive steps with negative extents
      {20, 30, 40, 40, 0, 0, {20}, {30}},  // zero steps: the first line only, and it returns
  };
  for (const Case& c : cases) {
    const ImageSnapshot s = DrawShape(130, 130, 0, [&] {
      SetColors(kRed);
      DrawGrid(c.x, c.y, c.w, c.h, c.column_step, c.row_step);
    });
    std::set<std::pair<int, int>> expected;
    const int x1 = static_cast<int>(c.x), x2 = static_cast<int>(c.x + c.w);
    const int y1 = static_cast<int>(c.y), y2 = static_cast<int>(c.y + c.h);
    for (int col : c.columns)
      for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) expected.insert({col, y});
    for (int row : c.rows)
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) expected.insert({x, row});
    EXPECT_EQ(Painted(s), expected) << "grid at " << c.x << "," << c.y << " size " << c.w
                                    << "x" << c.h << " steps " << c.column_step << ","
                                    << c.row_step;
    if (!expected.empty()) {
      EXPECT_EQ(PixelOf(s, c.columns.front(), y1), kRed);
    }
  }
}

TEST(DrawGrid, EndsWhenItsCounterStopsMoving) {
  // An infinite step with an infinite extent leaves the counter where it is, like a zero step:
  // the routine returns after the lines it could draw.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float x, y, w, h, column_step, row_step;
    int row, from, to;  // the one span that shows on the image
  };
  const Case cases[] = {
      {5, 5, kInf, 0, kInf, 1, 5, 5, 129},
      {100, 100, -kInf, 0, -kInf, 1, 100, 0, 100},
  };
  for (const Case& c : cases) {
    const ImageSnapshot s = DrawShape(130, 130, 0, [&] {
      SetColors(kRed);
      DrawGrid(c.x, c.y, c.w, c.h, c.column_step, c.row_step);
    });
    std::set<std::pair<int, int>> expected;
    for (int x = c.from; x <= c.to; ++x) expected.insert({x, c.row});
    EXPECT_EQ(Painted(s), expected) << "extent " << c.w << " step " << c.column_step;
  }
}

// ---- Ellipses and circles --------------------------------------------------------------------

TEST(FillCircleAndEllipse, HalfWidthsOfEveryRow) {
  struct Case {
    bool circle;
    std::int32_t rx, ry;  // the circle uses rx as its radius
    std::vector<int> rows;
  };
  const Case cases[] = {
      {true, 0, 0, {0}},
      {true, 3, 0, {1, 2, 3, 3, 3, 2, 1}},
      {true, 5, 0, {1, 3, 4, 4, 5, 5, 5, 4, 4, 3, 1}},
      {true, -2, 0, {2}},  // a negative radius: the centre row alone
      {false, 5, 5, {0, 3, 4, 5, 5, 5, 5, 5, 4, 3, 0}},
      {false, 3, 2, {0, 2, 3, 2, 0}},
      {false, 1, 4, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {false, 0, 5, {}},  // a zero half-axis draws nothing
      {false, 5, 0, {}},
      {false, 4, -3, {4}},  // a negative vertical half-axis: the centre row alone
  };
  constexpr int kCentre = 20;
  for (const Case& c : cases) {
    const ImageSnapshot s = DrawShape(41, 41, 0, [&] {
      if (c.circle) {
        FillCircle(kCentre, kCentre, c.rx, kRed);
      } else {
        FillEllipse(kCentre, kCentre, c.rx, c.ry, kRed);
      }
    });
    const std::vector<int> all = HalfWidths(s, kCentre);
    const std::vector<int> rows = ShapeRows(all);
    EXPECT_EQ(rows, c.rows) << (c.circle ? "circle r=" : "ellipse rx=") << c.rx << " ry=" << c.ry;
    // The shape is centred on its centre row.
    if (!rows.empty()) {
      EXPECT_EQ(all[kCentre], rows[rows.size() / 2]);
      EXPECT_EQ(PixelOf(s, kCentre, kCentre), kRed);
    }
  }
}

TEST(FillCircle, TranslucentDiscIsBlendedEvenlyAtEveryRadius) {
  // A row drawn twice would blend twice and come out darker than the rest of the disc.
  constexpr ArgbColor kTranslucent = 0x80FF0000;
  constexpr int kLargest = 30;
  const std::vector<ImageSnapshot> shots = RunDrawing([] {
    for (int r = 0; r <= kLargest; ++r) {
      const ImageHandle image = NewImage(2 * kLargest + 3, 2 * kLargest + 3, 32);
      SetDestination(image);
      DrawLine(0, 0, 2 * kLargest + 2, 2 * kLargest + 2, kWhite, LineShape::kFilledBox);
      FillCircle(kLargest + 1, kLargest + 1, r, kTranslucent);
      Keep(SnapshotImage(image));
    }
  });
  ASSERT_EQ(shots.size(), static_cast<std::size_t>(kLargest + 1));
  for (int r = 0; r <= kLargest; ++r) {
    const ImageSnapshot& s = shots[static_cast<std::size_t>(r)];
    std::set<ArgbColor> colours(s.pixels.begin(), s.pixels.end());
    colours.erase(kWhite);
    EXPECT_EQ(colours.size(), 1u) << "r=" << r;
    const std::vector<int> rows = ShapeRows(HalfWidths(s, kLargest + 1, kWhite));
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(2 * r + 1)) << "r=" << r;
    EXPECT_EQ(rows.empty() ? -1 : rows[static_cast<std::size_t>(r)], r) << "r=" << r;
  }
}

// ---- Triangles -------------------------------------------------------------------------------

struct TriangleFacts {
  ImageHandle first_texture = 0;
  ImageHandle second_texture = 0;
  ImageHandle destination_after_first = 0;
  ImageHandle destination_after_second = 0;
  ImageHandle first_image = 0;
  ImageHandle second_image = 0;
  ArgbColor texture_pixel = 0;
};
TriangleFacts triangle_facts;  // guarded by result_mutex

TEST(FillTriangle, TwoCallsShareOnePixelImageAndRestoreTheDestination) {
  constexpr ArgbColor kBlue = 0xFF0000FF;
  constexpr ArgbColor kTranslucentGreen = 0x4000FF00;
  const std::vector<ImageSnapshot> shots = RunDrawing([=] {
    TriangleFacts facts;
    const ImageHandle first = NewImage(60, 60, 32);
    const ImageHandle second = NewImage(60, 60, 32);
    SetDestination(second);
    DrawLine(0, 0, 59, 59, kWhite, LineShape::kFilledBox);

    SetDestination(first);
    FillTriangle(5, 5, 50, 5, 5, 50, kBlue);
    facts.first_texture = TriangleTexture;
    facts.destination_after_first = GetDestination();

    SetDestination(second);
    FillTriangle(5, 5, 50, 5, 5, 50, kTranslucentGreen);
    facts.second_texture = TriangleTexture;
    facts.destination_after_second = GetDestination();

    facts.first_image = first;
    facts.second_image = second;
    facts.texture_pixel = SnapshotImage(TriangleTexture).pixels.at(0);
    Keep(SnapshotImage(first));
    Keep(SnapshotImage(second));
    std::lock_guard<std::mutex> lock(result_mutex);
    triangle_facts = facts;
  });
  ASSERT_EQ(shots.size(), 2u);
  std::lock_guard<std::mutex> lock(result_mutex);
  const TriangleFacts& f = triangle_facts;
  EXPECT_LT(f.first_texture, 0);
  EXPECT_EQ(f.second_texture, f.first_texture);
  EXPECT_EQ(f.destination_after_first, f.first_image);
  EXPECT_EQ(f.destination_after_second, f.second_image);
  // The one pixel holds the last colour exactly, alpha included.
  EXPECT_EQ(f.texture_pixel, kTranslucentGreen);

  // Inside the triangle: the opaque colour written, the translucent one blended over white.
  EXPECT_EQ(PixelOf(shots[0], 15, 15), kBlue);
  const ArgbColor blended = PixelOf(shots[1], 15, 15);
  EXPECT_NE(blended, kWhite);
  EXPECT_NE(blended, kTranslucentGreen);
  EXPECT_EQ(blended >> 24, 0xFFu);
  // Beyond the long edge: untouched.
  EXPECT_EQ(PixelOf(shots[0], 45, 45), 0u);
  EXPECT_EQ(PixelOf(shots[1], 45, 45), kWhite);
}

}  // namespace
