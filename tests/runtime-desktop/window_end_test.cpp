// The window's end as the desktop backend decides it: which refused X requests tell that
// another client has destroyed the program's window.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/desktop/faults.h"

// After GoogleTest: X's None would name one of its templates' parameters.
#include <X11/X.h>

namespace {

using desktop::RefusedRequest;
using desktop::TellsWindowDestroyed;
using desktop::WatchedWindow;

// SDL's connection owns the ids 0x04000000 to 0x041FFFFF; the window is one of them.
constexpr unsigned long kBase = 0x04000000;
constexpr unsigned long kMask = 0x001FFFFF;
constexpr unsigned long kWindow = 0x04000005;
constexpr unsigned long kOurOther = 0x04000009;     // another resource of SDL's connection
constexpr unsigned long kOtherClient = 0x00600003;  // a window manager's window, say

TEST(WindowEnd, RefusedRequestsThatTellTheWindowDestroyed) {
  struct Case {
    const char* what;
    int error_code;
    unsigned long resource;
    bool on_start_thread;
    WatchedWindow window;
    bool destroyed;
  };
  const WatchedWindow known{kWindow, false};
  const WatchedWindow creating{0, true};
  const std::vector<Case> cases = {
      {"the window, from the program thread", BadWindow, kWindow, false, known, true},
      {"the window, as a drawable", BadDrawable, kWindow, true, known, true},
      {"the window, another error", BadMatch, kWindow, true, known, false},
      {"another resource of ours once the window is known", BadWindow, kOurOther, true, known,
       false},
      {"a resource of ours while the window is created", BadWindow, kOurOther, true, creating,
       true},
      {"a drawable of ours while the window is created", BadDrawable, kOurOther, true, creating,
       true},
      {"another client's window while ours is created", BadWindow, kOtherClient, true,
       creating, false},
      {"a resource of ours on the program thread while the window is created", BadWindow,
       kOurOther, false, creating, false},
      {"a resource of ours while the window is created, another error", BadValue, kOurOther,
       true, creating, false},
      {"no window yet, none created", BadWindow, 0, true, WatchedWindow{}, false},
  };
  for (const Case& c : cases) {
    RefusedRequest request;
    request.error_code = c.error_code;
    request.resource = c.resource;
    request.on_start_thread = c.on_start_thread;
    request.own_base = kBase;
    request.own_mask = kMask;
    EXPECT_EQ(TellsWindowDestroyed(request, c.window), c.destroyed) << c.what;
  }
}

}  // namespace
