// The event loop on the headless backend: clicks, focus moves, Enter, the wheel, held buttons,
// text box and list box clicks, and the key hand-off to the focused control.
//
// Every test runs the same small window. Its last control is a picture whose per-frame handler
// records the toolkit's state after each pass (a snapshot whenever it changed), so the tests read
// what the program thread saw without touching its state from the test thread.
//
// A test click usually presses the button and lets the per-frame handler release it at the end
// of the pass that saw it down: a click held for exactly one pass. For clicks that begin and end
// between two passes, the per-frame handler queues the whole click at once, so that the next
// pass finds it complete in the mouse queue.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/headless/headless.h"
#include "toolkit/quillet.h"

namespace {

using namespace keys;

// The window: controls 1 to 7. The labels are named for this table only; tests reach them by
// position.
constexpr std::int32_t kBox = 1;        // text box, x 10..175, y 10..40, 12 cells of 13 pixels
[[maybe_unused]] constexpr std::int32_t kLabel = 2;   // label lying on top of button 6
constexpr std::int32_t kGo = 3;         // button, x 200..300, y 10..50
constexpr std::int32_t kList = 4;       // list box, x 10..160, y 100..220, rows of 20, 4 a page
[[maybe_unused]] constexpr std::int32_t kLabel2 = 5;  // label on its own
constexpr std::int32_t kUnder = 6;      // button, x 190..290, y 55..95, partly under label 2
constexpr std::int32_t kProbe = 7;      // picture, x 320..360, y 200..240
constexpr const char* kItems = "a~b~c~d~e~f~g~h~i~j";  // 10 items: pages of 4, 4 and 2

struct Scenario {
  std::int32_t focus = kBox;        // FocusIndex when the loop starts
  std::string box_text;             // the text box's text
  bool wait_first = false;          // wait for a key before the loop starts
  std::int32_t enter_moves_to = 0;  // OnButtonClick assigns this to its index when not 0
};

Scenario FocusOn(std::int32_t focus, std::string box_text = "") {
  Scenario s;
  s.focus = focus;
  s.box_text = std::move(box_text);
  return s;
}

struct Snapshot {
  std::int32_t focus = 0;
  std::string text;
  std::int32_t box_page = 0, box_cursor = 0, box_last = 0;
  std::int32_t list_page = 0, list_cursor = 0;
  bool operator==(const Snapshot&) const = default;
};

struct Call {
  char what = 0;  // 'B' button click, 'L' list select, 'P' picture click
  std::int32_t index = 0;
  std::int32_t x = 0, y = 0;
  std::int32_t focus = 0;        // FocusIndex during the call
  bool is_focus_index = false;   // the index argument is FocusIndex itself
  double since_frame = 0;        // program clock since the end of the pass before
  std::int32_t list_cursor = 0;  // the list box's Cursor during the call
};

std::mutex mu;
Scenario scenario;  // written before a program starts, read by it
std::vector<Snapshot> history;
std::vector<Call> calls;
int frames = 0;
double last_frame_clock = 0;
std::atomic<headless::ProgramRun*> current_run{nullptr};
std::atomic<bool> release_after_pass{true};
std::atomic<bool> release_needs_both{false};  // release only once both buttons were seen down

// Mouse changes that the per-frame handler queues together at the end of its next call.
struct MouseStep {
  enum { kMove, kPress, kRelease } what;
  float x = 0, y = 0;
  int button = 1;
};
std::vector<MouseStep> queued_steps;
int held_frames = 0;  // passes whose newest mouse event holds the left button

void TestMain() {
  DeclareQuillet();
  WindowWidth = 400;
  WindowHeight = 300;
  WindowTitle = "Events";
  OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");
  AddControl(TextBox, 10, 10, 165, 30, 20, 0, 0, scenario.box_text);
  AddControl(Label, 200, 60, 40, 20, 16, 0, 0, "Lid");
  AddControl(Button, 200, 10, 100, 40, 16, 0, 0, "Go");
  AddControl(ListBox, 10, 100, 150, 120, 20, 0, 0, kItems);
  AddControl(Label, 10, 240, 60, 20, 16, 0, 0, "Note");
  AddControl(Button, 190, 55, 100, 40, 16, 0, 0, "Under");
  AddControl(Picture, 320, 200, 40, 40, 10, 0, 0, "");
  FocusIndex = scenario.focus;
  if (scenario.wait_first) WaitForKey();
  RunEventLoop();
}

void Record(char what, std::int32_t& index, std::int32_t x = 0, std::int32_t y = 0) {
  const double now = current_run.load()->Clock();
  std::lock_guard<std::mutex> lock(mu);
  calls.push_back({what, index, x, y, FocusIndex, &index == &FocusIndex, now - last_frame_clock,
                   Controls(kList).Cursor});
}

}  // namespace

