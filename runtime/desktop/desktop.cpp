// The desktop backend: freeglut's window and event loop on the start thread, the program's main
// routine on a program thread.
//
// Every GLUT and GL call stays on the start thread. The program thread leaves its requests
// (a frame to show, a title, a position, an error dialog) in a mailbox that a freeglut timer
// takes every few milliseconds; input goes the other way through the runtime's input queues.
#include "runtime/desktop/desktop.h"

#include <GL/glew.h>
// GLEW first, then GLUT and GLX.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/backend.h"
#include "runtime/desktop/platform.h"
#include "runtime/errors.h"
#include "runtime/input.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTickMilliseconds = 4;
// The window's size when it has to appear before the program has shown anything.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 400;

// ---- State shared by the two threads ----------------------------------------------------------
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;

  // Requests of the program thread, taken by the window thread.
  std::shared_ptr<const Frame> frame;
  bool frame_pending = false;
  std::string title;
  bool title_pending = false;
  std::optional<std::pair<int, int>> place;
  bool dialog_requested = false;
  int dialog_code = 0;
  std::string dialog_text;
  int dialog_answer = -1;  // -1 none yet, 0 No, 1 Yes

  // Events of the window thread.
  std::uint64_t input_count = 0;
  bool window_gone = false;  // closed by the player, or the event loop has ended

  bool program_done = false;
  int exit_status = 0;
};

Shared shared;

void NoteInput() {
  {
    std::lock_guard lock(shared.mutex);
    ++shared.input_count;
  }
  shared.changed.notify_all();
}

// The program is to end: its window is gone or the runtime was asked to end it.
bool Ending() { return shared.window_gone || ProgramEndRequested(); }

// ---- The backend, called on the program thread ---------------------------------------------------
class DesktopBackend final : public Backend {
 public:
  DesktopBackend() : start_(Clock::now()) {}

  void Present(std::shared_ptr<const Frame> frame) override {
    {
      std::lock_guard lock(shared.mutex);
      shared.frame = std::move(frame);
      shared.frame_pending = true;
    }
    shared.changed.notify_all();
  }

  void SetTitle(const std::string& title) override {
    std::lock_guard lock(shared.mutex);
    shared.title = title;
    shared.title_pending = true;
  }

  void PlaceWindow(int x, int y) override {
    std::lock_guard lock(shared.mutex);
    shared.place = std::make_pair(x, y);
  }

  std::string ReadClipboard() override { return ReadClipboardSelection(1.0); }

  void OpenDocument(const std::string& name) override { OpenWithDesktop(name); }

  void PlayTone(double frequency, double seconds) override {
    PlayToneAsync(frequency, seconds);
  }

  // The runtime has written the error's line to the standard error already.
  bool ErrorDialog(int code, const std::string& text) override {
    {
      std::unique_lock lock(shared.mutex);
      if (!Ending()) {
        shared.dialog_code = code;
        shared.dialog_text = text;
        shared.dialog_answer = -1;
        shared.dialog_requested = true;
        shared.changed.notify_all();
        shared.changed.wait(lock, [] { return shared.dialog_answer >= 0 || Ending(); });
        bool yes = shared.dialog_answer == 1;
        shared.dialog_requested = false;
        shared.dialog_answer = -1;
        if (!Ending()) return yes;
      }
    }
    // The window was closed: the program ends as a closed window ends it, not as No does.
    EndProgramNow(RequestedEndStatus());
  }

  void EndRequested() override {
    { std::lock_guard lock(shared.mutex); }
    shared.changed.notify_all();
  }

  double Now() override {
    return std::chrono::duration<double>(Clock::now() - start_).count();
  }

