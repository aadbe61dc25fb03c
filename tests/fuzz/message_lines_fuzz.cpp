// The message box's line splitting on arbitrary messages.
//
// Checks: the list starts at index 0 and holds at least one line, and at least one more than the
// message has line ends; no line holds a CR or an LF; no line is longer than 61 characters (58,
// or a carried tail followed by a tab's four blanks); and apart from blanks the lines hold
// exactly the message's characters in order, without its line ends and tabs (a break drops
// only a blank, a tab becomes blanks).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "toolkit/message_lines.h"
#include "toolkit/quillet.h"

namespace {

std::string WithoutBlanks(const std::string& text, bool drop_line_ends_and_tabs) {
  std::string out;
  for (char ch : text) {
    if (ch == ' ') continue;
    if (drop_line_ends_and_tabs && (ch == '\r' || ch == '\n' || ch == '\t')) continue;
    out += ch;
  }
  return out;
}

// Line ends as the box counts them: CR LF and LF CR are one, CR CR and LF LF two.
int LineEnds(const std::string& text) {
  int ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch != '\r' && ch != '\n') continue;
    ++ends;
    const char other = ch == '\r' ? '\n' : '\r';
    if (i + 1 < text.size() && text[i + 1] == other) ++i;
  }
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzBackend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const RuntimeString message(reinterpret_cast<const char*>(data), size);
  RecordingBackend& backend = FuzzBackend();
  backend.errors.clear();

  const RtArray<RuntimeString> lines = SplitMessageLines(message);

  FUZZ_CHECK(backend.errors.empty(), "run-time error %d", backend.errors.front());
  FUZZ_CHECK(lines.HasBounds() && lines.Lower() == 0, "the list does not start at 0");
  FUZZ_CHECK(lines.Count() >= LineEnds(message) + 1, "%d lines for %d line ends", lines.Count(),
             LineEnds(message));
  std::string joined;
  for (std::int32_t i = lines.Lower(); i <= lines.Upper(); ++i) {
    const RuntimeString& line = lines(i);
    FUZZ_CHECK(line.size() <= 61, "line %d has %zu characters", i, line.size());
    FUZZ_CHECK(line.find_first_of("\r\n") == RuntimeString::npos, "line %d holds a line end", i);
    joined += line;
  }
  FUZZ_CHECK(WithoutBlanks(joined, false) == WithoutBlanks(message, true),
             "the lines do not hold the message's characters");
  return 0;
}
