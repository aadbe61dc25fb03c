/* Directory listing module: one open listing at a time, kept in module state. */
#define _POSIX_C_SOURCE 200809L

#include "dirlist.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

/* Keeps one directory listing open in module state and walks it entry by entry: OpenDirectoryList
   replaces any earlier listing, NextDirectoryEntry advances and looks up the entry's status, and
   GetDirectoryEntry reports name, kind and size from that state. The working directory is read
   into a fixed buffer, so ReadWorkingDirectory must come before CopyWorkingDirectory. */
enum { kWorkingDirectorySize = 260, kKindDirectory = 1, kKindOther = 2 };

static DIR* open_listing = NULL;
static struct dirent* current_entry = NULL;
static struct stat entry_status;
static char working_directory[kWorkingDirectorySize];

int32_t OpenDirectoryList(const char* path) {
  CloseDirectoryList();
  if (path == NULL || path[0] == '\0') return 0;
  open_listing = opendir(path);
  return open_listing != NULL ? -1 : 0;
}

int32_t NextDirectoryEntry(void) {
  /* Cleared first so that a failed lookup reads as mode 0, which GetDirectoryEntry reports as kind
     2. */
  memset(&entry_status, 0, sizeof entry_status);
  if (open_listing == NULL) {
    current_entry = NULL;
    return -1;
  }
  current_entry = readdir(open_listing);
  if (current_entry == NULL) return -1;
  /* The name is looked up in the listed directory itself, so that the kind is that of this
   * entry whatever the current directory holds. */
  if (fstatat(dirfd(open_listing), current_entry->d_name, &entry_status, 0) != 0) {
    memset(&entry_status, 0, sizeof entry_status);
  }
  return (int32_t)strlen(current_entry->d_name);
}

void GetDirectoryEntry(char* name, int32_t* kind, int32_t* size) {
  if (current_entry == NULL) {
    name[0] = '\0';
    *kind = kKindOther;
    *size = 0;
    return;
  }
  const size_t length = strlen(current_entry->d_name);
  /* The terminator is copied too, so name needs room for the returned length plus one byte. */
  memcpy(name, current_entry->d_name, length + 1);
  *kind = (entry_status.st_mode & 0xF000) == 0x4000 ? kKindDirectory : kKindOther;
  *size = (int32_t)(uint32_t)((uint64_t)entry_status.st_size & 0xFFFFFFFFu);
}

void CloseDirectoryList(void) {
  if (open_listing != NULL) closedir(open_listing);
  open_listing = NULL;
  current_entry = NULL;
}

int32_t ReadWorkingDirectory(void) {
  /* A path longer than the 260-byte buffer makes getcwd fail and leaves the buffer empty. */
  if (getcwd(working_directory, sizeof working_directory) == NULL) {
    working_directory[0] = '\0';
    return 0;
  }
  return (int32_t)strlen(working_directory);
}

void CopyWorkingDirectory(char* destination) {
  memcpy(destination, working_directory, strlen(working_directory));
}
