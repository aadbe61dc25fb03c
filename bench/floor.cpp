// The floor of the start-up figures in `make bench`: about the least a program can do to show
// a 1200x680 frame the way the desktop backend does it, through SDL2's window surface in
// software. It opens the window, fills it with one colour, shows that one frame and then waits
// until the window is closed, showing the frame again whenever the window is exposed.
#include <SDL.h>

#include <cstdio>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 680;

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Bench floor", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  SDL_Surface* surface = window == nullptr ? nullptr : SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    std::fprintf(stderr, "bench-floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  // The measurer looks for this colour (0x2060A0) in the window.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x20, 0x60, 0xA0));
  SDL_UpdateWindowSurface(window);

  SDL_Event event;
  bool open = true;
  while (open && SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      open = false;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
