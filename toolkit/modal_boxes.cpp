// The toolkit's modal dialogs: the message box and the input box, and the saving and
// restoring of the drawing state that both wrap around themselves.
//
// Each dialog runs its own loop over a frozen copy of the drawing image, draws its box image
// on top of it, and gives back the screen and the drawing state exactly when it closes. It
// returns only once the left mouse button is up, so the closing click reaches no control.
#include "toolkit/click_tracker.h"
#include "toolkit/message_lines.h"
#include "toolkit/quillet.h"

namespace {

// Message box.
constexpr std::int32_t kMessageColumns = 60;
constexpr std::int32_t kMessageBoxWidth = 480;
constexpr ArgbColor kMessageTitleFore = 0xFF800000;
constexpr ArgbColor kMessageTitleBack = 0xFFE1E1FF;
constexpr ArgbColor kMessageCloseFore = 0xFFE1E1FF;
constexpr ArgbColor kMessageCloseBack = 0xFFC80000;
constexpr ArgbColor kClosingFore = 0xFFFFFFFF;
constexpr ArgbColor kClosingBack = 0xFF000000;
constexpr std::int32_t kMessageRate = 400;

// Input box.
constexpr std::int32_t kInputBoxHeight = 112;   // 7 text rows; the last is left transparent
constexpr std::int32_t kInputPlaceHeight = 80;  // height used for placing and dragging
constexpr ArgbColor kInputTitleFore = 0xFF880000;
constexpr ArgbColor kInputCloseBack = 0xFFBB0000;
constexpr ArgbColor kFieldFore = 0xFF6080CC;
constexpr ArgbColor kFieldBack = 0xFF000055;
constexpr std::int32_t kInputRate = 60;

// Both boxes.
constexpr ArgbColor kBodyFore = 0xFF000055;
constexpr ArgbColor kBodyBack = 0xFF6080CC;
constexpr std::int32_t kRowHeight = 16;
constexpr std::int32_t kCloseZone = 24;
constexpr std::int32_t kDragThreshold = 10;  // pixels; a box moves only farther than this
constexpr std::int32_t kDragRate = 400;
constexpr std::int32_t kReleaseWaitRate = 100;

// The highest key code that the input box's field takes as a typed character.
constexpr KeyHitCode kLastTypedCode = 128;

// One box on top of its screen copy, and where it was drawn last.
struct DialogBox {
  ImageHandle target = 0;  // the drawing image the box is shown on
  ImageHandle copy = 0;    // what the target showed when the box opened
  ImageHandle image = 0;   // the box itself
  std::int32_t screen_w = 0;
  std::int32_t screen_h = 0;
  std::int32_t width = 0;         // width of the box image
  std::int32_t place_height = 0;  // height used for placing and for the drag bound
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t drawn_x = 0;
  std::int32_t drawn_y = 0;
  // Putting the copy back sets every pixel of the target (an opaque copy, or a target that
  // does not blend): clearing the target first would change nothing.
  bool copy_covers = false;
};

// The latest mouse position (rounded) and left button.
struct Pointer {
  std::int32_t x = 0;
  std::int32_t y = 0;
  TruthValue left = 0;
};

void DrainMouseQueue() {
  while (NextMouseEvent() != 0) {
  }
}

Pointer ReadPointer() {
  Pointer p;
  p.x = RoundToInteger(MouseX());
  p.y = RoundToInteger(MouseY());
  p.left = MouseButton(1);
  return p;
}

// Empties the mouse queue and gives the latest pointer. A click whose press and release both
// come within the drain counts as the button held at the press's position.
Pointer DrainToPointer() {
  ClickTracker left_clicks(1);
  while (NextMouseEvent() != 0) left_clicks.Take();
  const Pointer latest = ReadPointer();
  if (latest.left == 0 && left_clicks.Clicked()) {
    return Pointer{left_clicks.ClickX(), left_clicks.ClickY(), kTrue};
  }
  return latest;
}

// Makes the screen copy of the drawing image and notes its size.
void OpenDialog(DialogBox& box) {
  box.screen_w = ImageWidth();
  box.screen_h = ImageHeight();
  box.target = GetDestination();
  box.copy = NewImage(box.screen_w, box.screen_h, 32);
  PutImage(box.target, box.copy);
  box.copy_covers = PutCoversImage(box.copy, box.target);
}

void PlaceBox(DialogBox& box) {
  box.x = RoundToInteger((box.screen_w - box.width) / 2.0);
  box.y = RoundToInteger((box.screen_h - box.place_height) / 2.0);
  box.drawn_x = box.x;
  box.drawn_y = box.y;
}

// The screen as it was, the box at its place, presented.
void DrawDialog(const DialogBox& box) {
  // The clear would also put the target's text cursor home; nothing reads it before the
  // closing, which clears (or restores the cursor) itself.
  if (!box.copy_covers) ClearScreen();
  PutImage(box.copy, box.target);
  PutImage(box.x, box.y, box.image, box.target);
  DisplayFrame();
}

// The pointer holds the left button on the title row (the first pixel row below it and the
// column right of the box included).
bool OnTitleRow(const DialogBox& box, const Pointer& p) {
  return p.left != 0 && box.y <= p.y && p.y <= box.y + kRowHeight && box.x <= p.x &&
         p.x <= box.x + box.width;
}

bool InCloseZone(const DialogBox& box, const Pointer& p) {
  return p.x >= box.x + box.width - kCloseZone;
}

// Moves the box with the pointer while the left button stays held, one mouse event a pass.
// The box stays within the screen's bounds and is redrawn only when it has moved farther than
// the drag threshold from where it was drawn last.
void DragBox(DialogBox& box, const Pointer& grab) {
  const std::int32_t grab_x = grab.x - box.x;
  const std::int32_t grab_y = grab.y - box.y;
  TruthValue held = grab.left;
  while (held != 0) {
    NextMouseEvent();
    const Pointer p = ReadPointer();
    held = p.left;
    const std::int32_t nx = p.x - grab_x;
    const std::int32_t ny = p.y - grab_y;
    if (nx >= 0 && nx <= box.screen_w - box.width && ny >= 0 &&
        ny <= box.screen_h - box.place_height) {
      const std::int64_t dx = nx - box.drawn_x;
      const std::int64_t dy = ny - box.drawn_y;
      if (dx * dx + dy * dy > kDragThreshold * kDragThreshold) {
        box.x = nx;
        box.y = ny;
        DrawDialog(box);
        box.drawn_x = box.x;
        box.drawn_y = box.y;
      }
    }
    LimitFrameRate(kDragRate);
  }
}

// What the pointer did in one pass of a dialog's loop: true when it closed the box.
bool HandlePointer(DialogBox& box) {
  const Pointer p = DrainToPointer();
  if (!OnTitleRow(box, p)) return false;
  if (InCloseZone(box, p)) return true;
  DragBox(box, p);
  return false;
}

void PrintRow(std::int32_t row, std::int32_t column, ArgbColor fore, ArgbColor back,
              const RuntimeString& text, bool line_end) {
  SetColors(fore, back);
  LocateCursor(row, column);
  PrintText(text, line_end);
}

// A message row: one blank, the line and blanks, cut to the row.
RuntimeString MessageRow(const RuntimeString& line) {
  return LeftString(
      ConcatStrings(ConcatStrings(SpaceString(1), line), SpaceString(kMessageColumns)),
      kMessageColumns);
}

// Draws the edit field of an input box into its box image.
void DrawEditField(const DialogBox& box, const RuntimeString& typed, std::int32_t width) {
  SetDestination(box.image);
  SetColors(kFieldFore, kFieldBack);
  LocateCursor(5, 2);
  PrintText(LeftString(ConcatStrings(ConcatStrings(SpaceString(1), typed), SpaceString(width)),
                       width - 2),
            true);
  SetDestination(box.target);
}

}  // namespace

