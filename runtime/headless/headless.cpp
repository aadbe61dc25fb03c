// The headless backend: a virtual clock, scripted input and recorded output, and the harness
// that runs a program's main routine on its own thread over it.
#include "runtime/headless/headless.h"

#include <lodepng.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "runtime/runtime_internal.h"

namespace headless {
namespace {

using Seconds = std::chrono::duration<double>;

// The longest real time that WaitForInput blocks before the program takes another turn.
constexpr double kWaitCap = 0.05;
// Empty polls in a row after which a program that never pauses counts as idle.
constexpr int kBusyPolls = 100;

// How often a wait without a deadline says that it is still waiting.
constexpr auto kNoteEvery = std::chrono::minutes(1);

void NoteStillWaiting(const char* what, int minutes) {
  std::fprintf(stderr, "headless: still waiting for %s after %d min\n", what, minutes);
}

// Waits on `changed` until ready() holds: within the deadline when one is given (false when it
// passes), else for as long as it takes, with a note each minute.
template <class Ready>
bool WaitOn(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
            double timeout_seconds, const char* what, Ready ready) {
  if (timeout_seconds < ProgramRun::kNoDeadline) {
    return changed.wait_for(lock, Seconds(timeout_seconds), ready);
  }
  for (int minutes = 1; !changed.wait_for(lock, kNoteEvery, ready); ++minutes) {
    NoteStillWaiting(what, minutes);
  }
  return true;
}

}  // namespace

// Everything the backend records and the harness scripts, guarded by `mutex`. The program
// thread calls the backend methods; the test thread calls the harness.
struct ProgramRun::State final : public Backend {
  mutable std::mutex mutex;
  std::condition_variable changed;  // any news for a waiting side

  // Program
  std::thread thread;
  bool ended = false;
  int exit_status = 0;

  // Idle tracking (see Settle): blocked in WaitForInput having seen blocked_feeds; or polling
  // and finding every queue empty, with idle_feeds fed and idle_takes taken so far, empty_polls
  // times, and paced (a sleep after an empty poll) idle_paces times.
  bool blocked = false;
  std::uint64_t blocked_feeds = 0;
  std::uint64_t idle_feeds = ~std::uint64_t{0};
  std::uint64_t idle_takes = ~std::uint64_t{0};
  int empty_polls = 0;
  int idle_paces = 0;
  bool polled_since_sleep = false;

  // Scripted
  std::string clipboard;
  std::deque<bool> answers;
  bool fallback_answer = true;
  double clock = 0;
  double time_of_day = 12 * 3600.0;
  MouseEvent mouse;

  // Recorded
  std::shared_ptr<const Frame> frame;
  int present_count = 0;
  std::string title;
  int window_x = 0;
  int window_y = 0;
  std::vector<ErrorShown> errors;
  std::vector<Tone> tones;
  int beeps = 0;
  std::vector<std::string> documents;

