// The process's peak resident memory, for bounds on what an operation takes at its peak that
// hold whatever ran before it in the process.
#pragma once

class PeakMemory {
 public:
  // Resets the process's peak resident memory (VmHWM) to what it holds now (through
  // /proc/self/clear_refs; throws std::runtime_error when the system does not allow it).
  PeakMemory();
  // How many kilobytes the peak has risen above what the process held at the reset.
  long GrowthKb() const;

 private:
  long start_kb_;
};
