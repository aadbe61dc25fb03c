// The interface between the runtime and the platform it runs on.
//
// Two backends implement it: the desktop backend (a real window, sound, clipboard and opener)
// and the headless backend used by tests (scripted input and clock, recorded output). The
// runtime calls every method from the program thread; a backend feeds input from its own thread
// through input_internal.h and reports a closed window through RequestProgramEnd
// (program_end.h). runtime_internal.h gathers what a backend calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/types.h"

// One presented frame: an immutable copy of the screen.
struct Frame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<ArgbColor> pixels;  // row by row, top row first
  std::uint64_t generation = 0;   // ScreenGeneration() when it was taken
  // Where it differs from the frame presented before it (the whole frame when unknown).
  ScreenArea changed;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows a frame in the window (the window takes the frame's size).
  virtual void Present(std::shared_ptr<const Frame> frame) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void PlaceWindow(int x, int y) = 0;

  // The clipboard's text as the platform gives it ("" when none).
  virtual std::string ReadClipboard() = 0;
  // Opens a document in the desktop's program for its type, without waiting.
  virtual void OpenDocument(const std::string& name) = 0;

  // Plays a tone of `frequency` Hz for `seconds` (the runtime's PlayTone counts clock ticks and
  // turns them into seconds) and returns at once (the runtime does the waiting for a beep).
  virtual void PlayTone(double frequency, double seconds) = 0;
  // The beep's tone (783.99 Hz for 0.2 s); returns at once. A backend that counts beeps
  // apart from other tones overrides it.
  virtual void PlayBeep() { PlayTone(783.99, 0.2); }

  // Shows the error dialog for a run-time error and waits for the answer: true for Yes
  // (go on), false for No (end the program).
  virtual bool ErrorDialog(int code, const std::string& text) = 0;
  // Tells the player that the program ends because of an error that asks no question (257, out
  // of memory; 51, an internal fault). Called on the program thread at most once per run; the
  // runtime has already written "Run-time error N: text" to the standard error stream, and the
  // program ends, its window going away, as soon as this returns. A backend with a window:
  // - shows the code and the text in or over its window (making the window if no frame has
  //   been presented yet), so that the window never simply disappears;
  // - waits, with no time limit, until the player dismisses the message (a button, Enter,
  //   Escape or Space) or closes the window, as the error dialog waits for its answer;
  // - returns at once when the program has been asked to end (ProgramEndRequested, the window
  //   already closed) and when EndRequested wakes it;
  // - allocates little, as storage may have run out, and returns at once when it cannot show
  //   the message (the line on the standard error stream stands). What it throws is ignored.
  // The default shows nothing: for backends without a player (tests, tools).
  virtual void ShowFatalError(int /*code*/, const std::string& /*text*/) {}

  // A monotonic clock in seconds, and sleeping on it (at most the given time; a backend may
  // return early when input arrives or the program is asked to end).
  virtual double Now() = 0;
  virtual void Sleep(double seconds) = 0;
  // Local time of day in seconds since midnight.
  virtual double TimeOfDay() = 0;
  // Blocks until input arrives, the program is asked to end, or the timeout passes. Called by
  // WaitForKey after it found no key waiting, having seen WaitingInputFeedCount() feeds
  // (input_internal.h): a backend may return at once when InputFeedCount() differs from that.
  virtual void WaitForInput(double timeout_seconds) = 0;
  // The program polled its input and found every queue that it reads empty (tests use this to
  // know when a program has worked off its input and is idle).
  virtual void InputPolledEmpty() {}
  // RequestProgramEnd was called (from any thread): a backend wakes a program blocked in
  // WaitForInput or Sleep here.
  virtual void EndRequested() {}
};

// A backend with no window, no sound and no clipboard, whose error dialog answers Yes and whose
// clock is virtual: sleeping and waiting advance it at once. Tools and tests that call runtime
// operations on their own thread derive from it and override what they watch.
class SilentBackend : public Backend {
 public:
  double clock = 0;                   // the virtual clock, seconds
  double time_of_day = 12 * 3600.0;   // what TimeOfDay answers

  void Present(std::shared_ptr<const Frame>) override {}
  void SetTitle(const std::string&) override {}
  void PlaceWindow(int, int) override {}
  std::string ReadClipboard() override { return ""; }
  void OpenDocument(const std::string&) override {}
  void PlayTone(double /*frequency*/, double /*seconds*/) override {}
  bool ErrorDialog(int, const std::string&) override { return true; }
  double Now() override { return clock; }
  void Sleep(double seconds) override {
    if (seconds > 0) clock += seconds;
  }
  double TimeOfDay() override { return time_of_day; }
  void WaitForInput(double timeout_seconds) override { Sleep(timeout_seconds); }
};

// The backend the runtime uses; set before the program's main routine starts.
void InstallBackend(Backend* backend);
Backend& CurrentBackend();

// The system's local time of day in seconds since midnight (for backends' TimeOfDay).
double LocalTimeOfDay();