  // ---- Backend ---------------------------------------------------------------------------
  void Present(std::shared_ptr<const Frame> f) override {
    std::lock_guard lock(mutex);
    frame = std::move(f);
    ++present_count;
  }
  void SetTitle(const std::string& t) override {
    std::lock_guard lock(mutex);
    title = t;
  }
  void PlaceWindow(int x, int y) override {
    std::lock_guard lock(mutex);
    window_x = x;
    window_y = y;
  }
  std::string ReadClipboard() override {
    std::lock_guard lock(mutex);
    return clipboard;
  }
  void OpenDocument(const std::string& name) override {
    std::lock_guard lock(mutex);
    documents.push_back(name);
  }
  void PlayTone(double frequency, double seconds) override {
    std::lock_guard lock(mutex);
    tones.push_back(Tone{frequency, seconds});
  }
  void PlayBeep() override {
    std::lock_guard lock(mutex);
    tones.push_back(Tone{783.99, 0.2});
    ++beeps;
  }
  bool ErrorDialog(int code, const std::string& text) override {
    std::lock_guard lock(mutex);
    errors.push_back(ErrorShown{code, text});
    if (answers.empty()) return fallback_answer;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  void ShowFatalError(int code, const std::string& text) override {
    std::lock_guard lock(mutex);
    errors.push_back(ErrorShown{code, text, /*fatal=*/true});
  }
  double Now() override {
    std::lock_guard lock(mutex);
    return clock;
  }
  // The virtual clock moves on at once; the program thread only gives way briefly, so that a
  // program pacing itself in a loop does not starve the test's thread.
  void Sleep(double seconds) override {
    {
      std::lock_guard lock(mutex);
      if (seconds > 0) clock += seconds;
      if (polled_since_sleep) {
        polled_since_sleep = false;
        if (idle_paces < kBusyPolls) ++idle_paces;
        changed.notify_all();
      }
    }
    std::this_thread::yield();
  }
  double TimeOfDay() override {
    std::lock_guard lock(mutex);
    double t = time_of_day + clock;
    while (t >= 86400) t -= 86400;
    return t;
  }
  void WaitForInput(double timeout_seconds) override {
    std::unique_lock lock(mutex);
    blocked = true;
    blocked_feeds = WaitingInputFeedCount();
    changed.notify_all();
    const double cap = timeout_seconds < kWaitCap ? timeout_seconds : kWaitCap;
    changed.wait_for(lock, Seconds(cap > 0 ? cap : 0), [&] {
      return InputFeedCount() != blocked_feeds || ProgramEndRequested();
    });
    blocked = false;
  }
  void InputPolledEmpty() override {
    std::lock_guard lock(mutex);
    const std::uint64_t feeds = IdleInputFeedCount();
    const std::uint64_t takes = InputTakeCount();
    if (feeds == idle_feeds && takes == idle_takes) {
      if (empty_polls < kBusyPolls) ++empty_polls;
    } else {
      idle_feeds = feeds;
      idle_takes = takes;
      empty_polls = 1;
      idle_paces = 0;
    }
    polled_since_sleep = true;
    changed.notify_all();
  }
  void EndRequested() override {
    std::lock_guard lock(mutex);
    changed.notify_all();
  }

  // With `mutex` held: the program has worked off the input fed so far and is idle. A program
  // that polls and then paces itself (Delay, LimitFrameRate) is idle after two such rounds with
  // nothing taken; one that polls without pause after many empty polls in a row.
  bool Idle() const {
    const std::uint64_t feeds = InputFeedCount();
    if (blocked && blocked_feeds == feeds) return true;
    return idle_feeds == feeds && idle_takes == InputTakeCount() &&
           (idle_paces >= 2 || empty_polls >= kBusyPolls);
  }
  // After feeding: wakes a program blocked in WaitForInput.
  void Fed() {
    std::lock_guard lock(mutex);
    changed.notify_all();
  }
};

namespace {

// A run exists; one run at a time per process.
std::atomic<bool> g_running{false};

}  // namespace

ProgramRun::ProgramRun(void (*main_routine)()) : state_(std::make_shared<State>()) {
  if (g_running.exchange(true)) throw std::logic_error("only one ProgramRun at a time");
  InstallBackend(state_.get());
  State* state = state_.get();
  state_->thread = RunMainRoutine(main_routine, [state](int status) {
    std::lock_guard lock(state->mutex);
    state->ended = true;
    state->exit_status = status;
    state->changed.notify_all();
  });
}

ProgramRun::~ProgramRun() {
  RequestProgramEnd(0);
  if (state_->thread.joinable()) state_->thread.join();
  InstallBackend(nullptr);
  g_running.store(false);
}

// ---- Input -------------------------------------------------------------------------------------

void ProgramRun::PressKey(KeyHitCode code) {
  RuntimeString typed;
  if (code >= 1 && code <= 255) {
    typed = RuntimeString(1, static_cast<char>(code));
  } else if (code >= 256 && code < 65536 && code % 256 == 0) {
    typed = RuntimeString(1, '\0') + static_cast<char>(code / 256);
  }
  FeedKeyPress(code, typed);
  state_->Fed();
}

void ProgramRun::ReleaseKey(KeyHitCode code) {
  FeedKeyRelease(code);
  state_->Fed();
}

void ProgramRun::TypeKey(KeyHitCode code) {
  PressKey(code);
  ReleaseKey(code);
}

void ProgramRun::TypeText(const std::string& text) {
  for (char c : text) {
    const KeyHitCode code = static_cast<unsigned char>(c);
    if (code != 0) TypeKey(code);
  }
}

namespace {

// Changes the harness's mouse (position, buttons) and queues one event with the result; the
// wheel of such an event is 0.
template <class Change>
void FeedMouseChange(ProgramRun::State& state, Change change) {
  MouseEvent e;
  {
    std::lock_guard lock(state.mutex);
    change(state.mouse);
    e = state.mouse;
  }
  FeedMouseEvent(e);
  state.Fed();
}

void SetButton(MouseEvent& e, int button, bool down) {
  if (button == 1) e.left = down;
  if (button == 2) e.right = down;
  if (button == 3) e.middle = down;
}

}  // namespace

void ProgramRun::MoveMouse(float x, float y) {
  FeedMouseChange(*state_, [&](MouseEvent& m) {
    m.x = x;
    m.y = y;
  });
}

void ProgramRun::PressButton(int button) {
  FeedMouseChange(*state_, [&](MouseEvent& m) { SetButton(m, button, true); });
}

void ProgramRun::ReleaseButton(int button) {
  FeedMouseChange(*state_, [&](MouseEvent& m) { SetButton(m, button, false); });
}

void ProgramRun::Click(float x, float y, int button) {
  MoveMouse(x, y);
  PressButton(button);
  ReleaseButton(button);
}

void ProgramRun::Wheel(int notches) {
  const int step = notches > 0 ? 1 : -1;
  for (int i = 0; i != notches; i += step) {
    MouseEvent e;
    {
      std::lock_guard lock(state_->mutex);
      e = state_->mouse;
    }
    e.wheel = step;
    FeedMouseEvent(e);
  }
  state_->Fed();
}

void ProgramRun::SetClipboard(const std::string& text) {
  std::lock_guard lock(state_->mutex);
  state_->clipboard = text;
}

void ProgramRun::AnswerErrorDialog(bool yes) {
  std::lock_guard lock(state_->mutex);
  state_->answers.push_back(yes);
}

void ProgramRun::SetErrorDialogFallback(bool yes) {
  std::lock_guard lock(state_->mutex);
  state_->fallback_answer = yes;
}

void ProgramRun::SetTimeOfDay(double seconds) {
  std::lock_guard lock(state_->mutex);
  state_->time_of_day = seconds - state_->clock;
}

void ProgramRun::AdvanceClock(double seconds) {
  std::lock_guard lock(state_->mutex);
  if (seconds > 0) state_->clock += seconds;
}

void ProgramRun::CloseWindow() { RequestProgramEnd(0); }

// ---- Synchronisation ---------------------------------------------------------------------------

bool ProgramRun::Settle(double timeout_seconds) {
  std::unique_lock lock(state_->mutex);
  return WaitOn(state_->changed, lock, timeout_seconds, "the program to settle",
                [&] { return state_->ended || state_->Idle(); });
}

bool ProgramRun::WaitForEnd(double timeout_seconds) {
  std::unique_lock lock(state_->mutex);
  return WaitOn(state_->changed, lock, timeout_seconds, "the program to end",
                [&] { return state_->ended; });
}

void WaitUntil(const std::function<bool()>& condition, const char* what) {
  const auto start = std::chrono::steady_clock::now();
  int minutes = 0;
  while (!condition()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (std::chrono::steady_clock::now() - start >= (minutes + 1) * kNoteEvery) {
      NoteStillWaiting(what, ++minutes);
    }
  }
}

bool ProgramRun::Ended() const {
  std::lock_guard lock(state_->mutex);
  return state_->ended;
}

int ProgramRun::ExitStatus() const {
  std::lock_guard lock(state_->mutex);
  return state_->exit_status;
}

// ---- Observations ------------------------------------------------------------------------------

ImageSnapshot ProgramRun::Screen() const {
  std::shared_ptr<const Frame> frame;
  {
    std::lock_guard lock(state_->mutex);
    frame = state_->frame;
  }
  ImageSnapshot snapshot;
  if (frame) {
    snapshot.width = frame->width;
    snapshot.height = frame->height;
    snapshot.pixels = frame->pixels;
  }
  return snapshot;
}

ArgbColor ProgramRun::PixelAt(int x, int y) const {
  std::lock_guard lock(state_->mutex);
  const Frame* f = state_->frame.get();
  if (f == nullptr || x < 0 || y < 0 || x >= f->width || y >= f->height) return 0;
  return f->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f->width) +
                   static_cast<std::size_t>(x)];
}

