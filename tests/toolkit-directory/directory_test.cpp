// Directory listings: the listing module itself, ListDirectory and DirectoryLists, in
// temporary directories.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "toolkit/dirlist/dirlist.h"
#include "toolkit/quillet.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zintra-dirlist-XXXXXX").string();
    // mkdtemp overwrites the six X's in pattern's own buffer with a unique suffix and creates the
    // directory, so it needs the writable data() pointer.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  void File(const std::string& name, std::size_t bytes = 0) const {
    // The temporary stream closes at the end of the statement, so the file already holds exactly
    // bytes 'z' characters (none for 0) when the listing reads it.
    std::ofstream(path_ / name) << std::string(bytes, 'z');
  }
  void Dir(const std::string& name) const { fs::create_directories(path_ / name); }

 private:
  fs::path path_;
};

// Changes the current directory for the life of the object.
class InDirectory {
 public:
  // previous_ is captured in the initializer, before the change, so the destructor can go back to
  // it.
  explicit InDirectory(const fs::path& path) : previous_(fs::current_path()) {
    fs::current_path(path);
  }
  ~InDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

// The names at 1 to the upper bound; element 0 must be empty.
std::multiset<std::string> Names(const RtArray<RuntimeString>& list) {
  // Lists built by the code under test always start at index 0, with an empty element 0; a
  // multiset keeps any duplicate names visible.
  EXPECT_EQ(list.Lower(), 0);
  EXPECT_EQ(list(0), "");
  std::multiset<std::string> names;
  for (std::int32_t i = 1; i <= list.Upper(); ++i) names.insert(list(i));
  return names;
}

using NameSet = std::multiset<std::string>;

// ---- The listing module ------------------------------------------------------------------------

TEST(DirListModule, WithoutAnOpenListingNothingFails) {
  CloseDirectoryList();
  CloseDirectoryList();
  // With no listing open, NextDirectoryEntry reports the end, and GetDirectoryEntry writes an
  // empty name, kind 2 (the kind a plain file gets below) and size 0.
  EXPECT_EQ(NextDirectoryEntry(), -1);
  char name[8] = "unset";
  std::int32_t kind = 0;
  std::int32_t size = -5;
  GetDirectoryEntry(name, &kind, &size);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(size, 0);
}

TEST(DirListModule, OpensOnlyDirectories) {
  TempDir dir;
  dir.File("plain");
  const std::string file = (dir.path() / "plain").string();
  const std::string missing = (dir.path() / "missing").string();
  // Opening returns -1 on success and 0 on failure, whether the path is empty, missing or a plain
  // file.
  EXPECT_EQ(OpenDirectoryList(""), 0);
  EXPECT_EQ(OpenDirectoryList(missing.c_str()), 0);
  EXPECT_EQ(OpenDirectoryList(file.c_str()), 0);
  EXPECT_EQ(NextDirectoryEntry(), -1);  // a failed open leaves no listing open
  EXPECT_EQ(OpenDirectoryList(dir.path().c_str()), -1);
  CloseDirectoryList();
}

TEST(DirListModule, ReportsNameKindAndSizeOfEachEntry) {
  TempDir dir;
  dir.File("data.bin", 1234);
  dir.Dir("inner");
  ASSERT_EQ(OpenDirectoryList(dir.path().c_str()), -1);
  std::set<std::string> seen;
  for (std::int32_t length = NextDirectoryEntry(); length >= 0; length = NextDirectoryEntry()) {
    // NextDirectoryEntry returns the next name's length. The buffer has one spare byte and is
    // filled with 'x', so the size check below only passes if GetDirectoryEntry writes a
    // terminator at position length.
    std::vector<char> name(static_cast<std::size_t>(length) + 1, 'x');
    std::int32_t kind = 0;
    std::int32_t size = 0;
    GetDirectoryEntry(name.data(), &kind, &size);
    const std::string text(name.data());
    EXPECT_EQ(text.size(), static_cast<std::size_t>(length));
    seen.insert(text);
    if (text == "data.bin") {
      EXPECT_EQ(kind, 2);
      EXPECT_EQ(size, 1234);
    } else {
      EXPECT_EQ(kind, 1) << text;
    }
  }
  EXPECT_EQ(NextDirectoryEntry(), -1);
  CloseDirectoryList();
  // The listing includes "." and "..", and both are classed as directories (kind 1).
  EXPECT_EQ(seen, (std::set<std::string>{".", "..", "data.bin", "inner"}));
}

TEST(DirListModule, WorkingDirectoryFitsItsBufferOrComesBackEmpty) {
  TempDir dir;
  {
    InDirectory in(dir.path());
    const std::string cwd = fs::current_path().string();
    ASSERT_EQ(ReadWorkingDirectory(), static_cast<std::int32_t>(cwd.size()));
    std::string copy(cwd.size() + 1, '#');
    CopyWorkingDirectory(copy.data());
    // CopyWorkingDirectory writes only the path's bytes, so the extra '#' past the end survives.
    EXPECT_EQ(copy, cwd + "#");  // no terminator written
  }
  // A directory whose path does not fit into 260 bytes gives an empty text.
  fs::path deep = dir.path();
  while (deep.string().size() <= 300) deep /= std::string(40, 'd');
  fs::create_directories(deep);
  // This object is built after dir, so it is destroyed first, and the working directory leaves
  // deep before dir removes it.
  InDirectory in(deep);
  EXPECT_EQ(ReadWorkingDirectory(), 0);
  std::string copy = "####";
  CopyWorkingDirectory(copy.data());
  // With a length of 0, nothing is copied and the buffer stays as it was.
  EXPECT_EQ(copy, "####");
}

// ---- ListDirectory -----------------------------------------------------------------------------

TEST(ListDirectory, GrowsTheFileListByHundredsAndTrimsItToTheCount) {
  TempDir dir;
  NameSet expected;
  for (int i = 1; i <= 250; ++i) {
    const std::string name = "file" + std::to_string(i) + ".txt";
    dir.File(name);
    expected.insert(name);
  }
  RtArray<RuntimeString> directories(0, 0);
  RtArray<RuntimeString> files(0, 0);
  ListDirectory(dir.path().string(), directories, files);
  // 250 names need three steps of 100 slots, and the list is then cut back to exactly 250.
  EXPECT_EQ(files.Upper(), 250);
  EXPECT_EQ(Names(files), expected);
  EXPECT_EQ(directories.Upper(), 2);
  EXPECT_EQ(Names(directories), (NameSet{".", ".."}));
}

TEST(ListDirectory, ClassifiesEntriesOfAnotherDirectoryByTheirOwnKind) {
  TempDir current;
  current.Dir("clash");  // a directory here, a file in the listed directory
  current.File("onlyfile");
  TempDir listed;
  listed.Dir("onlyhere");
  listed.Dir("onlyfile");
  listed.File("clash", 3);
  listed.File("notes.txt");
  // The working directory holds the same names with the opposite kinds, so the expected sets only
  // come out if each kind is taken from the entry inside the listed directory.
  InDirectory in(current.path());
  RtArray<RuntimeString> directories;
  RtArray<RuntimeString> files;  // lists without storage yet are fine
  ListDirectory(listed.path().string(), directories, files);
  EXPECT_EQ(Names(directories), (NameSet{".", "..", "onlyhere", "onlyfile"}));
  EXPECT_EQ(Names(files), (NameSet{"clash", "notes.txt"}));
}

TEST(ListDirectory, UnopenablePathGivesElementZeroAlone) {
  TempDir dir;
  dir.File("plain");
  const std::string paths[] = {"", (dir.path() / "missing").string(),
                               (dir.path() / "plain").string()};
  for (const std::string& path : paths) {
    // Starting at bounds 1..3 shows that a failed listing still re-bases the list to 0..0.
    RtArray<RuntimeString> directories(1, 3);
    RtArray<RuntimeString> files(0, 0);
    ListDirectory(path, directories, files);
    EXPECT_EQ(directories.Lower(), 0) << path;
    EXPECT_EQ(directories.Upper(), 0) << path;
    EXPECT_EQ(files.Upper(), 0) << path;
  }
}

TEST(ListDirectory, ReBasesAListThatAlreadyHoldsElements) {
  // The elements keep their order from index 0; the names then overwrite 1 to count.
  TempDir dir;
  dir.File("a");
  RtArray<RuntimeString> directories(0, 0);
  RtArray<RuntimeString> files(3, 5);
  files(3) = "first";
  files(4) = "second";
  files(5) = "third";
  // Trace: 3..5 becomes 0..2 holding first, second, third; "a" overwrites index 1, and the upper
  // bound is trimmed to the count 1, which drops "third".
  ListDirectory(dir.path().string(), directories, files);
  ASSERT_EQ(files.Lower(), 0);
  ASSERT_EQ(files.Upper(), 1);
  EXPECT_EQ(files(0), "first");
  EXPECT_EQ(files(1), "a");
}

// ---- DirectoryLists ----------------------------------------------------------------------------

TEST(DirectoryLists, EmptyStartDirBecomesTheCurrentDirectory) {
  TempDir dir;
  InDirectory in(dir.path());
  // This test relies on StartDir being empty after DeclareQuillet, so DirectoryLists fills it with
  // the current directory.
  DeclareQuillet();
  RuntimeString directory_names = "old";
  RuntimeString file_names = "old";
  DirectoryLists(directory_names, file_names);
  EXPECT_EQ(StartDir, fs::current_path().string());
  // The order of "." and ".." depends on the listing, so both joinings are accepted; no files give
  // an empty text.
  EXPECT_TRUE(directory_names == ".~.." || directory_names == "..~.") << directory_names;
  EXPECT_EQ(file_names, "");
}

TEST(DirectoryLists, ListsStartDirJoinedWithTilde) {
  TempDir dir;
  dir.Dir("sub");
  dir.File("one");
  dir.File("two");
  DeclareQuillet();
  StartDir = dir.path().string();
  RuntimeString directory_names;
  RuntimeString file_names;
  DirectoryLists(directory_names, file_names);
  EXPECT_EQ(StartDir, dir.path().string());
  std::vector<std::string> dirs;
  std::vector<std::string> files;
  // Each text is split at every '~', and the pieces are sorted, because the listing order is not
  // fixed.
  for (const auto& [text, out] : {std::pair{directory_names, &dirs}, std::pair{file_names, &files}}) {
    std::string rest = text;
    for (std::size_t at; (at = rest.find('~')) != std::string::npos; rest.erase(0, at + 1))
      out->push_back(rest.substr(0, at));
    out->push_back(rest);
    std::sort(out->begin(), out->end());
  }
  EXPECT_EQ(dirs, (std::vector<std::string>{".", "..", "sub"}));
  EXPECT_EQ(files, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