  void Sleep(double seconds) override {
    if (!(seconds > 0)) return;
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(seconds));
    std::unique_lock lock(shared.mutex);
    shared.changed.wait_until(lock, until, [] { return Ending(); });
  }

  double TimeOfDay() override {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds))
            .count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  }

  void WaitForInput(double timeout_seconds) override {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(std::max(0.0, timeout_seconds)));
    std::unique_lock lock(shared.mutex);
    // Input that arrived since the last wait ends this one at once, so none is slept through.
    shared.changed.wait_until(lock, until,
                              [this] { return shared.input_count != seen_input_ || Ending(); });
    seen_input_ = shared.input_count;
  }

 private:
  Clock::time_point start_;
  std::uint64_t seen_input_ = 0;
};

// ---- The window thread ------------------------------------------------------------------------
struct WindowState {
  int id = 0;
  int width = 0;  // the window's size as last reshaped
  int height = 0;
  GLuint texture = 0;
  int texture_width = 0;
  int texture_height = 0;
  std::shared_ptr<const Frame> shown;  // the frame in the texture
  bool dialog_open = false;
  int dialog_code = 0;
  std::string dialog_text;
  // Buttons of the dialog in window pixels: x, y, width, height.
  int yes_box[4] = {0, 0, 0, 0};
  int no_box[4] = {0, 0, 0, 0};
  // The buttons held now, and what the last mouse event fed to the program said.
  bool left = false;
  bool middle = false;
  bool right = false;
  MouseEvent fed;
  int mouse_x = 0;  // window pixels of the last mouse event fed
  int mouse_y = 0;
};

WindowState window;

// The frame's pixel under a window pixel (the frame fills the window, scaled when the window
// has another size).
void ToScreen(int x, int y, float* sx, float* sy) {
  int fw = window.texture_width > 0 ? window.texture_width : window.width;
  int fh = window.texture_height > 0 ? window.texture_height : window.height;
  *sx = window.width > 0 ? static_cast<float>(x) * fw / window.width : static_cast<float>(x);
  *sy = window.height > 0 ? static_cast<float>(y) * fh / window.height : static_cast<float>(y);
}

void FeedMouse(int x, int y, std::int32_t wheel);

void AnswerDialog(bool yes) {
  window.dialog_open = false;
  // A button let go under the dialog is no longer held for the program either.
  if (window.fed.left != window.left || window.fed.right != window.right ||
      window.fed.middle != window.middle) {
    FeedMouse(window.mouse_x, window.mouse_y, 0);
  }
  {
    std::lock_guard lock(shared.mutex);
    shared.dialog_answer = yes ? 1 : 0;
  }
  shared.changed.notify_all();
  glutPostRedisplay();
}

// ---- Keyboard ----
constexpr int kDeleteScanCode = 83;

// The scan code of a special key, 0 for keys the runtime does not know.
int ScanCodeOf(int special) {
  switch (special) {
    case GLUT_KEY_F1: return 59;
    case GLUT_KEY_F2: return 60;
    case GLUT_KEY_F3: return 61;
    case GLUT_KEY_F4: return 62;
    case GLUT_KEY_F5: return 63;
    case GLUT_KEY_F6: return 64;
    case GLUT_KEY_F7: return 65;
    case GLUT_KEY_F8: return 66;
    case GLUT_KEY_F9: return 67;
    case GLUT_KEY_F10: return 68;
    case GLUT_KEY_F11: return 133;
    case GLUT_KEY_F12: return 134;
    case GLUT_KEY_HOME: return 71;
    case GLUT_KEY_UP: return 72;
    case GLUT_KEY_PAGE_UP: return 73;
    case GLUT_KEY_LEFT: return 75;
    case GLUT_KEY_RIGHT: return 77;
    case GLUT_KEY_END: return 79;
    case GLUT_KEY_DOWN: return 80;
    case GLUT_KEY_PAGE_DOWN: return 81;
    case GLUT_KEY_INSERT: return 82;
    case GLUT_KEY_DELETE: return kDeleteScanCode;
    default: return 0;
  }
}

KeyHitCode ShiftCodeOf(int special) {
  if (special == GLUT_KEY_SHIFT_L) return keys::kLeftShift;
  if (special == GLUT_KEY_SHIFT_R) return keys::kRightShift;
  return 0;
}

