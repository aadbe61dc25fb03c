/*
 * The constructor resets the peak resident memory through /proc/self/clear_refs and reads VmHWM;
 * GrowthKb reads VmHWM again and subtracts the first reading.
 */
#include "tests/support/peak_memory.h"

#include <fstream>
#include <string>

namespace {

std::optional<long> PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

}  // namespace

PeakMemory::PeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  // start_kb_ stays empty unless the write succeeded, so GrowthKb gives nothing wherever the reset
  // failed.
  if (clear) start_kb_ = PeakKb();
}

std::optional<long> PeakMemory::GrowthKb() const {
  const std::optional<long> now = PeakKb();
  if (!start_kb_ || !now) return std::nullopt;
  return *now - *start_kb_;
}
