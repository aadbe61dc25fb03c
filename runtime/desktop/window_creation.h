// Bringing up SDL's video and creating the program's window, on the start thread: the video
// driver, the visual the window is drawn in, the window and the display's refresh rate.
#pragma once

#include <SDL2/SDL_video.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace desktop {

struct Video {
  bool up = false;   // SDL's video shows windows to somebody
  bool x11 = false;  // and runs on X11
};

// Sets SDL's hints and starts its video. Without a display SDL would fall back to drivers
// that draw nowhere: only a user who asks for them by name gets them. On X11 the window's
// visual is chosen (SDL draws into windows of the screen's default visual and knows no pixel
// format for some, such as depth 30 or 8-bit colour maps: a 24-bit, else 32-bit, TrueColor
// visual that the screen offers as well is asked for instead) and the window's destruction by
// another client is watched for (WatchWindowDestruction). When the video is not up, SDL's
// error says why.
Video StartVideo();

// The program's window, shown, with a title (Latin-1), at a place on the screen (or wherever
// the desktop puts it) and of a size. nullptr when it cannot be had (SDL's error says why).
SDL_Window* CreateProgramWindow(const std::string& title,
                                std::optional<std::pair<int, int>> place, int width, int height);

// The time between two refreshes of the window's display, when the display tells its rate
// (within reason: 30 to 1000 Hz); 60 Hz otherwise.
std::chrono::steady_clock::duration RefreshPeriod(SDL_Window* window);

}  // namespace desktop
