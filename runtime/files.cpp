// Files opened for input by number, read item by item, and directory queries.
#include "runtime/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "runtime/errors.h"

namespace {

constexpr std::int32_t kBadFileNameOrNumber = 52;
constexpr std::int32_t kFileAlreadyOpen = 55;
constexpr std::int32_t kPathFileAccessError = 75;
constexpr std::int32_t kMaxFileNumber = 255;

constexpr char kEndOfFileByte = 26;

// An open input file: its whole content, read at the open, and the read position. The end flag
// is set when a read meets the end of the content or a byte 26.
struct InputFile {
  std::string bytes;
  std::size_t position = 0;
  bool met_end = false;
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

// Reads the whole file; false when it cannot be read (why tells the errno value).
bool ReadWholeFile(const std::string& name, std::string& out, int& why) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) {
    why = errno;
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, f);
    if (got > 0) {
      try {
        out.append(buffer, got);
      } catch (const std::bad_alloc&) {
        std::fclose(f);
        FatalOutOfMemory();
      } catch (const std::length_error&) {
        std::fclose(f);
        FatalOutOfMemory();
      }
    }
    if (got < sizeof buffer) {
      ok = std::ferror(f) == 0;
      if (!ok) why = errno;
      break;
    }
  }
  std::fclose(f);
  return ok;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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
  auto file = std::make_unique<InputFile>();
  int why = 0;
  if (!ReadWholeFile(name, file->bytes, why)) {
    RaiseError(why == ENOENT ? errors::kFileNotFound : kPathFileAccessError);
    return;
  }
  g_files[static_cast<std::size_t>(file_number)] = std::move(file);
}

TruthValue EndOfFile(std::int32_t file_number) {
  InputFile* f = OpenFileNumbered(file_number);
  if (f == nullptr) return kTrue;  // ends a reading loop over a file that is not open
  return Truth(f->met_end || f->position >= f->bytes.size());
}

void ReadFileItem(std::int32_t file_number, RuntimeString& target) {
  InputFile* f = OpenFileNumbered(file_number);
  if (f == nullptr) return;
  const std::string& b = f->bytes;
  std::size_t& p = f->position;
  const std::size_t size = b.size();
  auto at_end = [&] { return p >= size || b[p] == kEndOfFileByte; };

  while (p < size && IsBlank(b[p])) ++p;
  if (at_end()) {
    f->met_end = true;
    target.clear();
    RaiseError(errors::kInputPastEndOfFile);
    return;
  }

  std::string item;
  if (b[p] == '"') {
    ++p;
    const std::size_t start = p;
    while (!at_end() && b[p] != '"') ++p;
    item.assign(b, start, p - start);
    if (!at_end()) {
      ++p;  // the closing quote
      while (!at_end() && b[p] != ',' && b[p] != '\r' && b[p] != '\n') ++p;
    }
  } else {
    const std::size_t start = p;
    while (!at_end() && b[p] != ',' && b[p] != '\r' && b[p] != '\n') ++p;
    std::size_t end = p;
    while (end > start && IsBlank(b[end - 1])) --end;
    item.assign(b, start, end - start);
  }

  if (at_end()) {
    f->met_end = true;
  } else if (b[p] == ',') {
    ++p;
  } else {
    // A line end: CR LF and LF CR count as one, then a look at the next byte.
    const char first = b[p++];
    const char other = first == '\r' ? '\n' : '\r';
    if (p < size && b[p] == other) ++p;
    if (p < size && b[p] == kEndOfFileByte) f->met_end = true;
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
