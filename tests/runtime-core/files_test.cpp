// Opening files, the item reader and its end test, and directory queries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "tests/support/peak_memory.h"
#include "tests/support/recording_backend.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("runtime-files-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    CloseAllFiles();
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& bytes, const std::string& name = "5l_words.txt") {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Reads the file as the word-list loader does: count, then read, until the end test.
  struct Loaded {
    std::vector<std::string> items;
    std::vector<int> errors;
  };
  Loaded Load(const std::string& bytes) {
    RecordingBackend backend;
    Loaded out;
    OpenFile(Write(bytes), FileMode::kInput, 1);
    while (!EndOfFile(1)) {
      out.items.emplace_back("unchanged");
      ReadFileItem(1, out.items.back());
      if (out.items.size() > 100) break;
    }
    CloseFile(1);
    out.errors = backend.errors;
    return out;
  }

  // How many kilobytes the process's peak resident memory rises by while `read` runs, above
  // what the process held before it (whatever earlier tests in the process took at their peak);
  // nothing where it cannot be measured.
  template <class Read>
  static std::optional<long> PeakGrowthKb(Read read) {
    const PeakMemory peak;
    read();
    return peak.GrowthKb();
  }

  fs::path dir_;
};

TEST_F(Files, ReadingRules) {
  struct Case {
    std::string name, bytes;
    std::vector<std::string> items;
    std::vector<int> errors;
  };
  const std::vector<Case> cases = {
      {"CR LF after each", "crane\r\nslate\r\n", {"crane", "slate"}, {}},
      {"no last line end", "crane\r\nslate", {"crane", "slate"}, {}},
      {"LF alone", "crane\nslate\n", {"crane", "slate"}, {}},
      {"CR alone", "crane\rslate\r", {"crane", "slate"}, {}},
      {"LF CR pairs", "crane\n\rslate\n\r", {"crane", "slate"}, {}},
      {"one more line end", "crane\r\nslate\r\n\r\n", {"crane", "slate", ""}, {}},
      {"CR CR is two line ends", "crane\r\rslate", {"crane", "", "slate"}, {}},
      {"empty line between", "crane\r\n\r\nslate\r\n", {"crane", "", "slate"}, {}},
      {"comma", "crane,slate\r\n", {"crane", "slate"}, {}},
      {"comma as last byte", "crane,", {"crane"}, {}},
      {"two commas", "a,,b", {"a", "", "b"}, {}},
      {"blanks around", "  \tcrane \t \r\n", {"crane"}, {}},
      {"blanks inside stay", "cr ane\r\n", {"cr ane"}, {}},
      {"quoted with comma", "\"cr,ne\"\r\n", {"cr,ne"}, {}},
      {"quoted with line end", "\"a\r\nb\",c", {"a\r\nb", "c"}, {}},
      {"after the closing quote", "\"ab\"cd,e", {"ab", "e"}, {}},
      {"unclosed quote", "\"abc", {"abc"}, {}},
      {"quote after first byte", "ab\"c\r\n", {"ab\"c"}, {}},
      {"empty file", "", {}, {}},
      {"first byte 26", "\x1a" "crane", {""}, {62}},
      {"trailing blanks", "crane\r\n   ", {"crane", ""}, {62}},
      {"26 after a line end", "crane\r\n\x1a" "slate", {"crane"}, {}},
      {"26 ends an item", "cra\x1a" "ne", {"cra"}, {}},
      {"26 inside quotes", "\"cr\x1a" "ane\"", {"cr"}, {}},
      {"26 after a comma", "crane,\x1a", {"crane", ""}, {62}},
      {"zero bytes are data", "a\0b\r\n"s, {"a\0b"s}, {}},
  };
  for (const Case& c : cases) {
    const Loaded got = Load(c.bytes);
    EXPECT_EQ(got.items, c.items) << c.name;
    EXPECT_EQ(got.errors, c.errors) << c.name;
  }
}

// The file is read in pieces as its items are taken: items, quotes, line-end pairs and a byte
// 26 after a line end read the same wherever a piece ends (the reader's pieces are 64 KiB).
TEST_F(Files, ReadingRulesHoldAcrossTheReadersPieces) {
  for (std::size_t filler = 65530; filler <= 65540; ++filler) {
    const std::string first(filler, 'a');
    const Loaded got = Load(first + "\r\n\"q,r\"  ,s \t\r\n\n\r  t");
    EXPECT_EQ(got.items, (std::vector<std::string>{first, "q,r", "s", "", "t"})) << filler;
    EXPECT_TRUE(got.errors.empty()) << filler;
    const Loaded ended = Load(first + "\r\n\x1a" "more");
    EXPECT_EQ(ended.items, std::vector<std::string>{first}) << filler;
    const Loaded quoted = Load("\"" + first + "\"x\r\ny");
    EXPECT_EQ(quoted.items, (std::vector<std::string>{first, "y"})) << filler;
  }
}

