// A backend for the fuzz targets: it runs runtime operations on the fuzzer's own thread, counts
// presented frames and run-time errors, and answers Yes in the error dialog so that an error
// never ends the process. Installed once per process by FuzzBackend::Install().
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime_internal.h"

class FuzzBackend final : public SilentBackend {
 public:
  static FuzzBackend& Install() {
    static FuzzBackend* backend = [] {
      auto* b = new FuzzBackend;
      ResetRuntimeState();
      InstallBackend(b);
      return b;
    }();
    return *backend;
  }

  int presents = 0;
  std::vector<int> errors;

  void Present(std::shared_ptr<const Frame>) override { ++presents; }
  bool ErrorDialog(int code, const std::string&) override {
    errors.push_back(code);
    return true;
  }
  void ShowFatalError(int code, const std::string& text) override {
    std::fprintf(stderr, "fatal run-time error %d: %s\n", code, text.c_str());
    std::abort();
  }
};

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
