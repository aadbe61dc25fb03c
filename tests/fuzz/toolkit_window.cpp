/*
 * Opens the shared fuzz window once, resets the controls for each input, and changes one screen
 * pixel before each key so that its repaint is presented.
 */
#include "tests/fuzz/toolkit_window.h"

#include "tests/fuzz/fuzz_support.h"

void OpenFuzzWindow(std::int32_t width, std::int32_t height) {
  // The static initializer runs only on the first call, so sizes passed on later calls are
  // ignored.
  static const bool opened = [&] {
    FuzzBackend();
    DeclareQuillet();
    WindowWidth = width;
    WindowHeight = height;
    WindowTitle = "Fuzz";
    OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");
    FUZZ_CHECK(FuzzBackend().errors.empty(), "opening the window raised error %d",
               FuzzBackend().errors.front());
    return true;
  }();
  (void)opened;
}

void ClearControls() {
  Controls = RtArray<Control>(0, 0);
  ControlCount = 0;
  FocusIndex = 0;
}

void MarkScreen() {
  static ArgbColor mark = 0;
  // Keeps only the low 24 colour bits, wrapping to 0 after 0xFFFFFF; the pixel is given full alpha
  // below.
  mark = (mark + 1) & 0x00FFFFFFu;
  const ImageHandle destination = GetDestination();
  SetDestination(kScreen);
  SetPixel(ImageWidth() - 1, ImageHeight() - 1, 0xFF000000u | mark);
  SetDestination(destination);
}