RuntimeString CenteredRow(const RuntimeString& text, std::int32_t columns,
                          std::int32_t reserved) {
  const auto length = static_cast<std::int32_t>(text.size());
  const std::int32_t lead = RoundToInteger((columns - length - reserved) / 2.0);
  return LeftString(ConcatStrings(ConcatStrings(SpaceString(lead), text), SpaceString(columns)),
                    columns);
}

RtArray<RuntimeString> SplitMessageLines(const RuntimeString& message) {
  RtArray<RuntimeString> lines(0, 0);
  std::int32_t index = 0;
  RuntimeString line;

  // Stores the current line and opens the next element of the list.
  auto finish_line = [&](const RuntimeString& finished) {
    lines(index) = finished;
    ++index;
    lines.Resize(0, index);
  };

  const auto length = static_cast<std::int32_t>(message.size());
  for (std::int32_t p = 1; p <= length; ++p) {
    const RuntimeString c = Substring(message, p, 1);
    const bool is_cr = StringsEqual(c, CharString(13)) != 0;
    const bool is_lf = StringsEqual(c, CharString(10)) != 0;
    if (is_cr || is_lf) {
      // A CR LF or LF CR pair ends one line.
      if (StringsEqual(Substring(message, p + 1, 1), CharString(is_cr ? 10 : 13)) != 0) ++p;
      finish_line(line);
      line.clear();
      continue;
    }

    const RuntimeString piece = StringsEqual(c, CharString(9)) != 0 ? SpaceString(4) : c;
    if (static_cast<std::int32_t>(line.size() + piece.size()) <= kMessageWrapWidth) {
      line = ConcatStrings(line, piece);
      continue;
    }

    // Break at the last blank of the line; the new character is never a break point.
    RuntimeString tail;
    std::int32_t j = static_cast<std::int32_t>(line.size());
    while (j >= 1 && StringsEqual(Substring(line, j, 1), SpaceString(1)) == 0) {
      tail = ConcatStrings(Substring(line, j, 1), tail);
      --j;
    }
    if (j >= 1) {
      finish_line(LeftString(line, j - 1));
      line = ConcatStrings(tail, piece);
    } else {
      finish_line(line);
      line = piece;
    }
  }
  lines(index) = line;
  return lines;
}