void OnButtonClick(std::int32_t& index) {
  Record('B', index);
  if (scenario.enter_moves_to != 0) index = scenario.enter_moves_to;
}
void OnListSelect(std::int32_t& index) { Record('L', index); }
void OnPictureClick(std::int32_t& index, std::int32_t& x, std::int32_t& y) {
  Record('P', index, x, y);
}
void OnPictureFrame(std::int32_t& index) {
  if (index != kProbe) return;
  Snapshot s;
  s.focus = FocusIndex;
  s.text = Controls(kBox).Text;
  s.box_page = Controls(kBox).Page;
  s.box_cursor = Controls(kBox).Cursor;
  s.box_last = Controls(kBox).LastPos;
  s.list_page = Controls(kList).Page;
  s.list_cursor = Controls(kList).Cursor;
  headless::ProgramRun* run = current_run.load();
  const bool both = MouseButton(1) != 0 && MouseButton(2) != 0;
  if (run != nullptr && release_after_pass.load() && (both || !release_needs_both.load())) {
    if (MouseButton(1) != 0) run->ReleaseButton(1);
    if (MouseButton(2) != 0) run->ReleaseButton(2);
  }
  std::lock_guard<std::mutex> lock(mu);
  if (run != nullptr) {
    for (const MouseStep& step : queued_steps) {
      if (step.what == MouseStep::kMove) run->MoveMouse(step.x, step.y);
      if (step.what == MouseStep::kPress) run->PressButton(step.button);
      if (step.what == MouseStep::kRelease) run->ReleaseButton(step.button);
    }
  }
  queued_steps.clear();
  ++frames;
  if (MouseButton(1) != 0) ++held_frames;
  if (run != nullptr) last_frame_clock = run->Clock();
  if (history.empty() || !(history.back() == s)) history.push_back(s);
}

namespace {

class EventLoop : public testing::Test {
 protected:
  void Start(const Scenario& s) {
    {
      std::lock_guard<std::mutex> lock(mu);
      scenario = s;
      history.clear();
      calls.clear();
      queued_steps.clear();
      frames = 0;
      held_frames = 0;
    }
    release_after_pass = true;
    release_needs_both = false;
    run_ = std::make_unique<headless::ProgramRun>(TestMain);
    current_run = run_.get();
    ASSERT_TRUE(run_->Settle());  // the font loads at every height first
    if (!s.wait_first) WaitForFrames(1);
  }

  void TearDown() override {
    run_.reset();
    current_run = nullptr;
  }

  void Settle() { ASSERT_TRUE(run_->Settle()); }

  // Waits until the picture has had at least n more per-frame calls.
  void WaitForFrames(int n) {
    const int start = Frames();
    headless::WaitUntil([&] { return Frames() >= start + n; }, "the picture's per-frame calls");
  }

