// What the fuzz targets share: the backend they run runtime operations on, checks that abort
// with a message, and a scratch directory for the process.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/recording_backend.h"

// The process's recording backend, on the fuzzer's own thread: it counts presented frames and
// run-time errors, answers Yes in the error dialog so that an error never ends the process, and
// aborts with the message on an error that would end the program.
inline RecordingBackend& FuzzBackend() {
  static RecordingBackend& backend = []() -> RecordingBackend& {
    RecordingBackend& b = ProcessBackend();
    b.abort_on_fatal_error = true;
    return b;
  }();
  return backend;
}

// A failed check: prints what went wrong and aborts, which the fuzzer reports with the input.
#define FUZZ_CHECK(condition, ...)                                     \
  do {                                                                 \
    if (!(condition)) {                                                \
      std::fprintf(stderr, "check failed: %s\n  ", #condition);        \
      std::fprintf(stderr, __VA_ARGS__);                               \
      std::fprintf(stderr, "\n");                                      \
      std::abort();                                                    \
    }                                                                  \
  } while (0)

// Makes a scratch directory in memory (or in /tmp when /dev/shm is missing) the current
// directory for the rest of the process, and removes it when the process exits normally. Its
// name holds the process id (zintra-fuzz-<pid>-*), so that tests/fuzz/run can remove it after a
// crash too.
inline void EnterScratchDirectory() {
  static std::string path;
  for (const char* base : {"/dev/shm", "/tmp"}) {
    std::string pattern =
        std::string(base) + "/zintra-fuzz-" + std::to_string(getpid()) + "-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr && chdir(pattern.c_str()) == 0) {
      path = pattern;
      std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      });
      return;
    }
  }
  std::perror("fuzz: scratch directory");
  std::abort();
}
