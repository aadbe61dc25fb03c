// Joining and pruning lists, the text around a marker, and numbers as text.
#include <gtest/gtest.h>

#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/headless/headless.h"
#include "toolkit/quillet.h"

namespace {

RtArray<RuntimeString> ListOf(std::int32_t lower, const std::vector<std::string>& items) {
  RtArray<RuntimeString> list(lower, lower);
  list.Resize(lower, lower + static_cast<std::int32_t>(items.size()) - 1);
  for (std::size_t i = 0; i < items.size(); ++i) list(lower + static_cast<std::int32_t>(i)) = items[i];
  return list;
}

std::vector<std::string> Items(const RtArray<RuntimeString>& list) {
  std::vector<std::string> items;
  for (std::int32_t i = list.Lower(); i <= list.Upper(); ++i) items.push_back(list(i));
  return items;
}

TEST(JoinText, JoinsTheNonEmptyElementsWithOneDelimiterBetweenNeighbours) {
  struct Case {
    std::int32_t lower;
    std::vector<std::string> items;
    std::string delimiter;
    std::string expected;
  };
  const Case cases[] = {
      {1, {"a", "", "c"}, ",", "a,c"},
      {1, {"", "", ""}, "~", ""},
      {1, {}, "~", ""},
      {1, {"only"}, "~", "only"},
      {0, {"", "dir", "sub"}, "~", "dir~sub"},  // an unfilled element 0 adds nothing
      {1, {"", "x", "", "", "y", ""}, ", ", "x, y"},
      {-2, {"a", "b", "c"}, "", "abc"},
  };
  for (const Case& c : cases) {
    const RtArray<RuntimeString> list = ListOf(c.lower, c.items);
    EXPECT_EQ(JoinText(list, c.delimiter), c.expected) << "delimiter '" << c.delimiter << "'";
  }
}

TEST(TextBeforeAndAfter, SplitAtTheFirstOccurrenceOfTheMarker) {
  struct Case {
    std::string text;
    std::string marker;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"hello world", "xyz", "hello world", ""},  // marker absent
      {"abc", "a", "", "bc"},                     // marker at position 1
      {"abc", "c", "ab", ""},                     // marker at the very end
      {"abc", "", "", "abc"},                     // the empty marker is found at position 1
      {"", "a", "", ""},
      {"", "", "", ""},
      {"a-b-c", "-", "a", "b-c"},                 // only the first occurrence counts
      {"key=>value=>x", "=>", "key", "value=>x"}, // a marker of several bytes is skipped whole
      {"Hello", "h", "Hello", ""},                // case-sensitive
      {"ab", "abc", "ab", ""},                    // marker longer than the text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextBefore(c.text, c.marker), c.before) << c.text << " / " << c.marker;
    EXPECT_EQ(TextAfter(c.text, c.marker), c.after) << c.text << " / " << c.marker;
  }
}

TEST(NumText, DecimalDigitsWithoutABlank) {
  const std::pair<std::int32_t, std::string> cases[] = {
      {0, "0"}, {-7, "-7"}, {42, "42"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(NumText(n), expected);
}

TEST(PruneList, KeepsTheOtherNonEmptyElementsPackedFromTheLowerBound) {
  struct Case {
    std::int32_t lower;
    std::vector<std::string> items;
    std::string drop;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {1, {"one", "", "drop", "two", "drop"}, "drop", {"one", "two"}},
      {1, {"ABC", "abc", "Abc"}, "abc", {"ABC", "Abc"}},  // letter case matters
      {1, {"x", "", "x"}, "x", {}},                       // nothing kept
      {1, {"a", "", "b", ""}, "", {"a", "b"}},             // empty drop: only empties go
      {0, {"", "a", "b", "a"}, "b", {"a", "a"}},          // lower bound 0 stays
      {-3, {"p", "q"}, "r", {"p", "q"}},
      {5, {}, "x", {}},                                   // a list without elements stays so
  };
  for (const Case& c : cases) {
    RtArray<RuntimeString> list = ListOf(c.lower, c.items);
    PruneList(c.drop, list);
    EXPECT_EQ(list.Lower(), c.lower);
    EXPECT_EQ(list.Upper(), c.lower + static_cast<std::int32_t>(c.kept.size()) - 1);
    EXPECT_EQ(Items(list), c.kept);
  }
}

// ---- Errors, raised on the program thread where the runtime shows them ----------------------

std::mutex result_mutex;
std::string joined_without_storage = "unset";
std::int32_t fixed_upper = 0;
std::vector<std::string> fixed_items;

void ErrorsMain() {
  RtArray<RuntimeString> never_dimensioned;
  const RuntimeString joined = JoinText(never_dimensioned, "~");
  PruneList("x", never_dimensioned);

  RtArray<RuntimeString> fixed(1, 4, ArrayKind::kFixed);
  fixed(1) = "x";
  fixed(2) = "a";
  fixed(3) = "x";
  fixed(4) = "b";
  PruneList("x", fixed);

  std::lock_guard<std::mutex> lock(result_mutex);
  joined_without_storage = joined;
  fixed_upper = fixed.Upper();
  fixed_items = Items(fixed);
}

TEST(TextAndListErrors, ListsWithoutStorageAndFixedListsRaiseTheirErrors) {
  headless::ProgramRun run(&ErrorsMain);
  ASSERT_TRUE(run.WaitForEnd());
  std::vector<int> codes;
  for (const headless::ErrorShown& e : run.Errors()) codes.push_back(e.code);
  // One error 9 for each routine given a list without storage, then 10 for the fixed list's
  // resize, after which the kept elements are still copied to the front.
  EXPECT_EQ(codes, (std::vector<int>{9, 9, 10}));
  std::lock_guard<std::mutex> lock(result_mutex);
  EXPECT_EQ(joined_without_storage, "");
  EXPECT_EQ(fixed_upper, 4);
  EXPECT_EQ(fixed_items, (std::vector<std::string>{"a", "b", "x", "b"}));
}

}  // namespace
