// SDL's video and the program's window: the driver, the visual, the window's creation.
#include "runtime/desktop/window_creation.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/desktop/faults.h"
#include "runtime/desktop/sdl_keys.h"

namespace desktop {
namespace {

// Whether SDL's video shows windows to somebody.
bool ShowsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && std::strstr(asked, driver) != nullptr;
}

// Asks SDL for a visual it can draw into when the screen's default one is not. False, with
// SDL's error set, when the screen has none.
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

// Sets the gravity in the window's WM_NORMAL_HINTS, keeping SDL's other hints.
void SetWindowGravity(Display* display, Window w, int gravity) {
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  if (XGetWMNormalHints(display, w, hints, &supplied) != 0) {
    hints->flags |= PWinGravity;
    hints->win_gravity = gravity;
    XSetWMNormalHints(display, w, hints);
  }
  XFree(hints);
}

}  // namespace

Video StartVideo() {
  // On X11 the window is drawn in software, into SDL's own window surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals end the process as usual
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A click that gives the window the focus is a click for the program too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  Video video;
  video.up = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (video.up && !ShowsWindows()) {
    SDL_SetError("no display (is DISPLAY or WAYLAND_DISPLAY set?)");
    video.up = false;
  }
  const char* driver = video.up ? SDL_GetCurrentVideoDriver() : nullptr;
  video.x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  if (video.up && !video.x11) {
    // Elsewhere (Wayland) SDL has no window surface of its own: it keeps one in a texture of
    // its renderer, which the hint above would turn off.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  }
  if (video.x11) {
    video.up = ChooseWindowVisual();
    WatchWindowDestruction();
  }
  return video;
}

SDL_Window* CreateProgramWindow(const std::string& title,
                                std::optional<std::pair<int, int>> place, int width,
                                int height) {
  const int x = place ? place->first : int(SDL_WINDOWPOS_UNDEFINED);
  const int y = place ? place->second : int(SDL_WINDOWPOS_UNDEFINED);
  // Another client may destroy the window at any moment, SDL's own requests on it under way.
  // It is made hidden, then shown, so that its X window is known by the time SDL waits for its
  // map (NoteWindowMade).
  NoteWindowCreation();
  SDL_Window* window =
      SDL_CreateWindow(Utf8FromLatin1(title).c_str(), x, y, width, height, SDL_WINDOW_HIDDEN);
  NoteWindowMade(window);
  // A reparenting window manager puts a new window's frame where X's default gravity
  // (north-west) says: its outer corner at the place asked for, the inside below the title bar.
  // SDL_SetWindowPosition puts the inside there (it takes the frame off once it knows it), so a
  // window placed on X is mapped with static gravity (the inside at the place), then given the
  // default back, which SDL's later moves assume.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool placed_on_x = window != nullptr && place &&
                           SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
                           info.subsystem == SDL_SYSWM_X11;
  if (placed_on_x) SetWindowGravity(info.info.x11.display, info.info.x11.window, StaticGravity);
  if (window != nullptr) SDL_ShowWindow(window);  // returns once the window is mapped, so placed
  if (placed_on_x) {
    SetWindowGravity(info.info.x11.display, info.info.x11.window, NorthWestGravity);
  }
  NoteWindowCreated();
  return window;
}

std::chrono::steady_clock::duration RefreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  int rate = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = std::clamp(mode.refresh_rate, 30, 1000);
  }
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
             std::chrono::seconds(1)) /
         rate;
}

}  // namespace desktop
