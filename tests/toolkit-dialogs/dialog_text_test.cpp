// The text of the dialogs without a screen: how a message is split into the rows of a message
// box, and how titles and prompts are centred in their rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/message_lines.h"
#include "toolkit/quillet.h"

namespace {

std::vector<std::string> Lines(const std::string& message) {
  RtArray<RuntimeString> lines = SplitMessageLines(message);
  EXPECT_EQ(ArrayLowerBound(lines), 0);
  std::vector<std::string> out;
  for (std::int32_t i = ArrayLowerBound(lines); i <= ArrayUpperBound(lines); ++i) {
    out.push_back(lines(i));
  }
  return out;
}

std::string Rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

struct SplitCase {
  const char* name;
  std::string message;
  std::vector<std::string> lines;
};

TEST(MessageLines, SplitsAsTheBoxShowsThem) {
  const std::vector<SplitCase> cases = {
      {"empty message", "", {""}},
      {"single line", "You got it!", {"You got it!"}},
      {"CR", "a\rb", {"a", "b"}},
      {"LF", "a\nb", {"a", "b"}},
      {"CR LF pair", "a\r\nb", {"a", "b"}},
      {"LF CR pair", "a\n\rb", {"a", "b"}},
      {"CR CR", "a\r\rb", {"a", "", "b"}},
      {"LF LF", "a\n\nb", {"a", "", "b"}},
      {"two CR LF pairs", "a\r\n\r\nb", {"a", "", "b"}},
      {"trailing break", "a\r\n", {"a", ""}},
      {"only a break", "\n", {"", ""}},
      {"58 letters", Rep('x', 58), {Rep('x', 58)}},
      {"59 letters", Rep('x', 59), {Rep('x', 58), "x"}},
      {"break at the last blank", Rep('a', 50) + " " + Rep('b', 10),
       {Rep('a', 50), Rep('b', 10)}},
      {"break keeps earlier blanks", "ab cd " + Rep('e', 50) + " fgh",
       {"ab cd " + Rep('e', 50), "fgh"}},
      // The character that overflows is never the break point, even a blank.
      {"overflowing blank", Rep('a', 58) + " b", {Rep('a', 58), " b"}},
      {"tab is four blanks", "\tx", {"    x"}},
      {"tab overflows a full word", Rep('a', 55) + "\t", {Rep('a', 55), "    "}},
      // The tail carried by a break plus a tab's blanks may exceed 58; the next character
      // then breaks at one of the tab's blanks.
      {"carried tail and tab", "a " + Rep('b', 56) + "\tc",
       {"a", Rep('b', 56) + "   ", "c"}},
      {"control characters count one", std::string("\a\x01z"), {std::string("\a\x01z")}},
      {"wrap then break", Rep('x', 59) + "\ny", {Rep('x', 58), "x", "y"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(Lines(c.message), c.lines) << c.name;
  }
}

TEST(MessageLines, LongTextOfWordsWrapsWithoutLosingAWord) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    if (i > 0) text += ' ';
    text += Rep(static_cast<char>('a' + i % 26), 1 + (i * 7) % 12);
  }
  const std::vector<std::string> lines = Lines(text);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 58u) << "line " << i;
    if (i > 0) joined += ' ';
    joined += lines[i];
  }
  EXPECT_EQ(joined, text);
}

struct RowCase {
  std::string text;
  int columns;
  int reserved;
  std::string row;
};

TEST(CenteredRow, PadsRoundsHalvesToEvenAndCuts) {
  const std::vector<RowCase> cases = {
      // The message box's titles (60 columns, 3 for the close cell).
      {"Guess problem:", 60, 3, Rep(' ', 22) + "Guess problem:" + Rep(' ', 24)},
      {"So sorry, out of turns", 60, 3, Rep(' ', 18) + "So sorry, out of turns" + Rep(' ', 20)},
      {"Guess error:", 60, 3, Rep(' ', 22) + "Guess error:" + Rep(' ', 26)},
      {"Congratulations", 60, 3, Rep(' ', 21) + "Congratulations" + Rep(' ', 24)},
      {"", 60, 3, Rep(' ', 60)},
      {Rep('t', 56), 60, 3, Rep('t', 56) + Rep(' ', 4)},
      {Rep('t', 57), 60, 3, Rep('t', 57) + Rep(' ', 3)},
      {Rep('t', 70), 60, 3, Rep('t', 60)},
      // An input box prompt (no close cell) and a title in a narrow box.
      {"Name?", 40, 0, Rep(' ', 18) + "Name?" + Rep(' ', 17)},
      {"Your name, please", 40, 0, Rep(' ', 12) + "Your name, please" + Rep(' ', 11)},
      {Rep('p', 45), 40, 0, Rep('p', 40)},
      {"Ask", 10, 3, Rep(' ', 2) + "Ask" + Rep(' ', 5)},
  };
  for (const RowCase& c : cases) {
    EXPECT_EQ(CenteredRow(c.text, c.columns, c.reserved), c.row)
        << "\"" << c.text << "\" in " << c.columns;
  }
}

}  // namespace
