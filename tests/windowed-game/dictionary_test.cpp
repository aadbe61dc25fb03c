// The dictionary search over the real word list.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windowed-game/windowed_game.h"

namespace {

// Reads the shipped list one line per element; if the file cannot be opened, the first getline
// fails and the result is empty.
std::vector<std::string> RealWords() {
  std::ifstream in(std::string(ZINTRA_DATA_DIR) + "/5l_words.txt");
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) words.push_back(line);
  return words;
}

void UseWords(const std::vector<std::string>& words) {
  Words = RtArray<RuntimeString>(1, WordCapacity, ArrayKind::kFixed);
  WordCount = static_cast<std::int32_t>(words.size());
  for (std::int32_t i = 1; i <= WordCount; ++i) Words(i) = words[static_cast<std::size_t>(i - 1)];
}

TEST(IsKnownWord, FindsEveryWordOfTheRealListAndNothingElse) {
  const std::vector<std::string> words = RealWords();
  ASSERT_GT(words.size(), 1000u);
  ASSERT_LE(words.size(), static_cast<std::size_t>(WordCapacity));
  UseWords(words);

  for (const std::string& w : words) EXPECT_EQ(IsKnownWord(w), kTrue) << w;

  // Neighbours that are not in the list: each word with its last letter moved on, and texts
  // before the first and after the last word.
  const std::set<std::string> known(words.begin(), words.end());
  int refused = 0;
  // Works on a copy so `words` stays intact. The last letter is bumped, with z wrapping to a:
  // "crane" becomes "cranf". Bumps that land on another listed word are skipped.
  for (std::string w : words) {
    w.back() = static_cast<char>(w.back() == 'z' ? 'a' : w.back() + 1);
    if (known.count(w) != 0) continue;
    EXPECT_EQ(IsKnownWord(w), kFalse) << w;
    ++refused;
  }
  // Requires enough refused neighbours that the loop cannot pass without testing anything.
  EXPECT_GT(refused, 100);
  for (const std::string w : {"", "aaaaa", "zzzzz", "CRANE", "crane ", "cran"}) {
    if (known.count(w) == 0) {
      EXPECT_EQ(IsKnownWord(w), kFalse) << '"' << w << '"';
    }
  }
}

TEST(IsKnownWord, EmptyListRefusesEverything) {
  UseWords({});
  EXPECT_EQ(IsKnownWord(""), kFalse);
  EXPECT_EQ(IsKnownWord("crane"), kFalse);
}

TEST(IsKnownWord, SmallListsFindFirstAndLast) {
  for (std::size_t n = 1; n <= 6; ++n) {
    std::vector<std::string> words;
    // With n = 3 this builds "bbbbb", "ccccc", "ddddd" in ascending order, so "aaaaa" sorts before
    // the first word and "zzzzz" after the last.
    for (std::size_t i = 0; i < n; ++i) words.push_back(std::string(5, static_cast<char>('b' + i)));
    UseWords(words);
    for (const std::string& w : words) EXPECT_EQ(IsKnownWord(w), kTrue) << n << " " << w;
    EXPECT_EQ(IsKnownWord("aaaaa"), kFalse) << n;
    EXPECT_EQ(IsKnownWord("zzzzz"), kFalse) << n;
  }
}

}  // namespace
