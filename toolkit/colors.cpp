// Colour codes: the last three decimal digits of a code give red, green and blue, each digit
// times 28, so a level never reaches 255.
#include "toolkit/quillet.h"

ArgbColor ColorFromCode(std::int32_t code) {
  const RuntimeString digits =
      RightString(ConcatStrings("   ", NumberString(std::int64_t{code})), 3);
  std::int32_t level[3];
  for (std::int32_t k = 1; k <= 3; ++k) {
    // A digit gives its value; a blank or the minus sign gives 0.
    const double d = StringToNumber(Substring(digits, k, 1));
    level[k - 1] = RoundToInteger(28.0 * d);
  }
  return 0xFF000000u + static_cast<ArgbColor>(level[0]) * 65536u +
         static_cast<ArgbColor>(level[1]) * 256u + static_cast<ArgbColor>(level[2]);
}
