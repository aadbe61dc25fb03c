// The word rules: scoring a guess and the windowed game's dictionary search on the real list.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/quiet_program.h"
#include "tests/support/work_dir.h"
#include "windowed-game/windowed_game.h"
#include "words/word_rules.h"

namespace {

void BM_ScoreGuess(benchmark::State& state) {
  const RuntimeString guess = "eerie";
  const RuntimeString secret = "there";
  RtArray<LetterMark> marks(1, LettersPerWord, ArrayKind::kFixed);
  RuntimeString rest;
  std::int32_t greens = 0;
  for (auto _ : state) {
    greens = 0;
    for (std::int32_t j = 1; j <= LettersPerWord; ++j) marks(j) = MarkNotInWord;
    ScoreGuess(guess, secret, rest, greens, marks);
    benchmark::DoNotOptimize(greens);
  }
}
BENCHMARK(BM_ScoreGuess);

// Looks up every word of the list and as many words that it does not hold; the time is per
// lookup.
void BM_IsKnownWord(benchmark::State& state) {
  bench::StartQuietProgram();
  {
    WorkDir dir;  // the current directory, with the game's word list
    dir.CopyIn(std::filesystem::path(ZINTRA_DATA_DIR) / "5l_words.txt");
    Words = RtArray<RuntimeString>(1, WordCapacity, ArrayKind::kFixed);
    WordCount = 0;
    LoadWordList(Words, WordCount);
  }
  std::vector<RuntimeString> probes;
  for (std::int32_t i = 1; i <= WordCount; ++i) {
    probes.push_back(Words(i));
    RuntimeString missing = Words(i);
    missing.back() = 'q';
    probes.push_back(missing);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsKnownWord(probes[next]));
    if (++next == probes.size()) next = 0;
  }
  state.counters["words"] = WordCount;
}
BENCHMARK(BM_IsKnownWord);

}  // namespace
