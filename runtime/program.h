// Ending a program from its own code.
#pragma once

// Closes files, prints "Press any key to continue" on the bottom text row of the screen,
// presents (in either mode), waits for a key and ends the program with status 0.
[[noreturn]] void EndProgram();
// Ends the program at once, without a message, with status 0.
[[noreturn]] void StopProgram();
