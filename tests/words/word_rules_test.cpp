// Scoring and drawing the secret word: the rules both games share.
#include "words/word_rules.h"

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "runtime/strings.h"

namespace {

struct ScoreCase {
  std::string secret;
  std::string guess;
  std::string marks;  // one digit per position 1 to 5
  int greens;
  std::string rest;
};

// Shown in CTest's test names and in failures instead of a byte dump.
void PrintTo(const ScoreCase& c, std::ostream* os) {
  *os << '"' << c.secret << "\" against \"" << c.guess << '"';
}

class ScoreGuessTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreGuessTest, MarksCountsAndUsesUpSecretLetters) {
  const ScoreCase& c = GetParam();
  RtArray<LetterMark> marks(1, LettersPerWord, ArrayKind::kFixed);
  for (int j = 1; j <= LettersPerWord; ++j) marks(j) = MarkNotInWord;
  std::int32_t greens = 0;
  RuntimeString rest = "left over from before";

  ScoreGuess(c.guess, c.secret, rest, greens, marks);

  std::string got;
  for (int j = 1; j <= LettersPerWord; ++j) got += std::to_string(marks(j));
  EXPECT_EQ(got, c.marks);
  EXPECT_EQ(greens, c.greens);
  EXPECT_EQ(rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScoreGuessTest,
    ::testing::Values(
        ScoreCase{"crane", "crane", "33333", 5, "     "},
        ScoreCase{"crane", "nacre", "22223", 1, "     "},
        ScoreCase{"apple", "paper", "22320", 1, "   l "},
        // Both l of the secret go to the right places; the first l of the guess finds none.
        ScoreCase{"hello", "lolly", "02330", 2, "he   "},
        // Two e in the secret: the first two e of the guess take them, the third stays unmarked.
        ScoreCase{"sheep", "eerie", "22000", 0, "sh  p"},
        ScoreCase{"crane", "eerie", "00203", 1, "c an "},
        ScoreCase{"speed", "geese", "02320", 1, " p  d"},
        ScoreCase{"abbey", "babes", "22330", 2, "    y"},
        ScoreCase{"crane", "CRANE", "00000", 0, "crane"},
        // Only the first five letters of a longer guess count.
        ScoreCase{"crane", "cranes", "33333", 5, "     "},
        // Missing positions of a short guess find the empty text at position 1 of the rest.
        ScoreCase{"crane", "cra", "33322", 3, "   ne"},
        // A short secret: positions past both ends match each other.
        ScoreCase{"abcd", "abcd", "33333", 5, "    "},
        ScoreCase{"", "abc", "00033", 2, ""},
        // A blank in the guess finds a blanked position of the rest.
        ScoreCase{"crane", "c ane", "32333", 4, " r   "},
        // A sixth letter of the secret can still be taken in the second pass.
        ScoreCase{"cranes", "sssss", "20000", 0, "crane "}),
    [](const ::testing::TestParamInfo<ScoreCase>& p) {
      return "Case" + std::to_string(p.index);
    });

// Arranges the generator so that its next value is target / 2^24. The generator steps
// state = state * 16598013 + 12820163 (mod 2^24); seeding replaces bits 8-23 of the state and
// keeps the low 8 bits, so the low bits are first stepped into place.
void ArrangeNextRandom(std::uint32_t target) {
  constexpr std::uint32_t kMask = 0xFFFFFF;
  constexpr std::uint32_t kMul = 16598013;
  constexpr std::uint32_t kAdd = 12820163;
  std::uint32_t inverse = kMul;  // Newton's iteration for the inverse modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2 - kMul * inverse;
  const std::uint32_t before = ((target - kAdd) * inverse) & kMask;

  bool aligned = false;
  for (int i = 0; i < 256 && !aligned; ++i) {
    const auto state = static_cast<std::uint32_t>(RandomNumber() * 16777216.0);
    aligned = (state & 0xFF) == (before & 0xFF);
  }
  ASSERT_TRUE(aligned);
  const std::uint64_t pattern = std::uint64_t{before >> 8} << 32;
  SeedRandom(std::bit_cast<double>(pattern));
}

TEST(PickSecretTest, AListOfOneWordAlwaysGivesThatWord) {
  RtArray<RuntimeString> words(1, 10000, ArrayKind::kFixed);
  words(1) = "crane";
  SeedRandom(12345.5);
  for (int i = 0; i < 500; ++i) {
    RuntimeString secret = "x";
    PickSecret(words, 1, secret);
    ASSERT_EQ(secret, "crane");
  }
}

TEST(PickSecretTest, ExtremeRandomNumbersStayInsideTheList) {
  // Each list holds one spare word past its count, which a draw must never reach.
  for (std::int32_t count : {1, 2, 3, 1000, 3146, 4097, 9999, 10000}) {
    SCOPED_TRACE(count);
    RtArray<RuntimeString> words(1, count + 1, ArrayKind::kFixed);
    for (std::int32_t i = 1; i <= count + 1; ++i) words(i) = "w" + std::to_string(i);
    RuntimeString secret;

    ArrangeNextRandom(0xFFFFFF);  // the largest value, 1 - 2^-24
    PickSecret(words, count, secret);
    EXPECT_EQ(secret, "w" + std::to_string(count));

    ArrangeNextRandom(0);  // the smallest value, 0
    PickSecret(words, count, secret);
    EXPECT_EQ(secret, "w1");
  }
}

TEST(PickSecretTest, AnEmptyListGivesTheFirstElement) {
  RtArray<RuntimeString> words(1, 10, ArrayKind::kFixed);
  RuntimeString secret = "stale";
  PickSecret(words, 0, secret);
  EXPECT_EQ(secret, "");
}

TEST(PickSecretTest, EveryWordOfASmallListCanBeDrawn) {
  RtArray<RuntimeString> words(1, 3146, ArrayKind::kFixed);
  words(1) = "aa";
  words(2) = "bb";
  words(3) = "";  // an empty word the file produced is drawn like any other
  SeedRandom(4321.0);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 300; ++i) {
    RuntimeString secret;
    PickSecret(words, 3, secret);
    if (secret == "aa") ++seen[0];
    else if (secret == "bb") ++seen[1];
    else if (secret == "") ++seen[2];
    else ADD_FAILURE() << "drew " << secret;
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

}  // namespace