void SaveRestoreScreen(std::int32_t flag) {
  SavedDrawStateRecord& s = SavedDrawState;
  if (flag == 0) {
    s.Font = CurrentFont();
    s.Foreground = ForegroundColor();
    s.Background = BackgroundColor();
    s.Destination = GetDestination();
    s.Source = GetSource();
    s.Row = CursorRow();
    s.Column = CursorColumn();
    s.AutoDisplay = AutoDisplayOn();
    ClearKeyBuffers();  // the key that opened a dialog is not seen by it
    return;
  }

  // Font and colours act on the drawing image of this moment; the dialogs have made the saved
  // one current again before they restore.
  SetFont(s.Font);
  SetColors(s.Foreground, s.Background);
  SetDestination(s.Destination);
  SetSource(s.Source);
  LocateCursor(s.Row, s.Column);
  if (s.AutoDisplay != 0) {
    EnableAutoDisplay();
  } else {
    DisplayFrame();
  }
  ClearKeyBuffers();
  DrainMouseQueue();
  // Return only once the left button is up and every mouse event up to its release is
  // consumed, so the click that closed a dialog never reaches the control underneath.
  s.ButtonDown = MouseButton(1);
  while (s.ButtonDown != 0) {
    DrainMouseQueue();
    s.ButtonDown = MouseButton(1);
    LimitFrameRate(kReleaseWaitRate);
  }
}

