// The windowed game's board of 37 controls on the 1200 by 680 window: built with the same
// calls as the game, checked at a few telling pixels, and written to board.png for a look.
#include <gtest/gtest.h>

#include <vector>

#include "program.h"

namespace {

ArgbColor Rgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<ArgbColor>(r) << 16 | static_cast<ArgbColor>(g) << 8 |
         static_cast<ArgbColor>(b);
}

TEST(Board, TheGamesThirtySevenControls) {
  std::vector<std::int32_t> indices;
  std::int32_t focus = 0;
  auto run = RunProgram([&] {
    WindowWidth = 1200;
    WindowHeight = 680;
    WindowTitle = "GUI Zintra";
    OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");
    for (std::int32_t i = 1; i <= 6; ++i) {
      indices.push_back(AddControl(TextBox, 20, 110 * i - 90, 300, 90, 45, 0, 0, ""));
    }
    for (std::int32_t r = 0; r <= 5; ++r) {
      for (std::int32_t c = 0; c <= 4; ++c) {
        indices.push_back(AddControl(Label, 680 + 100 * c, 20 + 110 * r, 90, 90, 45, 0, 888, ""));
      }
    }
    indices.push_back(AddControl(Button, 340, 20, 320, 640, 40, 0, 0, "Check Guess"));
    focus = FocusIndex;
    // A guess typed into the second box and scored into its tiles, as the game would show it.
    Controls(2).Text = "crane";
    PaintTextBox(2, 0);
    const char* letters = "crane";
    const std::int32_t codes[] = {60, 888, 990, 888, 60};
    for (std::int32_t j = 0; j < 5; ++j) {
      Control& tile = Controls(12 + j);
      tile.Text = std::string(1, letters[j]);
      tile.BackColor = ColorFromCode(codes[j]);
      PaintLabel(12 + j);
    }
  });
  ASSERT_TRUE(run->Ended());
  EXPECT_TRUE(run->Errors().empty());
  ASSERT_EQ(indices.size(), 37u);
  for (std::size_t k = 0; k < indices.size(); ++k) EXPECT_EQ(indices[k], static_cast<int>(k) + 1);
  EXPECT_EQ(focus, 1);

  const ImageSnapshot s = run->Screen();
  ASSERT_EQ(s.width, 1200);
  ASSERT_EQ(s.height, 680);
  headless::WritePng(s, "board.png");

  const ArgbColor box = Rgb(56, 56, 140), tile = Rgb(224, 224, 224), white = 0xFFFFFFFFu;
  // First guess box focused (White frame, bar at its first cell), the others sunken.
  EXPECT_EQ(s.pixels[20 * 1200 + 20], white);
  EXPECT_EQ(s.pixels[60 * 1200 + 24], 0xFF888888u);
  EXPECT_EQ(s.pixels[130 * 1200 + 20], 0xFF000000u);
  EXPECT_EQ(s.pixels[130 * 1200 + 320], white);
  EXPECT_EQ(s.pixels[600 * 1200 + 300], box);
  // The tall button: light fill, raised edges, caption ink across its middle.
  EXPECT_EQ(s.pixels[30 * 1200 + 350], tile);
  EXPECT_EQ(s.pixels[20 * 1200 + 660], 0xFF000000u);
  EXPECT_EQ(s.pixels[20 * 1200 + 340], white);
  bool caption = false;
  for (int y = 320; y < 360; ++y) {
    for (int x = 340; x < 660; ++x) caption = caption || s.pixels[y * 1200 + x] == Rgb(224, 0, 0);
  }
  EXPECT_TRUE(caption);
  // Tiles: the empty ones light grey, the scored row green and yellow.
  EXPECT_EQ(s.pixels[25 * 1200 + 685], tile);
  EXPECT_EQ(s.pixels[660 * 1200 + 1165], tile);
  EXPECT_EQ(s.pixels[135 * 1200 + 685], Rgb(0, 168, 0));
  EXPECT_EQ(s.pixels[135 * 1200 + 885], Rgb(252, 252, 0));
  // Window background between the controls.
  EXPECT_EQ(s.pixels[10 * 1200 + 10], Rgb(168, 168, 252));
  EXPECT_EQ(s.pixels[300 * 1200 + 675], Rgb(168, 168, 252));
}

}  // namespace
