// Reading the word list, run on a program thread so that run-time errors reach the error dialog.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/files.h"
#include "runtime/headless/headless.h"
#include "tests/support/peak_memory.h"
#include "tests/support/work_dir.h"
#include "words/word_rules.h"

namespace {

std::int32_t g_capacity = 0;
std::size_t g_limit = 0;  // the total for LoadWordListWithin; 0: LoadWordList itself
std::int32_t g_count = 0;
std::vector<RuntimeString> g_words;

void LoadIntoArray() {
  RtArray<RuntimeString> words(1, g_capacity, ArrayKind::kFixed);
  g_count = 0;
  // The array's elements, moved out (no copy adds to the peak) also when the loader ends the
  // program.
  struct MoveOut {
    RtArray<RuntimeString>& words;
    ~MoveOut() {
      g_words.clear();
      for (std::int32_t i = 1; i <= g_capacity; ++i) g_words.push_back(std::move(words(i)));
    }
  } move_out{words};
  if (g_limit == 0) {
    LoadWordList(words, g_count);
  } else {
    LoadWordListWithin(words, g_count, g_limit);
  }
}

struct Loaded {
  std::int32_t count = 0;
  std::vector<RuntimeString> words;  // every element of the array
  std::vector<int> errors;           // dialog and fatal errors
  int exit_status = 0;
  // How far the process's peak memory rose while loading; nothing where it cannot be measured.
  std::optional<long> peak_growth_kb;
};

Loaded Load(std::int32_t capacity, std::size_t limit = 0) {
  g_capacity = capacity;
  g_limit = limit;
  g_count = -1;
  Loaded out;
  {
    const PeakMemory peak;
    headless::ProgramRun run(LoadIntoArray);
    EXPECT_TRUE(run.WaitForEnd());
    out.peak_growth_kb = peak.GrowthKb();
    for (const auto& e : run.Errors()) out.errors.push_back(e.code);
    out.exit_status = run.ExitStatus();
  }
  out.count = g_count;
  out.words = std::move(g_words);
  return out;
}

struct ReadCase {
  std::string name;
  std::string bytes;
  std::int32_t count;
  std::vector<RuntimeString> words;  // the first `count` elements
  std::vector<int> errors;
};

// Keeps CTest's test names and gtest's failure lines short: the case's name stands for it.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class WordListReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WordListReadTest, ItemsCountAndErrors) {
  const ReadCase& c = GetParam();
  WorkDir dir;
  dir.Write("5l_words.txt", c.bytes);
  const Loaded got = Load(10);
  EXPECT_EQ(got.count, c.count);
  EXPECT_EQ(std::vector<RuntimeString>(got.words.begin(), got.words.begin() + c.count), c.words);
  for (std::size_t i = static_cast<std::size_t>(c.count); i < got.words.size(); ++i) {
    EXPECT_EQ(got.words[i], "") << "element " << i + 1 << " should stay empty";
  }
  EXPECT_EQ(got.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WordListReadTest,
    ::testing::Values(
        ReadCase{"CrLf", "crane\r\nslate\r\n", 2, {"crane", "slate"}, {}},
        ReadCase{"NoLastLineEnd", "crane\r\nslate", 2, {"crane", "slate"}, {}},
        ReadCase{"LfOnly", "crane\nslate\n", 2, {"crane", "slate"}, {}},
        ReadCase{"CrOnly", "crane\rslate\r", 2, {"crane", "slate"}, {}},
        ReadCase{"ExtraLineEndAtEnd", "crane\r\nslate\r\n\r\n", 3, {"crane", "slate", ""}, {}},
        ReadCase{"EmptyLineBetween", "crane\r\n\r\nslate\r\n", 3, {"crane", "", "slate"}, {}},
        ReadCase{"Comma", "crane,slate\r\n", 2, {"crane", "slate"}, {}},
        ReadCase{"BlanksAround", "  crane \t\r\n", 1, {"crane"}, {}},
        ReadCase{"Quoted", "\"cr,ne\"\r\n", 1, {"cr,ne"}, {}},
        ReadCase{"Empty", "", 0, {}, {}},
        ReadCase{"EndByteFirst", std::string("\x1a" "crane\r\n"), 1, {""}, {62}},
        ReadCase{"TrailingBlanks", "crane\r\n   ", 2, {"crane", ""}, {62}},
        ReadCase{"EndByteAfterWord", std::string("crane\r\n\x1a" "slate\r\n"), 1, {"crane"}, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& p) { return p.param.name; });

TEST(WordListTest, MissingFileRaisesFileNotFound) {
  WorkDir dir;
  const Loaded got = Load(10);
  ASSERT_FALSE(got.errors.empty());
  EXPECT_EQ(got.errors.front(), 53);
}

TEST(WordListTest, AnItemPastTheCapacityRaisesSubscriptOutOfRange) {
  WorkDir dir;
  dir.Write("5l_words.txt", "aaaaa\nbbbbb\nccccc\nddddd\n");
  const Loaded got = Load(3);
  EXPECT_EQ(got.count, 4);
  EXPECT_EQ(got.errors, std::vector<int>{9});
  // After Yes in the dialog the out-of-range item went to the lowest element.
  EXPECT_EQ(got.words, (std::vector<RuntimeString>{"ddddd", "bbbbb", "ccccc"}));
}

// The words together hold at most the limit: the item that passes it is dropped and ends the
// program with 257 (out of memory). Only the bytes kept count, and items past the array's upper
// bound count too.
TEST(WordListTest, TheWordsTogetherHoldAtMostTheLimit) {
  struct Case {
    std::string name, bytes;
    std::size_t limit;
    std::int32_t count;
    std::vector<RuntimeString> words;  // every element of the array
    std::vector<int> errors;
  };
  const std::vector<Case> cases = {
      {"at the limit", "crane\nslate\n", 10, 2, {"crane", "slate", ""}, {}},
      {"one byte past", "crane\nslate\nx\nlater\n", 10, 3, {"crane", "slate", ""}, {257}},
      {"blanks and line ends", "  crane \t\r\n\r\n\"slate\"  \r\n", 10, 3,
       {"crane", "", "slate"}, {}},
      {"past the upper bound", "crane\nslate\nwater\nab\n", 16, 4, {"", "slate", "water"},
       {9, 257}},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    dir.Write(WordListFile, c.bytes);
    const Loaded got = Load(std::int32_t(c.words.size()), c.limit);
    EXPECT_EQ(got.count, c.count) << c.name;
    EXPECT_EQ(got.words, c.words) << c.name;
    EXPECT_EQ(got.errors, c.errors) << c.name;
    const bool ends = !c.errors.empty() && c.errors.back() == 257;
    EXPECT_EQ(got.exit_status, ends ? 1 : 0) << c.name;
  }
}

// Writes the word list as runs of zero bytes, left as holes that take no disk, each followed by
// the given bytes.
void WriteSparse(const std::vector<std::pair<std::size_t, std::string>>& parts) {
  std::ofstream out(WordListFile, std::ios::binary);
  for (const auto& [zeros, bytes] : parts) {
    out.seekp(std::streamoff(zeros), std::ios::cur);
    out << bytes;
  }
}

// The games' limit, with files of zero bytes: a list of the limit is read, one byte more ends
// the program, and so do items each just under the file reader's item limit, at the first one.
// The peak holds no more than the words kept and the one item being read.
TEST(WordListTest, TheGamesLimitBoundsThePeakMemory) {
  using Parts = std::vector<std::pair<std::size_t, std::string>>;
  struct Case {
    std::string name;
    Parts parts;
    std::int32_t count;
    std::size_t first_size;  // of words(1)
    std::vector<int> errors;
  };
  const std::vector<Case> cases = {
      {"the limit", {{kMaxWordListBytes, "\r\n"}}, 1, kMaxWordListBytes, {}},
      {"one byte past", {{kMaxWordListBytes, "\r\nx\r\n"}}, 2, kMaxWordListBytes, {257}},
      {"items just under the item limit", Parts(8, {kMaxFileItemBytes - 1, "\r\n"}), 1, 0,
       {257}},
  };
  bool measured = true;
  for (const Case& c : cases) {
    WorkDir dir;
    WriteSparse(c.parts);
    const Loaded got = Load(10);
    EXPECT_EQ(got.count, c.count) << c.name;
    EXPECT_EQ(got.words.front().size(), c.first_size) << c.name;
    EXPECT_EQ(got.errors, c.errors) << c.name;
    measured = measured && got.peak_growth_kb.has_value();
    if (got.peak_growth_kb && PeakMemory::kBoundsHold) {
      // The words kept and the item being read, with 16 MiB for the program thread, the file's
      // buffer and the allocator.
      const std::size_t bound = kMaxWordListBytes + kMaxFileItemBytes + (std::size_t(16) << 20);
      EXPECT_LT(*got.peak_growth_kb, long(bound >> 10))
          << c.name << ": kilobytes more at the peak";
    }
  }
  if (!measured) GTEST_SKIP() << PeakMemory::kNotMeasured;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(WordListTest, TheShippedListFitsBothGames) {
  const std::filesystem::path data = ZINTRA_DATA_DIR;
  const std::string list = ReadAll(data / "5l_words.txt");
  EXPECT_EQ(ReadAll(data / "5 Letter Words Z3.txt"), list);

  WorkDir dir;
  dir.Write("5l_words.txt", list);
  const Loaded got = Load(3146);
  EXPECT_TRUE(got.errors.empty());
  ASSERT_GT(got.count, 1000);
  ASSERT_LE(got.count, 3146);
  for (std::int32_t i = 0; i < got.count; ++i) {
    const RuntimeString& w = got.words[static_cast<std::size_t>(i)];
    ASSERT_EQ(w.size(), 5u) << w;
    for (char ch : w) {
      ASSERT_TRUE(ch >= 'a' && ch <= 'z') << w;
    }
    if (i > 0) {
      ASSERT_LT(got.words[static_cast<std::size_t>(i - 1)], w);  // ascending, no repeats
    }
  }
}

// The list holds words only: no Roman numeral, by the pattern that scripts/make-word-list
// leaves them out with, while words of the same letters stay.
TEST(WordListTest, TheShippedListHoldsNoRomanNumerals) {
  std::string pattern = ReadAll(std::filesystem::path(ZINTRA_SOURCE_DIR) / "scripts" /
                                "roman-numeral.ere");
  while (!pattern.empty() && pattern.back() == '\n') pattern.pop_back();
  ASSERT_FALSE(pattern.empty());
  const std::regex roman(pattern, std::regex::extended);
  for (const char* numeral : {"xxvii", "clxiv", "xxxix", "mcmxc", "iv", "mmmdccclxxxviii"}) {
    EXPECT_TRUE(std::regex_match(numeral, roman)) << numeral;
  }
  for (const char* word : {"civic", "civil", "livid", "mimic", "vivid", "iiii", "vx", "ic"}) {
    EXPECT_FALSE(std::regex_match(word, roman)) << word;
  }

  const std::string list = ReadAll(std::filesystem::path(ZINTRA_DATA_DIR) / "5l_words.txt");
  std::istringstream lines(list);
  std::vector<std::string> words;
  for (std::string w; std::getline(lines, w);) {
    EXPECT_FALSE(std::regex_match(w, roman)) << w;
    words.push_back(w);
  }
  for (const char* word : {"civic", "civil", "livid", "mimic", "vivid"}) {
    EXPECT_TRUE(std::binary_search(words.begin(), words.end(), std::string(word))) << word;
  }
}

}  // namespace
