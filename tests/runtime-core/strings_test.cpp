// Text operations, numbers, the random generator and the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/program_end.h"
#include "runtime/strings.h"
#include "tests/support/recording_backend.h"

namespace {

using namespace std::string_literals;

// Positions are 1-based and count bytes. An empty sought text is found at the start position (1
// without one), except in an empty text or from a start past the end, where the answer is 0.
TEST(Strings, FindSubstringEmptyTextsAndStartPositions) {
  struct Case {
    std::int32_t start;  // 0: the form without a start position
    std::string text, sought;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {0, "", "", 0},          {0, "", "a", 0},          {0, "abc", "", 1},
      {0, "crane", "an", 3},   {0, "crane", "x", 0},     {0, "abc", "abcd", 0},
      {0, "aXa", "a", 1},      {2, "aXa", "a", 3},       {3, "abc", "", 3},
      {4, "abc", "", 0},       {4, "abc", "c", 0},       {1, "", "", 0},
      {2, "a~b~c", "~", 2},    {3, "a~b~c", "~", 4},     {0, "c\xE9x", "\xE9", 2},
  };
  for (const Case& c : cases) {
    // A start of 0 picks the two-argument form, since calling the three-argument form with 0 is an
    // error, tested further down.
    const std::int32_t got = c.start == 0 ? FindSubstring(c.text, c.sought)
                                          : FindSubstring(c.start, c.text, c.sought);
    EXPECT_EQ(got, c.expected) << c.start << " '" << c.text << "' '" << c.sought << "'";
  }
}

// Taking past the end, or with a length of 0 or less, gives an empty text, and a length longer
// than what remains stops at the end. LeftString and RightString cap their count at the text's
// length.
TEST(Strings, SubstringLeftRightPastTheEnds) {
  EXPECT_EQ(Substring("crane", 1, 1), "c");
  EXPECT_EQ(Substring("crane", 5, 1), "e");
  EXPECT_EQ(Substring("crane", 6, 1), "");
  EXPECT_EQ(Substring("crane", 4, 100), "ne");
  EXPECT_EQ(Substring("crane", 2, 0), "");
  EXPECT_EQ(Substring("crane", 2, -3), "");
  EXPECT_EQ(Substring("crane", 2), "rane");
  EXPECT_EQ(Substring("c", 2), "");
  EXPECT_EQ(Substring("", 1), "");
  EXPECT_EQ(LeftString("crane", 0), "");
  EXPECT_EQ(LeftString("crane", 9), "crane");
  EXPECT_EQ(RightString("  7", 3), "  7");
  EXPECT_EQ(RightString("   -42", 3), "-42");
  EXPECT_EQ(RightString("ab", 5), "ab");
  EXPECT_EQ(SpaceString(3), "   ");
  EXPECT_EQ(SpaceString(0), "");
  EXPECT_EQ(SpaceString(-4), "");
}

// The bytes written are the fewest of the length argument, the replacement's size and the bytes
// left from the position. For "crane" at 4 with length 5 and "XYZ", 2 bytes are left, giving
// "craXY".
TEST(Strings, OverwriteNeverChangesTheLength) {
  struct Case {
    std::string text;
    std::int32_t position, length;
    std::string replacement, expected;
  };
  const std::vector<Case> cases = {
      {"crane", 1, 1, " ", " rane"}, {"crane", 5, 1, " ", "cran "},
      {"crane", 6, 1, " ", "crane"}, {"crane", 4, 5, "XYZ", "craXY"},
      {"crane", 2, 2, "XYZ", "cXYne"}, {"crane", 2, 9, "X", "cXane"},
      {"", 1, 1, " ", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    OverwriteSubstring(text, c.position, c.length, c.replacement);
    EXPECT_EQ(text, c.expected) << c.text << " at " << c.position;
  }
}

TEST(Strings, TrimCaseCharsAndComparisons) {
  EXPECT_EQ(TrimString("  cr ane  "), "cr ane");
  EXPECT_EQ(TrimString("\tcrane\r\n "), "\tcrane\r\n");  // blanks only
  EXPECT_EQ(TrimString("    "), "");
  // TrimString returns the trimmed text and leaves a named argument as it was.
  const RuntimeString kept = "  cr ane  ";
  EXPECT_EQ(TrimString(kept), "cr ane");
  EXPECT_EQ(kept, "  cr ane  ");
  // Only A to Z change: the bytes just outside both letter ranges, and 0xC9, stay as they are.
  EXPECT_EQ(LowerCaseString("CRANE Zz@[`{\xC9"), "crane zz@[`{\xC9");
  EXPECT_EQ(CharString(0), "\0"s);
  EXPECT_EQ(CharString(255), "\xFF");
  EXPECT_EQ(StringsEqual("a\0b"s, "a\0b"s), kTrue);
  EXPECT_EQ(StringsEqual("a\0b"s, "a\0c"s), kFalse);
  EXPECT_EQ(StringsDiffer("\r", CharString(13)), kFalse);
  EXPECT_EQ(StringLessThan("apple", "apples"), kTrue);
  EXPECT_EQ(StringLessThan("apples", "apple"), kFalse);
  EXPECT_EQ(StringLessThan("crane", "crane"), kFalse);
  EXPECT_EQ(StringLessThan("z", "\xE9"), kTrue);  // bytes compare unsigned
  // Comparison goes by byte value, so the upper-case 'Z' comes before the lower-case 'a'.
  EXPECT_EQ(StringLessThan("Zebra", "apple"), kTrue);
  EXPECT_EQ(StringLessThan("", "a"), kTrue);
  EXPECT_EQ(ConcatStrings("ab", "\0c"s), "ab\0c"s);
}

// With the recording backend, each bad argument records error 5 and the call goes on, returning an
// empty text, 0 or the text unchanged. The nine calls give nine errors.
TEST(Strings, BadArgumentsRaiseIllegalFunctionCall) {
  RecordingBackend backend;
  EXPECT_EQ(Substring("crane", 0, 1), "");
  EXPECT_EQ(LeftString("crane", -1), "");
  EXPECT_EQ(RightString("crane", -1), "");
  EXPECT_EQ(CharString(256), "");
  EXPECT_EQ(CharString(-1), "");
  EXPECT_EQ(FindSubstring(0, "crane", "c"), 0);
  EXPECT_EQ(SquareRoot(-1), 0);
  EXPECT_EQ(RaiseToPower(-8, 0.5), 0);
  std::string text = "crane";
  OverwriteSubstring(text, 0, 1, "x");
  EXPECT_EQ(text, "crane");
  EXPECT_EQ(backend.errors, std::vector<int>(9, 5));
}

TEST(Strings, ErrorDialogNoEndsTheProgram) {
  RecordingBackend backend;
  // A No answer throws ProgramEnd out of CharString, so the FAIL after it is never reached.
  backend.answers = {false};
  try {
    CharString(300);
    FAIL() << "No in the error dialog must end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kErrorEndStatus);
  }
  EXPECT_EQ(backend.errors, std::vector<int>{5});
}

TEST(Numbers, NumberStringAndStringToNumber) {
  // A number that is not negative gets a leading space where the minus sign would stand.
  EXPECT_EQ(NumberString(std::int64_t{0}), " 0");
  EXPECT_EQ(NumberString(std::int64_t{6}), " 6");
  EXPECT_EQ(NumberString(std::int64_t{-42}), "-42");
  EXPECT_EQ(NumberString(128.0), " 128");
  EXPECT_EQ(NumberString(-2.5), "-2.5");
  EXPECT_EQ(NumberString(0.1), " 0.1");
  struct Case {
    std::string text;
    double expected;
  };
  // Reading skips leading blanks and stops at the first byte that cannot continue a number. "2D2"
  // takes D as an exponent like E, "12e" drops the unfinished exponent, and an overflow gives the
  // largest double.
  const std::vector<Case> cases = {
      {"7", 7},      {" ", 0},        {"-", 0},           {"", 0},       {"abc", 0},
      {"  42xyz", 42}, {"-3.5", -3.5}, {"+2", 2},         {".5", 0.5},   {"1e3", 1000},
      {"2D2", 200},  {"12e", 12},     {"1e999", std::numeric_limits<double>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToNumber(c.text), c.expected) << c.text;
}

TEST(Numbers, RoundingTiesGoToEven) {
  // Halves go to the even neighbour on both signs, and values beyond the 32-bit range clamp to its
  // ends: 1e12 gives 2147483647.
  const std::vector<std::pair<double, std::int32_t>> cases = {
      {0.5, 0},   {1.5, 2},    {2.5, 2},   {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7},   {1e12, 2147483647},
      {-1e12, -2147483647 - 1},
  };
  for (const auto& [x, expected] : cases) EXPECT_EQ(RoundToInteger(x), expected) << x;
  EXPECT_DOUBLE_EQ(SquareRoot(2.25), 1.5);
  EXPECT_DOUBLE_EQ(RaiseToPower(2, 10), 1024);
}

// Expected states worked out by hand from state = state * 16598013 + 12820163 mod 2^24 and
// the seeding rule.
TEST(Random, SequencesFollowTheGenerator) {
  RecordingBackend backend;  // resets the generator to its start state
  struct Case {
    bool seeded;
    double seed;
    std::vector<std::uint32_t> states;
  };
  const std::vector<Case> cases = {
      {false, 0, {11837123, 8949370, 9722709, 4858052}},
      {true, 0.0, {12820163, 6000250, 1792853, 11870404}},
      {true, 43200.5, {13418435, 273274, 13993045, 6989252}},
      {true, -1.0, {4443843, 10157690, 1903445, 7344324}},
      {true, 1.0e10, {13666243, 1627002, 3640405, 6589892}},
  };
  for (const Case& c : cases) {
    ResetRandomState();
    if (c.seeded) SeedRandom(c.seed);
    for (std::uint32_t state : c.states) {
      // Each value is the state divided by 2^24. A state below 2^24 fits a float's 24-bit
      // mantissa, so the quotient is exact and equality can be tested.
      EXPECT_EQ(RandomNumber(), static_cast<float>(state) / 16777216.0f) << c.seed;
    }
  }
  // Seeding keeps the low 8 bits of the state: 0xB49EC3 seeded with 43200.5 gives 0x58F5C3.
  ResetRandomState();
  // One draw moves the state to 11837123, the first unseeded value in the table, before the seed
  // is applied.
  RandomNumber();
  SeedRandom(43200.5);
  EXPECT_EQ(RandomNumber(), 12028282 / 16777216.0f);
  EXPECT_EQ(RandomNumber(), 11758165 / 16777216.0f);
}

TEST(Random, ValuesStayBelowOne) {
  RecordingBackend backend;
  SeedRandom(12345.678);
  // Because the state stays below 2^24, state / 2^24 stays below 1; 100000 draws check this over a
  // long run.
  for (int i = 0; i < 100000; ++i) {
    const float r = RandomNumber();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

// The clock counts whole ticks of 1/18.2 second: the time times 18.2, cut down to an integer, then
// divided by 18.2. For 86399.99 that product is 1572479.8, which is kept as 1572479 ticks.
TEST(Clock, SecondsSinceMidnightStepsOf182PerSecond) {
  RecordingBackend backend;
  const std::vector<std::pair<double, double>> cases = {
      {0.0, 0.0},
      {0.05, 0.0},                      // before the first tick
      {1.0 / 18.2 + 1e-9, 1.0 / 18.2},  // just past it
      {43200.0, 786240 / 18.2},
      {86399.99, 1572479 / 18.2},
  };
  for (const auto& [time, expected] : cases) {
    backend.time_of_day = time;
    // The expected value is converted to float, the function's result type, so the comparison is
    // exact.
    EXPECT_EQ(SecondsSinceMidnight(), static_cast<float>(expected)) << time;
  }
}

}  // namespace