// Opening a file reads none of it: a file of a gigabyte costs no more than the items taken
// from it (here two words, then a gigabyte of nothing the reader ever gets to).
TEST_F(Files, AHugeFileCostsOnlyTheItemsRead) {
  RecordingBackend backend;
  const std::string path = Write("crane\r\nslate\r\n");
  fs::resize_file(path, std::uintmax_t(1) << 30);
  std::string first, second;
  const std::optional<long> growth = PeakGrowthKb([&] {
    OpenFile(path, FileMode::kInput, 1);
    ReadFileItem(1, first);
    ReadFileItem(1, second);
    EXPECT_EQ(EndOfFile(1), kFalse);
    CloseFile(1);
  });
  EXPECT_EQ(first, "crane");
  EXPECT_EQ(second, "slate");
  EXPECT_TRUE(backend.errors.empty());
  if (!growth) GTEST_SKIP() << PeakMemory::kNotMeasured;
  EXPECT_LT(*growth, 64 * 1024) << "kilobytes more at the peak";
}

// Reads every item of the file with ReadFileItemWithin (0: ReadFileItem) until the end test,
// or until the program ends (its status in `ended`, else -1).
struct ReadToEnd {
  std::vector<std::size_t> sizes;  // of the items read
  int ended = -1;
  std::vector<int> fatal, errors;
};
ReadToEnd ReadSizes(const std::string& path, std::size_t limit) {
  RecordingBackend backend;
  ReadToEnd out;
  OpenFile(path, FileMode::kInput, 1);
  try {
    while (!EndOfFile(1)) {
      std::string item;
      if (limit == 0) {
        ReadFileItem(1, item);
      } else {
        ReadFileItemWithin(1, item, limit);
      }
      out.sizes.push_back(item.size());
    }
  } catch (const ProgramEnd& end) {
    out.ended = end.status;
  }
  CloseFile(1);
  out.fatal = backend.fatal;
  out.errors = backend.errors;
  return out;
}

// An item has a limit: the item that passes it ends the program with 257 (out of memory), and
// only the bytes it keeps count (the blanks at the end of an unquoted item are not kept; bytes
// skipped after a closing quote are not kept either). With a small limit, and with one a little
// over the reader's 64 KiB pieces, so that an item and a run of blanks cross from one to the next.
TEST_F(Files, ItemsUpToTheLimitAreReadAndALongerOneEndsTheProgramWith257) {
  for (const std::size_t limit : {std::size_t(8), (std::size_t(64) << 10) + 3}) {
    const std::string blanks(limit, ' ');
    struct Case {
      std::string name, bytes;
      std::vector<std::size_t> sizes;  // of the items read
      bool ends = false;               // the next item passes the limit
    };
    const std::vector<Case> cases = {
        {"an item of the limit", std::string(limit, 'x') + "\r\nb", {limit, 1}},
        {"one byte more", "a," + std::string(limit + 1, 'x') + ",b", {1}, true},
        {"quoted, one byte more", "a,\"" + std::string(limit + 1, ',') + "\"", {1}, true},
        {"quoted, the limit", "\"" + std::string(limit, ',') + "\"", {limit}},
        {"blanks at its end are not kept", "a \t" + blanks + ",b", {1, 1}},
        {"blanks inside it are", "a" + blanks + "b", {}, true},
        {"skipped after the quote", "\"a\"" + blanks + "x,b", {1, 1}},
    };
    for (const Case& c : cases) {
      const ReadToEnd got = ReadSizes(Write(c.bytes), limit);
      const std::string name = c.name + ", limit " + std::to_string(limit);
      EXPECT_EQ(got.sizes, c.sizes) << name;
      EXPECT_EQ(got.ended, c.ends ? kErrorEndStatus : -1) << name;
      EXPECT_EQ(got.fatal, c.ends ? std::vector<int>{257} : std::vector<int>{}) << name;
      EXPECT_TRUE(got.errors.empty()) << name;
    }
  }
}

