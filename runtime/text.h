// Fonts and text.
//
// Text cells: on an image a row is the current font's height and a column its fixed width (the
// built-in font 8 by 16; a "MONOSPACE" font the advance of "W"). Rows 1 to (height / row
// height) - 1 form the text area that scrolls; the last text row can be located but a line end
// there does not scroll.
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

inline constexpr std::int32_t kPrintFillBackground = 1;  // each cell filled with the background
inline constexpr std::int32_t kPrintKeepBackground = 2;  // only the glyph pixels are drawn
void SetPrintMode(std::int32_t mode);

// Moves the destination's text cursor; a cell outside the text area (the last row included)
// raises error 5.
void LocateCursor(std::int32_t row, std::int32_t column);
// After text that ends exactly at the right edge the cursor stays on its row, one column past
// the last (the next character or line end moves it on).
std::int32_t CursorRow();
std::int32_t CursorColumn();
// Before printing text that does not start at column 1: when it would pass the right edge, the
// cursor first moves to column 1 of the next row (scrolling when needed).
void WrapBeforePrint(const RuntimeString& text);
// Prints at the text cursor in the destination's font, colours and print mode. A character that
// would pass the right edge moves to the next row; a line end moves the cursor to column 1 of
// the next row and scrolls the text area when on its last row. Bytes 7, 9, 10, 11, 12, 13 and 28
// to 31 act as control bytes instead of being drawn.
void PrintText(const RuntimeString& text, bool line_end);
// One line with its top-left corner at pixel (x, y), rounded halves to even; no wrapping; the
// cursor does not move.
void PrintStringAt(double x, double y, const RuntimeString& text);
// Pixel width of the text in the destination's font; 0 for "".
std::int32_t PrintWidth(const RuntimeString& text);
