// The clipboard game "Zintra 3": its main routine, run by the runtime on the program thread.
#pragma once

// Shows the rules, reads the word list, opens the editor word file and plays games without end,
// each guess taken from the clipboard when Enter is pressed. Never returns: the program ends
// when the clipboard is empty at a guess or the window is closed.
[[noreturn]] void PlayClipboardGame();
