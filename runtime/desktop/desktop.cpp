// The desktop backend's start thread: its loop and the program's window (presentation, input
// translation, the dialog overlay, the window's life). The program's main routine runs on a
// program thread (program_side.cpp); what crosses between the two is in mailbox.h. SDL's video
// and the window's creation are in window_creation.h, faults from outside in faults.h.
//
// Every SDL video call stays on the start thread, which sleeps in SDL's event wait. The program
// thread leaves its requests (a frame to show, a title, a position, a dialog, a clipboard read
// away from X11) in a mailbox and wakes the start thread with an event of its own; input goes
// the other way through the runtime's input queues. The window shows the program's frames
// through SDL's window surface, in software, copying only what changed.
#include "runtime/desktop/desktop.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/desktop/error_dialog.h"
#include "runtime/desktop/faults.h"
#include "runtime/desktop/mailbox.h"
#include "runtime/desktop/sdl_keys.h"
#include "runtime/desktop/wayland_link.h"
#include "runtime/desktop/window_creation.h"
#include "runtime/runtime_internal.h"

namespace desktop {
namespace {

// The window's size when it has to appear before the program has shown anything.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 400;

// ---- The window, on the start thread ------------------------------------------------------------
struct WindowState {
  // SDL's window: none before it is made, nor once its life is over (WindowGone).
  SDL_Window* sdl = nullptr;
  std::shared_ptr<const Frame> shown;  // the frame in the window
  // Frames are shown at most once a display refresh: a frame that comes sooner after the last
  // one shown waits in the mailbox (newer frames replacing it) until the refresh is over.
  Clock::duration refresh = std::chrono::microseconds(16667);
  Clock::time_point last_show{};
  bool frame_waiting = false;  // a frame in the mailbox waits for its time
  // The window's events asked for the whole picture again (exposed, resized): shown once,
  // after all the events that have come, or with the frame on its way.
  bool show_all = false;
  // A dialog over the frame: the picture with the dialog drawn on it, and its buttons.
  bool dialog_open = false;
  bool dialog_question = false;  // Yes and No; otherwise OK alone
  std::vector<ArgbColor> overlay;
  std::vector<DialogButton> buttons;
  // The buttons held now, and what the last mouse event fed to the program said.
  bool left = false;
  bool middle = false;
  bool right = false;
  MouseEvent fed;
  int mouse_x = 0;  // window pixels of the last mouse position
  int mouse_y = 0;
  // The keys held for the program and the text that keys type.
  KeyTranslation keys;
};

WindowState window;

// The window's life is over (EndWindow): SDL's window is let go, destroyed first unless
// another client has destroyed it (SDL's part is then left to the end of the process).
void EndWindowOnStartThread(WindowEnd how) {
  if (EndWindow(how) != WindowEnd::kDestroyed && window.sdl != nullptr) {
    SDL_DestroyWindow(window.sdl);
  }
  window.sdl = nullptr;
  window.dialog_open = false;
}

// The window can show no picture (SDL knows no pixel format for it): rather than stay black, it
// goes and the program ends with status 1.
void CannotShow() {
  WriteErrorLine(std::string("cannot show the window's picture: ") + SDL_GetError());
  EndWindowOnStartThread(WindowEnd::kFailed);
}

int WindowWidth() { return window.shown ? window.shown->width : kDefaultWidth; }
int WindowHeight() { return window.shown ? window.shown->height : kDefaultHeight; }

// Copies an area of the picture (the frame, or the dialog over it) into the window.
void ShowArea(ScreenArea area) {
  if (window.sdl == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window.sdl);
  if (surface == nullptr) {
    CannotShow();
    return;
  }
  const int width = WindowWidth();
  const int height = WindowHeight();
  const ArgbColor* pixels = nullptr;
  if (window.dialog_open) {
    pixels = window.overlay.data();
  } else if (window.shown) {
    pixels = window.shown->pixels.data();
  } else {
    return;
  }
  const int x1 = std::max(area.x, 0);
  const int y1 = std::max(area.y, 0);
  const int x2 = std::min({area.x + area.width, width, surface->w});
  const int y2 = std::min({area.y + area.height, height, surface->h});
  if (x1 >= x2 || y1 >= y2) return;
  const int bytes_per_pixel = surface->format->BytesPerPixel;
  // The screen's alpha byte is not the window's: read as opaque pixels, so that a window of a
  // 32-bit visual under a compositor never shows through.
  SDL_ConvertPixels(x2 - x1, y2 - y1, SDL_PIXELFORMAT_RGB888,
                    pixels + std::ptrdiff_t(y1) * width + x1, width * int(sizeof(ArgbColor)),
                    surface->format->format,
                    static_cast<Uint8*>(surface->pixels) + std::ptrdiff_t(y1) * surface->pitch +
                        std::ptrdiff_t(x1) * bytes_per_pixel,
                    surface->pitch);
  const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
  SDL_UpdateWindowSurfaceRects(window.sdl, &rect, 1);
}

void ShowAll() { ShowArea(ScreenArea{0, 0, WindowWidth(), WindowHeight()}); }

// The window keeps the size of the program's screen.
void KeepSize() {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window.sdl, &w, &h);
  if (w != WindowWidth() || h != WindowHeight()) {
    SDL_SetWindowSize(window.sdl, WindowWidth(), WindowHeight());
  }
}

void ShowFrame(std::shared_ptr<const Frame> frame, ScreenArea changed) {
  if (!frame || frame->width <= 0 || frame->height <= 0 ||
      frame->pixels.size() < std::size_t(frame->width) * std::size_t(frame->height)) {
    return;
  }
  const bool resized =
      !window.shown || frame->width != window.shown->width || frame->height != window.shown->height;
  window.shown = std::move(frame);
  window.last_show = Clock::now();
  if (resized) KeepSize();
  if (resized || std::exchange(window.show_all, false)) {
    ShowAll();
  } else {
    ShowArea(changed);
  }
}

void FeedMouse(std::int32_t wheel) {
  MouseEvent event;
  event.x = static_cast<float>(window.mouse_x);
  event.y = static_cast<float>(window.mouse_y);
  event.left = window.left;
  event.right = window.right;
  event.middle = window.middle;
  event.wheel = wheel;
  FeedMouseEvent(event);
  window.fed = event;
  NoteInput();
}

void OpenDialog(const Dialog& dialog) {
  const int width = WindowWidth();
  const int height = WindowHeight();
  if (window.shown) {
    window.overlay.assign(window.shown->pixels.begin(),
                          window.shown->pixels.begin() + std::ptrdiff_t(width) * height);
  } else {
    window.overlay.assign(std::size_t(width) * std::size_t(height), 0xFF000000);
  }
  window.buttons = DrawDialog(dialog, window.overlay, width, height);
  window.dialog_open = true;
  window.dialog_question = dialog.question;
  window.keys.DialogOpened();
  ShowAll();
}

void AnswerDialog(bool yes) {
  window.dialog_open = false;
  window.overlay.clear();
  window.overlay.shrink_to_fit();
  // A button let go under the dialog is no longer held for the program either.
  if (window.fed.left != window.left || window.fed.right != window.right ||
      window.fed.middle != window.middle) {
    FeedMouse(0);
  }
  {
    std::lock_guard lock(mailbox.mutex);
    mailbox.dialog_answer = yes ? 1 : 0;
  }
  mailbox.changed.notify_all();
  ShowAll();
}

// ---- Keyboard ----
void Feed(const std::vector<KeyFeed>& feeds) {
  if (feeds.empty()) return;
  for (const KeyFeed& feed : feeds) {
    if (feed.press) {
      FeedKeyPress(feed.code, feed.typed);
    } else {
      FeedKeyRelease(feed.code);
    }
  }
  NoteInput();
}

void OnKeyDown(const SDL_KeyboardEvent& key) {
  if (!window.dialog_open) return Feed(window.keys.KeyDown(key.keysym));
  window.keys.KeyDownUnderDialog();
  // A key held since before the dialog that repeats does not answer it.
  if (key.repeat != 0) return;
  if (const std::optional<bool> yes = AnswerOfKey(key.keysym.sym, window.dialog_question)) {
    AnswerDialog(*yes);
  }
}

// ---- Mouse ----
bool Inside(const ScreenArea& box, int x, int y) {
  return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

void OnMouseButton(const SDL_MouseButtonEvent& button) {
  const bool down = button.state == SDL_PRESSED;
  bool* held = button.button == SDL_BUTTON_LEFT     ? &window.left
               : button.button == SDL_BUTTON_MIDDLE ? &window.middle
               : button.button == SDL_BUTTON_RIGHT  ? &window.right
                                                    : nullptr;
  // The buttons are followed under a dialog too, so that none seems held after it.
  if (held != nullptr) *held = down;
  window.mouse_x = button.x;
  window.mouse_y = button.y;
  if (window.dialog_open) {
    if (button.button == SDL_BUTTON_LEFT && !down) {
      for (const DialogButton& b : window.buttons) {
        if (Inside(b.box, button.x, button.y)) {
          AnswerDialog(b.yes);
          break;
        }
      }
    }
    return;
  }
  if (held != nullptr) FeedMouse(0);
}

void OnMouseMotion(const SDL_MouseMotionEvent& motion) {
  window.mouse_x = motion.x;
  window.mouse_y = motion.y;
  if (!window.dialog_open) FeedMouse(0);
}

void OnMouseWheel(const SDL_MouseWheelEvent& wheel) {
  if (window.dialog_open) return;
  int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  // A notch away from the user is -1, towards the user +1.
  for (; notches > 0; --notches) FeedMouse(-1);
  for (; notches < 0; ++notches) FeedMouse(1);
}

// ---- The window's life ----
void CloseWindow() {
  // On Wayland SDL tells a lost compositor as a quit.
  if (WaylandConnectionLost(window.sdl)) EndForLostDisplay();
  EndWindowOnStartThread(WindowEnd::kClosed);
}

void OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      CloseWindow();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      window.show_all = true;
      break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Made larger or smaller from outside: back to the screen's size.
      KeepSize();
      window.show_all = true;
      break;
    default:
      break;
  }
}

