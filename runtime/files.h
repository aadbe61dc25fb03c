// Files and directories: text files opened for input by number, read item by item.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/types.h"

enum class FileMode { kInput };

// Opens the named file for reading under a file number (1 to 255). A missing file raises 53;
// a number already open raises 55 ("File already open"); an unreadable file, or a name that is
// not a regular file (a directory, a device), raises 75 ("Path/File access error"); a number
// outside 1 to 255 raises 52.
void OpenFile(const RuntimeString& name, FileMode mode, std::int32_t file_number);
// True when the read position is at or past the end of the file, or the last read met the end
// or a byte 26. Never reads ahead. A number that is not open raises 52 ("Bad file name or number").
TruthValue EndOfFile(std::int32_t file_number);
// The longest item that ReadFileItem gives, in bytes (64 MiB, what a clipboard read gives).
inline constexpr std::size_t kMaxFileItemBytes = std::size_t(64) << 20;

// Reads one item by the reading rules (quotes, commas, CR/LF pairs, byte 26) into target; at the
// end of the file target becomes "" and error 62 is raised. An item longer than
// kMaxFileItemBytes (blanks at the end of an unquoted item do not count) raises 257 (out of
// memory, which ends the program) before its storage is taken.
void ReadFileItem(std::int32_t file_number, RuntimeString& target);
// ReadFileItem with another longest item, max_item_bytes (at least 1).
void ReadFileItemWithin(std::int32_t file_number, RuntimeString& target,
                        std::size_t max_item_bytes);
void CloseFile(std::int32_t file_number);
// Closes every open file (the end of the program does this).
void CloseAllFiles();
// True when the name is an existing regular file; "" names none.
TruthValue FileExists(const RuntimeString& name);
// The absolute path of the current directory.
RuntimeString CurrentDirectory();
