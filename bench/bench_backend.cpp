/*
 * Provides the quiet backend's real clock, the start of a program run on it, and a scoped
 * temporary working directory holding the word list. StartQuietProgram installs one
 * function-static backend each call, and WordListDir changes the process's current directory for
 * its own lifetime.
 */
#include "bench/bench_backend.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "runtime/fonts.h"

namespace bench {

double QuietBackend::Now() {
  // Fixed at the first call, so Now counts seconds from then; that first call returns about 0.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void StartQuietProgram() {
  static QuietBackend backend;
  InstallBackend(&backend);
  ResetRuntimeState();
  ResetGraphics();
}

WordListDir::WordListDir() {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "zintra-bench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; if it fails, path_ stays empty and the current directory
  // is left unchanged.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  previous_ = fs::current_path().string();
  if (path_.empty()) return;
  std::error_code ignored;
  fs::copy_file(fs::path(ZINTRA_DATA_DIR) / "5l_words.txt", fs::path(path_) / "5l_words.txt",
                ignored);
  fs::current_path(path_);
}

WordListDir::~WordListDir() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

}  // namespace bench
