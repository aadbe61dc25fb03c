// GUI Zintra: the windowed word-guessing game.
#include "runtime/desktop/desktop.h"
#include "windowed-game/windowed_game.h"

int main(int argc, char** argv) { return RunDesktopProgram(argc, argv, PlayWindowedGame); }
