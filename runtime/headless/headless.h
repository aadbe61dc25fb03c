// The headless backend and the harness that tests drive programs with.
//
// A ProgramRun starts a main routine on its own program thread, as the desktop does, over a
// headless backend: the clock is virtual (sleeps and delays advance it at once), input is
// scripted by the test, and everything the program shows or sounds is recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/backend.h"
#include "runtime/images.h"
#include "runtime/input.h"

namespace headless {

struct Tone {
  double frequency = 0;
  double seconds = 0;
};

// An error the program showed: in the error dialog, or as a fatal error that ends it.
struct ErrorShown {
  int code = 0;
  std::string text;
  bool fatal = false;  // shown through ShowFatalError, no question asked
};

class ProgramRun {
 public:
  // Resets the runtime's program-wide state, then starts main_routine on a program thread.
  // Only one ProgramRun may exist at a time.
  explicit ProgramRun(void (*main_routine)());
  // Closes the window if the program still runs, and joins the program thread: a program
  // unwinds at its next runtime operation or wait.
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // ---- Input -------------------------------------------------------------------------------
  // A key press and its typed bytes: for codes 1..255 the byte itself, for extended keys
  // (256 x scan code) the bytes 0 and the scan code, none for the Shift keys.
  void PressKey(KeyHitCode code);
  void ReleaseKey(KeyHitCode code);
  // Press and release.
  void TypeKey(KeyHitCode code);
  // Each byte of text typed as one key.
  void TypeText(const std::string& text);
  // Mouse: each call queues one mouse event with the current position and buttons.
  void MoveMouse(float x, float y);
  void PressButton(int button);    // 1 left, 2 right
  void ReleaseButton(int button);
  void Click(float x, float y, int button = 1);  // move, press, release: three events
  void Wheel(int notches);         // one event per notch, +1 towards the user
  void SetClipboard(const std::string& text);
  // Answers for the error dialog, used in order; when none is left the answer is `fallback`.
  void AnswerErrorDialog(bool yes);
  void SetErrorDialogFallback(bool yes);  // default: Yes
  // The player closes the window.
  void CloseWindow();
  // The clock: the local time of day now (default noon; it runs on with the virtual clock),
  // and moving the virtual clock on as if that much time had passed.
  void SetTimeOfDay(double seconds);
  void AdvanceClock(double seconds);

  // ---- Synchronisation ---------------------------------------------------------------------
  // How long a program takes to load and to work off its input depends on the machine (its
  // load, a sanitizer's pace), so these waits have no deadline of their own: a program that
  // never gets there holds the test until CTest's timeout ends it. Meanwhile the wait says on
  // the standard error, once a minute, what it is still waiting for, so that the output of a
  // test that CTest ended names the wait that hung. A deadline belongs only around what the
  // program promises to do promptly.
  static constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

  // Waits until the program has worked off all queued input and is idle: blocked in a wait for
  // a key with no press it has not seen, or finding every queue it reads empty since the last
  // input, and then either pacing itself twice (Delay, LimitFrameRate after the empty polls) or
  // polling on without pause many times. A queue the program has never polled does not keep it
  // busy. In automatic presentation a changed screen has been presented by then. Returns at
  // once when the program has ended. False only when a deadline is given and passes first.
  bool Settle(double timeout_seconds = kNoDeadline);
  // Waits for the program to end; false only when a deadline is given and passes first.
  bool WaitForEnd(double timeout_seconds = kNoDeadline);
  bool Ended() const;
  int ExitStatus() const;

  // ---- Observations ------------------------------------------------------------------------
  // The last frame presented (what the player sees); an empty snapshot before the first.
  ImageSnapshot Screen() const;
  ArgbColor PixelAt(int x, int y) const;  // of Screen(); 0 outside it
  int PresentCount() const;
  std::string Title() const;
  int WindowX() const;
  int WindowY() const;
  std::vector<ErrorShown> Errors() const;  // dialog and fatal errors, in order
  std::vector<Tone> Tones() const;       // every tone, beeps included
  int BeepCount() const;
  std::vector<std::string> OpenedDocuments() const;
  double Clock() const;                  // the virtual clock, seconds

  struct State;  // the headless backend and what it records

 private:
  std::shared_ptr<State> state_;
};

// Waits, looking every millisecond, until condition() holds, with no deadline of its own (as
// ProgramRun::Settle); `what` names the condition in the notes on the standard error. For what
// the program shows of itself other than through the harness (the virtual clock, its own
// counters).
void WaitUntil(const std::function<bool()>& condition, const char* what);

// Writes a snapshot as a PNG file (for looking at what a test saw).
bool WritePng(const ImageSnapshot& image, const std::string& path);

}  // namespace headless
