/*
 * Records what the runtime raises and presents, on top of SilentBackend: error and fatal codes go
 * into public vectors, dialog answers come from a queue, and the last frame is kept.
 */
#include "tests/support/recording_backend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "runtime/fonts.h"

RecordingBackend::RecordingBackend() {
  time_of_day = 0;
  ResetRuntimeState();
  InstallBackend(this);
}

RecordingBackend::~RecordingBackend() {
  ResetGraphics();
  InstallBackend(nullptr);
}

void RecordingBackend::StartNewRun() {
  ResetRuntimeState();
  ResetGraphics();
}

void RecordingBackend::Present(std::shared_ptr<const Frame> frame) {
  ++presents;
  last_frame = std::move(frame);
}

bool RecordingBackend::ErrorDialog(int code, const std::string&) {
  errors.push_back(code);
  if (answers.empty()) return true;
  const bool yes = answers.front();
  answers.pop_front();
  return yes;
}

void RecordingBackend::ShowFatalError(int code, const std::string& text) {
  fatal.push_back(code);
  if (abort_on_fatal_error) {
    std::fprintf(stderr, "fatal run-time error %d: %s\n", code, text.c_str());
    std::abort();
  }
}

double RecordingBackend::Now() {
  if (!real_clock) return SilentBackend::Now();
  // The start is shared by every instance and fixed at the first real-clock call, so Now counts
  // seconds from that call.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RecordingBackend::Sleep(double seconds) {
  if (!real_clock) SilentBackend::Sleep(seconds);
}

RecordingBackend& ProcessBackend() {
  // The backend is never deleted, so its destructor never runs and it stays installed until the
  // process ends.
  static RecordingBackend* backend = new RecordingBackend;
  return *backend;
}