void ShowMessage(const RuntimeString& title, const RuntimeString& message) {
  SaveRestoreScreen(0);
  ClearKeyBuffers();
  DialogBox box;
  OpenDialog(box);

  const RtArray<RuntimeString> lines = SplitMessageLines(message);
  const std::int32_t n = ArrayUpperBound(lines) + 1;

  // The box image: title row, a blank row, the message rows and a blank row; every cell
  // painted, so the box is opaque.
  box.width = kMessageBoxWidth;
  box.place_height = (n + 2) * kRowHeight;  // one row less than the image
  box.image = NewImage(kMessageBoxWidth, (n + 3) * kRowHeight, 32);
  SetDestination(box.image);
  PrintRow(1, 1, kMessageTitleFore, kMessageTitleBack, CenteredRow(title, kMessageColumns, 3),
           true);
  PrintRow(1, kMessageColumns - 2, kMessageCloseFore, kMessageCloseBack, " X ", true);
  PrintRow(2, 1, kBodyFore, kBodyBack, SpaceString(kMessageColumns), false);
  for (std::int32_t i = 0; i < n; ++i) {
    PrintRow(i + 3, 1, kBodyFore, kBodyBack, MessageRow(lines(i)), false);
  }
  PrintRow(n + 3, 1, kBodyFore, kBodyBack, SpaceString(kMessageColumns), false);
  SetDestination(box.target);

  PlaceBox(box);
  for (;;) {
    DrawDialog(box);
    if (HandlePointer(box)) break;
    const KeyHitCode key = NextKeyHit();
    if (key == keys::kEscape || key == keys::kEnter || key == keys::kSpace) break;
    LimitFrameRate(kMessageRate);
  }

  SetColors(kClosingFore, kClosingBack);
  ClearScreen();
  PutImage(box.copy, box.target);
  DisplayFrame();
  FreeImage(box.copy);
  FreeImage(box.image);
  SaveRestoreScreen(1);
}

RuntimeString AskText(const RuntimeString& prompt, const RuntimeString& title,
                      std::int32_t width) {
  SaveRestoreScreen(0);
  DialogBox box;
  OpenDialog(box);

  // The box image: title row with its close cell, the prompt, the edit field between blank
  // rows. The seventh row stays transparent.
  box.width = width * 8;
  box.place_height = kInputPlaceHeight;
  box.image = NewImage(width * 8, kInputBoxHeight, 32);
  SetDestination(box.image);
  PrintRow(1, 1, kInputTitleFore, White, CenteredRow(title, width, 3), true);
  PrintRow(1, width - 2, White, kInputCloseBack, " X ", true);
  PrintRow(2, 1, kBodyFore, kBodyBack, SpaceString(width), false);
  PrintRow(3, 1, kBodyFore, kBodyBack, CenteredRow(prompt, width, 0), false);
  PrintRow(4, 1, kBodyFore, kBodyBack, SpaceString(width), false);
  PrintRow(5, 1, kBodyFore, kBodyBack, SpaceString(width), false);
  PrintRow(6, 1, kBodyFore, kBodyBack, SpaceString(width), false);
  RuntimeString typed;
  DrawEditField(box, typed, width);

  PlaceBox(box);
  ClearKeyBuffers();
  for (;;) {
    DrawDialog(box);
    if (HandlePointer(box)) break;  // the close cell keeps the text
    const KeyHitCode key = NextKeyHit();
    if (key == keys::kEnter) break;
    if (key == keys::kEscape) {
      typed.clear();
      break;
    }
    if (key >= keys::kSpace && key <= kLastTypedCode) {
      if (static_cast<std::int32_t>(typed.size()) < width - 4) {
        typed = ConcatStrings(typed, CharString(key));
        DrawEditField(box, typed, width);
      } else {
        Beep();
      }
    } else if (key == keys::kBackspace) {
      if (!typed.empty()) {
        typed = LeftString(typed, static_cast<std::int32_t>(typed.size()) - 1);
        DrawEditField(box, typed, width);
      } else {
        Beep();
      }
    }
    LimitFrameRate(kInputRate);
  }

  SaveRestoreScreen(1);
  ClearScreen();
  PutImage(box.copy, box.target);
  DisplayFrame();
  FreeImage(box.copy);
  FreeImage(box.image);
  SaveRestoreScreen(1);  // puts back the text cursor that the clearing moved
  return typed;
}
