// A small program on the desktop runtime for the end-to-end tests: it draws a known picture and
// reports on standard output every key hit, typed key and mouse event; typed letters run
// commands (clipboard, sound, opener, error dialog, presentation, waits).
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/desktop/desktop.h"
#include "runtime/runtime.h"

namespace {

constexpr ArgbColor kRed = 0xFFFF0000;
constexpr ArgbColor kBlue = 0xFF0000FF;
constexpr ArgbColor kGreen = 0xFF00FF00;
constexpr ArgbColor kWhite = 0xFFFFFFFF;
constexpr ArgbColor kCyan = 0xFF00FFFF;

// The document the opener is asked for: blanks, quotes and shell syntax in one name.
constexpr const char* kDocumentName = "it's a $(touch pwned); `touch pwned2` & doc.txt";

void Report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// FNV-1a, to report a long text in a few characters.
std::string Checksum(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

void DrawPicture(int width, int height) {
  DrawLine(0, 0, width / 2 - 1, height - 1, kRed, LineShape::kFilledBox);
  DrawLine(width / 2, 0, width - 1, height - 1, kBlue, LineShape::kFilledBox);
  DrawLine(10, 10, 29, 29, kGreen, LineShape::kFilledBox);
}

void RunCommand(char command) {
  switch (command) {
    case 'c': {
      std::string text = ReadClipboardText();
      Report("clipboard " + std::to_string(text.size()) + " " + Checksum(text) + " " +
             Hex(text.substr(0, 16)));
      break;
    }
    case 'b':
      Beep();
      Report("beeped");
      break;
    case 's':  // a tone at half the sample rate: every sample is zero, nothing is heard
      PlayTone(22050, 1);
      Report("silent");
      break;
    case 'o':
      StartShellCommand("\"" + std::string(kDocumentName) + "\"");
      Report("opened");
      break;
    case 'e':
    case 'E':  // typed with Shift held
      Report("raising");
      RaiseError(errors::kFileNotFound);
      Report("after-error");
      break;
    case 'm':
      Report("exhausting");
      RaiseError(errors::kOutOfMemory);  // ends the program
      break;
    case 'd':  // from now on the window shows only what DisplayFrame presents
      DrawLine(10, 10, 29, 29, kWhite, LineShape::kFilledBox);
      DisplayFrame();
      Report("displayed");
      break;
    case 'u':
      DrawLine(10, 10, 29, 29, kCyan, LineShape::kFilledBox);
      Report("drawn");
      break;
    case 'D':
      DisplayFrame();
      Report("displayed");
      break;
    case 'w':
      SetScreen(NewImage(400, 300, 32));
      DrawPicture(400, 300);
      Report("resized");
      break;
    case 'l':
      Report("delaying");
      Delay(60);
      Report("delayed");
      break;
    case 'k':
      Report("waiting");
      ClearKeyBuffers();
      WaitForKey();
      Report("waited");
      break;
    case 'x':
      Report("ending");
      EndProgram();
    default:
      break;
  }
}

void Probe() {
  SetWindowTitle("Zintra probe");
  SetScreen(NewImage(320, 200, 32));
  PlaceWindow(40, 30);
  DrawPicture(320, 200);
  Report("ready");
  for (;;) {
    while (NextMouseEvent() != 0) {
      Report("mouse " + std::to_string(static_cast<int>(MouseX())) + " " +
             std::to_string(static_cast<int>(MouseY())) + " " + std::to_string(MouseButton(1)) +
             " " + std::to_string(MouseButton(2)) + " " + std::to_string(MouseWheel()));
    }
    if (KeyHitCode hit = NextKeyHit(); hit != 0) {
      TruthValue shift = Truth(KeyIsDown(keys::kLeftShift) != 0 || KeyIsDown(keys::kRightShift) != 0);
      Report("key " + std::to_string(hit) + " " + std::to_string(shift));
    }
    if (RuntimeString typed = ReadKey(); !typed.empty()) {
      Report("typed " + Hex(typed));
      if (typed.size() == 1) RunCommand(typed[0]);
    }
    LimitFrameRate(200);
  }
}

}  // namespace

int main(int argc, char** argv) { return RunDesktopProgram(argc, argv, Probe); }
