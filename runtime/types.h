// Basic value types shared by the runtime and every program built on it.
#pragma once

#include <cstdint>
#include <string>

// A byte string: a length and the bytes, no terminator, compared byte by byte.
using RuntimeString = std::string;

// Result of every comparison and yes/no query: -1 for true, 0 for false.
using TruthValue = std::int32_t;
inline constexpr TruthValue kTrue = -1;
inline constexpr TruthValue kFalse = 0;
inline constexpr TruthValue Truth(bool b) { return b ? kTrue : kFalse; }

// 32-bit colour: alpha in the top byte, then red, green, blue. Alpha 255 is opaque.
using ArgbColor = std::uint32_t;

// A rectangle of pixels: empty when its width or height is 0.
struct ScreenArea {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Image reference: 0 is the screen, -1 a failed load, any other negative value an off-screen image.
using ImageHandle = std::int32_t;
inline constexpr ImageHandle kScreen = 0;
inline constexpr ImageHandle kNoImage = -1;

// Font reference: 16 is the built-in 8 by 16 font, loaded fonts are 32 and up, -1 a failed load.
using FontHandle = std::int32_t;
inline constexpr FontHandle kBuiltinFont = 16;
inline constexpr FontHandle kNoFont = -1;

// A key event: positive for a press, negative for a release, 0 for none. Character keys by their
// byte, extended keys as 256 times their scan code.
using KeyHitCode = std::int32_t;
namespace keys {
inline constexpr KeyHitCode kBackspace = 8;
inline constexpr KeyHitCode kTab = 9;
inline constexpr KeyHitCode kEnter = 13;
inline constexpr KeyHitCode kEscape = 27;
inline constexpr KeyHitCode kSpace = 32;
inline constexpr KeyHitCode kHome = 18176;
inline constexpr KeyHitCode kUp = 18432;
inline constexpr KeyHitCode kPageUp = 18688;
inline constexpr KeyHitCode kLeft = 19200;
inline constexpr KeyHitCode kRight = 19712;
inline constexpr KeyHitCode kEnd = 20224;
inline constexpr KeyHitCode kDown = 20480;
inline constexpr KeyHitCode kPageDown = 20736;
inline constexpr KeyHitCode kInsert = 20992;
inline constexpr KeyHitCode kDelete = 21248;
inline constexpr KeyHitCode kRightShift = 100303;
inline constexpr KeyHitCode kLeftShift = 100304;
}  // namespace keys
