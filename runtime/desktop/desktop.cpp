// The desktop backend's start thread: SDL's window and event loop, presentation, input
// translation, the dialog overlay and the window's life. The program's main routine runs on a
// program thread (program_side.cpp); what crosses between the two is in mailbox.h.
//
// Every SDL video call stays on the start thread, which sleeps in SDL's event wait. The program
// thread leaves its requests (a frame to show, a title, a position, a dialog, a clipboard read
// away from X11) in a mailbox and wakes the start thread with an event of its own; input goes
// the other way through the runtime's input queues. The window shows the program's frames
// through SDL's window surface, in software, copying only what changed.
#include "runtime/desktop/desktop.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/desktop/error_dialog.h"
#include "runtime/desktop/mailbox.h"
#include "runtime/desktop/sdl_audio.h"
#include "runtime/desktop/sdl_keys.h"
#include "runtime/desktop/wayland_link.h"
#include "runtime/runtime_internal.h"

namespace desktop {
namespace {

// The window's size when it has to appear before the program has shown anything.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 400;
// Once the window is closed, the longest the process waits for the program thread to unwind
// before it ends anyway.
constexpr auto kCloseGrace = std::chrono::milliseconds(200);

// The X window of the program's window once it exists (0: none yet, or not on X11; kept after
// the window has gone, so that late errors about it stay quiet), and whether another client has
// destroyed it. Both are used by the X error handler, on any thread.
std::atomic<unsigned long> x_window{0};
std::atomic<bool> window_destroyed{false};

// One line on standard error, written at once: the stream's lock may be held by a thread that
// cannot go on.
void WriteErrorLine(const std::string& text) {
  const char* name = program_invocation_short_name;
  const std::string line = std::string(name != nullptr ? name : "program") + ": " + text + "\n";
  ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  (void)written;
}

// Losing the display connection (the window's or the clipboard's) ends the process here, on
// whichever thread saw it: one line, status 1, and no exit handlers while the program thread
// may still be drawing.
int OnDisplayLost(Display*) {
  // Both threads' connections may fail at once: one line, from the first.
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) {
    for (;;) pause();
  }
  WriteErrorLine("the connection to the display was lost");
  _exit(1);
}

// A request that X refused, on any display connection (SDL's or the clipboard reader's): the
// default handler would end the process through exit(), under the program thread. A request
// on the program's window that fails for want of the window tells that another client has
// destroyed it (often before the event that says so); the start thread ends the program then.
// Anything else is ignored, with one line for the first.
int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long ours = x_window.load();
  if (ours != 0 && error->resourceid == ours &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    window_destroyed.store(true);
    return 0;
  }
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true)) {
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    WriteErrorLine("an X request failed (" + std::string(text) + ", request " +
                   std::to_string(error->request_code) + "." +
                   std::to_string(error->minor_code) + "); ignored");
  }
  return 0;
}

// The window cannot be had: the program ends with status 1.
void EndForFailure() {
  {
    std::lock_guard lock(mailbox.mutex);
    mailbox.failed = true;
  }
  RequestProgramEnd(1);
  window_gone.store(true);
  { std::lock_guard lock(mailbox.mutex); }
  mailbox.changed.notify_all();
}

// ---- The window, on the start thread ------------------------------------------------------------
struct WindowState {
  SDL_Window* window = nullptr;
  std::shared_ptr<const Frame> shown;  // the frame in the window
  // Frames are shown at most once a display refresh: a frame that comes sooner after the last
  // one shown waits in the mailbox (newer frames replacing it) until the refresh is over.
  Clock::duration refresh = std::chrono::microseconds(16667);
  Clock::time_point last_show{};
  bool frame_waiting = false;  // a frame in the mailbox waits for its time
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
  // The keys whose press reached the program and whose release has not, by physical key: only
  // those are released for the program (not the key that answered a dialog, nor one pressed
  // before the window had the focus). A key's release lets go of what its press gave, whatever
  // Shift does in between.
  std::unordered_map<int, KeyHitCode> held;
  // A key that types a character was pressed; the text it types comes next.
  SDL_Scancode awaiting_text = SDL_SCANCODE_UNKNOWN;
  // A key pressed under a dialog: the text it types is not for the program, even when the
  // dialog has gone by the time the text comes.
  bool drop_text = false;
};

