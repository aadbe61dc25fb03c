// Input queues: key hits, typed keys, held keys and mouse events, filled by a backend thread
// and polled by the program thread.
#include "runtime/input.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_set>

#include "runtime/backend.h"
#include "runtime/display_internal.h"
#include "runtime/errors.h"
#include "runtime/fonts_internal.h"
#include "runtime/images.h"
#include "runtime/input_internal.h"

namespace {

constexpr std::size_t kMouseQueueSize = 65536;
// The longest that ReadKey sleeps waiting for input when every queue is empty.
constexpr double kEmptyReadKeyPause = 1.0;

struct TypedKey {
  RuntimeString bytes;
  std::uint64_t press = 0;  // number of the press that typed it
};

// Everything here is guarded by g_mutex.
struct InputState {
  std::deque<KeyHitCode> hits;
  std::deque<TypedKey> typed;
  std::unordered_set<KeyHitCode> held;
  std::deque<MouseEvent> mouse;
  MouseEvent current_mouse;
  // Counters that only grow, also across program runs.
  std::uint64_t presses = 0;
  std::uint64_t feeds = 0;
  // The last press that ended a wait for a key (or that a reset made old).
  std::uint64_t wait_mark = 0;
  // The queues the program has ever polled (a queue it never reads does not keep it busy).
  bool hits_polled = false;
  bool typed_polled = false;
  bool mouse_polled = false;
};

std::mutex g_mutex;
InputState g_input;
std::atomic<std::uint64_t> g_feed_count{0};
std::atomic<std::uint64_t> g_take_count{0};
std::atomic<std::uint64_t> g_idle_feed_count{~std::uint64_t{0}};
std::atomic<std::uint64_t> g_wait_feed_count{~std::uint64_t{0}};

// Called with g_mutex held after a poll found its queue empty: true when every queue the
// program reads is empty, and then notes the feeds seen.
bool NoteEmptyPoll() {
  const InputState& s = g_input;
  const bool all_empty = (!s.hits_polled || s.hits.empty()) &&
                         (!s.typed_polled || s.typed.empty()) &&
                         (!s.mouse_polled || s.mouse.empty());
  if (all_empty) g_idle_feed_count.store(s.feeds);
  return all_empty;
}

// After an empty poll, outside the lock.
void ReportIdle(bool all_empty) {
  PresentBeforeWait();
  if (all_empty) CurrentBackend().InputPolledEmpty();
}

float Clamp(float v, std::int32_t size) {
  if (v < 0 || size <= 0) return 0;
  const float top = static_cast<float>(size - 1);
  return v > top ? top : v;
}

}  // namespace

// ---- Program side -----------------------------------------------------------------------------

KeyHitCode NextKeyHit() {
  RuntimeTurn();
  bool all_empty = false;
  {
    std::lock_guard lock(g_mutex);
    g_input.hits_polled = true;
    if (!g_input.hits.empty()) {
      const KeyHitCode code = g_input.hits.front();
      g_input.hits.pop_front();
      g_take_count.fetch_add(1);
      return code;
    }
    all_empty = NoteEmptyPoll();
  }
  ReportIdle(all_empty);
  return 0;
}

TruthValue KeyIsDown(KeyHitCode code) {
  RuntimeTurn();
  std::lock_guard lock(g_mutex);
  return Truth(g_input.held.count(code) != 0);
}

RuntimeString ReadKey() {
  RuntimeTurn();
  bool all_empty = false;
  {
    std::lock_guard lock(g_mutex);
    g_input.typed_polled = true;
    if (!g_input.typed.empty()) {
      RuntimeString bytes = std::move(g_input.typed.front().bytes);
      g_input.typed.pop_front();
      g_take_count.fetch_add(1);
      return bytes;
    }
    all_empty = NoteEmptyPoll();
  }
  ReportIdle(all_empty);
  // A program that polls for a key in a loop would keep a core busy: with nothing queued at
  // all, sleep until input arrives (a second at most). Any input, a mouse movement too, or the
  // closing of the window ends the sleep at once, so the loop still answers the first key
  // without delay. This is no wait
  // for a key (WaitingInputFeedCount stays as WaitForKey left it, behind the feeds), so a
  // backend that ends its wait at once on unseen feeds does not block here at all.
  if (all_empty) CurrentBackend().WaitForInput(kEmptyReadKeyPause);
  return "";
}

