// AddControl: the kind rules (font-height limits, default colours, derived geometry), the
// focus, a picture's own image and kinds outside 1 to 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "program.h"

namespace {

// Marks rows whose Page must hold an image handle rather than a fixed number; for these rows the
// check loop only asks for Page below -1, since the handle's value is not fixed.
constexpr std::int32_t kAnImage = INT_MIN;  // expected Page: an off-screen image handle

// One table row: a label, then AddControl's eight arguments in call order, then the field values
// expected on the control the call returns.
struct Row {
  const char* what;
  std::int32_t kind, x, y, w, h, fh, fc, bc;
  std::string text;
  // Expected FontHeight, CharSpan, PageSize, LastPos, Page and Cursor, in that order.
  std::int32_t font_height, char_span, page_size, last_pos, page, cursor;
  ArgbColor fore, back;
};

// What the run records for each row: the returned index, FocusIndex just after the call, and a
// copy of the control read straight away.
struct Made {
  std::int32_t index = 0;
  std::int32_t focus_after = 0;
  Control control;
};

// The rows show the derived values. A list box of height 50 with font 20 gets font 16, while
// height 60 keeps 20. A list box 13 wide at font 8 gets CharSpan 2 and one 39 wide gets 8,
// matching the row labels' 2.5 and 7.5 cells rounded to even.
TEST(AddControl, KindRulesTable) {
  const ArgbColor label_fore = Rgb(224, 224, 252), window_back = Rgb(168, 168, 252);
  // All rows are added to one window in table order, so row i must come back as control i + 1.
  const std::vector<Row> rows = {
      {"guess box", TextBox, 20, 20, 300, 90, 45, 0, 0, "",
       45, 29, 10, 1, 1, 1, Rgb(196, 196, 224), Rgb(56, 56, 140)},
      {"letter tile: one zero code is an ordinary code", Label, 680, 20, 90, 90, 45, 0, 888, "",
       45, 0, 0, 0, 0, 0, 0xFF000000u, Rgb(224, 224, 224)},
      {"check button", Button, 340, 20, 320, 640, 40, 0, 0, "Check Guess",
       40, 0, 0, 0, 0, 0, Rgb(224, 0, 0), Rgb(224, 224, 224)},
      {"text box font lowered to h-2", TextBox, 0, 0, 300, 30, 40, 0, 0, "",
       28, 18, 16, 1, 1, 1, Rgb(196, 196, 224), Rgb(56, 56, 140)},
      {"text box font h-2 kept", TextBox, 0, 0, 300, 30, 28, 0, 0, "",
       28, 18, 16, 1, 1, 1, Rgb(196, 196, 224), Rgb(56, 56, 140)},
      {"text box font h-1 lowered", TextBox, 0, 0, 300, 30, 29, 0, 0, "",
       28, 18, 16, 1, 1, 1, Rgb(196, 196, 224), Rgb(56, 56, 140)},
      {"text box cells of 13 at height 20", TextBox, 0, 0, 300, 40, 20, 0, 0, "abc",
       20, 13, 22, 4, 1, 1, Rgb(196, 196, 224), Rgb(56, 56, 140)},
      {"label font h kept", Label, 0, 0, 100, 30, 30, 0, 0, "x",
       30, 0, 0, 0, 0, 0, label_fore, window_back},
      {"label font lowered to h", Label, 0, 0, 100, 30, 31, 0, 0, "x",
       30, 0, 0, 0, 0, 0, label_fore, window_back},
      {"list box font lowered to a third", ListBox, 0, 0, 200, 50, 20, 0, 0, "a~b~c",
       16, 19, 1, 3, 1, 1, Rgb(224, 224, 252), Rgb(84, 84, 168)},
      {"list box one row", ListBox, 0, 0, 200, 60, 20, 0, 0, "",
       20, 15, 1, 1, 1, 1, Rgb(224, 224, 252), Rgb(84, 84, 168)},
      {"list box five rows", ListBox, 0, 0, 200, 150, 20, 0, 0, "a~~c~",
       20, 15, 5, 4, 1, 1, Rgb(224, 224, 252), Rgb(84, 84, 168)},
      {"list box 2.5 cells round to 2", ListBox, 0, 0, 13, 30, 8, 0, 0, "",
       8, 2, 1, 1, 1, 1, Rgb(224, 224, 252), Rgb(84, 84, 168)},
      {"list box 7.5 cells round to 8", ListBox, 0, 0, 39, 30, 8, 0, 0, "",
       8, 8, 1, 1, 1, 1, Rgb(224, 224, 252), Rgb(84, 84, 168)},
      {"button codes 0 and 5", Button, 0, 0, 50, 30, 12, 0, 5, "b",
       12, 0, 0, 0, 0, 0, 0xFF000000u, Rgb(0, 0, 140)},
      {"button named file missing", Button, 0, 0, 50, 30, 12, 0, 0, "<no such file.png",
       12, 0, 0, 0, 0, 0, Rgb(224, 0, 0), Rgb(224, 224, 224)},
      {"label '<' alone", Label, 0, 0, 50, 30, 12, 0, 0, "<",
       12, 0, 0, 0, 0, 0, label_fore, window_back},
      {"picture without caption keeps no colours", Picture, 0, 0, 40, 60, 20, 800, 888, "",
       20, 0, 0, 0, kAnImage, 0, 0, 0},
      {"picture with caption", Picture, 0, 0, 40, 60, 70, 0, 0, "Cap",
       58, 0, 0, 0, kAnImage, 0, Rgb(140, 252, 0), Rgb(0, 112, 0)},
      {"kind 7 keeps the common fields only", 7, 5, 6, 7, 8, 20, 800, 888, "seven",
       0, 0, 0, 0, 0, 0, 0, 0},
  };

  // Filled inside the run and read only after it has ended.
  std::vector<Made> made;
  std::vector<bool> picture_black;  // per uncaptioned picture: W by H pixels, all Black
  auto run = RunProgram([&] {
    OpenTestWindow();
    for (const Row& r : rows) {
      Made m;
      m.index = AddControl(r.kind, r.x, r.y, r.w, r.h, r.fh, r.fc, r.bc, r.text);
      m.focus_after = FocusIndex;
      m.control = Controls(m.index);
      // Only uncaptioned pictures are snapshotted. The table has exactly one, so the final check
      // expects a single true.
      if (r.kind == Picture && r.text.empty()) {
        const ImageSnapshot image = SnapshotImage(m.control.Page);
        // The flag starts false if the image size differs from W by H, and any pixel other than
        // opaque black clears it.
        bool black = image.width == r.w && image.height == r.h;
        for (ArgbColor p : image.pixels) black = black && p == 0xFF000000u;
        picture_black.push_back(black);
      }
      made.push_back(m);
    }
  });
  // The run must have ended before `made` is read, because the lambda fills it.
  ASSERT_TRUE(run->Ended());
  EXPECT_TRUE(run->Errors().empty());
  ASSERT_EQ(made.size(), rows.size());

  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const Control& c = made[i].control;
    // Failures in this loop are reported under the row's label.
    SCOPED_TRACE(r.what);
    EXPECT_EQ(made[i].index, static_cast<std::int32_t>(i) + 1);
    // Adding more controls never moves the focus off the first one.
    EXPECT_EQ(made[i].focus_after, 1);
    EXPECT_EQ(c.Kind, r.kind);
    EXPECT_EQ(c.X, r.x);
    EXPECT_EQ(c.Y, r.y);
    EXPECT_EQ(c.W, r.w);
    EXPECT_EQ(c.H, r.h);
    EXPECT_EQ(c.Text, r.text);
    EXPECT_EQ(c.FontHeight, r.font_height);
    EXPECT_EQ(c.CharSpan, r.char_span);
    EXPECT_EQ(c.PageSize, r.page_size);
    EXPECT_EQ(c.LastPos, r.last_pos);
    EXPECT_EQ(c.Cursor, r.cursor);
    // Rows marked with kAnImage get a range check, and all other rows an exact match.
    if (r.page == kAnImage) {
      EXPECT_LT(c.Page, -1);
    } else {
      EXPECT_EQ(c.Page, r.page);
    }
    EXPECT_EQ(c.ForeColor, r.fore);
    EXPECT_EQ(c.BackColor, r.back);
  }
  EXPECT_EQ(picture_black, (std::vector<bool>{true}));
}