WindowState window;
// Another client destroyed the window: the program ends with status 1.
bool window_lost = false;

// The window can show no picture (SDL knows no pixel format for it): rather than stay black, it
// goes and the program ends with status 1.
void CannotShow() {
  std::fprintf(stderr, "%s: cannot show the window's picture: %s\n", program_invocation_short_name,
               SDL_GetError());
  SDL_DestroyWindow(window.window);
  window.window = nullptr;
  window.dialog_open = false;
  EndForFailure();
}

int WindowWidth() { return window.shown ? window.shown->width : kDefaultWidth; }
int WindowHeight() { return window.shown ? window.shown->height : kDefaultHeight; }

// Copies an area of the picture (the frame, or the dialog over it) into the window.
void ShowArea(ScreenArea area) {
  if (window.window == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window.window);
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
  SDL_UpdateWindowSurfaceRects(window.window, &rect, 1);
}

void ShowAll() { ShowArea(ScreenArea{0, 0, WindowWidth(), WindowHeight()}); }

// The window keeps the size of the program's screen.
void KeepSize() {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window.window, &w, &h);
  if (w != WindowWidth() || h != WindowHeight()) {
    SDL_SetWindowSize(window.window, WindowWidth(), WindowHeight());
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
  if (resized) {
    KeepSize();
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
  window.awaiting_text = SDL_SCANCODE_UNKNOWN;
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
void OnKeyDown(const SDL_KeyboardEvent& key) {
  window.drop_text = window.dialog_open;
  if (window.dialog_open) {
    // A key held since before the dialog that repeats does not answer it.
    if (key.repeat != 0) return;
    if (const std::optional<bool> yes = AnswerOfKey(key.keysym.sym, window.dialog_question)) {
      AnswerDialog(*yes);
    }
    return;
  }
  const KeyMeaning meaning = MeaningOfKey(key.keysym);
  if (meaning.code == 0) {
    window.awaiting_text = key.keysym.scancode;
    return;
  }
  window.awaiting_text = SDL_SCANCODE_UNKNOWN;
  window.held[key.keysym.scancode] = meaning.code;
  FeedKeyPress(meaning.code, meaning.typed);
  NoteInput();
}

// The characters that a key typed (a press, or a repeat of it).
void OnTextInput(const char* utf8) {
  if (window.dialog_open || window.drop_text) {
    window.drop_text = false;
    return;
  }
  const RuntimeString bytes = Latin1FromUtf8(utf8);
  const SDL_Scancode key = window.awaiting_text;
  window.awaiting_text = SDL_SCANCODE_UNKNOWN;
  if (bytes.empty()) return;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const KeyHitCode code = static_cast<unsigned char>(bytes[i]);
    FeedKeyPress(code, RuntimeString(1, bytes[i]));
    // The key stays held with its last character; text that came without a key, and the
    // other characters of a text of several, are let go at once.
    if (i + 1 < bytes.size() || key == SDL_SCANCODE_UNKNOWN) {
      FeedKeyRelease(code);
    } else {
      window.held[key] = code;
    }
  }
  NoteInput();
}

void OnKeyUp(const SDL_KeyboardEvent& key) {
  auto held = window.held.find(key.keysym.scancode);
  if (held == window.held.end()) return;
  const KeyHitCode code = held->second;
  window.held.erase(held);
  FeedKeyRelease(code);
  NoteInput();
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
  if (WaylandConnectionLost(window.window)) OnDisplayLost(nullptr);
  RequestProgramEnd(0);
  window_gone.store(true);
  {
    std::lock_guard lock(mailbox.mutex);
  }
  mailbox.changed.notify_all();
  if (window.window != nullptr) SDL_DestroyWindow(window.window);
  window.window = nullptr;
  window.dialog_open = false;
}

// Another client destroyed the window (the window manager's last resort, `xdotool windowclose`):
// the program ends as when the display is lost, with one line and status 1, though only once
// the program thread has unwound (or the grace time is over).
void LoseWindow() {
  WriteErrorLine("the window was destroyed");
  window_lost = true;
  RequestProgramEnd(1);
  window_gone.store(true);
  {
    std::lock_guard lock(mailbox.mutex);
  }
  mailbox.changed.notify_all();
  window.window = nullptr;  // X has destroyed it: SDL's part is left to the end of the process
  window.dialog_open = false;
}

// Of the X events that SDL passes on, only the destruction of the program's window is kept: it
// ends the event wait, which the errors of requests on the destroyed window would not.
int KeepWindowDestruction(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  const unsigned long ours = x_window.load();
  if (ours != 0 && message != nullptr && message->subsystem == SDL_SYSWM_X11 &&
      message->msg.x11.event.type == DestroyNotify &&
      message->msg.x11.event.xdestroywindow.window == ours) {
    window_destroyed.store(true);
    return 1;
  }
  return 0;
}

void OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      CloseWindow();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      ShowAll();
      break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Made larger or smaller from outside: back to the screen's size.
      KeepSize();
      ShowAll();
      break;
    default:
      break;
  }
}

