// Fonts: the built-in 8 by 16 font and TrueType fonts.
#pragma once

#include <cstdint>

#include "runtime/types.h"

// Loads a TrueType font at a pixel height. options: "" or "MONOSPACE" (every character takes the
// advance of "W" as its cell). Looks the file up under its name, then in "C:/Windows/Fonts/",
// then among the system's fonts by the family its stem names. Handles from 32 up; -1 when the
// font cannot be loaded.
FontHandle LoadFont(const RuntimeString& file_name, std::int32_t height,
                    const RuntimeString& options = "");
// The destination's font; also puts its text cursor at row 1, column 1. A handle that names no
// font raises 258 and leaves the font as it was.
void SetFont(FontHandle font);
FontHandle CurrentFont();
// Pixel height and cell width of a font (the destination's when not given).
// A handle that names no font raises 258 and gives 0.
std::int32_t FontHeight();
std::int32_t FontHeight(FontHandle font);
std::int32_t FontCellWidth();
std::int32_t FontCellWidth(FontHandle font);

// ---- For the runtime's own program runs and for tests ------------------------------------------
// Frees every image and font and forgets the screen (a new program run in the same process).
void ResetGraphics();