// The keys whose press reached the program and whose release has not. Only those are
// released for the program: not the key that answered the error dialog, nor one pressed
// before the window had the focus. A character's release can come with another character than
// its press (Shift let go first: 'A' pressed, 'a' released); it releases the held key on the
// same physical key.
std::vector<unsigned char> held_characters;
std::vector<KeyHitCode> held_specials;  // the Shifts and extended keys

unsigned KeycodeOf(unsigned char c) {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return 0;
  KeySym symbol = c;
  switch (c) {
    case 8: symbol = XK_BackSpace; break;
    case 9: symbol = XK_Tab; break;
    case 13: symbol = XK_Return; break;
    case 27: symbol = XK_Escape; break;
    case 127: symbol = XK_Delete; break;
    default:
      if (c >= 1 && c <= 26) symbol = XK_a + (c - 1);  // Ctrl with a letter
      break;
  }
  return XKeysymToKeycode(display, symbol);
}

// The held character that the release of `key` lets go, -1 when none is held.
int ReleasedCharacter(unsigned char key) {
  auto held = std::find(held_characters.begin(), held_characters.end(), key);
  if (held == held_characters.end()) {
    unsigned keycode = KeycodeOf(key);
    held = std::find_if(held_characters.begin(), held_characters.end(),
                        [&](unsigned char h) { return keycode != 0 && KeycodeOf(h) == keycode; });
  }
  if (held == held_characters.end()) return -1;
  unsigned char pressed = *held;
  held_characters.erase(held);
  return pressed;
}

KeyHitCode CharacterCode(unsigned char key) {
  return key == 127 ? keys::kDelete : static_cast<KeyHitCode>(key);
}

// A key let go while another window had the focus sends its release there. Once the keyboard
// holds no key at all and no event is still on its way here, every key held for the program
// is released.
void ReleaseKeysLetGoElsewhere() {
  if (held_characters.empty() && held_specials.empty()) return;
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return;
  char keymap[32];
  XQueryKeymap(display, keymap);
  // Events sent before the answer are queued by now: a release among them comes as usual.
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  if (std::any_of(std::begin(keymap), std::end(keymap), [](char b) { return b != 0; })) return;
  for (unsigned char c : held_characters) FeedKeyRelease(CharacterCode(c));
  for (KeyHitCode code : held_specials) FeedKeyRelease(code);
  held_characters.clear();
  held_specials.clear();
  NoteInput();
}

void DialogKey(unsigned char key) {
  if (key == 13 || key == 'y' || key == 'Y') AnswerDialog(true);
  if (key == 27 || key == 'n' || key == 'N') AnswerDialog(false);
}

void OnKeyDown(unsigned char key, int, int) {
  bool repeat =
      std::find(held_characters.begin(), held_characters.end(), key) != held_characters.end();
  if (window.dialog_open) {
    // A key held since before the dialog that repeats does not answer it.
    if (!repeat) DialogKey(key);
    return;
  }
  if (key == 0) return;
  if (!repeat) held_characters.push_back(key);
  if (key == 127) {
    FeedKeyPress(keys::kDelete, std::string{'\0', static_cast<char>(kDeleteScanCode)});
  } else {
    FeedKeyPress(key, std::string(1, static_cast<char>(key)));
  }
  NoteInput();
}

void OnKeyUp(unsigned char key, int, int) {
  int pressed = ReleasedCharacter(key);
  if (pressed < 0) return;
  FeedKeyRelease(CharacterCode(static_cast<unsigned char>(pressed)));
  NoteInput();
}

void OnSpecialDown(int special, int, int) {
  if (window.dialog_open) return;
  KeyHitCode code = ShiftCodeOf(special);
  std::string typed;
  if (code == 0) {
    int scan = ScanCodeOf(special);
    if (scan == 0) return;
    code = 256 * scan;
    typed = std::string{'\0', static_cast<char>(scan)};
  }
  if (std::find(held_specials.begin(), held_specials.end(), code) == held_specials.end()) {
    held_specials.push_back(code);
  }
  FeedKeyPress(code, typed);
  NoteInput();
}