void HandleEvent(const SDL_Event& event) {
  if (TakeWakeEvent(event)) return;
  if (window.sdl == nullptr) return;
  switch (event.type) {
    case SDL_QUIT: CloseWindow(); break;
    case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
    case SDL_KEYDOWN: OnKeyDown(event.key); break;
    case SDL_KEYUP: Feed(window.keys.KeyUp(event.key.keysym.scancode)); break;
    case SDL_TEXTINPUT: Feed(window.keys.Text(event.text.text, window.dialog_open)); break;
    case SDL_MOUSEMOTION: OnMouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnMouseButton(event.button); break;
    case SDL_MOUSEWHEEL: OnMouseWheel(event.wheel); break;
    default: break;
  }
}

void CreateWindow(const std::string& title, std::optional<std::pair<int, int>> place) {
  window.sdl = CreateProgramWindow(title, place, WindowWidth(), WindowHeight());
  if (window.sdl == nullptr) {
    WriteErrorLine(std::string("cannot open a window: ") + SDL_GetError());
    EndWindow(WindowEnd::kFailed);
    return;
  }
  window.refresh = RefreshPeriod(window.sdl);
}

// Carries out what the program thread asked for. False once the program has ended.
bool TakeRequests() {
  std::shared_ptr<const Frame> frame;
  ScreenArea changed;
  std::optional<std::string> title;
  std::optional<std::pair<int, int>> place;
  std::optional<Dialog> dialog;
  bool clipboard = false;
  {
    std::lock_guard lock(mailbox.mutex);
    if (mailbox.program_done) return false;
    // A dialog shows over the newest frame.
    const bool opens_dialog = mailbox.dialog && mailbox.dialog_answer < 0 && !window.dialog_open;
    const bool due = window.sdl == nullptr || opens_dialog ||
                     Clock::now() - window.last_show >= window.refresh;
    window.frame_waiting = mailbox.frame_pending && !due;
    if (mailbox.frame_pending && due) {
      frame = std::move(mailbox.frame);
      changed = mailbox.frame_changed;
      mailbox.frame_pending = false;
    }
    if (mailbox.title_pending) {
      title = mailbox.title;
      mailbox.title_pending = false;
    }
    std::swap(place, mailbox.place);
    if (opens_dialog) dialog = mailbox.dialog;
    clipboard = mailbox.clipboard_requested && !mailbox.clipboard_text;
  }
  if (window.sdl == nullptr && !WindowGone() && (frame || dialog)) {
    if (frame && frame->width > 0 && frame->height > 0) window.shown = frame;
    std::string first_title;
    {
      std::lock_guard lock(mailbox.mutex);
      first_title = mailbox.title;
    }
    CreateWindow(first_title, place);
    title.reset();
    place.reset();
  }
  if (window.sdl != nullptr) {
    if (title) SDL_SetWindowTitle(window.sdl, Utf8FromLatin1(*title).c_str());
    if (place) SDL_SetWindowPosition(window.sdl, place->first, place->second);
    if (frame) ShowFrame(std::move(frame), changed);
    if (dialog) OpenDialog(*dialog);
  }
  if (clipboard) {
    char* text = SDL_GetClipboardText();
    // A compositor gone during the read left the text empty, which is no empty clipboard.
    if (WaylandConnectionLost(window.sdl)) EndForLostDisplay();
    {
      std::lock_guard lock(mailbox.mutex);
      mailbox.clipboard_text = text != nullptr ? text : "";
    }
    SDL_free(text);
    mailbox.changed.notify_all();
  }
  return true;
}

