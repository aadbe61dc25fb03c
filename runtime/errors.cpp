// Numbered run-time errors: their texts, the error dialog and the errors that end the program.
#include "runtime/errors.h"

#include <cstdio>
#include <exception>
#include <string>

#include "runtime/backend.h"
#include "runtime/program_end.h"

const char* ErrorText(std::int32_t code) {
  switch (code) {
    // Numbers 7 and 257 share one text, but only 257 is errors::kOutOfMemory, the number that
    // RaiseError treats as fatal.
    case 5: return "Illegal function call";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "Duplicate definition";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 51: return "Internal error";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 62: return "Input past end of file";
    case 64: return "Bad file name";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 257: return "Out of memory";
    case 258: return "Invalid handle";
    default: return "Unprintable error";
  }
}

void RaiseError(std::int32_t code) {
  // Error 257 never reaches the dialog, because FatalOutOfMemory throws ProgramEnd. The lines
  // below run only for other numbers.
  if (code == errors::kOutOfMemory) FatalOutOfMemory();
  const char* text = ErrorText(code);
  std::fprintf(stderr, "Run-time error %d: %s\n", static_cast<int>(code), text);
  // The line is flushed before the dialog is shown, so it is on the stream whatever the dialog
  // answers.
  std::fflush(stderr);
  if (!CurrentBackend().ErrorDialog(static_cast<int>(code), text)) {
    throw ProgramEnd{kErrorEndStatus};
  }
}

void ReportFatalError(std::int32_t code, const char* text) {
  std::fprintf(stderr, "Run-time error %d: %s\n", static_cast<int>(code), text);
  std::fflush(stderr);
  // Only a std::exception from the backend is swallowed here; any other exception still leaves
  // this call.
  try {
    CurrentBackend().ShowFatalError(static_cast<int>(code), text);
  } catch (const std::exception&) {
    // The backend could not show it (storage may have run out): the line above stands.
  }
}

void ReportOutOfMemory() {
  // This passes number 257 with its own sentence, not ErrorText's "Out of memory".
  ReportFatalError(errors::kOutOfMemory, "Out of memory. The program ends.");
}

void FatalOutOfMemory() {
  ReportOutOfMemory();
  throw ProgramEnd{kErrorEndStatus};
}
