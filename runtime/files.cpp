// Files opened for input by number, read item by item, and directory queries.
#include "runtime/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"
#include "runtime/program_end.h"

namespace {

constexpr std::int32_t kBadFileNameOrNumber = 52;
constexpr std::int32_t kFileAlreadyOpen = 55;
constexpr std::int32_t kPathFileAccessError = 75;
constexpr std::int32_t kMaxFileNumber = 255;

constexpr unsigned char kEndOfFileByte = 26;
// Bytes read from a file at a time.
constexpr std::size_t kBufferBytes = std::size_t(64) << 10;

// An open input file, read through a buffer of fixed size as its items are read, so that a file
// costs no more storage than the items taken from it, however large it is. Only the bytes that
// the file held when it was opened are read: bytes added later are not seen, and a file cut
// shorter meanwhile ends where its bytes end. The end flag is set when a read meets the end of
// the file or a byte 26.
class InputFile {
 public:
  InputFile(std::FILE* stream, std::uint64_t size) : stream_(stream), left_(size) {}
  ~InputFile() { std::fclose(stream_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool met_end = false;

  // The next byte, not taken; -1 at the end of the file.
  int Peek() {
    if (next_ == end_ && !Refill()) return -1;
    return static_cast<unsigned char>(buffer_[next_]);
  }
  // Takes the byte that Peek gave.
  void Take() { ++next_; }
  // Takes the bytes before the first one that `stop` accepts (or the end of the file), handing
  // them to `keep` a run at a time. False, with the reading stopped there, as soon as `keep`
  // refuses a run.
  template <class Stop, class Keep>
  bool TakeUntil(Stop stop, Keep keep) {
    while (Peek() >= 0) {
      std::size_t i = next_;
      while (i < end_ && !stop(static_cast<unsigned char>(buffer_[i]))) ++i;
      if (!keep(std::string_view(buffer_.data() + next_, i - next_))) return false;
      next_ = i;
      if (i < end_) return true;
    }
    return true;
  }

 private:
  // Reads the next bytes into the empty buffer; false at the end of the file. A read that fails
  // raises 75 ("Path/File access error") and ends the file there. Closing the window ends the
  // program here, between buffers.
  bool Refill() {
    EndIfRequested();
    next_ = end_ = 0;
    if (left_ == 0) return false;
    if (buffer_.empty()) buffer_.resize(kBufferBytes);
    const std::size_t want = std::size_t(std::min<std::uint64_t>(left_, buffer_.size()));
    const std::size_t got = std::fread(buffer_.data(), 1, want, stream_);
    if (got < want) {
      const bool failed = std::ferror(stream_) != 0;
      left_ = 0;  // a file cut shorter than it was ends here
      if (failed) RaiseError(kPathFileAccessError);
    } else {
      left_ -= got;
    }
    end_ = got;
    return got > 0;
  }

  std::FILE* stream_;
  std::uint64_t left_;  // bytes of the file not read yet
  std::vector<char> buffer_;
  std::size_t next_ = 0;  // buffer_[next_, end_) are the next bytes of the file
  std::size_t end_ = 0;
};

std::array<std::unique_ptr<InputFile>, kMaxFileNumber + 1> g_files;

bool ValidNumber(std::int32_t n) { return n >= 1 && n <= kMaxFileNumber; }

InputFile* OpenFileNumbered(std::int32_t n) {
  if (!ValidNumber(n) || !g_files[static_cast<std::size_t>(n)]) {
    RaiseError(kBadFileNameOrNumber);
    return nullptr;
  }
  return g_files[static_cast<std::size_t>(n)].get();
}

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool EndsItem(unsigned char c) { return c == ',' || c == '\r' || c == '\n' || c == kEndOfFileByte; }
bool EndsQuoted(unsigned char c) { return c == '"' || c == kEndOfFileByte; }

// Appends bytes to an item within `limit` bytes, the storage growing in steps that end on
// exactly that size. False, appending nothing, when the item would grow past it.
bool AppendWithin(std::string& item, std::string_view bytes, std::size_t limit) {
  if (bytes.size() > limit - item.size()) return false;
  const std::size_t size = item.size() + bytes.size();
  if (size > item.capacity()) {
    std::size_t capacity = limit;
    while (capacity / 2 >= size && capacity / 2 >= 2 * item.capacity()) capacity /= 2;
    item.reserve(capacity);
  }
  item.append(bytes);
  return true;
}

// The bytes of one item (without its quotes and the blanks around it), up to what ends it.
// False when the item is longer than `limit`.
bool TakeItem(InputFile& f, std::string& item, std::size_t limit) {
  auto keep = [&](std::string_view bytes) { return AppendWithin(item, bytes, limit); };
  if (f.Peek() == '"') {
    f.Take();
    if (!f.TakeUntil(EndsQuoted, keep)) return false;
    if (f.Peek() == '"') {
      f.Take();  // the closing quote; what follows it up to the item's end is skipped
      f.TakeUntil(EndsItem, [](std::string_view) { return true; });
    }
    return true;
  }
  // Blanks at the end of an unquoted item are not part of it: the latest run of them is held
  // apart until more of the item follows, so that only the bytes kept count against the limit.
  std::string blanks;
  bool blanks_fit = true;  // the run fits beside the item within the limit
  return f.TakeUntil(EndsItem, [&](std::string_view bytes) {
    const std::size_t kept = bytes.find_last_not_of(" \t") + 1;  // 0 when all blanks
    if (kept > 0) {
      if (!blanks_fit || !AppendWithin(item, blanks, limit)) return false;
      if (!AppendWithin(item, bytes.substr(0, kept), limit)) return false;
      blanks.clear();
      blanks_fit = true;
    }
    const std::string_view run = bytes.substr(kept);
    blanks_fit = blanks_fit && run.size() <= limit - item.size() - blanks.size();
    if (blanks_fit) blanks.append(run);
    return true;
  });
}

}  // namespace

void OpenFile(const RuntimeString& name, FileMode /*mode*/, std::int32_t file_number) {
  if (!ValidNumber(file_number)) {
    RaiseError(kBadFileNameOrNumber);
    return;
  }
  if (g_files[static_cast<std::size_t>(file_number)]) {
    RaiseError(kFileAlreadyOpen);
    return;
  }
  if (name.empty() || name.find('\0') != RuntimeString::npos) {
    RaiseError(errors::kFileNotFound);
    return;
  }
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    const int why = errno;
    RaiseError(why == EACCES ? kPathFileAccessError : errors::kFileNotFound);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    // A directory, a device or a pipe: not a file that can be read to its end.
    RaiseError(kPathFileAccessError);
    return;
  }
  std::FILE* stream = std::fopen(name.c_str(), "rb");
  if (stream == nullptr) {
    RaiseError(errno == ENOENT ? errors::kFileNotFound : kPathFileAccessError);
    return;
  }
  // The length of the file that was opened (the name may name another file by now).
  if (::fstat(::fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(stream);
    RaiseError(kPathFileAccessError);
    return;
  }
  try {
    g_files[static_cast<std::size_t>(file_number)] =
        std::make_unique<InputFile>(stream, std::uint64_t(info.st_size));
  } catch (const std::bad_alloc&) {
    std::fclose(stream);
    FatalOutOfMemory();
  }
}

TruthValue EndOfFile(std::int32_t file_number) {
  InputFile* f = OpenFileNumbered(file_number);
  if (f == nullptr) return kTrue;  // ends a reading loop over a file that is not open
  return Truth(f->met_end || f->Peek() < 0);
}

void ReadFileItem(std::int32_t file_number, RuntimeString& target) {
  ReadFileItemWithin(file_number, target, kMaxFileItemBytes);
}

void ReadFileItemWithin(std::int32_t file_number, RuntimeString& target,
                        std::size_t max_item_bytes) {
  InputFile* f = OpenFileNumbered(file_number);
  if (f == nullptr) return;
  auto at_end = [f] {
    const int c = f->Peek();
    return c < 0 || c == kEndOfFileByte;
  };

  while (IsBlank(f->Peek())) f->Take();
  if (at_end()) {
    f->met_end = true;
    target.clear();
    RaiseError(errors::kInputPastEndOfFile);
    return;
  }

  std::string item;
  bool within = false;
  try {
    within = TakeItem(*f, item, max_item_bytes);
  } catch (const std::bad_alloc&) {
    FatalOutOfMemory();
  } catch (const std::length_error&) {
    FatalOutOfMemory();
  }
  if (!within) {
    std::string().swap(item);  // the part read goes before the program ends
    FatalOutOfMemory();
  }

  if (at_end()) {
    f->met_end = true;
  } else if (f->Peek() == ',') {
    f->Take();
  } else {
    // A line end: CR LF and LF CR count as one, then a look at the next byte.
    const int first = f->Peek();
    f->Take();
    const int other = first == '\r' ? '\n' : '\r';
    if (f->Peek() == other) f->Take();
    if (f->Peek() == kEndOfFileByte) f->met_end = true;
  }
  target = std::move(item);
}

void CloseFile(std::int32_t file_number) {
  if (!ValidNumber(file_number)) {
    RaiseError(kBadFileNameOrNumber);
    return;
  }
  g_files[static_cast<std::size_t>(file_number)].reset();
}

void CloseAllFiles() {
  for (auto& f : g_files) f.reset();
}

TruthValue FileExists(const RuntimeString& name) {
  if (name.empty() || name.find('\0') != RuntimeString::npos) return kFalse;
  struct stat info {};
  return Truth(::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode));
}

RuntimeString CurrentDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return RuntimeString(buffer.data());
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "";
    buffer.resize(buffer.size() * 2);
  }
}
