// The window's connection to a Wayland compositor, as SDL holds it, seen from the start thread.
#pragma once

struct SDL_Window;

namespace desktop {

// Whether the compositor of a window on Wayland has gone: its connection failed, or the
// compositor closed its end. SDL tells a lost connection only as a request to quit, like a
// player's close; this tells the two apart. False for a window elsewhere (X11) or none.
// Never blocks; on the start thread, which SDL's video belongs to.
bool WaylandConnectionLost(SDL_Window* window);

}  // namespace desktop
