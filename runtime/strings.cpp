// Text operations, numbers, the random generator and the clock.
#include "runtime/strings.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "runtime/backend.h"
#include "runtime/errors.h"
#include "runtime/program_end.h"

namespace {

// Masking after each step keeps the state to 24 bits, the mod 2^24 of the generator.
constexpr std::uint32_t kRandomMask = 0xFFFFFF;
// The generator's state when a program starts, before any seeding.
constexpr std::uint32_t kRandomStartState = 0x050000;
// Shared by RandomNumber, SeedRandom and ResetRandomState; each run starts it again from
// kRandomStartState.
std::uint32_t g_random_state = kRandomStartState;

// Callers check that n is not negative before converting, so the value never wraps to a huge size.
std::size_t Size(std::int32_t n) { return static_cast<std::size_t>(n); }

}  // namespace

void ResetRandomState() { g_random_state = kRandomStartState; }

RuntimeString Substring(const RuntimeString& text, std::int32_t start, std::int32_t length) {
  EndIfRequested();
  if (start < 1) {
    RaiseError(errors::kIllegalFunctionCall);
    return "";
  }
  if (length <= 0 || Size(start) > text.size()) return "";
  // substr clamps a length past the end. For example, Substring("HELLO", 2, 3) takes substr(1, 3),
  // which is "ELL". A start of 6 on those 5 bytes gives "" through the check above.
  return text.substr(Size(start) - 1, Size(length));
}

RuntimeString Substring(const RuntimeString& text, std::int32_t start) {
  // The largest length means "to the end", because substr clamps it.
  return Substring(text, start, std::numeric_limits<std::int32_t>::max());
}

RuntimeString LeftString(const RuntimeString& text, std::int32_t n) {
  EndIfRequested();
  if (n < 0) {
    RaiseError(errors::kIllegalFunctionCall);
    return "";
  }
  return text.substr(0, Size(n));
}

RuntimeString RightString(const RuntimeString& text, std::int32_t n) {
  EndIfRequested();
  if (n < 0) {
    RaiseError(errors::kIllegalFunctionCall);
    return "";
  }
  // An n of at least the text's size gives the whole text, so the subtraction below never
  // underflows.
  if (Size(n) >= text.size()) return text;
  return text.substr(text.size() - Size(n));
}

std::int32_t FindSubstring(const RuntimeString& text, const RuntimeString& sought) {
  return FindSubstring(1, text, sought);
}

