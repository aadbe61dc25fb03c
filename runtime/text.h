// Text on images: the text cursor, printing and text at a pixel.
//
// Text cells: on an image a row is the current font's height and a column its fixed width (the
// built-in font 8 by 16; a "MONOSPACE" font the advance of "W"). Rows 1 to (height / row
// height) - 1 form the text area that scrolls; the last text row can be located but a line end
// there does not scroll.
#pragma once

#include <cstdint>

#include "runtime/fonts.h"
#include "runtime/images.h"
#include "runtime/types.h"

// The destination's print mode: kPrintFillBackground or kPrintKeepBackground (images.h);
// another value raises error 5.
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
