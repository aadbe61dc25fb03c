// The state that the desktop's two threads share, and waking the start thread.
#include "runtime/desktop/mailbox.h"

#include <SDL2/SDL.h>

namespace desktop {

Mailbox mailbox;
std::atomic<bool> window_gone{false};

namespace {

std::atomic<bool> events_ready{false};
std::atomic<bool> wake_pending{false};
Uint32 wake_event_type = 0;

}  // namespace

bool Ending() { return window_gone.load() || ProgramEndRequested(); }

void EnableWaking() {
  wake_event_type = SDL_RegisterEvents(1);
  events_ready.store(wake_event_type != Uint32(-1));
}

void WakeStartThread() {
  if (!events_ready.load() || wake_pending.exchange(true)) return;
  SDL_Event event{};
  event.type = wake_event_type;
  // A full queue is worked off before the mailbox is looked at again anyway.
  if (SDL_PushEvent(&event) <= 0) wake_pending.store(false);
}

bool TakeWakeEvent(const SDL_Event& event) {
  if (event.type != wake_event_type) return false;
  wake_pending.store(false);
  return true;
}

void NoteInput() {
  {
    std::lock_guard lock(mailbox.mutex);
    ++mailbox.input_count;
  }
  mailbox.changed.notify_all();
}

}  // namespace desktop
