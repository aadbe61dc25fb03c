// The window's end as the desktop backend decides it: which refused X requests and which
// DestroyNotify events tell that another client has destroyed the program's window, and the
// process's exit status at the end.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/desktop/faults.h"
#include "runtime/desktop/mailbox.h"

// After GoogleTest: X's None would name one of its templates' parameters.
#include <X11/X.h>

namespace {

using desktop::RefusedRequest;
using desktop::TellsWindowDestroyed;
using desktop::WatchedWindow;

// SDL's connection owns the ids 0x04000000 to 0x041FFFFF; the window is one of them.
constexpr unsigned long kBase = 0x04000000;
// With kBase, the mask marks SDL's range, 0x04000000 to kBase | kMask = 0x041FFFFF; kOtherClient,
// 0x00600003, lies outside it and kOurOther inside.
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
    // An id and a flag: known below has the window's id with the flag clear, creating has no id
    // yet with the flag set.
    WatchedWindow window;
    bool destroyed;
  };
  const WatchedWindow known{kWindow, false};
  const WatchedWindow creating{0, true};
  // The cases expect this: once the window's id is known, only BadWindow or BadDrawable naming
  // that id counts, from either thread; while it is created, any BadWindow or BadDrawable on a
  // resource in SDL's range counts, but only when raised on the start thread.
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
  // Each request carries the connection's base and mask, so whether a resource is SDL's is judged
  // from them and not from kBase written into the function.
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

// A notice holds the destroyed id and whether a client sent it; only the server's notice naming
// the known window counts, whatever the window's flag.
TEST(WindowEnd, DestroyNotifiesThatTellTheWindowDestroyed) {
  using desktop::DestroyNotice;
  struct Case {
    const char* what;
    DestroyNotice notice;
    WatchedWindow window;
    bool destroyed;
  };
  const std::vector<Case> cases = {
      {"the server's, about the window while it is shown", {kWindow, false}, {kWindow, true},
       true},
      {"the server's, about the window once it is shown", {kWindow, false}, {kWindow, false},
       true},
      {"a client's, about the window", {kWindow, true}, {kWindow, true}, false},
      {"the server's, about another window of ours", {kOurOther, false}, {kWindow, true}, false},
      {"the server's, before the window is known", {kOurOther, false}, {0, true}, false},
  };
  // The same name as in the test above, chosen here by its DestroyNotice argument.
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::TellsWindowDestroyed(c.notice, c.window), c.destroyed) << c.what;
  }
}

// EndStatus takes the window's end, whether the program finished, the program's status and a
// requested status.
TEST(WindowEnd, TheProcessesExitStatus) {
  using desktop::WindowEnd;
  struct Case {
    const char* what;
    WindowEnd end;
    bool program_done;
    int program_status;
    int requested_status;
    int status;
  };
  // The table expects the program's own status for kOpen, and for kClosed once the program
  // finished, 0 when a closed window's program held up past the grace, 1 for both kFailed cases,
  // and 1 for kDestroyed even after the program ended with 0.
  const std::vector<Case> cases = {
      {"the program ended by itself", WindowEnd::kOpen, true, 0, 0, 0},
      {"the program ended with its own status", WindowEnd::kOpen, true, 3, 0, 3},
      {"closed, the program unwound in time", WindowEnd::kClosed, true, 0, 0, 0},
      {"closed, the program ended with status 1 first", WindowEnd::kClosed, true, 1, 0, 1},
      {"closed, the program held up past the grace", WindowEnd::kClosed, false, 0, 0, 0},
      {"no window, the program unwound in time", WindowEnd::kFailed, true, 1, 1, 1},
      {"no window, the program held up", WindowEnd::kFailed, false, 0, 0, 1},
      {"destroyed, the program unwound with status 0", WindowEnd::kDestroyed, true, 0, 0, 1},
      {"destroyed, the program held up", WindowEnd::kDestroyed, false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::EndStatus(c.end, c.program_done, c.program_status, c.requested_status),
              c.status)
        << c.what;
  }
}

}  // namespace