void OnSpecialUp(int special, int, int) {
  KeyHitCode code = ShiftCodeOf(special);
  if (code == 0) code = 256 * ScanCodeOf(special);
  auto held = std::find(held_specials.begin(), held_specials.end(), code);
  if (code == 0 || held == held_specials.end()) return;
  held_specials.erase(held);
  FeedKeyRelease(code);
  NoteInput();
}

// ---- Mouse ----
void FeedMouse(int x, int y, std::int32_t wheel) {
  MouseEvent event;
  ToScreen(x, y, &event.x, &event.y);
  event.left = window.left;
  event.right = window.right;
  event.middle = window.middle;
  event.wheel = wheel;
  FeedMouseEvent(event);
  window.fed = event;
  window.mouse_x = x;
  window.mouse_y = y;
  NoteInput();
}

bool Inside(const int box[4], int x, int y) {
  return x >= box[0] && x < box[0] + box[2] && y >= box[1] && y < box[1] + box[3];
}

void OnMouseButton(int button, int state, int x, int y) {
  bool down = state == GLUT_DOWN;
  bool* held = button == GLUT_LEFT_BUTTON     ? &window.left
               : button == GLUT_MIDDLE_BUTTON ? &window.middle
               : button == GLUT_RIGHT_BUTTON  ? &window.right
                                              : nullptr;
  // The buttons are followed under the dialog too, so that none seems held after it.
  if (held != nullptr) *held = down;
  if (window.dialog_open) {
    if (button == GLUT_LEFT_BUTTON && !down) {
      if (Inside(window.yes_box, x, y)) AnswerDialog(true);
      else if (Inside(window.no_box, x, y)) AnswerDialog(false);
    }
    return;
  }
  if (held != nullptr) {
    FeedMouse(x, y, 0);
  } else if ((button == 3 || button == 4) && down) {
    FeedMouse(x, y, button == 3 ? -1 : 1);  // a wheel notch away from or towards the user
  }
}

void OnMouseMove(int x, int y) {
  if (window.dialog_open) return;
  FeedMouse(x, y, 0);
}

// ---- Drawing ----
void FillBox(int x, int y, int w, int h, float r, float g, float b) {
  glColor3f(r, g, b);
  glBegin(GL_QUADS);
  glVertex2i(x, y);
  glVertex2i(x + w, y);
  glVertex2i(x + w, y + h);
  glVertex2i(x, y + h);
  glEnd();
}

void DrawText(int x, int baseline, const std::string& text) {
  glColor3f(0, 0, 0);
  glRasterPos2i(x, baseline);
  for (unsigned char c : text) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, c);
}

int TextWidth(const std::string& text) {
  return glutBitmapLength(GLUT_BITMAP_HELVETICA_12,
                          reinterpret_cast<const unsigned char*>(text.c_str()));
}

void DrawButton(const int box[4], const std::string& label) {
  FillBox(box[0], box[1], box[2], box[3], 0.25f, 0.25f, 0.25f);
  FillBox(box[0] + 1, box[1] + 1, box[2] - 2, box[3] - 2, 0.9f, 0.9f, 0.9f);
  DrawText(box[0] + (box[2] - TextWidth(label)) / 2, box[1] + box[3] / 2 + 4, label);
}

