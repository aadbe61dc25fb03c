// The rules both games share: reading the word list, drawing the secret word and scoring a guess.
//
// Each program keeps its own word array and round values and passes them in; the capacity of the
// word list is the size the caller gives its array (10000 in the clipboard game, 3146 in the
// windowed game). All arrays are indexed from 1 and checked against their bounds.
//
// Typical use:
//   RtArray<RuntimeString> words(1, capacity, ArrayKind::kFixed);
//   std::int32_t word_count = 0;
//   LoadWordList(words, word_count);
//   RuntimeString secret;
//   PickSecret(words, word_count, secret);
//   RtArray<LetterMark> marks(1, LettersPerWord, ArrayKind::kFixed);
//   std::int32_t greens = 0;              // reset before every guess
//   for (j = 1..LettersPerWord) marks(j) = MarkNotInWord;
//   RuntimeString rest;
//   ScoreGuess(guess, secret, rest, greens, marks);  // greens == LettersPerWord is a win
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/array.h"
#include "runtime/types.h"

// The score of one letter of a guess.
using LetterMark = std::int32_t;
inline constexpr LetterMark MarkRightPlace = 3;  // the secret holds the letter at this position
inline constexpr LetterMark MarkWrongPlace = 2;  // the secret holds it at a position still free
inline constexpr LetterMark MarkNotInWord = 0;   // neither

inline constexpr std::int32_t LettersPerWord = 5;  // positions that scoring looks at
inline constexpr std::int32_t MaxTurns = 6;        // guesses per round

// The word-list file, read from the current directory.
inline constexpr const char* WordListFile = "5l_words.txt";

// The most bytes that the items of the word list may hold together. A list of real words is far
// below it (10000 five-letter words on lines of their own take about 70 KB), and it keeps the
// storage a word list can take bounded whatever the file holds: at most this much in the words
// kept, plus the one item being read, which the file reader bounds at kMaxFileItemBytes
// (64 MiB). With a game's own storage (some 20 MB) that stays near 120 MB at the peak, under
// 200 MB. (A single word of 20 MB, far beyond any title, still plays: its title is cut.)
inline constexpr std::size_t kMaxWordListBytes = std::size_t(32) << 20;

// Reads the word list into words(1), words(2), ... in file order, one item per element, and
// sets word_count to the number of items read (word_count must be 0 on entry; the loader raises
// it before each item, so an item whose read fails counts too). The file is read item by item
// under file number 1 until its end. A missing file raises error 53; an item past the array's
// upper bound raises error 9; a last line of blanks without a line end raises error 62 and
// counts as an empty word. Elements the file does not reach keep their value. When the items
// read hold more than kMaxWordListBytes together (items past the upper bound count too), the
// item that passes it is dropped and the program ends with error 257 (out of memory), as when
// storage cannot be had.
void LoadWordList(RtArray<RuntimeString>& words, std::int32_t& word_count);
// LoadWordList with the total a parameter (LoadWordList passes kMaxWordListBytes), so that tests
// can reach the limit with small files.
void LoadWordListWithin(RtArray<RuntimeString>& words, std::int32_t& word_count,
                        std::size_t max_total_bytes);

// Sets secret to a word drawn at random from words(1) to words(word_count), with the runtime's
// random generator (seeded once at start-up by the program). For every word_count from 1 up the
// index stays within 1 to word_count; with word_count 0 the index is 1.
void PickSecret(const RtArray<RuntimeString>& words, std::int32_t word_count,
                RuntimeString& secret);

// Scores guess against secret in two passes. The caller sets greens to 0 and marks(1) to
// marks(LettersPerWord) to MarkNotInWord first. First pass: each position whose letter equals
// the secret's letter there becomes MarkRightPlace, counts in greens and uses that letter of the
// secret up. Second pass, left to right over the other positions: a letter found among the
// secret's letters not yet used up becomes MarkWrongPlace and uses up the first such occurrence.
// rest is left holding the secret with every used-up letter replaced by a blank. Comparisons are
// byte-exact and case-sensitive; a position past the end of a word holds the empty text.
void ScoreGuess(const RuntimeString& guess, const RuntimeString& secret, RuntimeString& rest,
                std::int32_t& greens, RtArray<LetterMark>& marks);