void HandleEvent(const SDL_Event& event) {
  if (TakeWakeEvent(event)) return;
  if (window.window == nullptr) return;
  switch (event.type) {
    case SDL_QUIT: CloseWindow(); break;
    case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
    case SDL_KEYDOWN: OnKeyDown(event.key); break;
    case SDL_KEYUP: OnKeyUp(event.key); break;
    case SDL_TEXTINPUT: OnTextInput(event.text.text); break;
    case SDL_MOUSEMOTION: OnMouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnMouseButton(event.button); break;
    case SDL_MOUSEWHEEL: OnMouseWheel(event.wheel); break;
    default: break;
  }
}

void CreateWindow(const std::string& title, std::optional<std::pair<int, int>> place) {
  const int x = place ? place->first : int(SDL_WINDOWPOS_UNDEFINED);
  const int y = place ? place->second : int(SDL_WINDOWPOS_UNDEFINED);
  window.window = SDL_CreateWindow(Utf8FromLatin1(title).c_str(), x, y, WindowWidth(),
                                   WindowHeight(), SDL_WINDOW_SHOWN);
  if (window.window == nullptr) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program_invocation_short_name,
                 SDL_GetError());
    EndForFailure();
    return;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window.window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x_window.store(info.info.x11.window);
  }
  // The display's refresh rate, when it tells one (within reason; 60 Hz otherwise).
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    const int rate = std::clamp(mode.refresh_rate, 30, 1000);
    window.refresh = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
  }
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
    const bool due = window.window == nullptr || opens_dialog ||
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
  if (window.window == nullptr && !window_gone.load() && (frame || dialog)) {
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
  if (window.window != nullptr) {
    if (title) SDL_SetWindowTitle(window.window, Utf8FromLatin1(*title).c_str());
    if (place) SDL_SetWindowPosition(window.window, place->first, place->second);
    if (frame) ShowFrame(std::move(frame), changed);
    if (dialog) OpenDialog(*dialog);
  }
  if (clipboard) {
    char* text = SDL_GetClipboardText();
    // A compositor gone during the read left the text empty, which is no empty clipboard.
    if (WaylandConnectionLost(window.window)) OnDisplayLost(nullptr);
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
      if (window.window == nullptr && !window_gone.load()) {
        mailbox.changed.wait(lock, [] {
          return mailbox.frame_pending || (mailbox.dialog && mailbox.dialog_answer < 0) ||
                 mailbox.clipboard_requested || mailbox.program_done;
        });
      }
    }
    if (!TakeRequests() || window_gone.load()) return;
    if (window_destroyed.load()) return LoseWindow();
    if (window.window == nullptr) continue;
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
      std::fprintf(stderr, "%s: the window's events stopped: %s\n", program_invocation_short_name,
                   SDL_GetError());
      EndForFailure();
      return;
    }
    do {
      HandleEvent(event);
    } while (!window_gone.load() && !window_destroyed.load() && SDL_PollEvent(&event) != 0);
    if (window_gone.load()) return;
    if (window_destroyed.load()) return LoseWindow();
  }
}

// Whether SDL's video shows windows to somebody: without a display SDL falls back to drivers
// that draw nowhere, which only a user who asks for them by name gets.
bool ShowsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && std::strstr(asked, driver) != nullptr;
}

