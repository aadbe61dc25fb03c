// The line splitting of the message box, on its own so that it can be driven without a screen.
#pragma once

#include "runtime/runtime.h"

// Width at which a message line is broken, in characters.
inline constexpr std::int32_t kMessageWrapWidth = 58;

// Splits a message into the lines of a message box, the first at index 0.
//
// CR, LF, CR LF and LF CR each end one line. A tab counts as four blanks. A character that
// would make the line longer than 58 characters breaks it at its last blank (the blank is
// dropped and the rest carried on); a line without a blank is broken just before the
// character. An empty message gives one empty line; a trailing line break gives an empty last
// line.
RtArray<RuntimeString> SplitMessageLines(const RuntimeString& message);

// A row of `columns` characters with the text centred: k blanks before it, where k is half of
// what is left after the text and `reserved` more characters (rounded, a half to the even
// neighbour; no blanks when negative), then blanks, all cut to the row. The message box's title
// row reserves 3 characters for its close cell.
RuntimeString CenteredRow(const RuntimeString& text, std::int32_t columns,
                          std::int32_t reserved);
