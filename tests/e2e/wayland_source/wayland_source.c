/* A Wayland clipboard source for the end-to-end tests: sets the seat's selection (text/plain,
 * UTF-8) and answers each request for it in its own way, one request at a time:
 *
 *   wayland-source TEXT DELAY_MS [CHUNK_BYTES INTERVAL_MS TOTAL_BYTES]
 *
 * waits DELAY_MS after the request, writes TEXT, then (when CHUNK_BYTES is given) chunks of
 * CHUNK_BYTES letters, each INTERVAL_MS after the one before, until TOTAL_BYTES have been
 * written in all (-1: for ever), then closes the pipe. Writes block: a reader that does not
 * read holds the source up.
 *
 * Prints "selection" once the compositor has the selection, "requested" at each request for text,
 * "wrote N" after each write (N bytes of the answer written so far), then "done N" when the
 * answer is complete or "closed N" when the reader closed the pipe first. Ends when the
 * compositor cancels the selection or goes away.
 *
 * Weston checks a selection's serial only against the selection set before it: the tests' own
 * compositor has had none, so the source needs neither a surface nor the keyboard focus. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

/* Weston keeps a copy of each selection, which it reads at once in the first type offered:
 * that type is this one, answered with nothing, so that the copy takes none of the answers. */
#define COPY_TYPE "application/x-zintra-test-copy"

struct source {
  struct wl_seat *seat;
  struct wl_data_device_manager *manager;
  const char *text;
  long delay_ms;
  long chunk_bytes;
  long interval_ms;
  long long total_bytes;
};

static void sleep_ms(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

/* Writes all of `size` bytes; the bytes written before the pipe failed are added to *written.
 * Zero when the reader closed the pipe. */
static int write_all(int fd, const char *data, size_t size, long long *written) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    *written += n;
    data += n;
    size -= (size_t)n;
  }
  printf("wrote %lld\n", *written);
  fflush(stdout);
  return 1;
}

static void answer(struct source *s, int fd) {
  long long written = 0;
  int open = 1;
  int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  printf("requested\n");
  fflush(stdout);
  sleep_ms(s->delay_ms);
  if (s->text[0] != '\0') open = write_all(fd, s->text, strlen(s->text), &written);
  if (s->chunk_bytes > 0 && open) {
    char *chunk = malloc((size_t)s->chunk_bytes);
    for (long i = 0; i < s->chunk_bytes; ++i) chunk[i] = (char)('a' + i % 26);
    while (open && (s->total_bytes < 0 || written < s->total_bytes)) {
      long long size = s->chunk_bytes;
      if (s->total_bytes >= 0 && s->total_bytes - written < size) size = s->total_bytes - written;
      open = write_all(fd, chunk, (size_t)size, &written);
      if (open && s->interval_ms > 0) sleep_ms(s->interval_ms);
    }
    free(chunk);
  }
  printf("%s %lld\n", open ? "done" : "closed", written);
  fflush(stdout);
  close(fd);
}

static void on_target(void *data, struct wl_data_source *source, const char *mime_type) {
  (void)data, (void)source, (void)mime_type;
}

static void on_send(void *data, struct wl_data_source *source, const char *mime_type, int fd) {
  (void)source;
  if (strcmp(mime_type, COPY_TYPE) == 0) {
    close(fd);
  } else {
    answer(data, fd);
  }
}

static void on_cancelled(void *data, struct wl_data_source *source) {
  (void)data, (void)source;
  printf("cancelled\n");
  fflush(stdout);
  exit(0);
}

static void on_drop_performed(void *data, struct wl_data_source *source) {
  (void)data, (void)source;
}

static void on_finished(void *data, struct wl_data_source *source) {
  (void)data, (void)source;
}

static void on_action(void *data, struct wl_data_source *source, uint32_t action) {
  (void)data, (void)source, (void)action;
}

static const struct wl_data_source_listener source_listener = {
    on_target, on_send, on_cancelled, on_drop_performed, on_finished, on_action};

static void on_global(void *data, struct wl_registry *registry, uint32_t name,
                      const char *interface, uint32_t version) {
  struct source *s = data;
  (void)version;
  if (s->seat == NULL && strcmp(interface, wl_seat_interface.name) == 0) {
    s->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  } else if (s->manager == NULL && strcmp(interface, wl_data_device_manager_interface.name) == 0) {
    s->manager = wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1);
  }
}

static void on_global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

int main(int argc, char **argv) {
  if (argc != 3 && argc != 6) {
    fprintf(stderr, "usage: %s TEXT DELAY_MS [CHUNK_BYTES INTERVAL_MS TOTAL_BYTES]\n", argv[0]);
    return 2;
  }
  struct source s = {NULL, NULL, argv[1], atol(argv[2]), 0, 0, 0};
  if (argc == 6) {
    s.chunk_bytes = atol(argv[3]);
    s.interval_ms = atol(argv[4]);
    s.total_bytes = atoll(argv[5]);
  }
  signal(SIGPIPE, SIG_IGN); /* a reader that closes the pipe makes write fail */
  struct wl_display *display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &s);
  wl_display_roundtrip(display);
  if (s.seat == NULL || s.manager == NULL) {
    fprintf(stderr, "the compositor offers no seat or no clipboard\n");
    return 1;
  }
  struct wl_data_source *source = wl_data_device_manager_create_data_source(s.manager);
  wl_data_source_add_listener(source, &source_listener, &s);
  wl_data_source_offer(source, COPY_TYPE);
  wl_data_source_offer(source, "text/plain;charset=utf-8");
  wl_data_source_offer(source, "text/plain");
  struct wl_data_device *device = wl_data_device_manager_get_data_device(s.manager, s.seat);
  wl_data_device_set_selection(device, source, 0);
  wl_display_roundtrip(display);
  printf("selection\n");
  fflush(stdout);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
