// Colour codes and splitting texts: pure routines, run on the test thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"

namespace {

TEST(ColorFromCode, LastThreeDigitsGiveTheLevels) {
  struct Case {
    std::int32_t code;
    ArgbColor color;
  };
  const Case cases[] = {
      {0, 0xFF000000u},          {999, Rgb(252, 252, 252)}, {60, Rgb(0, 168, 0)},
      {7, Rgb(0, 0, 196)},       {1234, Rgb(56, 84, 112)},  {1000, 0xFF000000u},
      {-5, Rgb(0, 0, 140)},      {-123, Rgb(28, 56, 84)},   {990, Rgb(252, 252, 0)},
      {225, Rgb(56, 56, 140)},   {889, Rgb(224, 224, 252)}, {800, Rgb(224, 0, 0)},
      {-2147483647 - 1, Rgb(168, 112, 224)},  // digits 648: the sign and the rest are ignored
      {2147483647, Rgb(168, 112, 196)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorFromCode(c.code), c.color) << "code " << c.code;
  }
}

std::vector<std::string> Pieces(const RtArray<RuntimeString>& a) {
  std::vector<std::string> out;
  for (std::int32_t i = a.Lower(); i <= a.Upper(); ++i) out.push_back(a(i));
  return out;
}

TEST(SplitText, CutsAtEveryDelimiterLeftToRightWithoutOverlap) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text, delimiter;
    V pieces;
  };
  const Case cases[] = {
      {"", "~", V{""}},
      {"one", "~", V{"one"}},
      {"a~b~c", "~", V{"a", "b", "c"}},
      {"~a~~b~", "~", V{"", "a", "", "b", ""}},
      {"a::b", "::", V{"a", "b"}},
      {"x:::y", "::", V{"x", ":y"}},      // three bytes: one match, the third starts a piece
      {"x::::y", "::", V{"x", "", "y"}},  // four bytes: two matches
      {"aXbxc", "x", V{"aXb", "c"}},      // case-sensitive
      {"a~b", "", V{"a~b"}},              // an empty delimiter cuts nowhere
  };
  for (const Case& c : cases) {
    RtArray<RuntimeString> a(1, 1);
    SplitText(c.text, c.delimiter, a);
    EXPECT_EQ(a.Lower(), 1) << c.text;
    EXPECT_EQ(Pieces(a), c.pieces) << "'" << c.text << "' at '" << c.delimiter << "'";
  }
}

TEST(SplitText, KeepsTheLowerBoundAndDropsOldElements) {
  RtArray<RuntimeString> a(0, 5);
  for (std::int32_t i = 0; i <= 5; ++i) a(i) = "old";
  SplitText("p~q", "~", a);
  EXPECT_EQ(a.Lower(), 0);
  EXPECT_EQ(a.Upper(), 1);
  EXPECT_EQ(Pieces(a), (std::vector<std::string>{"p", "q"}));
}

TEST(SplitText, GrowsInStepsOfAThousandForLongLists) {
  std::string text;
  for (int i = 1; i <= 2500; ++i) text += (i > 1 ? "~" : "") + std::to_string(i);
  RtArray<RuntimeString> a(1, 1);
  SplitText(text, "~", a);
  EXPECT_EQ(a.Lower(), 1);
  EXPECT_EQ(a.Upper(), 2500);
  EXPECT_EQ(a(1), "1");
  EXPECT_EQ(a(1001), "1001");
  EXPECT_EQ(a(2500), "2500");
}

// The text and the delimiter may be elements of the array being filled: they are split as
// they were when the call began, although the array is rewritten and regrown meanwhile.
TEST(SplitText, TextAndDelimiterHeldInTheArrayItself) {
  using V = std::vector<std::string>;
  RtArray<RuntimeString> a(1, 1);
  a(1) = "first item~second item~third item, long enough to need the heap";
  SplitText(a(1), "~", a);
  EXPECT_EQ(Pieces(a), (V{"first item", "second item", "third item, long enough to need the heap"}));

  RtArray<RuntimeString> b(0, 1);
  b(0) = "p;;q;;r";
  b(1) = ";;";
  SplitText(b(0), b(1), b);
  EXPECT_EQ(Pieces(b), (V{"p", "q", "r"}));
}

// Arrays that SplitText cannot fill: reported as run-time errors, never a crash.
TEST(SplitText, ArrayWithoutBoundsOrOfFixedSizeRaisesErrors) {
  std::string first_fixed;
  std::int32_t fixed_upper = 0;
  auto run = RunProgram([&] {
    RtArray<RuntimeString> none;
    SplitText("a~b", "~", none);  // 9: no bounds yet
    RtArray<RuntimeString> fixed(1, 1, ArrayKind::kFixed);
    SplitText("a~b", "~", fixed);  // 10 when it should grow, 9 for the piece behind it, 10 again
    first_fixed = fixed(1);
    fixed_upper = fixed.Upper();
  });
  std::vector<int> codes;
  for (const auto& e : run->Errors()) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<int>{9, 10, 9, 10}));
  EXPECT_EQ(fixed_upper, 1);
  EXPECT_EQ(first_fixed, "b");  // the out-of-range piece went to the lowest element
  EXPECT_EQ(run->ExitStatus(), 0);
}

}  // namespace