  int Frames() {
    std::lock_guard<std::mutex> lock(mu);
    return frames;
  }
  std::size_t HeldFrames() {
    std::lock_guard<std::mutex> lock(mu);
    return static_cast<std::size_t>(held_frames);
  }
  Snapshot Now() {
    WaitForFrames(1);
    std::lock_guard<std::mutex> lock(mu);
    return history.empty() ? Snapshot{} : history.back();
  }
  std::vector<std::int32_t> FocusHistory() {
    std::lock_guard<std::mutex> lock(mu);
    std::vector<std::int32_t> out;
    for (const Snapshot& s : history) {
      if (out.empty() || out.back() != s.focus) out.push_back(s.focus);
    }
    return out;
  }
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(mu);
    return calls;
  }
  void Key(KeyHitCode code) {
    run_->TypeKey(code);
    Settle();
  }
  void ClickAt(float x, float y, int button = 1) {
    run_->MoveMouse(x, y);
    run_->PressButton(button);
    Settle();
  }
  // Has the per-frame handler queue these mouse changes together, so that one pass drains them
  // all, and waits until the program has worked them off.
  void QueueBetweenPasses(std::vector<MouseStep> steps) {
    {
      std::lock_guard<std::mutex> lock(mu);
      queued_steps = std::move(steps);
    }
    WaitForFrames(2);
    Settle();
  }
  void FastClickAt(float x, float y, int button = 1) {
    QueueBetweenPasses({{MouseStep::kMove, x, y},
                        {MouseStep::kPress, 0, 0, button},
                        {MouseStep::kRelease, 0, 0, button}});
  }

  std::unique_ptr<headless::ProgramRun> run_;
};

TEST_F(EventLoop, ClickOnButtonCallsItsHandlerAfterTheFocusMoves) {
  Start(Scenario{});
  ClickAt(250, 30);
  const std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].what, 'B');
  EXPECT_EQ(c[0].index, kGo);
  EXPECT_EQ(c[0].focus, kGo);
  EXPECT_FALSE(c[0].is_focus_index);
  // The pass paused for the click before the handler ran (a pass alone takes 1/60 s).
  EXPECT_GT(c[0].since_frame, 0.19);  // the virtual clock adds up in slices
  EXPECT_EQ(Now().focus, kGo);
}

TEST_F(EventLoop, NothingUnderTheMouseAndALabelOnTopTakeClicksWithoutEffect) {
  Start(Scenario{});
  ClickAt(390, 290);       // no control there
  ClickAt(390, 290, 2);
  ClickAt(220, 70);        // the label over button 6
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Now().focus, kBox);

  ClickAt(280, 90);        // button 6 beside the label
  const std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].index, kUnder);
  EXPECT_EQ(Now().focus, kUnder);
}

TEST_F(EventLoop, ControlEdgesAreInclusive) {
  Start(Scenario{});
  ClickAt(300, 50);        // bottom-right corner pixel of button 3
  ClickAt(200, 10);        // top-left corner pixel
  ClickAt(301, 50);        // one past the right edge
  const std::vector<Call> c = Calls();
  EXPECT_EQ(c.size(), 2u);
}

TEST_F(EventLoop, TabAndShiftTabWrapAndSkipLabels) {
  Start(Scenario{});
  for (int i = 0; i < 5; ++i) Key(kTab);
  run_->PressKey(kLeftShift);
  Settle();
  Key(kTab);
  Key(kTab);
  run_->ReleaseKey(kLeftShift);
  Settle();
  Key(kTab);
  const std::vector<std::int32_t> expected = {kBox,   kGo, kList, kUnder, kProbe,
                                              kBox,   kProbe, kUnder, kProbe};
  EXPECT_EQ(FocusHistory(), expected);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(EventLoop, WithoutFocusKeysDoNothingAndTabFindsAControl) {
  Start(FocusOn(0));
  run_->TypeText("ab");
  run_->Wheel(2);
  Settle();
  Snapshot s = Now();
  EXPECT_EQ(s.focus, 0);
  EXPECT_EQ(s.text, "");
  EXPECT_EQ(s.list_cursor, 1);
  Key(kTab);
  EXPECT_EQ(Now().focus, kBox);

  run_.reset();
  Start(FocusOn(0));
  run_->PressKey(kRightShift);
  Settle();
  Key(kTab);
  EXPECT_EQ(Now().focus, kProbe);
}

TEST_F(EventLoop, EnterOnAButtonPassesFocusIndexItselfThenMovesOn) {
  Start(FocusOn(kGo));
  Key(kEnter);
  std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].what, 'B');
  EXPECT_EQ(c[0].index, kGo);
  EXPECT_TRUE(c[0].is_focus_index);
  // The Enter then reaches the list box, which ignores it.
  Snapshot s = Now();
  EXPECT_EQ(s.focus, kList);
  EXPECT_EQ(s.list_page, 1);
  EXPECT_EQ(s.list_cursor, 1);
}

