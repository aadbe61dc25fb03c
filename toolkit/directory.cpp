// Directory listing: the sub-directories and the other entries of a directory as two lists of
// names, read through the directory-listing module.
#include <cstdint>

#include "toolkit/dirlist/dirlist.h"
#include "toolkit/quillet.h"

namespace {

// The module is called only through these, bound before the program's main routine starts.
std::int32_t (*BoundOpenDirectoryList)(const char*) = &OpenDirectoryList;
std::int32_t (*BoundNextDirectoryEntry)() = &NextDirectoryEntry;
void (*BoundCloseDirectoryList)() = &CloseDirectoryList;
void (*BoundGetDirectoryEntry)(char*, std::int32_t*, std::int32_t*) = &GetDirectoryEntry;

constexpr std::int32_t kGrowth = 100;
constexpr std::int32_t kMostNames = 32767;  // the counts are 16-bit

// The list with indices 0 to 100, its elements kept in order from index 0.
void Rebase(RtArray<RuntimeString>& list) {
  if (list.IsFixed() && list.HasBounds()) {
    list.Resize(0, kGrowth);  // a fixed list cannot be re-based: error 10
    return;
  }
  RtArray<RuntimeString> rebased(0, kGrowth);
  if (list.HasBounds()) {
    const std::int32_t count = list.Count() < kGrowth + 1 ? list.Count() : kGrowth + 1;
    for (std::int32_t j = 0; j < count; ++j) rebased(j) = std::move(list(list.Lower() + j));
  }
  list = std::move(rebased);
}

// Appends a name after the first `count` names, growing the list by 100 when it is full.
void AddName(RtArray<RuntimeString>& list, std::int16_t& count, const RuntimeString& name) {
  if (count >= kMostNames) return;  // a list holds at most 32767 names; later ones are left out
  ++count;
  if (count > ArrayUpperBound(list)) list.Resize(0, ArrayUpperBound(list) + kGrowth);
  list(count) = name;
}

}  // namespace

void ListDirectory(const RuntimeString& path, RtArray<RuntimeString>& directories,
                   RtArray<RuntimeString>& files) {
  Rebase(directories);
  Rebase(files);
  std::int16_t directory_count = 0;
  std::int16_t file_count = 0;

  const RuntimeString terminated_path = ConcatStrings(path, CharString(0));
  if (BoundOpenDirectoryList(terminated_path.c_str()) != 0) {
    for (;;) {
      const std::int32_t length = BoundNextDirectoryEntry();
      if (length < 0) break;
      RuntimeString buffer = ConcatStrings(SpaceString(length), CharString(0));
      std::int32_t kind = 0;
      std::int32_t size = 0;
      BoundGetDirectoryEntry(buffer.data(), &kind, &size);
      const RuntimeString name = LeftString(buffer, length);
      if (kind == 1) {
        AddName(directories, directory_count, name);
      } else if (kind == 2) {
        AddName(files, file_count, name);
      }
    }
  }
  BoundCloseDirectoryList();

  directories.Resize(0, directory_count);
  files.Resize(0, file_count);
}

void DirectoryLists(RuntimeString& directory_names, RuntimeString& file_names) {
  RtArray<RuntimeString> directories(0, 0);
  RtArray<RuntimeString> files(0, 0);
  if (StringsEqual(StartDir, RuntimeString()) != 0) StartDir = CurrentDirectory();
  ListDirectory(StartDir, directories, files);
  directory_names = JoinText(directories, "~");
  file_names = JoinText(files, "~");
}
