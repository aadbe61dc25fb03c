// A backend for benchmarks that call runtime operations on the benchmark's own thread: frames
// are kept (as a window keeps the last one shown), nothing else is recorded, the clock is real,
// and the error dialog answers Yes.
#pragma once

#include <memory>
#include <string>

#include "runtime/runtime_internal.h"

namespace bench {

class QuietBackend final : public SilentBackend {
 public:
  void Present(std::shared_ptr<const Frame> frame) override { last_frame_ = std::move(frame); }
  double Now() override;
  void Sleep(double) override {}

 private:
  std::shared_ptr<const Frame> last_frame_;
};

// Installs a QuietBackend (once) and resets the runtime's state and graphics, as a new program
// run does.
void StartQuietProgram();

// A fresh temporary directory made the current one, holding a copy of the game's word list;
// removed again (and the old current directory restored) by the destructor.
class WordListDir {
 public:
  WordListDir();
  ~WordListDir();
  WordListDir(const WordListDir&) = delete;
  WordListDir& operator=(const WordListDir&) = delete;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace bench