// The error dialog, drawn over the last frame in window pixels.
void DrawDialog() {
  std::string heading = "Error " + std::to_string(window.dialog_code);
  std::string line = window.dialog_text;
  std::string question = "Continue?";
  int w = std::max({TextWidth(heading), TextWidth(line), TextWidth(question), 200}) + 40;
  w = std::min(w, std::max(window.width - 8, 120));
  int h = 120;
  int x = std::max(0, (window.width - w) / 2);
  int y = std::max(0, (window.height - h) / 2);
  FillBox(x, y, w, h, 0.1f, 0.1f, 0.1f);
  FillBox(x + 2, y + 2, w - 4, h - 4, 0.85f, 0.85f, 0.85f);
  DrawText(x + 20, y + 24, heading);
  DrawText(x + 20, y + 46, line);
  DrawText(x + 20, y + 68, question);
  int bw = 70;
  int bh = 24;
  int by = y + h - bh - 12;
  int yes[4] = {x + w / 2 - bw - 10, by, bw, bh};
  int no[4] = {x + w / 2 + 10, by, bw, bh};
  std::copy(yes, yes + 4, window.yes_box);
  std::copy(no, no + 4, window.no_box);
  DrawButton(window.yes_box, "Yes");
  DrawButton(window.no_box, "No");
}

void OnDisplay() {
  glViewport(0, 0, window.width, window.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, window.width, window.height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (window.texture != 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, window.texture);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glTexCoord2f(1, 0);
    glVertex2i(window.width, 0);
    glTexCoord2f(1, 1);
    glVertex2i(window.width, window.height);
    glTexCoord2f(0, 1);
    glVertex2i(0, window.height);
    glEnd();
    glDisable(GL_TEXTURE_2D);
  }
  if (window.dialog_open) DrawDialog();
  glutSwapBuffers();
}

// Asks window managers to keep the window at the screen's size.
void FixWindowSize(int width, int height) {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return;
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  XSetWMNormalHints(display, glXGetCurrentDrawable(), &hints);
}

void OnReshape(int width, int height) {
  window.width = width;
  window.height = height;
  // The window has the screen's size: one made larger or smaller from outside goes back.
  if (window.texture_width > 0 &&
      (width != window.texture_width || height != window.texture_height)) {
    glutReshapeWindow(window.texture_width, window.texture_height);
  }
  glutPostRedisplay();
}

// Puts a new frame into the texture; a frame that is the one shown, or that has the same
// generation and size, is not uploaded again.
void ShowFrame(const std::shared_ptr<const Frame>& frame) {
  if (!frame || frame->width <= 0 || frame->height <= 0 ||
      frame->pixels.size() < static_cast<std::size_t>(frame->width) * frame->height) {
    return;
  }
  if (window.shown && (frame == window.shown || (frame->generation == window.shown->generation &&
                                                 frame->width == window.shown->width &&
                                                 frame->height == window.shown->height))) {
    return;
  }
  glBindTexture(GL_TEXTURE_2D, window.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (frame->width != window.texture_width || frame->height != window.texture_height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, frame->width, frame->height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, frame->pixels.data());
    window.texture_width = frame->width;
    window.texture_height = frame->height;
    FixWindowSize(frame->width, frame->height);
    if (window.width != frame->width || window.height != frame->height) {
      glutReshapeWindow(frame->width, frame->height);
    }
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame->width, frame->height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, frame->pixels.data());
  }
  window.shown = frame;
  glutPostRedisplay();
}

void OnTick(int) {
  // After the window has been closed, freeglut may still run a pending timer once.
  if (window.id == 0) return;
  std::shared_ptr<const Frame> frame;
  std::optional<std::string> title;
  std::optional<std::pair<int, int>> place;
  bool done = false;
  bool dialog = false;
  {
    std::lock_guard lock(shared.mutex);
    if (shared.frame_pending) {
      frame = shared.frame;
      shared.frame_pending = false;
    }
    if (shared.title_pending) {
      title = shared.title;
      shared.title_pending = false;
    }
    std::swap(place, shared.place);
    done = shared.program_done;
    if (shared.dialog_requested && shared.dialog_answer < 0 && !window.dialog_open) {
      dialog = true;
      window.dialog_code = shared.dialog_code;
      window.dialog_text = shared.dialog_text;
    }
  }
  if (done) {
    glutLeaveMainLoop();
    return;
  }
  if (title) glutSetWindowTitle(title->c_str());
  if (place) glutPositionWindow(place->first, place->second);
  if (frame) ShowFrame(frame);
  ReleaseKeysLetGoElsewhere();
  if (dialog) {
    window.dialog_open = true;
    glutPostRedisplay();
  }
  glutTimerFunc(kTickMilliseconds, OnTick, 0);
}

