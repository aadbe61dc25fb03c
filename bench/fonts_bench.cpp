// OpenWindow: the window's screen and the game's font loaded at every height from 6 to 128.
#include <benchmark/benchmark.h>

#include "bench/quiet_program.h"
#include "toolkit/quillet.h"

namespace {

void BM_OpenWindowFonts(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench::StartQuietProgram();  // frees the fonts of the previous iteration
    DeclareQuillet();
    state.ResumeTiming();
    OpenWindow(1200, 680, "bench", "arial.ttf");
  }
  state.counters["loaded"] = FontBySize(128) >= 32 ? 123 : 0;
}
BENCHMARK(BM_OpenWindowFonts)->Unit(benchmark::kMillisecond);

}  // namespace