// The text may be another control's Text, which lives in the array that the call grows.
TEST(AddControl, TextTakenFromAnotherControl) {
  // The caption is long enough that its characters are not stored inside the string object itself.
  const std::string caption = "A caption long enough to be kept on the heap";
  std::string copied;
  auto run = RunProgram([&] {
    OpenTestWindow();
    AddControl(Label, 10, 10, 300, 30, 16, 0, 0, caption);
    // The argument refers into the control array that this same call grows. The copy is read back
    // through the returned index at once.
    copied = Controls(AddControl(Button, 10, 50, 300, 30, 16, 0, 0, Controls(1).Text)).Text;
  });
  EXPECT_TRUE(run->Errors().empty());
  EXPECT_EQ(copied, caption);
}

// Font heights that end outside the font table are reported when the control is painted, and
// a picture of no size when its image is made; the program goes on after each.
TEST(AddControl, BadSizesRaiseTheRunTimeErrorsAndGoOn) {
  std::int32_t count = 0;
  // Starts at -1 so that a run that never reaches the read fails the check against kScreen.
  ImageHandle destination_after = -1;
  auto run = RunProgram([&] {
    OpenTestWindow();
    AddControl(Button, 10, 10, 50, 100, 5, 0, 0, "low");      // font 5: error 9
    AddControl(TextBox, 10, 10, 50, 7, 40, 0, 0, "");         // h 7 gives font 5: error 9
    AddControl(ListBox, 10, 10, 50, 17, 20, 0, 0, "");        // h 17 gives font 5: error 9
    AddControl(Label, 10, 10, 50, 300, 129, 0, 0, "high");    // font 129: error 9
    // A picture leaves drawing on the screen, also when its image could not be made.
    SetDestination(NewImage(20, 20, 32));
    AddControl(Picture, 10, 10, 0, 40, 20, 0, 0, "flat");     // no width: error 5
    destination_after = GetDestination();
    // Every call still adds a control, so five are expected despite the errors.
    count = ControlCount;
  });
  ASSERT_TRUE(run->Ended());
  EXPECT_EQ(run->ExitStatus(), 0);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(destination_after, kScreen);
  std::vector<int> codes;
  for (const auto& e : run->Errors()) codes.push_back(e.code);
  // At least five errors are expected, one per bad control, and more are allowed. The checks below
  // pin only the first and the last code and require exactly one error 5.
  ASSERT_GE(codes.size(), 5u);
  EXPECT_EQ(codes.front(), 9);
  EXPECT_EQ(codes.back(), 5);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 5), 1);
}

}  // namespace
