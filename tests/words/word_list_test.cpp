// Reading the word list, run on a program thread so that run-time errors reach the error dialog.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/headless/headless.h"
#include "tests/support/work_dir.h"
#include "words/word_rules.h"

namespace {

std::int32_t g_capacity = 0;
std::int32_t g_count = 0;
std::vector<RuntimeString> g_words;

void LoadIntoArray() {
  RtArray<RuntimeString> words(1, g_capacity, ArrayKind::kFixed);
  std::int32_t count = 0;
  LoadWordList(words, count);
  g_count = count;
  g_words.clear();
  for (std::int32_t i = 1; i <= g_capacity; ++i) g_words.push_back(words(i));
}

struct Loaded {
  std::int32_t count = 0;
  std::vector<RuntimeString> words;  // every element of the array
  std::vector<int> errors;
};

Loaded Load(std::int32_t capacity) {
  g_capacity = capacity;
  g_count = -1;
  Loaded out;
  headless::ProgramRun run(LoadIntoArray);
  EXPECT_TRUE(run.WaitForEnd());
  for (const auto& e : run.Errors()) out.errors.push_back(e.code);
  out.count = g_count;
  out.words = g_words;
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

}  // namespace
