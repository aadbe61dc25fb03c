// A backend for code that calls runtime operations on its own thread (tests, fuzz targets,
// benchmarks): no window, no sound and no clipboard, a virtual clock (or the real one), and a
// record of the errors, tones and frames that the code raised, played and presented.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime_internal.h"

class RecordingBackend : public SilentBackend {
 public:
  // Installs itself as the runtime's backend, the runtime's program-wide state reset as at a
  // program's start. One at a time.
  RecordingBackend();
  // Frees the graphics and uninstalls itself.
  ~RecordingBackend() override;
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  // A new program run on this backend: the runtime's program-wide state and its graphics
  // reset, as before a program's main routine. The records are kept.
  void StartNewRun();

  std::vector<int> errors;            // codes shown in the error dialog, in order
  std::deque<bool> answers;           // the dialog's answers, in order; Yes when none is left
  std::vector<int> fatal;             // codes of errors that end the program without asking
  bool abort_on_fatal_error = false;  // print such an error and abort instead (fuzz targets)
  int tones = 0;                      // tones played, beeps included
  int presents = 0;                   // frames presented
  std::shared_ptr<const Frame> last_frame;  // kept, as a window keeps the frame it shows
  // Now() reads a monotonic clock and Sleep() returns at once, so that automatic presentation
  // keeps its pace in real time (benchmarks).
  bool real_clock = false;

  void Present(std::shared_ptr<const Frame> frame) override;
  void PlayTone(double, double) override { ++tones; }
  bool ErrorDialog(int code, const std::string& text) override;
  void ShowFatalError(int code, const std::string& text) override;
  double Now() override;
  void Sleep(double seconds) override;
  void WaitForInput(double) override {}
};

// The process's one RecordingBackend, for code that runs input after input in one process
// (fuzz targets, benchmarks): made and installed at the first call, never destroyed.
RecordingBackend& ProcessBackend();
