// Reading the Wayland clipboard on the program thread, as the X11 reader reads X's: the start
// thread, which SDL's video belongs to, never waits for a source.
//
// The read shares SDL's connection to the compositor (the selection is told only to the client
// whose surface has the keyboard focus: a connection of our own would never hear of it), with
// an event queue of its own. When SDL opens the connection, a wl_data_device of our own is made
// on it for the seat, on our queue (see wl_display_connect below); from then on the compositor
// tells the device of each selection, and those events wait in the queue until a read
// dispatches them. A read asks the selection's offer for its text into a pipe and takes it from
// the pipe with poll, on the program thread.
//
// Both threads read the connection's socket: SDL on the start thread (its event wait) and the
// read here. libwayland shares the socket between threads that each prepare to read
// (wl_display_prepare_read_queue), wait for the socket, then read (wl_display_read_events) or
// give up (wl_display_cancel_read): whichever reads puts each event into the queue of the
// object it is for, and a thread that has prepared holds up the others' reads until it reads
// or gives up. Here a
// prepared read therefore waits on the socket too (never on the pipe alone, which would hold up
// SDL's event wait), and for at most a few milliseconds.
#include "runtime/desktop/wayland_clipboard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "runtime/desktop/faults.h"
#include "runtime/desktop/read_limits.h"

