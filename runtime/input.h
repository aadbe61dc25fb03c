// Input queues: key hits, typed keys, held keys and mouse events.
//
// A backend fills the queues from its own thread through the Feed* functions of
// input_internal.h; the program thread polls them. The program side never blocks, except
// WaitForKey.
#pragma once

#include <cstdint>

#include "runtime/types.h"

// One entry of the mouse queue: position in window pixels, the buttons held and the wheel
// movement at that moment (+1 a notch towards the user, -1 away, 0 none).
struct MouseEvent {
  float x = 0;
  float y = 0;
  bool left = false;
  bool right = false;
  bool middle = false;
  std::int32_t wheel = 0;
};

// Capacities of the queues.
inline constexpr int kKeyHitQueueSize = 8192;
inline constexpr int kTypedKeyBufferSize = 15;

// Every poll below takes the runtime's turn (RuntimeTurn) first. A poll that finds nothing
// queued presents a changed screen in automatic mode and, when every queue the program reads
// is empty, tells the backend (Backend::InputPolledEmpty).

// The next key hit, 0 when the queue is empty.
KeyHitCode NextKeyHit();
// Whether the key is held now (character codes, 256 x scan code, 100303/100304 for the Shifts).
TruthValue KeyIsDown(KeyHitCode code);
// The next typed key without waiting for one: "" when none, one byte for a character key, two
// bytes (0 and the scan code) for an extended key. When every queue that the program reads is
// empty it first sleeps until input arrives (any key or mouse event, or the window's closing;
// a second at most), so that a loop polling for a key does not keep a core busy.
RuntimeString ReadKey();
// Waits until a key is pressed; takes nothing out of the queues, so the key that ends the wait
// is still queued for the next ReadKey or NextKeyHit. A key already waiting ends the wait at
// once: a key in the typed-key buffer whose press has not ended an earlier wait, or, once the
// program reads key hits, a press in the key-hit queue. Each press ends at most one wait through
// the typed-key buffer, so a key that the program never reads does not end every later wait.
// Closing the window ends the program instead.
void WaitForKey();
// Empties the typed-key buffer and the key-hit queue.
void ClearKeyBuffers();
// Advances to the next queued mouse event and gives -1, or gives 0 when none is queued (the
// current event stays the one taken last).
TruthValue NextMouseEvent();
// Position of the current mouse event, clamped to the screen.
float MouseX();
float MouseY();
// Button n (1 left, 2 right, 3 middle) held in the current mouse event; another n raises 5.
TruthValue MouseButton(std::int32_t n);
// Wheel of the current mouse event.
std::int32_t MouseWheel();
