// The input queues' backend side: feeding them from a backend's thread, resetting them, and the
// bookkeeping that backends and test harnesses watch.
#pragma once

#include <cstdint>

#include "runtime/input.h"
#include "runtime/types.h"

// A key pressed: its key-hit code, and the bytes it types ("" for none, one byte, or 0 and the
// scan code for an extended key). Marks the key held. A full queue drops the new entry (the
// key-hit queue holds 8192, the typed-key buffer 15).
void FeedKeyPress(KeyHitCode code, const RuntimeString& typed);
// A key released: queues the negative code and marks the key no longer held.
void FeedKeyRelease(KeyHitCode code);
void FeedMouseEvent(const MouseEvent& event);
// Forgets every queued and held input (a new program run).
void ResetInput();

// Feeding wakes nothing by itself: a backend whose WaitForInput blocks wakes it after feeding.
//
// Bookkeeping for backends and test harnesses, safe from any thread:
// - the number of Feed* calls so far (it only grows, also across program runs);
std::uint64_t InputFeedCount();
// - the number of times the program has taken input out of a queue (a read or a clearing);
std::uint64_t InputTakeCount();
// - the feed count that the program had seen when a poll last found every queue it reads
//   empty (it then calls Backend::InputPolledEmpty);
std::uint64_t IdleInputFeedCount();
// - the feed count that WaitForKey had seen when it last went to block in WaitForInput. A
//   backend's WaitForInput may return at once when InputFeedCount() differs from it.
std::uint64_t WaitingInputFeedCount();
