/*
 * Runs a test's script as the main routine of a headless program and gives the script helpers for
 * building expected pictures. StartProgram stores the script in a file-level global, and Main
 * calls it after DeclareQuillet. Only one script can be pending at a time, and it must be stored
 * before the ProgramRun is built. The drawing helpers save the current destination, draw on the
 * given image and then restore it, so the script's own destination is unchanged.
 */
#include "program.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Holds the script for Main, which is handed to ProgramRun as a plain function pointer and so
// cannot capture it.
std::function<void()> g_script;

void Main() {
  // The declarations run first, so the script starts from the toolkit's initial state.
  DeclareQuillet();
  g_script();
}

}  // namespace

std::unique_ptr<headless::ProgramRun> StartProgram(std::function<void()> script) {
  g_script = std::move(script);
  return std::make_unique<headless::ProgramRun>(&Main);
}

std::unique_ptr<headless::ProgramRun> RunProgram(std::function<void()> script) {
  auto run = StartProgram(std::move(script));
  // A run that does not end is only a non-fatal failure, so the run is still returned for
  // inspection.
  EXPECT_TRUE(run->WaitForEnd());
  return run;
}

void OpenTestWindow(std::int32_t width, std::int32_t height) {
  WindowWidth = width;
  WindowHeight = height;
  WindowTitle = "Toolkit test";
  OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");
}

ImageHandle CopyOfScreen() {
  const ImageHandle image = NewImage(ImageWidth(kScreen), ImageHeight(kScreen), 32);
  PutImage(kScreen, image);
  return image;
}

// Both bounds are inclusive, so x1 = 0 and x2 = 3 compares four columns.
int CountMismatches(ImageHandle image, int x1, int y1, int x2, int y2) {
  const ImageSnapshot screen = SnapshotImage(kScreen);
  const ImageSnapshot other = SnapshotImage(image);
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (PixelOf(screen, x, y) != PixelOf(other, x, y)) ++count;
    }
  }
  return count;
}

void DrawExpectedText(ImageHandle image, std::int32_t font_height, double x, double y,
                      const RuntimeString& text, ArgbColor color) {
  // The destination is saved here and restored at the end, so the caller keeps drawing where it
  // was.
  const ImageHandle before = GetDestination();
  SetDestination(image);
  SetPrintMode(kPrintKeepBackground);
  SetFont(FontBySize(font_height));
  SetColors(color);
  PrintStringAt(x, y, text);
  SetDestination(before);
}

void FillExpected(ImageHandle image, double x1, double y1, double x2, double y2,
                  ArgbColor color) {
  const ImageHandle before = GetDestination();
  SetDestination(image);
  DrawLine(x1, y1, x2, y2, color, LineShape::kFilledBox);
  SetDestination(before);
}