TEST_F(EventLoop, AHandlerAssigningItsIndexOnEnterMovesTheFocusFromThere) {
  Scenario s = FocusOn(kGo);
  s.enter_moves_to = kList;
  Start(s);
  Key(kEnter);
  ASSERT_EQ(Calls().size(), 1u);
  // From the list box the focus moves on past label 5 to button 6.
  EXPECT_EQ(Now().focus, kUnder);
}

TEST_F(EventLoop, EnterOnTextBoxListBoxAndPicture) {
  Start(Scenario{});
  Key(kEnter);             // text box: on to the button, no handler
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Now().focus, kGo);
  EXPECT_EQ(Now().text, "");

  Key(kTab);               // to the list box
  Key(kEnter);
  std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].what, 'L');
  EXPECT_EQ(c[0].index, kList);
  EXPECT_TRUE(c[0].is_focus_index);
  EXPECT_EQ(Now().focus, kUnder);

  Key(kTab);               // to the picture: Enter does nothing there
  Key(kEnter);
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Now().focus, kProbe);
}

TEST_F(EventLoop, TheKeyThatEndedAWaitBeforeTheLoopIsItsFirstKey) {
  Scenario s = FocusOn(kGo);
  s.wait_first = true;
  Start(s);
  Key(kEnter);
  const std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].index, kGo);
  EXPECT_EQ(Now().focus, kList);
}

TEST_F(EventLoop, KeysEditTheFocusedTextBox) {
  Start(FocusOn(kBox, "abc"));
  const ArgbColor blank = run_->PixelAt(60, 25);
  Key(kEnd);
  run_->TypeText("de");
  Settle();
  Key(kHome);
  Key(kDelete);
  run_->TypeText("X");
  Settle();
  Snapshot s = Now();
  EXPECT_EQ(s.text, "Xbcde");
  EXPECT_EQ(s.box_cursor, 2);
  EXPECT_EQ(s.box_last, 6);

  // The fourth and fifth cells now show their characters.
  bool drawn = false;
  for (int x = 10 + 4 + 3 * 13; x < 10 + 4 + 5 * 13 && !drawn; ++x) {
    for (int y = 15; y < 36 && !drawn; ++y) drawn = run_->PixelAt(x, y) != blank;
  }
  EXPECT_TRUE(drawn);
}

TEST_F(EventLoop, TextBoxClicksPlaceTheCursor) {
  Start(FocusOn(kGo, "abc"));
  struct Step {
    float x;
    std::int32_t cursor;
  };
  // Cells start at x = 14, 27, 40, ...; the twelfth ends at 169, and x 170 to 174 is a strip
  // narrower than a cell. The text ends at position 4.
  const Step steps[] = {
      {28, 2},    // in cell 2; the click also gives the box the focus
      {15, 1},    // cell 1
      {123, 4},   // cell 9, beyond the text: the end
      {28, 2},
      {14, 2},    // the left margin: no change
      {175, 2},   // the right edge: no change
      {172, 4},   // the strip, beyond the text: the end
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.x);
    ClickAt(st.x, 25);
    Snapshot s = Now();
    EXPECT_EQ(s.focus, kBox);
    EXPECT_EQ(s.box_page, 1);
    EXPECT_EQ(s.box_cursor, st.cursor);
  }
  EXPECT_TRUE(Calls().empty());

  // With text on the second page, a click into the strip leaves the cursor in cell 13.
  Key(kEnd);
  run_->TypeText("defghijklmn");
  Settle();
  Key(kHome);
  ClickAt(172, 25);
  Snapshot s = Now();
  EXPECT_EQ(s.text, "abcdefghijklmn");
  EXPECT_EQ(s.box_page, 1);
  EXPECT_EQ(s.box_cursor, 13);
}

