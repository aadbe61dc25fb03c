/*
 * Reads the word list into the caller's array, draws a secret word from it and scores a guess
 * against it; none of the three keeps state, each working only on the values the caller passes in.
 */
#include "words/word_rules.h"

#include <cmath>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/strings.h"

void LoadWordList(RtArray<RuntimeString>& words, std::int32_t& word_count) {
  LoadWordListWithin(words, word_count, kMaxWordListBytes);
}

void LoadWordListWithin(RtArray<RuntimeString>& words, std::int32_t& word_count,
                        std::size_t max_total_bytes) {
  std::size_t total = 0;
  OpenFile(WordListFile, FileMode::kInput, 1);
  while (!EndOfFile(1)) {
    word_count = word_count + 1;
    RuntimeString& word = words(word_count);  // once: an element out of range raises 9 once
    ReadFileItem(1, word);
    // total never passes max_total_bytes, so this subtraction cannot wrap; with a limit of 10 and
    // 8 bytes kept, a 3-byte item fails because 3 > 2.
    if (word.size() > max_total_bytes - total) {
      RuntimeString().swap(word);  // its storage goes before the program ends
      FatalOutOfMemory();
    }
    total += word.size();
  }
  CloseFile(1);
}

void PickSecret(const RtArray<RuntimeString>& words, std::int32_t word_count,
                RuntimeString& secret) {
  const float r = RandomNumber();
  const float x = static_cast<float>(word_count) * r;
  // With word_count 5 and r 0.37, x is 1.85, its floor 1 and the index 2.
  const std::int32_t index = RoundToInteger(std::floor(x)) + 1;
  AssignString(secret, words(index));
}

void ScoreGuess(const RuntimeString& guess, const RuntimeString& secret, RuntimeString& rest,
                std::int32_t& greens, RtArray<LetterMark>& marks) {
  AssignString(rest, secret);
  for (std::int32_t j = 1; j <= LettersPerWord; ++j) {
    if (StringsEqual(Substring(secret, j, 1), Substring(guess, j, 1))) {
      greens = greens + 1;
      OverwriteSubstring(rest, j, 1, " ");
      marks(j) = MarkRightPlace;
    }
  }
  // Runs only after every exact match has used up its letter, so an earlier guess letter cannot
  // take a secret letter that a later position matches exactly.
  for (std::int32_t j = 1; j <= LettersPerWord; ++j) {
    if (marks(j) == MarkRightPlace) continue;
    const std::int32_t p = FindSubstring(rest, Substring(guess, j, 1));
    if (p > 0) {
      marks(j) = MarkWrongPlace;
      OverwriteSubstring(rest, p, 1, " ");
    }
  }
}
