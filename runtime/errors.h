// Numbered run-time errors and the end of the program.
#pragma once

#include <cstdint>

#include "runtime/types.h"

namespace errors {
inline constexpr std::int32_t kIllegalFunctionCall = 5;
inline constexpr std::int32_t kSubscriptOutOfRange = 9;
inline constexpr std::int32_t kDuplicateDefinition = 10;
inline constexpr std::int32_t kFileNotFound = 53;
inline constexpr std::int32_t kInputPastEndOfFile = 62;
inline constexpr std::int32_t kOutOfMemory = 257;
inline constexpr std::int32_t kInvalidHandle = 258;
}  // namespace errors

// The text of an error number ("Subscript out of range" for 9, ...); "Unprintable error" for
// numbers the runtime does not know.
const char* ErrorText(std::int32_t code);

// Raises a numbered run-time error: the backend's error dialog shows it; No ends the program
// (this call then does not return), Yes returns and the caller's statement goes on.
void RaiseError(std::int32_t code);

// Out of memory: a clear message, then the program ends.
[[noreturn]] void FatalOutOfMemory();

// Thrown on the program thread to unwind it when the program ends (window closed, EndProgram,
// StopProgram, No in the error dialog). Only the runtime's program-thread entry catches it.
struct ProgramEnd {
  int status = 0;
};

// Ends the program with the given status by unwinding the program thread.
[[noreturn]] void EndProgramNow(int status);
