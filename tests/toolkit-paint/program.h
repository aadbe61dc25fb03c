// Helpers for running toolkit code as a program on the headless harness.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/headless/headless.h"
#include "tests/support/pixels.h"
#include "toolkit/quillet.h"

// Runs `script` as the program's main routine, after the toolkit's declarations, and waits
// for the program to end (a test failure when it does not end). Everything the script records
// may be read once this returns.
std::unique_ptr<headless::ProgramRun> RunProgram(std::function<void()> script);

// Starts `script` the same way but returns at once (for tests that script input).
std::unique_ptr<headless::ProgramRun> StartProgram(std::function<void()> script);

// Sets the window settings and opens the toolkit's window with the test font.
void OpenTestWindow(std::int32_t width = 400, std::int32_t height = 300);

// On the program thread: a copy of the screen to draw an expected picture on.
ImageHandle CopyOfScreen();
// On the program thread: the pixels of the inclusive rectangle that differ between the screen
// and the image.
int CountMismatches(ImageHandle image, int x1, int y1, int x2, int y2);
// On the program thread: expected text drawn onto an image as the painters draw it (glyph
// pixels only) in the font of that height.
void DrawExpectedText(ImageHandle image, std::int32_t font_height, double x, double y,
                      const RuntimeString& text, ArgbColor color);
// On the program thread: an inclusive filled box on an image.
void FillExpected(ImageHandle image, double x1, double y1, double x2, double y2, ArgbColor color);
