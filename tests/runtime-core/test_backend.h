// A backend for tests that call runtime operations on the test's own thread: it records the
// errors raised and answers the error dialog as told (Yes by default).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "runtime/backend.h"

class RecordingBackend final : public Backend {
 public:
  RecordingBackend() {
    ResetRuntimeState();
    InstallBackend(this);
  }
  ~RecordingBackend() override { InstallBackend(nullptr); }

  std::vector<int> errors;
  std::deque<bool> answers;  // used in order; Yes when none is left
  double time_of_day = 0;
  double clock = 0;

  void Present(std::shared_ptr<const Frame>) override {}
  void SetTitle(const std::string&) override {}
  void PlaceWindow(int, int) override {}
  std::string ReadClipboard() override { return ""; }
  void OpenDocument(const std::string&) override {}
  void PlayTone(double, double) override {}
  bool ErrorDialog(int code, const std::string&) override {
    errors.push_back(code);
    if (answers.empty()) return true;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  double Now() override { return clock; }
  void Sleep(double seconds) override { clock += seconds; }
  double TimeOfDay() override { return time_of_day; }
  void WaitForInput(double) override {}
};
