// The program-end request, its check and the unwinding of the program thread.
#include "runtime/program_end.h"

#include <atomic>

#include "runtime/backend.h"

namespace {

std::atomic<bool> g_end_requested{false};
std::atomic<int> g_end_status{0};

}  // namespace

void RequestProgramEnd(int status) {
  // Only the first request sets the status; a later request leaves the first one's status in
  // place.
  if (!g_end_requested.load()) g_end_status.store(status);
  // The release store pairs with the acquire load in ProgramEndRequested, so a thread that sees
  // the flag also sees the status stored before it.
  g_end_requested.store(true, std::memory_order_release);
  CurrentBackend().EndRequested();
}

bool ProgramEndRequested() { return g_end_requested.load(std::memory_order_acquire); }

int RequestedEndStatus() { return g_end_status.load(); }

void ClearProgramEndRequest() {
  g_end_requested.store(false);
  g_end_status.store(0);
}

void EndIfRequested() {
  if (ProgramEndRequested()) throw ProgramEnd{RequestedEndStatus()};
}

void EndProgramNow(int status) { throw ProgramEnd{status}; }
