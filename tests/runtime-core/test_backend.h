// A backend for tests that call runtime operations on the test's own thread: it records the
// errors raised and answers the error dialog as told (Yes by default).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "runtime/runtime_internal.h"

class RecordingBackend final : public SilentBackend {
 public:
  RecordingBackend() {
    time_of_day = 0;
    ResetRuntimeState();
    InstallBackend(this);
  }
  ~RecordingBackend() override { InstallBackend(nullptr); }

  std::vector<int> errors;
  std::vector<int> fatal;    // errors that end the program without asking (257)
  std::deque<bool> answers;  // used in order; Yes when none is left

  bool ErrorDialog(int code, const std::string&) override {
    errors.push_back(code);
    if (answers.empty()) return true;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  void ShowFatalError(int code, const std::string&) override { fatal.push_back(code); }
  void WaitForInput(double) override {}
};