int ProgramRun::PresentCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->present_count;
}

std::string ProgramRun::Title() const {
  std::lock_guard lock(state_->mutex);
  return state_->title;
}

int ProgramRun::WindowX() const {
  std::lock_guard lock(state_->mutex);
  return state_->window_x;
}

int ProgramRun::WindowY() const {
  std::lock_guard lock(state_->mutex);
  return state_->window_y;
}

std::vector<ErrorShown> ProgramRun::Errors() const {
  std::lock_guard lock(state_->mutex);
  return state_->errors;
}

std::vector<Tone> ProgramRun::Tones() const {
  std::lock_guard lock(state_->mutex);
  return state_->tones;
}

int ProgramRun::BeepCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->beeps;
}

std::vector<std::string> ProgramRun::OpenedDocuments() const {
  std::lock_guard lock(state_->mutex);
  return state_->documents;
}

double ProgramRun::Clock() const {
  std::lock_guard lock(state_->mutex);
  return state_->clock;
}

// ---- Pictures ----------------------------------------------------------------------------------

bool WritePng(const ImageSnapshot& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) *
                                 static_cast<std::size_t>(image.height)) {
    return false;
  }
  std::vector<unsigned char> rgba;
  rgba.reserve(image.pixels.size() * 4);
  for (ArgbColor p : image.pixels) {
    rgba.push_back(static_cast<unsigned char>(p >> 16));
    rgba.push_back(static_cast<unsigned char>(p >> 8));
    rgba.push_back(static_cast<unsigned char>(p));
    rgba.push_back(static_cast<unsigned char>(p >> 24));
  }
  return lodepng_encode32_file(path.c_str(), rgba.data(), static_cast<unsigned>(image.width),
                               static_cast<unsigned>(image.height)) == 0;
}

}  // namespace headless
