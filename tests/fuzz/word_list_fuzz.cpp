// The word-list reader on arbitrary file contents: LoadWordList over ReadFileItem and EndOfFile,
// with the array sizes of both games.
//
// Input: the first byte picks the capacity (even: 10000 as in the clipboard game, odd: 3146 as
// in the windowed game); the rest is the file "5l_words.txt".
//
// Checks: the only errors are 9 (one for each item past the capacity) and 62 (at most once, for
// the last item); every item counts, and each one but a last one ending at the end of the file
// uses up at least one byte, so there are at most (bytes before the first byte 26) + 1 items;
// no word holds a byte 26, and the words together are no longer than the file; elements the
// file did not reach stay empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/files.h"
#include "tests/fuzz/fuzz_support.h"
#include "words/word_rules.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchDirectory();
  FuzzBackend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::int32_t capacity = (data[0] & 1) != 0 ? 3146 : 10000;
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    std::FILE* out = std::fopen(WordListFile, "wb");
    FUZZ_CHECK(out != nullptr, "cannot write the word list");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
  }

  RecordingBackend& backend = FuzzBackend();
  backend.errors.clear();
  RtArray<RuntimeString> words(1, capacity, ArrayKind::kFixed);
  std::int32_t word_count = 0;
  LoadWordList(words, word_count);
  CloseAllFiles();

  const std::size_t usable = std::min(file.find('\x1a'), file.size());
  FUZZ_CHECK(word_count >= 0 && std::size_t(word_count) <= usable + 1,
             "%d items from %zu bytes", word_count, usable);

  int subscript_errors = 0;
  int past_end_errors = 0;
  for (std::size_t i = 0; i < backend.errors.size(); ++i) {
    const int code = backend.errors[i];
    if (code == 9) {
      ++subscript_errors;
    } else if (code == 62) {
      ++past_end_errors;
      FUZZ_CHECK(i + 1 == backend.errors.size(), "error 62 is not the last error");
    } else {
      FUZZ_CHECK(false, "unexpected run-time error %d", code);
    }
  }
  FUZZ_CHECK(subscript_errors == std::max(0, word_count - capacity),
             "%d subscript errors for %d items in %d slots", subscript_errors, word_count,
             capacity);
  FUZZ_CHECK(past_end_errors <= 1, "%d errors 62", past_end_errors);
  if (file.empty()) FUZZ_CHECK(word_count == 0, "an empty file gave %d items", word_count);

  std::size_t total = 0;
  for (std::int32_t i = 1; i <= capacity; ++i) {
    const RuntimeString& word = words(i);
    FUZZ_CHECK(word.find('\x1a') == RuntimeString::npos, "word %d holds a byte 26", i);
    if (i > word_count) FUZZ_CHECK(word.empty(), "word %d past the count is not empty", i);
    total += word.size();
  }
  FUZZ_CHECK(total <= usable, "words hold %zu bytes of a %zu byte file", total, usable);
  return 0;
}