// SDL draws into windows of the screen's default visual, and knows no pixel format for some
// (depth 30 of deep-colour monitors, 8-bit colour maps): such a window would stay black. A
// 24-bit (else 32-bit) TrueColor visual that the screen offers as well is asked for instead.
// False, with SDL's error set, when the screen has none.
bool ChooseWindowVisual() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.format != SDL_PIXELFORMAT_UNKNOWN &&
      !SDL_ISPIXELFORMAT_INDEXED(mode.format)) {
    return true;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return true;  // SDL's own connection stands; it may still manage
  XVisualInfo wanted{};
  wanted.screen = DefaultScreen(display);
  wanted.c_class = TrueColor;
  int count = 0;
  XVisualInfo* visuals =
      XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &wanted, &count);
  VisualID chosen = 0;
  int chosen_depth = 0;
  for (int i = 0; i < count; ++i) {
    const XVisualInfo& v = visuals[i];
    const bool bytes = (v.red_mask | v.green_mask | v.blue_mask) == 0xFFFFFF &&
                       (v.red_mask == 0xFF0000 || v.red_mask == 0xFF) && v.green_mask == 0xFF00;
    if (bytes && (v.depth == 24 || v.depth == 32) && (chosen == 0 || v.depth < chosen_depth)) {
      chosen = v.visualid;
      chosen_depth = v.depth;
    }
  }
  if (visuals != nullptr) XFree(visuals);
  const int depth = DefaultDepth(display, DefaultScreen(display));
  XCloseDisplay(display);
  if (chosen == 0) {
    SDL_SetError("the screen has %d-bit colour, which the window cannot show, and offers no "
                 "24-bit colour",
                 depth);
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(chosen).c_str());
  return true;
}

// Writing to a pipe that nobody reads (standard error, say) fails instead of ending the
// process. A handler rather than SIG_IGN: programs started from here get the default again.
void OnBrokenPipe(int) {}

[[noreturn]] void ExitProcess(int status) {
  CloseSound();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace
}  // namespace desktop

int RunDesktopProgram(int argc, char** argv, void (*main_routine)()) {
  using namespace desktop;
  (void)argc;
  (void)argv;
  // The clipboard reader has a display connection of its own on the program thread.
  XInitThreads();
  XSetIOErrorHandler(OnDisplayLost);
  // Process-wide: SDL's connection (SDL passes its errors on to it) and the clipboard reader's.
  XSetErrorHandler(OnXError);
  struct sigaction broken_pipe{};
  broken_pipe.sa_handler = OnBrokenPipe;
  broken_pipe.sa_flags = SA_RESTART;
  sigemptyset(&broken_pipe.sa_mask);
  sigaction(SIGPIPE, &broken_pipe, nullptr);

  // On X11 the window is drawn in software, into SDL's own window surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");        // signals end the process as usual
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A click that gives the window the focus is a click for the program too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  InstallBackend(&ProgramThreadBackend());
  // The program starts at once; SDL comes up meanwhile.
  std::thread program = RunMainRoutine(main_routine, NoteProgramDone);

  bool video = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (video && !ShowsWindows()) {
    SDL_SetError("no display (is DISPLAY or WAYLAND_DISPLAY set?)");
    video = false;
  }
  const char* driver = video ? SDL_GetCurrentVideoDriver() : nullptr;
  const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  if (video && !x11) {
    // Elsewhere (Wayland) SDL has no window surface of its own: it keeps one in a texture of
    // its renderer, which the hint above would turn off.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  }
  if (x11) {
    video = ChooseWindowVisual();
    SDL_SetEventFilter(KeepWindowDestruction, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  if (video) EnableWaking();
  {
    std::lock_guard lock(mailbox.mutex);
    mailbox.video_ready = true;
    mailbox.video_x11 = !video || x11;
  }
  mailbox.changed.notify_all();

  if (video) {
    RunStartThreadLoop();
  } else {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program_invocation_short_name,
                 SDL_GetError());
    EndForFailure();
  }

  // The program thread ends at its next runtime operation once the window is gone; a thread
  // that does not within the grace time is not waited for.
  int status = 0;
  bool done = false;
  {
    std::unique_lock lock(mailbox.mutex);
    if (window_gone.load()) {
      done = mailbox.changed.wait_for(lock, kCloseGrace, [] { return mailbox.program_done; });
    } else {
      mailbox.changed.wait(lock, [] { return mailbox.program_done; });
      done = true;
    }
    status = window_lost      ? 1
             : done           ? mailbox.exit_status
             : mailbox.failed ? 1
                              : RequestedEndStatus();
  }
  if (done) {
    program.join();
  } else {
    program.detach();
  }
  ExitProcess(status);
}
