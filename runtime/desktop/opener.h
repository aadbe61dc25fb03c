// Opening documents with the desktop's program for their type, from the program thread.
#pragma once

#include <string>

namespace desktop {

// Starts "xdg-open" on the document name as its single argument, without a shell and without
// waiting; the child is reaped in the background. Failures are ignored.
void OpenWithDesktop(const std::string& name);

}  // namespace desktop
