// The painters, each of which ends by presenting the frame, and a repaint of the whole board.
#include <benchmark/benchmark.h>

#include "bench/board.h"
#include "toolkit/quillet.h"
#include "windowed-game/windowed_game.h"
#include "words/word_rules.h"

namespace {

void BM_PaintTextBox(benchmark::State& state) {
  bench::OpenBoard();
  bench::FillBoard();
  const std::int32_t box = GuessBoxes(1);
  for (auto _ : state) PaintTextBox(box, -1);
}
BENCHMARK(BM_PaintTextBox)->Unit(benchmark::kMicrosecond);

void BM_PaintLabel(benchmark::State& state) {
  bench::OpenBoard();
  bench::FillBoard();
  const std::int32_t tile = LetterBoxes(1);
  for (auto _ : state) PaintLabel(tile);
}
BENCHMARK(BM_PaintLabel)->Unit(benchmark::kMicrosecond);

// A list box of 40 items, 12 rows a page, on the board's window.
void BM_PaintListBox(benchmark::State& state) {
  bench::OpenBoard();
  RuntimeString items;
  for (int i = 1; i <= 40; ++i) {
    if (i > 1) items += "~";
    items += "item number " + std::to_string(i);
  }
  const std::int32_t list = AddControl(ListBox, 700, 20, 400, 280, 20, 0, 999, items);
  Controls(list).Cursor = 3;
  for (auto _ : state) PaintListBox(list, -1);
}
BENCHMARK(BM_PaintListBox)->Unit(benchmark::kMicrosecond);

// All 37 controls, as a new round repaints them, each painter presenting its frame.
void BM_BoardRepaint(benchmark::State& state) {
  bench::OpenBoard();
  bench::FillBoard();
  for (auto _ : state) {
    for (std::int32_t t = 1; t <= MaxTurns; ++t) PaintTextBox(GuessBoxes(t), 0);
    for (std::int32_t i = 1; i <= MaxTurns * LettersPerWord; ++i) PaintLabel(LetterBoxes(i));
    PaintButton(CheckButton, -1);
  }
}
BENCHMARK(BM_BoardRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
