// The clipboard game's echo of a long clipboard text: printed on the 600 by 400 screen from
// row 5, column 10, wrapping and scrolling the text area at every line.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/quiet_program.h"
#include "runtime/runtime.h"

namespace {

void BM_EchoLongText(benchmark::State& state) {
  bench::StartQuietProgram();
  SetScreen(NewImage(600, 400, 32));
  std::string text(std::size_t(state.range(0)), 'a');
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = char('a' + i % 26);
  for (auto _ : state) {
    LocateCursor(5, 10);
    WrapBeforePrint(text);
    PrintText(text, true);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EchoLongText)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
