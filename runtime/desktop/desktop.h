// The desktop backend: a real window, live keyboard and mouse, the X11 clipboard, the
// desktop's document opener, sound and the error dialog.
#pragma once

// Runs a program on the desktop. The calling thread becomes the start thread (SDL's event
// loop); the main routine runs on a program thread of its own. The process ends with the
// program's exit status once the routine has ended or the window has been closed; this call
// does not return. A program's main() is just
//   return RunDesktopProgram(argc, argv, MainRoutine);
[[noreturn]] int RunDesktopProgram(int argc, char** argv, void (*main_routine)());
