#include "tests/fuzz/toolkit_window.h"

#include "tests/fuzz/fuzz_backend.h"

// The toolkit calls these handlers from its event loop, which the fuzz targets do not run.
void OnButtonClick(std::int32_t&) {}
void OnListSelect(std::int32_t&) {}
void OnPictureClick(std::int32_t&, std::int32_t&, std::int32_t&) {}
void OnPictureFrame(std::int32_t&) {}

void OpenFuzzWindow(std::int32_t width, std::int32_t height) {
  static const bool opened = [&] {
    FuzzBackend::Install();
    DeclareQuillet();
    WindowWidth = width;
    WindowHeight = height;
    WindowTitle = "Fuzz";
    OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");
    FUZZ_CHECK(FuzzBackend::Install().errors.empty(), "opening the window raised error %d",
               FuzzBackend::Install().errors.front());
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
  mark = (mark + 1) & 0x00FFFFFFu;
  const ImageHandle destination = GetDestination();
  SetDestination(kScreen);
  SetPixel(ImageWidth() - 1, ImageHeight() - 1, 0xFF000000u | mark);
  SetDestination(destination);
}