TEST_F(EventLoop, ListBoxClicksPageAndSelect) {
  Start(Scenario{});
  struct Step {
    float x, y;
    std::int32_t page, cursor;
  };
  // Top zone y 100..120, item rows from 121, bottom zone from y 200; the middle column is 85.
  const Step steps[] = {
      {30, 210, 3, 2},   // bottom left: End
      {30, 145, 3, 2},   // row 2 of the last page holds item 10
      {30, 185, 3, 2},   // row 4 lies below the last item: End
      {130, 110, 2, 2},  // top right: PgUp
      {30, 165, 2, 3},   // row 3
      {85, 110, 2, 3},   // the middle of the top zone: nothing
      {85, 210, 2, 3},   // the middle of the bottom zone: nothing
      {130, 210, 3, 2},  // bottom right: PgDn onto the short page
      {30, 121, 3, 1},   // the first item row begins just below the top zone
      {30, 120, 1, 1},   // top left: Home
      {30, 199, 1, 4},   // the last item row ends just above the bottom zone
      {30, 200, 3, 2},   // bottom left: End
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(testing::Message() << st.x << "," << st.y);
    ClickAt(st.x, st.y);
    Snapshot s = Now();
    EXPECT_EQ(s.focus, kList);
    EXPECT_EQ(s.list_page, st.page);
    EXPECT_EQ(s.list_cursor, st.cursor);
  }
  EXPECT_TRUE(Calls().empty());

  ClickAt(30, 165, 2);     // the right button selects through the handler
  const std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].what, 'L');
  EXPECT_EQ(c[0].index, kList);
  EXPECT_FALSE(c[0].is_focus_index);
  EXPECT_EQ(Now().list_page, 3);  // the right button does not move the selection
  EXPECT_EQ(Now().list_cursor, 2);
}

// The right button moves the focus to any control but a label and calls a handler only for a
// list box. With both buttons down over a list box the left action comes first, then the
// handler, each after its own pause.
TEST_F(EventLoop, RightButtonFocusesAndSelectsOnlyInAListBox) {
  Start(FocusOn(kList, "abc"));
  const std::int32_t box_cursor = Now().box_cursor;
  struct Step {
    float x, y;
    std::int32_t focus;
  };
  const Step steps[] = {{250, 30, kGo}, {41, 25, kBox}, {330, 230, kProbe}, {220, 70, kProbe}};
  for (const Step& st : steps) {
    SCOPED_TRACE(testing::Message() << st.x << "," << st.y);
    ClickAt(st.x, st.y, 2);
    EXPECT_EQ(Now().focus, st.focus);
  }
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Now().box_cursor, box_cursor);  // the right button places no cursor

  release_needs_both = true;
  run_->MoveMouse(30, 165);  // row 3 of the list
  run_->PressButton(1);
  run_->PressButton(2);
  Settle();
  const std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].what, 'L');
  EXPECT_EQ(c[0].index, kList);
  EXPECT_EQ(c[0].list_cursor, 3);  // the left button's row click came first
  EXPECT_GT(c[0].since_frame, 0.39);  // two pauses
  EXPECT_EQ(Now().focus, kList);
}

TEST_F(EventLoop, KeysAndTheWheelMoveAFocusedListBox) {
  Start(FocusOn(kList));
  Key(kDown);
  Key(kEnd);
  Key(kUp);
  EXPECT_EQ(Now().list_page, 3);
  EXPECT_EQ(Now().list_cursor, 1);
  Key(kHome);

  run_->MoveMouse(390, 290);  // the wheel works wherever the mouse is
  run_->Wheel(3);
  Settle();
  EXPECT_EQ(Now().list_cursor, 4);
  run_->Wheel(-1);
  Settle();
  EXPECT_EQ(Now().list_cursor, 3);

  Key(kTab);               // with the focus elsewhere the wheel does nothing
  run_->Wheel(2);
  Settle();
  EXPECT_EQ(Now().list_page, 1);
  EXPECT_EQ(Now().list_cursor, 3);
}

TEST_F(EventLoop, AHeldButtonIsHandledInEveryPass) {
  Start(Scenario{});
  release_after_pass = false;
  run_->MoveMouse(250, 30);
  run_->PressButton(1);
  WaitForFrames(3);
  run_->ReleaseButton(1);
  Settle();
  const std::size_t held = Calls().size();
  EXPECT_GE(held, 3u);
  WaitForFrames(3);
  EXPECT_EQ(Calls().size(), held);
}

