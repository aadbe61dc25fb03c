// The program "Zintra 3" on the desktop.
#include "clipboard-game/clipboard_game.h"
#include "runtime/desktop/desktop.h"

int main(int argc, char** argv) { return RunDesktopProgram(argc, argv, PlayClipboardGame); }