// ReadFileItem's limit is kMaxFileItemBytes: an item of that many bytes is read, one of a byte
// more ends the program. The items are runs of zero bytes in sparse files.
TEST_F(Files, ReadFileItemReadsUpToKMaxFileItemBytes) {
  const std::size_t limit = kMaxFileItemBytes;
  for (const std::size_t size : {limit, limit + 1}) {
    const std::string path = Write("");
    fs::resize_file(path, size);
    std::ofstream(path, std::ios::binary | std::ios::app) << "\r\nb";
    const ReadToEnd got = ReadSizes(path, 0);
    if (size == limit) {
      EXPECT_EQ(got.sizes, (std::vector<std::size_t>{limit, 1}));
      EXPECT_EQ(got.ended, -1);
    } else {
      EXPECT_TRUE(got.sizes.empty());
      EXPECT_EQ(got.ended, kErrorEndStatus);
      EXPECT_EQ(got.fatal, std::vector<int>{257});
    }
    EXPECT_TRUE(got.errors.empty());
  }
}

// A file without separators ends at the limit, never holding much more than it: a sparse file
// of 256 MB of zero bytes. (The peak holds the item up to the limit: the measure sees the read.)
TEST_F(Files, AFileWithoutSeparatorsEndsAtTheLimitWithoutTakingTheMemory) {
  RecordingBackend backend;
  const std::string path = Write("");
  fs::resize_file(path, std::uintmax_t(256) << 20);
  std::string item = "kept";
  const std::optional<long> growth = PeakGrowthKb([&] {
    OpenFile(path, FileMode::kInput, 1);
    EXPECT_THROW(ReadFileItem(1, item), ProgramEnd);
  });
  EXPECT_EQ(backend.fatal, std::vector<int>{257});
  EXPECT_EQ(item, "kept");
  if (!growth) GTEST_SKIP() << PeakMemory::kNotMeasured;
  if (PeakMemory::kBoundsHold) {
    EXPECT_LT(*growth, 2 * long(kMaxFileItemBytes >> 10)) << "kilobytes more at the peak";
    EXPECT_GT(*growth, long(kMaxFileItemBytes >> 10) / 2) << "kilobytes more at the peak";
  }
}

TEST_F(Files, ReadPastTheEndGivesEmptyItemAndError62) {
  RecordingBackend backend;
  OpenFile(Write("crane"), FileMode::kInput, 3);
  std::string item;
  ReadFileItem(3, item);
  EXPECT_EQ(item, "crane");
  EXPECT_EQ(EndOfFile(3), kTrue);
  ReadFileItem(3, item);
  EXPECT_EQ(item, "");
  EXPECT_EQ(backend.errors, std::vector<int>{62});
}

TEST_F(Files, OpenFailuresAndBadNumbers) {
  RecordingBackend backend;
  OpenFile((dir_ / "missing.txt").string(), FileMode::kInput, 1);
  OpenFile("", FileMode::kInput, 1);
  OpenFile(dir_.string(), FileMode::kInput, 1);  // a directory
  OpenFile("/dev/zero", FileMode::kInput, 1);    // endless: never read
  EXPECT_EQ(backend.errors, (std::vector<int>{53, 53, 75, 75}));
  backend.errors.clear();

  // A file that is not open: the end test reports the end so a reading loop stops.
  EXPECT_EQ(EndOfFile(1), kTrue);
  std::string item = "kept";
  ReadFileItem(1, item);
  EXPECT_EQ(item, "kept");
  OpenFile(Write("x"), FileMode::kInput, 0);
  OpenFile(Write("x"), FileMode::kInput, 2);
  OpenFile(Write("x"), FileMode::kInput, 2);
  EXPECT_EQ(backend.errors, (std::vector<int>{52, 52, 52, 55}));
  CloseFile(2);
  CloseFile(2);  // closing a closed file is no error
  OpenFile(Write("x"), FileMode::kInput, 2);
  EXPECT_EQ(backend.errors.size(), 4u);
}

TEST_F(Files, FileExistsOnlyForRegularFiles) {
  EXPECT_EQ(FileExists(Write("x", "present.png")), kTrue);
  EXPECT_EQ(FileExists((dir_ / "absent.png").string()), kFalse);
  EXPECT_EQ(FileExists(dir_.string()), kFalse);
  EXPECT_EQ(FileExists(""), kFalse);
  EXPECT_EQ(CurrentDirectory(), fs::current_path().string());
}

}  // namespace
