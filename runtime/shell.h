// The clipboard and the shell.
#pragma once

#include "runtime/types.h"

// The clipboard's plain text up to its first zero byte; "" when it holds no text or cannot be
// read at this moment.
RuntimeString ReadClipboardText();

// Asks the desktop to open a document with the program associated with its type, without
// waiting. The command is a document name, optionally in double quotes; it is passed to the
// opener as one argument and never interpreted by a shell. A failure is not reported.
void StartShellCommand(const RuntimeString& command);