// A press and its release that both arrive between two passes act as a click held for one
// pass, at the press's position, even when the mouse has moved on since.
TEST_F(EventLoop, AClickBetweenTwoPassesActsAtItsPress) {
  Start(FocusOn(kBox, "abc"));
  FastClickAt(250, 30);
  std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].what, 'B');
  EXPECT_EQ(c[0].index, kGo);
  EXPECT_EQ(c[0].focus, kGo);
  EXPECT_GT(c[0].since_frame, 0.19);  // after the click's pause
  EXPECT_EQ(Now().focus, kGo);

  // Pressed on a control, released and moved away within the same stretch.
  struct Case {
    const char* what;
    float x, y;
    std::int32_t focus, box_cursor, list_cursor;
  };
  const Case cases[] = {
      {"text box cell 2", 28, 25, kBox, 2, 1},
      {"list box row 3", 30, 165, kList, 2, 3},
      {"label over button 6", 220, 70, kList, 2, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QueueBetweenPasses({{MouseStep::kMove, k.x, k.y},
                        {MouseStep::kPress},
                        {MouseStep::kMove, k.x + 5, k.y + 5},
                        {MouseStep::kRelease},
                        {MouseStep::kMove, 390, 290}});
    const Snapshot now = Now();
    EXPECT_EQ(now.focus, k.focus);
    EXPECT_EQ(now.box_cursor, k.box_cursor);
    EXPECT_EQ(now.list_cursor, k.list_cursor);
  }

  QueueBetweenPasses({{MouseStep::kMove, 330, 237},
                      {MouseStep::kPress},
                      {MouseStep::kRelease},
                      {MouseStep::kMove, 100, 100}});
  c = Calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1].what, 'P');
  EXPECT_EQ(c[1].x, 10);
  EXPECT_EQ(c[1].y, 37);
}

TEST_F(EventLoop, ARightClickBetweenTwoPassesSelectsInAListBox) {
  Start(Scenario{});
  FastClickAt(30, 165, 2);
  std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].what, 'L');
  EXPECT_EQ(c[0].index, kList);
  EXPECT_FALSE(c[0].is_focus_index);
  EXPECT_GT(c[0].since_frame, 0.19);
  EXPECT_EQ(Now().focus, kList);
  EXPECT_EQ(Now().list_cursor, 1);  // the right button moves no selection

  // Both buttons clicked at one place: the row click, then the handler, as when both are held.
  QueueBetweenPasses({{MouseStep::kMove, 30, 185},
                      {MouseStep::kPress, 0, 0, 1},
                      {MouseStep::kPress, 0, 0, 2},
                      {MouseStep::kRelease, 0, 0, 1},
                      {MouseStep::kRelease, 0, 0, 2}});
  c = Calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1].what, 'L');
  EXPECT_EQ(c[1].list_cursor, 4);
  EXPECT_GT(c[1].since_frame, 0.39);
}

// A press that a pass has already handled while it was held makes no click when its release
// comes, alone or with other events; the clicks of one stretch between passes act once.
TEST_F(EventLoop, APressIsHandledOnlyOnce) {
  Start(Scenario{});
  release_after_pass = false;
  run_->MoveMouse(250, 30);
  run_->PressButton(1);
  WaitForFrames(3);
  QueueBetweenPasses({{MouseStep::kMove, 255, 35}, {MouseStep::kRelease}});
  WaitForFrames(2);
  EXPECT_GE(Calls().size(), 3u);
  EXPECT_EQ(Calls().size(), HeldFrames());  // one call for each pass that saw the button held

  struct Case {
    const char* what;
    std::vector<MouseStep> steps;
    std::size_t calls;
  };
  const Case cases[] = {
      {"two clicks", {{MouseStep::kMove, 250, 30}, {MouseStep::kPress}, {MouseStep::kRelease},
                      {MouseStep::kPress}, {MouseStep::kRelease}}, 1},
      {"a click, then a press held", {{MouseStep::kPress}, {MouseStep::kRelease},
                                     {MouseStep::kPress}}, 1},
      {"a move alone", {{MouseStep::kMove, 240, 20}}, 0},
  };
  release_after_pass = true;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::size_t before = Calls().size();
    QueueBetweenPasses(k.steps);
    WaitForFrames(2);
    EXPECT_EQ(Calls().size(), before + k.calls);
  }
}

