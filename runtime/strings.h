// Strings and numbers: the runtime's text operations (1-based positions, byte-exact),
// rounding, the random generator and the clock.
//
// Each text operation first ends the program when its window has been closed, so that a
// program busy in a loop of text operations alone ends promptly too.
#pragma once

#include <cstdint>

#include "runtime/types.h"

// The bytes from start (1-based) on, at most length of them; "" when length is 0 or less or
// start lies past the end. A start below 1 raises error 5 and gives "".
RuntimeString Substring(const RuntimeString& text, std::int32_t start, std::int32_t length);
// The bytes from start to the end.
RuntimeString Substring(const RuntimeString& text, std::int32_t start);
// The first / last n bytes (all of the text when it is shorter, "" for n of 0; n below 0 raises 5).
RuntimeString LeftString(const RuntimeString& text, std::int32_t n);
RuntimeString RightString(const RuntimeString& text, std::int32_t n);
// 1-based position of the first occurrence of sought in text, 0 when there is none or text is
// empty; 1 when sought is empty and text is not.
std::int32_t FindSubstring(const RuntimeString& text, const RuntimeString& sought);
// The same, searching from start on; 0 when start lies past the end of text.
std::int32_t FindSubstring(std::int32_t start, const RuntimeString& text, const RuntimeString& sought);
// Replaces up to length bytes at position with the bytes of replacement; never changes the
// length of text; nothing happens when position lies past the end.
void OverwriteSubstring(RuntimeString& text, std::int32_t position, std::int32_t length,
                        const RuntimeString& replacement);
// Removes blanks (byte 32 only) at both ends.
RuntimeString TrimString(const RuntimeString& text);
// The same, trimming a text that is not needed afterwards in place (a large text is not copied).
RuntimeString TrimString(RuntimeString&& text);
// A-Z to a-z; every other byte unchanged.
RuntimeString LowerCaseString(const RuntimeString& text);
// n blanks; "" for n of 0 or less.
RuntimeString SpaceString(std::int32_t n);
// The one byte of code 0 to 255; other codes raise error 5 and give "".
RuntimeString CharString(std::int32_t code);
// Decimal text of n: a leading blank for 0 and up, "-" for negative values.
RuntimeString NumberString(std::int64_t n);
// Decimal text of a floating value in the shortest form that reads back, with the same sign rule.
RuntimeString NumberString(double n);
// The number that the text begins with (after leading blanks), 0 when it begins with none.
double StringToNumber(const RuntimeString& text);
RuntimeString ConcatStrings(const RuntimeString& a, const RuntimeString& b);
void AssignString(RuntimeString& target, const RuntimeString& value);
TruthValue StringsEqual(const RuntimeString& a, const RuntimeString& b);
TruthValue StringsDiffer(const RuntimeString& a, const RuntimeString& b);
// Unsigned byte order, a prefix before its extensions.
TruthValue StringLessThan(const RuntimeString& a, const RuntimeString& b);

// Nearest integer, an exact half to the even neighbour; values outside 32 bits are clamped.
std::int32_t RoundToInteger(double x);
double SquareRoot(double x);  // a negative argument raises error 5 and gives 0
double RaiseToPower(double base, double exponent);

// The generator: a 24-bit state stepped as state = (state * 16598013 + 12820163) mod 2^24;
// the result is the new state / 2^24.
float RandomNumber();
// The new state takes bits 32-47 xor bits 48-63 of the seed's IEEE 754 pattern as its bits
// 8-23 and keeps its own low 8 bits.
void SeedRandom(double seed);
// Puts the generator back to its start state, 0x050000, the state of every program before it
// seeds (a new program run).
void ResetRandomState();
// Local time of day in seconds (from the backend's TimeOfDay), in whole steps of 1/18.2 s
// rounded down, rounded to single precision.
float SecondsSinceMidnight();
