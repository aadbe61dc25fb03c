// The end of the program: the request to end it, the check that acts on the request, and the
// unwinding of the program thread. For the runtime and its backends.
#pragma once

// Thrown on the program thread to unwind it when the program ends (window closed, EndProgram,
// StopProgram, No in the error dialog). Only the runtime's program-thread entry catches it.
struct ProgramEnd {
  int status = 0;
};

// Asks the program to end (the window was closed): the program thread unwinds at its next
// runtime operation or wait, with the given exit status (the first request's status counts).
// Safe from any thread.
void RequestProgramEnd(int status = 0);
bool ProgramEndRequested();
int RequestedEndStatus();
// For the runtime itself: forgets an end request (a new program run).
void ClearProgramEndRequest();

// Ends the program when the window has been closed, and does nothing else (one atomic load).
// Long operations call it between characters, rows or buffers, so that closing the window ends
// the program promptly also in the middle of printing, drawing, copying or reading.
void EndIfRequested();

// Ends the program with the given status by unwinding the program thread.
[[noreturn]] void EndProgramNow(int status);
