// The toolkit's window for the fuzz targets that paint: opened once per process on the fuzz
// backend, with the font table loaded at every height.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/quillet.h"

// Declares the toolkit's state and opens a window of the given size (once per process).
void OpenFuzzWindow(std::int32_t width, std::int32_t height);

// Empties the control array, so that the next AddControl makes control 1.
void ClearControls();

// Gives the screen's bottom-right pixel, which no control of the fuzz targets covers, a colour
// that it has not had in any recent frame. A frame that shows nothing new is not presented, so
// a target that counts presented frames as repaints marks the screen before each step.
void MarkScreen();

// Reads the input byte by byte; 0 once it is used up.
struct ByteReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  bool More() const { return at < size; }
  std::uint8_t Next() { return at < size ? data[at++] : 0; }
};
