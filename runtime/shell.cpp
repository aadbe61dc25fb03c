// The clipboard and opening documents.
#include "runtime/shell.h"

#include "runtime/backend.h"
#include "runtime/display_internal.h"

RuntimeString ReadClipboardText() {
  RuntimeTurn();
  RuntimeString text = CurrentBackend().ReadClipboard();
  const std::size_t zero = text.find('\0');
  if (zero != RuntimeString::npos) text.resize(zero);
  return text;
}

// The command is taken as a document name, never as a command line: a name alone, or a name
// in double quotes with nothing but blanks around them. Anything else (quotes inside the name,
// words after a quoted name, an empty name) is not a document name and nothing is started.
void StartShellCommand(const RuntimeString& command) {
  RuntimeTurn();
  const std::size_t first = command.find_first_not_of(' ');
  if (first == RuntimeString::npos) return;
  const std::size_t last = command.find_last_not_of(' ');
  RuntimeString name = command.substr(first, last - first + 1);
  if (name.front() == '"') {
    if (name.size() < 2 || name.back() != '"') return;
    name = name.substr(1, name.size() - 2);
  }
  if (name.empty() || name.find('"') != RuntimeString::npos ||
      name.find('\0') != RuntimeString::npos) {
    return;
  }
  CurrentBackend().OpenDocument(name);
}