namespace desktop {
namespace {

using Clock = ReadLimits::Clock;

constexpr const char* kUtf8Text = "text/plain;charset=utf-8";
constexpr const char* kPlainText = "text/plain";

// One offer of the compositor: the selection, or what a drag brings over the window.
struct Offer {
  wl_data_offer* proxy = nullptr;
  bool utf8 = false;
  bool plain = false;
};

void Forget(Offer*& offer) {
  if (offer == nullptr) return;
  wl_data_offer_destroy(offer->proxy);
  delete offer;
  offer = nullptr;
}

// Our objects on SDL's connection, all on our queue. Made on the start thread, used on the
// program thread alone once they are handed over.
struct Follower {
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_display* wrapper = nullptr;  // the display, its new objects on our queue
  wl_seat* seat = nullptr;
  wl_data_device_manager* manager = nullptr;
  wl_data_device* device = nullptr;
  Offer* selection = nullptr;  // the newest selection told; none when it is empty
  Offer* dragged = nullptr;
};

std::atomic<Follower*> follower{nullptr};

// ---- The compositor's events, dispatched from our queue -------------------------------------------
void OnOfferMimeType(void* data, wl_data_offer*, const char* mime_type) {
  auto* offer = static_cast<Offer*>(data);
  if (std::strcmp(mime_type, kUtf8Text) == 0) offer->utf8 = true;
  if (std::strcmp(mime_type, kPlainText) == 0) offer->plain = true;
}
void OnOfferSourceActions(void*, wl_data_offer*, uint32_t) {}
void OnOfferAction(void*, wl_data_offer*, uint32_t) {}
const wl_data_offer_listener kOfferListener{OnOfferMimeType, OnOfferSourceActions, OnOfferAction};

Offer* OfferOf(wl_data_offer* proxy) {
  return proxy != nullptr ? static_cast<Offer*>(wl_data_offer_get_user_data(proxy)) : nullptr;
}

// A new offer: its mime types follow, then the event that says what it is for.
void OnDataOffer(void*, wl_data_device*, wl_data_offer* proxy) {
  auto* offer = new Offer;
  offer->proxy = proxy;
  wl_data_offer_add_listener(proxy, &kOfferListener, offer);
}
void OnDragEnter(void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                 wl_data_offer* proxy) {
  auto* f = static_cast<Follower*>(data);
  Forget(f->dragged);
  f->dragged = OfferOf(proxy);
}
void OnDragLeave(void* data, wl_data_device*) { Forget(static_cast<Follower*>(data)->dragged); }
void OnDragMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void OnDrop(void*, wl_data_device*) {}
void OnSelection(void* data, wl_data_device*, wl_data_offer* proxy) {
  auto* f = static_cast<Follower*>(data);
  Offer* offer = OfferOf(proxy);
  if (offer != f->selection) Forget(f->selection);
  f->selection = offer;
}
const wl_data_device_listener kDeviceListener{OnDataOffer, OnDragEnter, OnDragLeave,
                                              OnDragMotion, OnDrop,     OnSelection};

// SDL reads the first seat's input: the selection of that seat is the one followed.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t) {
  auto* f = static_cast<Follower*>(data);
  if (f->seat == nullptr && std::strcmp(interface, wl_seat_interface.name) == 0) {
    f->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (f->manager == nullptr &&
             std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
    f->manager = static_cast<wl_data_device_manager*>(
        wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

void OnSynced(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener kSyncListener{OnSynced};

// ---- One read (its limits: read_limits.h) -------------------------------------------------------
// Dispatches what has come to our queue; a failed connection ends the process.
void Dispatch(Follower& f) {
  if (wl_display_dispatch_queue_pending(f.display, f.queue) < 0) EndForLostDisplay();
}

// Sends our requests, then waits up to `wait` for the compositor's events (dispatched from our
// queue) or for the pipe (when there is one). The pipe's poll events.
short Turn(Follower& f, int pipe, std::chrono::milliseconds wait) {
  while (wl_display_prepare_read_queue(f.display, f.queue) != 0) Dispatch(f);
  // A full socket takes the rest when it can; a failed one is told by the read below.
  const bool sending = wl_display_flush(f.display) < 0 && errno == EAGAIN;
  pollfd fds[2] = {
      {wl_display_get_fd(f.display), static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0},
      {pipe, POLLIN, 0}};
  const int ready = poll(fds, pipe >= 0 ? 2 : 1, static_cast<int>(wait.count()));
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    if (wl_display_read_events(f.display) < 0) EndForLostDisplay();
  } else {
    wl_display_cancel_read(f.display);
  }
  Dispatch(f);
  return ready > 0 && pipe >= 0 ? fds[1].revents : 0;
}

// Waits until the compositor has answered everything asked before: every selection set until
// now has been told. False when the read ran out of time or is to stop first.
bool CatchUp(Follower& f, const ReadLimits& time) {
  bool synced = false;
  wl_callback* callback = wl_display_sync(f.wrapper);
  wl_callback_add_listener(callback, &kSyncListener, &synced);
  for (std::chrono::milliseconds wait; !synced && (wait = time.Wait()).count() > 0;) {
    Turn(f, -1, wait);
  }
  wl_callback_destroy(callback);
  return synced;
}

// Takes the text from the pipe until the source closes it; false when the read ran out of time
// or is to stop first, or the pipe fails. Stops at the most text a read takes.
bool TakeText(Follower& f, int pipe, ReadLimits& time, std::string* text) {
  char piece[64 << 10];
  for (;;) {
    const std::size_t room = kMaxClipboardBytes - text->size();
    if (room == 0) return true;
    const ssize_t got = read(pipe, piece, std::min(sizeof piece, room));
    if (got == 0) return true;
    if (got > 0) {
      text->append(piece, static_cast<std::size_t>(got));
      time.Arrived(static_cast<std::size_t>(got));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return false;
    const std::chrono::milliseconds wait = time.Wait();
    if (wait.count() <= 0) return false;
    Turn(f, pipe, wait);
  }
}

// Makes our objects on a new connection. False when the compositor offers no clipboard, or the
// connection fails at once (SDL finds that out on its own).
bool Follow(Follower& f, wl_display* display) {
  f.display = display;
  f.queue = wl_display_create_queue(display);
  f.wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(f.wrapper), f.queue);
  wl_registry* registry = wl_display_get_registry(f.wrapper);
  wl_registry_add_listener(registry, &kRegistryListener, &f);
  // The compositor tells its globals at once (SDL's own start waits for them the same way).
  const bool told = wl_display_roundtrip_queue(display, f.queue) >= 0;
  wl_registry_destroy(registry);
  if (!told || f.seat == nullptr || f.manager == nullptr) return false;
  f.device = wl_data_device_manager_get_data_device(f.manager, f.seat);
  wl_data_device_add_listener(f.device, &kDeviceListener, &f);
  return true;
}

}  // namespace
}  // namespace desktop

// SDL's connection to the compositor, as SDL opens it (on the start thread, while SDL's video
// starts): our data device is made on it before SDL's own. A compositor sends the selection to
// each data device of the client with the keyboard focus, the newest device first, and only
// the offer it made last can be read (weston and wlroots refuse the others): SDL's device, made
// later, gets the first offer, ours the one that can be read. SDL links libwayland-client
// directly, so this definition in the program stands in front of the library's; it calls the
// library's own.
extern "C" wl_display* wl_display_connect(const char* name) {
  using Connect = wl_display* (*)(const char*);
  static const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "wl_display_connect"));
  wl_display* display = connect != nullptr ? connect(name) : nullptr;
  if (display != nullptr && desktop::follower.load() == nullptr) {
    auto* f = new desktop::Follower;  // kept for the process's life
    if (desktop::Follow(*f, display)) desktop::follower.store(f, std::memory_order_release);
  }
  return display;
}

// A connection that SDL gives up (a driver that does not start) is followed no longer.
extern "C" void wl_display_disconnect(wl_display* display) {
  using Disconnect = void (*)(wl_display*);
  static const auto disconnect =
      reinterpret_cast<Disconnect>(dlsym(RTLD_NEXT, "wl_display_disconnect"));
  desktop::Follower* f = desktop::follower.load();
  if (f != nullptr && f->display == display) desktop::follower.store(nullptr);
  if (disconnect != nullptr) disconnect(display);
}

namespace desktop {

std::optional<std::string> ReadWaylandSelection(double timeout_seconds, bool (*stop)()) {
  Follower* f = follower.load(std::memory_order_acquire);
  if (f == nullptr) return std::nullopt;
  ReadLimits time(std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(timeout_seconds)),
                  stop);
  if (!CatchUp(*f, time) || f->selection == nullptr) return "";
  const Offer& offer = *f->selection;
  if (!offer.utf8 && !offer.plain) return "";
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return "";
  wl_data_offer_receive(offer.proxy, offer.utf8 ? kUtf8Text : kPlainText, ends[1]);
  close(ends[1]);  // the request holds a copy of it, which goes to the source
  std::string text;
  const bool taken = TakeText(*f, ends[0], time, &text);
  close(ends[0]);
  if (!taken) return "";
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

}  // namespace desktop
