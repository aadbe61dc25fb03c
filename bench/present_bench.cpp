// Presenting a 1200 by 680 frame after a one-pixel change.
#include <benchmark/benchmark.h>

#include "bench/quiet_program.h"
#include "runtime/runtime.h"

namespace {

void BM_PresentFrame(benchmark::State& state) {
  bench::StartQuietProgram();
  SetScreen(NewImage(1200, 680, 32));
  DisplayFrame();
  std::int32_t x = 0;
  for (auto _ : state) {
    // Alternates the pixels along row 340 between white and black, so each timed frame differs
    // from the one before it by a single pixel.
    SetPixel(x, 340, (x & 1) ? 0xFFFFFFFFu : 0xFF000000u);
    x = (x + 1) % 1200;
    DisplayFrame();
  }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
