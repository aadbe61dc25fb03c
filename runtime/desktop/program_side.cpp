// The desktop backend's side on the program thread: every runtime operation that needs the
// desktop leaves its request in the mailbox and wakes the start thread, or calls the desktop's
// services (clipboard, opener, sound) that work from this thread.
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "runtime/desktop/clipboard.h"
#include "runtime/desktop/error_dialog.h"
#include "runtime/desktop/mailbox.h"
#include "runtime/desktop/opener.h"
#include "runtime/desktop/sdl_audio.h"
#include "runtime/desktop/wayland_clipboard.h"

namespace desktop {
namespace {

// The whole time that a clipboard read may take.
constexpr double kClipboardSeconds = 1.0;
// The longest window title passed on, in characters (each at most two bytes of UTF-8): X
// refuses a property longer than a request may be.
constexpr std::size_t kMaxTitleCharacters = 2048;

ScreenArea Union(const ScreenArea& a, const ScreenArea& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const std::int32_t x1 = std::min(a.x, b.x);
  const std::int32_t y1 = std::min(a.y, b.y);
  const std::int32_t x2 = std::max(a.x + a.width, b.x + b.width);
  const std::int32_t y2 = std::max(a.y + a.height, b.y + b.height);
  return ScreenArea{x1, y1, x2 - x1, y2 - y1};
}

// ---- The backend, called on the program thread ---------------------------------------------------
class DesktopBackend final : public Backend {
 public:
  DesktopBackend() : start_(Clock::now()) {}

  void Present(std::shared_ptr<const Frame> frame) override {
    bool was_pending = false;
    {
      std::lock_guard lock(mailbox.mutex);
      // A frame not taken yet is replaced: what it changed still has to reach the window.
      was_pending = mailbox.frame_pending;
      mailbox.frame_changed =
          was_pending ? Union(mailbox.frame_changed, frame->changed) : frame->changed;
      mailbox.frame = std::move(frame);
      mailbox.frame_pending = true;
    }
    mailbox.changed.notify_all();
    // The start thread knows of a frame waiting already and takes the newest when it is due.
    if (!was_pending) WakeStartThread();
  }

  void SetTitle(const std::string& title) override {
    {
      std::lock_guard lock(mailbox.mutex);
      mailbox.title.assign(title, 0, std::min(title.size(), kMaxTitleCharacters));
      mailbox.title_pending = true;
    }
    WakeStartThread();
  }

  void PlaceWindow(int x, int y) override {
    {
      std::lock_guard lock(mailbox.mutex);
      mailbox.place = std::make_pair(x, y);
    }
    WakeStartThread();
  }

  std::string ReadClipboard() override {
    if (WaitForVideo()) return ReadClipboardSelection(kClipboardSeconds, &Ending);
    // On Wayland the clipboard is read here too, on SDL's connection (once the window is made).
    if (std::optional<std::string> text = ReadWaylandSelection(kClipboardSeconds, &Ending)) {
      return std::move(*text);
    }
    // Elsewhere SDL reads the clipboard, on the start thread.
    std::unique_lock lock(mailbox.mutex);
    mailbox.clipboard_text.reset();
    mailbox.clipboard_requested = true;
    lock.unlock();
    mailbox.changed.notify_all();
    WakeStartThread();
    lock.lock();
    mailbox.changed.wait_until(lock, Clock::now() + Seconds(kClipboardSeconds),
                              [] { return mailbox.clipboard_text.has_value() || Ending(); });
    mailbox.clipboard_requested = false;
    std::string text = mailbox.clipboard_text.value_or("");
    mailbox.clipboard_text.reset();
    return text;
  }

  void OpenDocument(const std::string& name) override { OpenWithDesktop(name); }

  void PlayTone(double frequency, double seconds) override {
    WaitForVideo();  // SDL's audio comes up after its video
    PlayToneAsync(frequency, seconds);
  }

  // The runtime has written the error's line to the standard error already.
  bool ErrorDialog(int code, const std::string& text) override {
    std::optional<bool> yes = AskInWindow(Dialog{true, code, text});
    // The window was closed: the program ends as a closed window ends it, not as No does.
    if (!yes) EndProgramNow(RequestedEndStatus());
    return *yes;
  }

  void ShowFatalError(int code, const std::string& text) override {
    AskInWindow(Dialog{false, code, text});
  }

  void EndRequested() override { NotifyMailbox(); }

  double Now() override {
    return std::chrono::duration<double>(Clock::now() - start_).count();
  }

  void Sleep(double seconds) override {
    if (!(seconds > 0)) return;
    std::unique_lock lock(mailbox.mutex);
    mailbox.changed.wait_until(lock, Clock::now() + Seconds(seconds), [] { return Ending(); });
  }

  double TimeOfDay() override { return LocalTimeOfDay(); }

  void WaitForInput(double timeout_seconds) override {
    std::unique_lock lock(mailbox.mutex);
    // Input that arrived since the last wait ends this one at once, so none is slept through.
    mailbox.changed.wait_until(lock, Clock::now() + Seconds(std::max(0.0, timeout_seconds)),
                              [this] { return mailbox.input_count != seen_input_ || Ending(); });
    seen_input_ = mailbox.input_count;
  }

 private:
  static Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::min(seconds, 1e6)));
  }

  // Waits until SDL's video is up; whether it runs on X11 (or failed to start, when X11 is all
  // that is left to try).
  static bool WaitForVideo() {
    std::unique_lock lock(mailbox.mutex);
    mailbox.changed.wait(lock, [] { return mailbox.video_ready; });
    return mailbox.video_x11;
  }

  // Shows a dialog in the window and waits for the answer; none when the window went first.
  static std::optional<bool> AskInWindow(Dialog dialog) {
    std::unique_lock lock(mailbox.mutex);
    if (Ending()) return std::nullopt;
    mailbox.dialog = std::move(dialog);
    mailbox.dialog_answer = -1;
    lock.unlock();
    mailbox.changed.notify_all();
    WakeStartThread();
    lock.lock();
    mailbox.changed.wait(lock, [] { return mailbox.dialog_answer >= 0 || Ending(); });
    const bool yes = mailbox.dialog_answer == 1;
    const bool answered = mailbox.dialog_answer >= 0;
    mailbox.dialog.reset();
    mailbox.dialog_answer = -1;
    if (!answered || Ending()) return std::nullopt;
    return yes;
  }

  Clock::time_point start_;
  std::uint64_t seen_input_ = 0;
};

}  // namespace

Backend& ProgramThreadBackend() {
  static DesktopBackend backend;
  return backend;
}

void NoteProgramDone(int status) {
  {
    std::lock_guard lock(mailbox.mutex);
    mailbox.program_done = true;
    mailbox.exit_status = status;
  }
  mailbox.changed.notify_all();
  WakeStartThread();
}

}  // namespace desktop
