// The process's peak resident memory, for bounds on what an operation takes at its peak that
// hold whatever ran before it in the process.
#pragma once

#include <optional>

class PeakMemory {
 public:
  // Whether a bound on the peak holds here: AddressSanitizer's allocator keeps freed blocks
  // resident in its quarantine and pads every block, and both sanitizers keep shadow memory
  // beside the program's; the bounds are the real allocator's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  static constexpr bool kBoundsHold = false;
#else
  static constexpr bool kBoundsHold = true;
#endif
  // Why a test skips its bound where GrowthKb gives nothing.
  static constexpr const char* kNotMeasured =
      "the peak memory cannot be measured here: /proc/self/clear_refs cannot be written (or "
      "/proc/self/status holds no VmHWM)";

  // Resets the process's peak resident memory (VmHWM) to what it holds now, through
  // /proc/self/clear_refs, where the system lets the process write it.
  PeakMemory();
  // How many kilobytes the peak has risen above what the process held at the reset; nothing
  // where the peak could not be reset or read.
  std::optional<long> GrowthKb() const;

 private:
  std::optional<long> start_kb_;
};
