// Numbered run-time errors.
#pragma once

#include <cstdint>

#include "runtime/types.h"

namespace errors {
inline constexpr std::int32_t kIllegalFunctionCall = 5;
inline constexpr std::int32_t kSubscriptOutOfRange = 9;
inline constexpr std::int32_t kDuplicateDefinition = 10;
inline constexpr std::int32_t kInternalError = 51;
inline constexpr std::int32_t kFileNotFound = 53;
inline constexpr std::int32_t kInputPastEndOfFile = 62;
inline constexpr std::int32_t kOutOfMemory = 257;
inline constexpr std::int32_t kInvalidHandle = 258;
}  // namespace errors

// The text of an error number ("Subscript out of range" for 9, ...); "Unprintable error" for
// numbers the runtime does not know.
const char* ErrorText(std::int32_t code);

// Raises a numbered run-time error on the program thread: the line "Run-time error N: text"
// goes to the standard error stream and the backend's error dialog shows the error at once;
// No ends the program with kErrorEndStatus (this call then does not return), Yes returns and
// the caller's statement goes on. Error 257 ends the program without asking.
void RaiseError(std::int32_t code);

// Out of memory: a clear message on the standard error stream and through the backend, then
// the program ends with kErrorEndStatus.
[[noreturn]] void FatalOutOfMemory();
// The message alone, for storage that ran out outside the runtime's own operations.
void ReportOutOfMemory();
// An error that ends the program without asking: "Run-time error N: text" on the standard
// error stream, then the backend's ShowFatalError, so the player sees it before the window
// goes. Every such end of the program reports through here.
void ReportFatalError(std::int32_t code, const char* text);

// Exit status of a program ended by a run-time error (No in the error dialog, out of memory, an
// internal fault).
// A program that ends any other way (its main routine returns, EndProgram, StopProgram, the
// window closed) ends with status 0.
inline constexpr int kErrorEndStatus = 1;
