// The windowed game's board as the player first sees it, built by the game itself: where each of
// the 37 controls stands, its edges and colours, the empty boxes and tiles, the caption of the
// button and the title, against fixed figures on the presented frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/headless/headless.h"
#include "tests/support/pixels.h"
#include "tests/support/work_dir.h"
#include "windowed-game/windowed_game.h"

namespace {

constexpr ArgbColor kWindowBack = Rgb(168, 168, 252);
constexpr ArgbColor kBoxBack = Rgb(56, 56, 140);
constexpr ArgbColor kTile = Rgb(224, 224, 224);
constexpr ArgbColor kCaption = Rgb(224, 0, 0);
constexpr ArgbColor kBlack = 0xFF000000u;
constexpr ArgbColor kWhite = 0xFFFFFFFFu;
constexpr ArgbColor kCursorBar = 0xFF888888u;

// A control's box, edges included: x to x + w and y to y + h.
struct Box {
  int x, y, w, h;
};

// Top-left, top-right, bottom-left and bottom-right corners, then the middles of the top, left,
// right and bottom edges.
std::vector<ArgbColor> Edges(const ImageSnapshot& s, const Box& b) {
  return {PixelOf(s, b.x, b.y),           PixelOf(s, b.x + b.w, b.y),
          PixelOf(s, b.x, b.y + b.h),     PixelOf(s, b.x + b.w, b.y + b.h),
          PixelOf(s, b.x + b.w / 2, b.y), PixelOf(s, b.x, b.y + b.h / 2),
          PixelOf(s, b.x + b.w, b.y + b.h / 2), PixelOf(s, b.x + b.w / 2, b.y + b.h)};
}

// The pixels just outside the box, beside its top-left and bottom-right corners: left of and
// above the one, right of and below the other.
std::vector<ArgbColor> Around(const ImageSnapshot& s, const Box& b) {
  return {PixelOf(s, b.x - 1, b.y), PixelOf(s, b.x, b.y - 1), PixelOf(s, b.x + b.w + 1, b.y + b.h),
          PixelOf(s, b.x + b.w, b.y + b.h + 1)};
}

int Area(const Box& b) { return (b.w + 1) * (b.h + 1); }

class Board : public ::testing::Test {
 protected:
  // The game on a list of one word, past its rules screen.
  void SetUp() override {
    dir_.Write("5l_words.txt", "crane\n");
    run_ = std::make_unique<headless::ProgramRun>(PlayWindowedGame);
    ASSERT_TRUE(run_->Settle());
    run_->TypeKey('x');
    ASSERT_TRUE(run_->Settle());
    screen_ = run_->Screen();
  }

  WorkDir dir_;
  std::unique_ptr<headless::ProgramRun> run_;
  ImageSnapshot screen_;
};

TEST_F(Board, SixGuessBoxesThirtyTilesAndTheButton) {
  const ImageSnapshot& s = screen_;
  ASSERT_EQ(s.width, 1200);
  ASSERT_EQ(s.height, 680);
  EXPECT_TRUE(run_->Errors().empty());
  EXPECT_EQ(run_->Title(), "crane");  // the secret word, the only one of the list

  int covered = 0;
  // Guess boxes down the left: the first with the focused look (a white outline and the cursor
  // bar in its first cell), the others sunken; all empty.
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE("guess box " + std::to_string(i));
    const Box b{20, 110 * i - 90, 300, 90};
    covered += Area(b);
    EXPECT_EQ(Around(s, b), std::vector<ArgbColor>(4, kWindowBack));
    const int inside = CountOther(s, b.x + 1, b.y + 1, b.x + b.w - 1, b.y + b.h - 1, kBoxBack);
    if (i == 1) {
      EXPECT_EQ(Edges(s, b), std::vector<ArgbColor>(8, kWhite));
      EXPECT_EQ(PixelOf(s, b.x + 4, b.y + b.h / 2), kCursorBar);
      EXPECT_EQ(inside, 3 * (b.h - 5)) << "only the cursor bar, three lines 3 px short of the edges";
    } else {
      EXPECT_EQ(Edges(s, b), (std::vector<ArgbColor>{kBlack, kWhite, kWhite, kWhite, kBlack,
                                                     kBlack, kWhite, kWhite}));
      EXPECT_EQ(inside, 0);
    }
  }
  // Tiles: six rows of five light grey squares at the right, no frame, no letter.
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE("tile row " + std::to_string(r + 1) + " column " + std::to_string(c + 1));
      const Box b{680 + 100 * c, 20 + 110 * r, 90, 90};
      covered += Area(b);
      EXPECT_EQ(Around(s, b), std::vector<ArgbColor>(4, kWindowBack));
      EXPECT_EQ(CountOther(s, b.x, b.y, b.x + b.w, b.y + b.h, kTile), 0);
    }
  }
  // The tall button between them: raised edges, light fill, its caption centred in red.
  const Box button{340, 20, 320, 640};
  covered += Area(button);
  EXPECT_EQ(Around(s, button), std::vector<ArgbColor>(4, kWindowBack));
  EXPECT_EQ(Edges(s, button), (std::vector<ArgbColor>{kWhite, kBlack, kBlack, kBlack, kWhite,
                                                       kWhite, kBlack, kBlack}));
  int left = s.width, right = -1, top = s.height, bottom = -1, red = 0;
  for (int y = button.y + 1; y < button.y + button.h; ++y) {
    for (int x = button.x + 1; x < button.x + button.w; ++x) {
      const ArgbColor p = PixelOf(s, x, y);
      if (p == kTile) continue;
      red += p == kCaption ? 1 : 0;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // "Check Guess" at 40 px, centred: its ink (with its shadow) where Liberation Sans, the
  // stand-in for arial.ttf, puts it; a pixel either way for another FreeType.
  EXPECT_GT(red, 200) << "the caption's ink";
  EXPECT_NEAR(left, 392, 1);
  EXPECT_NEAR(right, 606, 1);
  EXPECT_NEAR(top, 325, 1);
  EXPECT_NEAR(bottom, 351, 1);

  // Nothing else: the window's background everywhere outside the 37 controls.
  EXPECT_EQ(s.width * s.height - CountOther(s, 0, 0, s.width - 1, s.height - 1, kWindowBack),
            s.width * s.height - covered);
}

}  // namespace