// The wait ends at once when a key is already waiting for it: the typed-key buffer holds a key
// whose press has not ended an earlier wait, or the program reads key hits and the key-hit
// queue holds a press. Otherwise it ends at the next key press. So a typed key that a wait has
// seen and that the program never reads (it reads key hits only) does not end the next wait
// at once, nor do the key hits of a program that reads typed keys only. Nothing is taken out
// of the queues.
void WaitForKey() {
  std::uint64_t presses_at_start = 0;
  {
    std::lock_guard lock(g_mutex);
    presses_at_start = g_input.presses;
  }
  for (;;) {
    RuntimeTurn();
    {
      std::lock_guard lock(g_mutex);
      const InputState& s = g_input;
      bool waiting = s.presses > presses_at_start;
      for (const TypedKey& k : s.typed) waiting = waiting || k.press > s.wait_mark;
      if (s.hits_polled && !waiting) {
        for (KeyHitCode code : s.hits) {
          if (code > 0) {
            waiting = true;
            break;
          }
        }
      }
      if (waiting) {
        g_input.wait_mark = s.presses;
        return;
      }
      g_wait_feed_count.store(s.feeds);
    }
    PresentBeforeWait();
    graphics::PrepareSystemFonts();
    CurrentBackend().WaitForInput(0.05);
  }
}

void ClearKeyBuffers() {
  RuntimeTurn();
  std::lock_guard lock(g_mutex);
  if (!g_input.hits.empty() || !g_input.typed.empty()) g_take_count.fetch_add(1);
  g_input.hits.clear();
  g_input.typed.clear();
}

TruthValue NextMouseEvent() {
  RuntimeTurn();
  bool all_empty = false;
  {
    std::lock_guard lock(g_mutex);
    g_input.mouse_polled = true;
    if (!g_input.mouse.empty()) {
      g_input.current_mouse = g_input.mouse.front();
      g_input.mouse.pop_front();
      g_take_count.fetch_add(1);
      return kTrue;
    }
    all_empty = NoteEmptyPoll();
  }
  ReportIdle(all_empty);
  return kFalse;
}

float MouseX() {
  float x = 0;
  {
    std::lock_guard lock(g_mutex);
    x = g_input.current_mouse.x;
  }
  return Clamp(x, ImageWidth(kScreen));
}

float MouseY() {
  float y = 0;
  {
    std::lock_guard lock(g_mutex);
    y = g_input.current_mouse.y;
  }
  return Clamp(y, ImageHeight(kScreen));
}

TruthValue MouseButton(std::int32_t n) {
  if (n < 1 || n > 3) {
    RaiseError(errors::kIllegalFunctionCall);
    return kFalse;
  }
  std::lock_guard lock(g_mutex);
  const MouseEvent& e = g_input.current_mouse;
  return Truth(n == 1 ? e.left : n == 2 ? e.right : e.middle);
}

std::int32_t MouseWheel() {
  std::lock_guard lock(g_mutex);
  return g_input.current_mouse.wheel;
}

// ---- Backend side -----------------------------------------------------------------------------

void FeedKeyPress(KeyHitCode code, const RuntimeString& typed) {
  std::lock_guard lock(g_mutex);
  InputState& s = g_input;
  ++s.presses;
  if (code > 0) {
    s.held.insert(code);
    if (s.hits.size() < static_cast<std::size_t>(kKeyHitQueueSize)) s.hits.push_back(code);
  }
  if (!typed.empty() && s.typed.size() < static_cast<std::size_t>(kTypedKeyBufferSize)) {
    s.typed.push_back(TypedKey{typed, s.presses});
  }
  g_feed_count.store(++s.feeds);
}

void FeedKeyRelease(KeyHitCode code) {
  std::lock_guard lock(g_mutex);
  InputState& s = g_input;
  if (code > 0) {
    s.held.erase(code);
    if (s.hits.size() < static_cast<std::size_t>(kKeyHitQueueSize)) s.hits.push_back(-code);
  }
  g_feed_count.store(++s.feeds);
}

void FeedMouseEvent(const MouseEvent& event) {
  std::lock_guard lock(g_mutex);
  InputState& s = g_input;
  if (s.mouse.size() < kMouseQueueSize) s.mouse.push_back(event);
  g_feed_count.store(++s.feeds);
}

void ResetInput() {
  std::lock_guard lock(g_mutex);
  InputState& s = g_input;
  s.hits.clear();
  s.typed.clear();
  s.held.clear();
  s.mouse.clear();
  s.current_mouse = MouseEvent{};
  s.wait_mark = s.presses;
  s.hits_polled = s.typed_polled = s.mouse_polled = false;
  g_idle_feed_count.store(~std::uint64_t{0});
  g_wait_feed_count.store(~std::uint64_t{0});
}

std::uint64_t InputFeedCount() { return g_feed_count.load(); }
std::uint64_t InputTakeCount() { return g_take_count.load(); }
std::uint64_t IdleInputFeedCount() { return g_idle_feed_count.load(); }
std::uint64_t WaitingInputFeedCount() { return g_wait_feed_count.load(); }