void OnClose() {
  RequestProgramEnd(0);
  {
    std::lock_guard lock(shared.mutex);
    shared.window_gone = true;
  }
  window.id = 0;
  window.dialog_open = false;
  shared.changed.notify_all();
}

// Creates the window for the first frame (or at a default size when the program needs it before
// showing anything).
void OpenWindow() {
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  std::string title;
  std::optional<std::pair<int, int>> place;
  {
    std::lock_guard lock(shared.mutex);
    if (shared.frame && shared.frame->width > 0 && shared.frame->height > 0) {
      width = shared.frame->width;
      height = shared.frame->height;
    }
    title = shared.title;
    shared.title_pending = false;
    std::swap(place, shared.place);
  }
  glutInitWindowSize(width, height);
  if (place) glutInitWindowPosition(place->first, place->second);
  window.id = glutCreateWindow(title.c_str());
  window.width = width;
  window.height = height;

  glewInit();
  // Shift+Tab arrives as the keysym ISO_Left_Tab, which types nothing; rebound to a tab it
  // reaches the keyboard callback as 9 with Shift held.
  if (Display* display = glXGetCurrentDisplay(); display != nullptr) {
    const unsigned char tab[] = "\t";
    XRebindKeysym(display, XK_ISO_Left_Tab, nullptr, 0, tab, 1);
    // A held key repeats as further presses without releases between them, so that the key
    // stays down for the program while it repeats.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    // The window names its process, as desktops expect.
    long pid = getpid();
    XChangeProperty(display, glXGetCurrentDrawable(), XInternAtom(display, "_NET_WM_PID", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  }

  glGenTextures(1, &window.texture);
  glBindTexture(GL_TEXTURE_2D, window.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glutDisplayFunc(OnDisplay);
  glutReshapeFunc(OnReshape);
  glutKeyboardFunc(OnKeyDown);
  glutKeyboardUpFunc(OnKeyUp);
  glutSpecialFunc(OnSpecialDown);
  glutSpecialUpFunc(OnSpecialUp);
  glutMouseFunc(OnMouseButton);
  glutMotionFunc(OnMouseMove);
  glutPassiveMotionFunc(OnMouseMove);
  glutCloseFunc(OnClose);
  glutTimerFunc(kTickMilliseconds, OnTick, 0);
}

[[noreturn]] void ExitProcess(int status) {
  CloseSound();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace
}  // namespace desktop

int RunDesktopProgram(int argc, char** argv, void (*main_routine)()) {
  using namespace desktop;
  // The clipboard reader opens its own display connection on the program thread.
  XInitThreads();
  glutInit(&argc, argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);

  static DesktopBackend backend;
  InstallBackend(&backend);
  std::thread program([main_routine] {
    int status = RunMainRoutine(main_routine);
    {
      std::lock_guard lock(shared.mutex);
      shared.program_done = true;
      shared.exit_status = status;
    }
    shared.changed.notify_all();
  });

  // The window appears with the first frame (or for an error dialog before any frame).
  bool open = false;
  {
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [] {
      return shared.frame_pending || shared.dialog_requested || shared.program_done;
    });
    open = !shared.program_done;
  }
  if (open) {
    OpenWindow();
    glutMainLoop();
    {
      std::lock_guard lock(shared.mutex);
      shared.window_gone = true;
    }
    shared.changed.notify_all();
  }
  program.join();
  int status = 0;
  {
    std::lock_guard lock(shared.mutex);
    status = shared.exit_status;
  }
  ExitProcess(status);
}
