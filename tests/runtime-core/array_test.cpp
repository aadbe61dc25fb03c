// Bounds-checked arrays: any lower bound, growing, and errors 9 and 10.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/array.h"
#include "runtime/program_end.h"
#include "tests/support/recording_backend.h"

namespace {

TEST(Arrays, OutOfBoundsRaises9AndUsesTheLowestElement) {
  RecordingBackend backend;
  RtArray<std::string> words(1, 3, ArrayKind::kFixed);
  words(1) = "crane";
  words(3) = "slate";
  EXPECT_EQ(words(4), "crane");  // read: the lowest element
  words(0) = "write";            // write: lands on the lowest element
  EXPECT_EQ(words(1), "write");
  EXPECT_EQ(words(3), "slate");
  words(-2147483647 - 1) = "min";
  words(2147483647) = "max";
  EXPECT_EQ(words(1), "max");
  EXPECT_EQ(backend.errors, std::vector<int>(4, 9));
}

TEST(Arrays, ResizableGrowsKeepingElements) {
  RecordingBackend backend;
  RtArray<std::string> pieces(0, 1);
  pieces(0) = "a";
  pieces(1) = "b";
  pieces.Resize(0, 4);
  EXPECT_EQ(ArrayLowerBound(pieces), 0);
  EXPECT_EQ(ArrayUpperBound(pieces), 4);
  EXPECT_EQ(pieces(0), "a");
  EXPECT_EQ(pieces(1), "b");
  EXPECT_EQ(pieces(4), "");
  pieces.Resize(1, 2);  // shrinking to other bounds keeps the shared indices
  EXPECT_EQ(pieces(1), "b");
  EXPECT_EQ(pieces(2), "");
  EXPECT_TRUE(backend.errors.empty());
}

TEST(Arrays, FixedResizeAndMissingBoundsRaiseErrors) {
  RecordingBackend backend;
  RtArray<int> fixed(-2, 2, ArrayKind::kFixed);
  fixed(-2) = 7;
  fixed.Resize(-2, 10);
  EXPECT_EQ(ArrayUpperBound(fixed), 2);
  EXPECT_EQ(fixed(-2), 7);
  EXPECT_EQ(backend.errors, std::vector<int>{10});
  backend.errors.clear();

  RtArray<int> unset;
  EXPECT_EQ(ArrayLowerBound(unset), 0);
  EXPECT_EQ(ArrayUpperBound(unset), 0);
  unset(1) = 5;  // no storage: a spare element, never outside the array
  EXPECT_EQ(backend.errors, std::vector<int>(3, 9));
  unset.Resize(1, 2);
  EXPECT_EQ(unset(2), 0);
}

// Bounds at the ends of the 32-bit range: the bounds, the index arithmetic and a resize keeping
// the elements must not overflow.
TEST(Arrays, BoundsAtTheEndsOfTheIntegerRange) {
  RecordingBackend backend;
  constexpr std::int32_t kMax = 2147483647;
  constexpr std::int32_t kMin = -2147483647 - 1;
  RtArray<std::string> top(kMax - 1, kMax);
  top(kMax) = "last";
  EXPECT_EQ(ArrayUpperBound(top), kMax);
  top.Resize(kMax - 2, kMax);
  EXPECT_EQ(top(kMax), "last");
  EXPECT_EQ(top(kMax - 2), "");
  RtArray<std::string> bottom(kMin, kMin + 1);
  bottom(kMin) = "first";
  bottom.Resize(kMin, kMin + 2);
  EXPECT_EQ(bottom(kMin), "first");
  EXPECT_EQ(ArrayUpperBound(bottom), kMin + 2);
  EXPECT_EQ(bottom(kMax), "first");  // out of bounds: the lowest element
  EXPECT_EQ(backend.errors, std::vector<int>{9});
}

TEST(Arrays, NoInTheDialogEndsTheProgram) {
  RecordingBackend backend;
  backend.answers = {false};
  RtArray<int> a(1, 2);
  EXPECT_THROW(a(3), ProgramEnd);
}

}  // namespace