// The loop starts from the mouse as its first pass finds it: a click made and let go before
// the loop ran (here during a wait for a key) is no click, while a button still held then is
// handled like any held button. Later quick clicks count as ever.
TEST_F(EventLoop, AClickQueuedBeforeTheFirstPassDoesNothing) {
  struct Case {
    const char* what;
    std::int32_t focus;  // before the loop; Tab then moves it on
    std::vector<MouseStep> steps;
    std::int32_t focus_after;
    std::size_t calls;
  };
  const Case cases[] = {
      {"a left click on a button", kBox,
       {{MouseStep::kMove, 250, 30}, {MouseStep::kPress}, {MouseStep::kRelease}}, kGo, 0},
      {"a left click in the text box", kGo,
       {{MouseStep::kMove, 28, 25}, {MouseStep::kPress}, {MouseStep::kRelease}}, kList, 0},
      {"a right click on the list box", kGo,
       {{MouseStep::kMove, 30, 165}, {MouseStep::kPress, 0, 0, 2},
        {MouseStep::kRelease, 0, 0, 2}}, kList, 0},
      {"a press still held on a button", kBox,
       {{MouseStep::kMove, 250, 30}, {MouseStep::kPress}}, kList, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Scenario s = FocusOn(k.focus, "abc");
    s.wait_first = true;
    Start(s);
    for (const MouseStep& step : k.steps) {
      if (step.what == MouseStep::kMove) run_->MoveMouse(step.x, step.y);
      if (step.what == MouseStep::kPress) run_->PressButton(step.button);
      if (step.what == MouseStep::kRelease) run_->ReleaseButton(step.button);
    }
    Settle();
    Key(kTab);  // ends the wait; the loop's first pass takes it
    const Snapshot now = Now();
    EXPECT_EQ(Calls().size(), k.calls);
    EXPECT_EQ(now.focus, k.focus_after);
    EXPECT_EQ(now.box_cursor, 1);  // where the new box put it
    EXPECT_EQ(now.list_cursor, 1);

    FastClickAt(250, 30);
    const std::vector<Call> c = Calls();
    ASSERT_EQ(c.size(), k.calls + 1);
    EXPECT_EQ(c.back().index, kGo);
    EXPECT_EQ(Now().focus, kGo);
    run_.reset();
  }
}

TEST_F(EventLoop, PictureClicksAreRelativeToThePicture) {
  Start(Scenario{});
  ClickAt(330, 237);
  const std::vector<Call> c = Calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].what, 'P');
  EXPECT_EQ(c[0].index, kProbe);
  EXPECT_EQ(c[0].x, 10);
  EXPECT_EQ(c[0].y, 37);
  EXPECT_EQ(c[0].focus, kProbe);
}

// MoveFocus with no control that can take the focus leaves FocusIndex where it is, and
// returns. No window is needed: nothing is painted then.
TEST(MoveFocus, WithNothingToFocusLeavesTheFocusAlone) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> kinds;
    std::int32_t focus;
    std::int32_t step;
  };
  const Case cases[] = {
      {"no controls", {}, 0, 1},
      {"no controls, backwards", {}, 0, -1},
      {"labels only", {Label, Label, Label}, 2, 1},
      {"labels only, backwards", {Label, Label}, 1, -1},
      {"labels only, no focus yet", {Label}, 0, 1},
      // Step 2 from control 4 runs 6 -> 1 -> 3 -> 5 -> 1 ...: only labels on that path.
      {"a step that only meets labels", {Label, Button, Label, Button}, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeclareQuillet();
    const std::int32_t n = static_cast<std::int32_t>(c.kinds.size());
    Controls.Resize(0, n);
    for (std::int32_t i = 1; i <= n; ++i) Controls(i).Kind = c.kinds[static_cast<std::size_t>(i - 1)];
    ControlCount = n;
    FocusIndex = c.focus;
    MoveFocus(c.step);
    EXPECT_EQ(FocusIndex, c.focus);
  }
}

}  // namespace