std::int32_t FindSubstring(std::int32_t start, const RuntimeString& text,
                           const RuntimeString& sought) {
  EndIfRequested();
  if (start < 1) {
    RaiseError(errors::kIllegalFunctionCall);
    return 0;
  }
  if (text.empty() || Size(start) > text.size()) return 0;
  // An empty sought matches at start itself. For example, FindSubstring(3, "ABCABC", "BC")
  // searches from index 2, finds index 4 and gives 5.
  if (sought.empty()) return start;
  const std::size_t at = text.find(sought, Size(start) - 1);
  return at == RuntimeString::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

void OverwriteSubstring(RuntimeString& text, std::int32_t position, std::int32_t length,
                        const RuntimeString& replacement) {
  EndIfRequested();
  if (position < 1 || length < 0) {
    RaiseError(errors::kIllegalFunctionCall);
    return;
  }
  if (Size(position) > text.size()) return;
  const std::size_t at = Size(position) - 1;
  std::size_t count = text.size() - at;
  if (Size(length) < count) count = Size(length);
  if (replacement.size() < count) count = replacement.size();
  // The count is the smallest of the bytes left, length and the replacement's size, and that many
  // bytes are replaced by as many, so the text keeps its size. For example, "ABCDE" at position 4
  // with length 5 and replacement "XYZ" gives a count of 2 and the result "ABCXY".
  text.replace(at, count, replacement, 0, count);
}

RuntimeString TrimString(const RuntimeString& text) {
  EndIfRequested();
  const std::size_t first = text.find_first_not_of(' ');
  if (first == RuntimeString::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

RuntimeString TrimString(RuntimeString&& text) {
  EndIfRequested();
  const std::size_t first = text.find_first_not_of(' ');
  if (first == RuntimeString::npos) return "";
  // Erasing the trailing blanks first leaves `first` valid for the leading erase.
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
  return std::move(text);
}

RuntimeString LowerCaseString(const RuntimeString& text) {
  EndIfRequested();
  RuntimeString out = text;
  for (char& c : out) {
    // Only ASCII capitals change; bytes 128 to 255 stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

RuntimeString SpaceString(std::int32_t n) {
  EndIfRequested();
  if (n <= 0) return "";
  return RuntimeString(Size(n), ' ');
}

RuntimeString CharString(std::int32_t code) {
  EndIfRequested();
  if (code < 0 || code > 255) {
    RaiseError(errors::kIllegalFunctionCall);
    return "";
  }
  // Going through unsigned char maps codes 128 to 255 onto the same byte pattern in a char.
  return RuntimeString(1, static_cast<char>(static_cast<unsigned char>(code)));
}

RuntimeString NumberString(std::int64_t n) {
  RuntimeString digits = std::to_string(n);
  // For example, 5 gives " 5" and -5 gives "-5".
  return n >= 0 ? " " + digits : digits;
}

RuntimeString NumberString(double n) {
  // Integral values below 1e15 take the integer path and print all their digits; the shortest form
  // of to_chars could write a value such as 1e14 in exponent form.
  if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 1e15) {
    return NumberString(static_cast<std::int64_t>(n));
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  RuntimeString digits(buffer, result.ptr);
  // to_chars already writes "-" for negative values, so only the others get the leading blank.
  return std::signbit(n) ? digits : " " + digits;
}

double StringToNumber(const RuntimeString& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == RuntimeString::npos) return 0;
  // Collect the longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
  std::string number;
  auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (text[i] == '+' || text[i] == '-') number += text[i++];
  bool any_digit = false;
  while (digit(i)) {
    number += text[i++];
    any_digit = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (digit(i)) {
      number += text[i++];
      any_digit = true;
    }
  }
  // Text with a sign or a point but no digit, such as "-" or ".", gives 0.
  if (!any_digit) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t k = i + 1;
    std::string exponent = "e";
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent += text[k++];
    if (digit(k)) {
      while (digit(k)) exponent += text[k++];
      // D is taken like E and written as "e". The exponent is kept only when digits follow, so
      // "12E" gives 12 and "1.5D3" becomes "1.5e3", which is 1500.
      number += exponent;
    }
  }
  double value = 0;
  const char* begin = number.c_str();
  // from_chars does not accept a leading '+', so it is skipped here.
  if (*begin == '+') ++begin;
  const auto result = std::from_chars(begin, number.c_str() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the nearest representable end.
    const bool negative = number[0] == '-';
    // An out-of-range result with a negative exponent is an underflow. For example, "1e-400" gives
    // 0, while "1e400" gives the largest double.
    const bool tiny = number.find("e-") != std::string::npos;
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  }
  return value;
}

RuntimeString ConcatStrings(const RuntimeString& a, const RuntimeString& b) {
  EndIfRequested();
  return a + b;
}

void AssignString(RuntimeString& target, const RuntimeString& value) {
  EndIfRequested();
  target = value;
}

TruthValue StringsEqual(const RuntimeString& a, const RuntimeString& b) {
  EndIfRequested();
  return Truth(a == b);
}

TruthValue StringsDiffer(const RuntimeString& a, const RuntimeString& b) {
  EndIfRequested();
  return Truth(a != b);
}

TruthValue StringLessThan(const RuntimeString& a, const RuntimeString& b) {
  EndIfRequested();
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);  // unsigned bytes
  if (order != 0) return Truth(order < 0);
  // Equal common bytes are decided by length, so "AB" is less than "ABC".
  return Truth(a.size() < b.size());
}

std::int32_t RoundToInteger(double x) {
  if (std::isnan(x)) return 0;
  double r = std::floor(x);
  const double fraction = x - r;
  // A fraction of exactly one half rounds to even. For 2.5 the floor is 2, which is even, so the
  // result stays 2. For 3.5 the floor is 3, so the result becomes 4. For -2.5 the floor is -3 and
  // fmod gives -1, so the result becomes -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  // Values at or beyond the 32-bit ends are clamped instead of being converted, since that
  // conversion would be undefined.
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

double SquareRoot(double x) {
  if (x < 0) {
    RaiseError(errors::kIllegalFunctionCall);
    return 0;
  }
  return std::sqrt(x);
}

double RaiseToPower(double base, double exponent) {
  const double result = std::pow(base, exponent);
  // A NaN argument passes its NaN through without an error.
  if (std::isnan(result) && !std::isnan(base) && !std::isnan(exponent)) {
    // A negative base with a fractional exponent has no real power.
    RaiseError(errors::kIllegalFunctionCall);
    return 0;
  }
  return result;
}

float RandomNumber() {
  g_random_state = static_cast<std::uint32_t>(
      (std::uint64_t{g_random_state} * 16598013u + 12820163u) & kRandomMask);
  // A 24-bit state is exact in a float, and dividing by 2^24 gives a value from 0 up to, but not
  // including, 1.
  return static_cast<float>(g_random_state) / 16777216.0f;
}

void SeedRandom(double seed) {
  std::uint64_t bits = 0;
  // memcpy reads the double's bit pattern without type punning.
  std::memcpy(&bits, &seed, sizeof bits);
  const std::uint32_t mixed =
      static_cast<std::uint32_t>(((bits >> 32) ^ (bits >> 48)) & 0xFFFF);
  // For example, mixed bits of 0x1234 give a state of 0x1234 followed by the old low byte.
  g_random_state = (mixed << 8) | (g_random_state & 0xFF);
}

float SecondsSinceMidnight() {
  const double seconds = CurrentBackend().TimeOfDay();
  const double ticks = std::floor(seconds * 18.2);
  // For example, 10.0 s gives 182 ticks and returns 10.0, while 0.1 s gives 1.82, floored to 1
  // tick, and returns about 0.0549.
  return static_cast<float>(ticks / 18.2);
}
