// Benchmarks call runtime operations on their own thread, on the process's recording backend
// with the real clock (automatic presentation keeps its pace in real time; sleeps return at
// once).
#pragma once

#include "tests/support/recording_backend.h"

namespace bench {

// A new program run: the runtime's state and graphics reset, as a program's start does.
inline void StartQuietProgram() {
  RecordingBackend& backend = ProcessBackend();
  backend.real_clock = true;
  backend.StartNewRun();
}

}  // namespace bench
