// The floors of `make bench`'s figures: about the least a program can do the way the desktop
// backend and the windowed game's event loop do it, through SDL2's window surface in software.
// - Start-up: it opens a 1200x680 window, fills it with one colour and shows that frame.
// - Typing: then it runs passes like the event loop's, 60 a second, each taking the window's
//   events and sleeping until the next pass's slot; a key pressed fills the window with the
//   other colour and shows it in that pass. A key waits for the next pass as the game's does,
//   so the game's key-to-letter time is set against this key-to-frame time of the same run.
// It runs until the window is closed, showing the frame again whenever the window is exposed.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 680;
constexpr int kPassesPerSecond = 60;

// The measurer looks for these colours (0x2060A0 first, then each key the other) in the window.
void Fill(SDL_Window* window, SDL_Surface* surface, bool second) {
  SDL_FillRect(surface, nullptr,
               second ? SDL_MapRGB(surface->format, 0xA0, 0x60, 0x20)
                      : SDL_MapRGB(surface->format, 0x20, 0x60, 0xA0));
  SDL_UpdateWindowSurface(window);
}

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
  bool second = false;
  Fill(window, surface, second);

  // Passes on a fixed schedule, as the event loop's frame-rate limit keeps them: a pass that
  // ends before its slot sleeps until it; a pass late by more than two periods starts the
  // schedule afresh.
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / kPassesPerSecond));
  auto next_slot = Clock::now() + period;
  for (bool open = true; open;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) {
        open = false;
      } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        second = !second;
        Fill(window, surface, second);
      } else if (event.type == SDL_WINDOWEVENT &&
                 event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        SDL_UpdateWindowSurface(window);
      }
    }
    const auto now = Clock::now();
    if (now < next_slot) {
      std::this_thread::sleep_until(next_slot);
      next_slot += period;
    } else if (now - next_slot > 2 * period) {
      next_slot = now + period;
    } else {
      next_slot += period;
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
