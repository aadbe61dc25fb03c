// The declarations and OpenWindow: the window, the start directory, the font table, and the
// orderly end when the font does not load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "program.h"

namespace {

// Every screen pixel is expected to hold this colour once OpenWindow has cleared the window; the
// font-failure test checks the untouched area against it too.
constexpr ArgbColor kWindowBack = 0xFFA8A8FCu;

TEST(OpenWindow, MakesTheWindowAndLoadsEveryFontHeight) {
  // Each field starts at a value the script should overwrite, so a script that stops early fails
  // the checks instead of passing on defaults.
  struct Seen {
    std::int32_t count = -1, focus = -1, lower = -1, upper = -1, width = -1, height = -1;
    std::string first_text = "x", title = "x", start_dir = "x";
    bool fonts_empty = false, fonts_loaded = false, all_back = false;
    std::int32_t screen_w = 0, screen_h = 0;
    FontHandle font_after = 0;
    std::string cwd;
  } seen;
  auto run = RunProgram([&] {
    seen.count = ControlCount;
    seen.focus = FocusIndex;
    seen.lower = Controls.Lower();
    seen.upper = Controls.Upper();
    seen.first_text = Controls(0).Text;
    seen.width = WindowWidth;
    seen.height = WindowHeight;
    seen.title = WindowTitle;
    seen.start_dir = StartDir;
    seen.fonts_empty = FontBySize.Lower() == 6 && FontBySize.Upper() == 128;
    for (std::int32_t h = 6; h <= 128; ++h) seen.fonts_empty = seen.fonts_empty && FontBySize(h) == 0;

    WindowWidth = 1200;
    WindowHeight = 680;
    WindowTitle = "Window title";
    // The call passes the globals just set, which is how OpenTestWindow calls it too.
    OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");

    seen.fonts_loaded = true;
    // Before OpenWindow every height from 6 to 128 held 0; afterwards each must hold a handle of
    // at least 32.
    for (std::int32_t h = 6; h <= 128; ++h) seen.fonts_loaded = seen.fonts_loaded && FontBySize(h) >= 32;
    const ImageSnapshot screen = SnapshotImage(kScreen);
    seen.screen_w = screen.width;
    seen.screen_h = screen.height;
    // The flag starts from non-emptiness, because an empty snapshot would leave the loop below
    // vacuously true.
    seen.all_back = !screen.pixels.empty();
    for (ArgbColor p : screen.pixels) seen.all_back = seen.all_back && p == kWindowBack;
    seen.font_after = CurrentFont();
    // StartDir is read again after OpenWindow, and this later value is the one compared with the
    // current directory.
    seen.start_dir = StartDir;
    seen.cwd = CurrentDirectory();
    DisplayFrame();
  });
  ASSERT_TRUE(run->Ended());
  EXPECT_TRUE(run->Errors().empty());

  // Right after the declarations.
  EXPECT_EQ(seen.count, 0);
  EXPECT_EQ(seen.focus, 0);
  EXPECT_EQ(seen.lower, 0);
  EXPECT_EQ(seen.upper, 0);
  EXPECT_EQ(seen.first_text, "");
  EXPECT_EQ(seen.width, 0);
  EXPECT_EQ(seen.height, 0);
  EXPECT_EQ(seen.title, "");
  EXPECT_TRUE(seen.fonts_empty);

  // After OpenWindow.
  EXPECT_EQ(seen.screen_w, 1200);
  EXPECT_EQ(seen.screen_h, 680);
  EXPECT_TRUE(seen.all_back);
  EXPECT_TRUE(seen.fonts_loaded);
  EXPECT_EQ(seen.font_after, kBuiltinFont);  // loads the fonts but selects none
  EXPECT_EQ(seen.start_dir, seen.cwd);
  EXPECT_FALSE(seen.start_dir.empty());
  EXPECT_EQ(run->Title(), "Window title");
  EXPECT_EQ(run->WindowX(), 80);
  EXPECT_EQ(run->WindowY(), 0);
}

TEST(OpenWindow, FontThatDoesNotLoadEndsTheProgramAfterTwoKeys) {
  bool returned = false;
  auto run = StartProgram([&] {
    WindowWidth = 640;
    WindowHeight = 480;
    OpenWindow(WindowWidth, WindowHeight, WindowTitle, "no such font file 7f3a.ttf");
    returned = true;
  });
  // The program must be settled but not ended, because the failing OpenWindow has shown its
  // message and is waiting for keys.
  ASSERT_TRUE(run->Settle());
  ASSERT_FALSE(run->Ended());

  // The message for height 6 in the built-in font, white on the window background, top left.
  const std::string message = "Font did not load (OpenWindow sub) at height 6, goodbye!";
  const ImageSnapshot shown = run->Screen();
  ASSERT_EQ(shown.width, 640);
  int rightmost = -1;
  bool elsewhere_back = true;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const ArgbColor p = PixelOf(shown, x, y);
      // White pixels in the top 16 rows belong to the message, and the rightmost one marks where
      // its last character ends.
      if (y < 16 && p == 0xFFFFFFFFu) rightmost = std::max(rightmost, x);
      if (y >= 16) elsewhere_back = elsewhere_back && p == kWindowBack;
    }
  }
  // With 8-pixel cells, a message of len characters ends in cell len-1, so for len 10 its
  // rightmost pixel lies in 72..79.
  const int len = static_cast<int>(message.size());
  EXPECT_GE(rightmost, 8 * (len - 1));  // the "!" is the last character drawn
  EXPECT_LT(rightmost, 8 * len);
  EXPECT_TRUE(elsewhere_back);

  // First key: the runtime's end of program asks for one more.
  run->TypeKey(' ');
  ASSERT_TRUE(run->Settle());
  EXPECT_FALSE(run->Ended());
  const ImageSnapshot asking = run->Screen();
  bool bottom_row_text = false;
  // Any pixel in the bottom 16 rows that is not the background counts as the runtime's
  // end-of-program prompt.
  for (int y = asking.height - 16; y < asking.height; ++y) {
    for (int x = 0; x < asking.width; ++x) bottom_row_text = bottom_row_text || PixelOf(asking, x, y) != kWindowBack;
  }
  EXPECT_TRUE(bottom_row_text);

  run->TypeKey(' ');
  ASSERT_TRUE(run->WaitForEnd());
  // The flag stays false because OpenWindow ends the program instead of returning to the script.
  EXPECT_FALSE(returned);
  // These values are read after the program ended. Height 6 was tried and holds no valid handle,
  // while loading stopped there and left 7 at 0.
  EXPECT_LE(FontBySize(6), 0);
  EXPECT_EQ(FontBySize(7), 0);  // the heights after the failing one are never tried
  EXPECT_TRUE(run->Errors().empty());
}

}  // namespace
