// One pass of the windowed game's event loop with the board shown and no input, without the
// frame-rate limit's sleep. The game runs on the headless backend, whose clock is virtual: every
// pass moves it on by 1/60 s at once, so the real time that the program thread spends for a
// stretch of virtual time, divided by the passes in it, is the cost of one pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "runtime/headless/headless.h"
#include "tests/support/work_dir.h"
#include "windowed-game/windowed_game.h"

namespace {

void BM_EventLoopPass(benchmark::State& state) {
  WorkDir dir;  // the current directory, with the game's word list
  dir.CopyIn(std::filesystem::path(ZINTRA_DATA_DIR) / "5l_words.txt");
  headless::ProgramRun run(PlayWindowedGame);
  if (!run.Settle()) {
    state.SkipWithError("the rules screen did not settle");
    return;
  }
  run.TypeKey('x');
  if (!run.Settle(60) || run.Ended()) {
    state.SkipWithError("the board did not settle");
    return;
  }
  double passes_total = 0;
  for (auto _ : state) {
    const double virtual_start = run.Clock();
    const auto real_start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const double virtual_end = run.Clock();
    const auto real_end = std::chrono::steady_clock::now();
    const double passes = (virtual_end - virtual_start) * 60.0;
    passes_total += passes;
    const double real = std::chrono::duration<double>(real_end - real_start).count();
    state.SetIterationTime(passes > 0 ? real / passes : real);
  }
  state.counters["passes"] = passes_total;
}
BENCHMARK(BM_EventLoopPass)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
