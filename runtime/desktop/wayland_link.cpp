// The window's Wayland connection: SDL hands out its wl_display, which libwayland-client is
// asked about. SDL sends one quit request when reading from the compositor fails; by then the
// connection holds its error, or the compositor's end of the socket is closed (before anything
// has been read from it).
#include "runtime/desktop/wayland_link.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <poll.h>
#include <wayland-client.h>

namespace desktop {

bool WaylandConnectionLost(SDL_Window* window) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND ||
      info.info.wl.display == nullptr) {
    return false;
  }
  wl_display* display = info.info.wl.display;
  if (wl_display_get_error(display) != 0) return true;
  // Asking for no event: poll tells only a hang-up or an error of the socket, at once.
  pollfd socket{wl_display_get_fd(display), 0, 0};
  return poll(&socket, 1, 0) > 0 && (socket.revents & (POLLHUP | POLLERR)) != 0;
}

}  // namespace desktop
