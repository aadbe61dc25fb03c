// What the runtime's backends and the harnesses that run programs call, beyond runtime.h: the
// backend interface, the end request, feeding input, and starting a program run.
#pragma once

#include <functional>
#include <thread>

#include "runtime/backend.h"
#include "runtime/input_internal.h"
#include "runtime/program_end.h"

// Starts a program run. On the calling thread, before the program thread exists, resets the
// runtime's program-wide state, so tests can run one program after another in a process: the
// input queues, open files, the end request, presentation (automatic again) and the frame
// schedule, the random generator (back to its start state) and the graphics. Then starts the
// program thread, which runs the main routine, catches the unwinding of ProgramEnd, closes
// every open file and calls `ended` with the exit status (0 when the routine returns). Returns
// that thread. An end request made after this call is never lost to the reset.
std::thread RunMainRoutine(std::function<void()> main_routine,
                           std::function<void(int status)> ended);

// Resets the runtime's program-wide state as RunMainRoutine does before a run (without the
// graphics); for tests that call runtime operations on their own thread.
void ResetRuntimeState();