// The start thread's loop: sleeps in SDL's event wait until an event or a request arrives.
void RunStartThreadLoop() {
  for (;;) {
    {
      // Nothing to wait for in SDL before the window exists (SDL would poll); the first frame,
      // a dialog or the program's end are awaited here.
      std::unique_lock lock(mailbox.mutex);
      if (window.sdl == nullptr && !WindowGone()) {
        mailbox.changed.wait(lock, [] {
          return mailbox.frame_pending || (mailbox.dialog && mailbox.dialog_answer < 0) ||
                 mailbox.clipboard_requested || mailbox.program_done;
        });
      }
    }
    if (!TakeRequests() || WindowGone()) return;
    if (window.sdl == nullptr) continue;
    SDL_Event event;
    if (window.frame_waiting) {
      // Events, or the end of the refresh that the waiting frame is due at.
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
          window.last_show + window.refresh - Clock::now());
      if (SDL_WaitEventTimeout(&event, int(std::clamp<std::int64_t>(wait.count(), 1, 1000))) ==
          0) {
        continue;
      }
    } else if (SDL_WaitEvent(&event) == 0) {
      WriteErrorLine(std::string("the window's events stopped: ") + SDL_GetError());
      EndWindowOnStartThread(WindowEnd::kFailed);
      return;
    }
    do {
      HandleEvent(event);
    } while (!WindowGone() && SDL_PollEvent(&event) != 0);
    // The window closed, failed, or destroyed by another client (KeepWindowDestruction).
    if (WindowGone()) return;
    if (window.show_all) {
      bool frame_coming = false;
      {
        std::lock_guard lock(mailbox.mutex);
        frame_coming = mailbox.frame_pending;
      }
      if (!frame_coming) {
        window.show_all = false;
        ShowAll();
      } else {
        // A resize lets SDL's window surface go: the new one is made now, while the frame is
        // on its way, not when it is shown.
        SDL_GetWindowSurface(window.sdl);
      }
    }
  }
}

}  // namespace
}  // namespace desktop

int RunDesktopProgram(int argc, char** argv, void (*main_routine)()) {
  using namespace desktop;
  (void)argc;
  (void)argv;
  KeepStandardStreamsOpen();
  // The clipboard reader has a display connection of its own on the program thread.
  XInitThreads();
  InstallFaultHandlers();

  InstallBackend(&ProgramThreadBackend());
  // The program starts at once; SDL comes up meanwhile. The program thread is never joined:
  // the process ends when it has ended, or when the window is gone and it does not end in
  // time (EndProcess).
  std::thread program = RunMainRoutine(main_routine, NoteProgramDone);
  pthread_setname_np(program.native_handle(), "program");  // tools that list threads tell it apart
  program.detach();

  const Video video = StartVideo();
  if (video.up) EnableWaking();
  {
    std::lock_guard lock(mailbox.mutex);
    mailbox.video_ready = true;
    mailbox.video_x11 = !video.up || video.x11;
  }
  mailbox.changed.notify_all();

  if (video.up) {
    RunStartThreadLoop();
  } else {
    WriteErrorLine(std::string("cannot open a window: ") + SDL_GetError());
    EndWindow(WindowEnd::kFailed);
  }
  EndProcess();
}
