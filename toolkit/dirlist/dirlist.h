/* Directory listing module: walks one directory at a time, entry by entry, and reports the
 * current directory. A plain C interface: zero-terminated byte strings and 32-bit integers,
 * results by pointer. */
#ifndef ZINTRA_DIRLIST_H
#define ZINTRA_DIRLIST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens a listing of the directory path in place of any earlier one (which is closed).
 * -1 when it could be opened, 0 when not (empty path, no such path, not a directory). */
int32_t OpenDirectoryList(const char* path);

/* Advances to the next entry of the open listing and returns the length of its name; -1 at
 * the end of the listing or when none is open. The entry's kind and size are looked up
 * relative to the listed directory. */
int32_t NextDirectoryEntry(void);

/* The current entry: its name and a zero byte into name (room for the length that
 * NextDirectoryEntry returned plus one), kind 1 for a directory and 2 for anything else, and
 * the low 32 bits of its size. Without a current entry: an empty name, kind 2, size 0. */
void GetDirectoryEntry(char* name, int32_t* kind, int32_t* size);

/* Closes the open listing; nothing happens when none is open. */
void CloseDirectoryList(void);

/* Reads the current directory into the module's 260-byte buffer and returns its length. A
 * directory that does not fit leaves the buffer empty and gives 0. */
int32_t ReadWorkingDirectory(void);

/* Copies the buffer's text (its length in bytes, no terminator) to destination. */
void CopyWorkingDirectory(char* destination);

#ifdef __cplusplus
}
#endif

#endif
