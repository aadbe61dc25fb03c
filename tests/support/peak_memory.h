// The process's peak resident memory, for bounds on what an operation takes at its peak that
// hold whatever ran before it in the process.
#pragma once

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

  // Resets the process's peak resident memory (VmHWM) to what it holds now (through
  // /proc/self/clear_refs; throws std::runtime_error when the system does not allow it).
  PeakMemory();
  // How many kilobytes the peak has risen above what the process held at the reset.
  long GrowthKb() const;

 private:
  long start_kb_;
};
