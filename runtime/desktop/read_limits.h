// The limits of one read of the clipboard's text, which both readers (X11's and Wayland's)
// keep: the owner has the read's budget to start answering; each time a further 64 KiB has
// arrived, the deadline moves to one budget from then, but never past 10 s from the start of
// the read (nor past the budget, when that is longer); a read takes at most 64 MB of text, and
// the rest of a larger answer is never read. A read may also be asked to stop.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace desktop {

// The most text that a read takes.
constexpr std::size_t kMaxClipboardBytes = 64u << 20;

struct ReadLimits {
  using Clock = std::chrono::steady_clock;
  // A source that keeps sending may go on past the deadline: each time this much more has
  // arrived the deadline moves to one budget from then...
  static constexpr std::size_t kSteadyChunkBytes = 64u << 10;
  // ...but never past this from the start of the read.
  static constexpr std::chrono::seconds kLongestRead{10};
  // How often a read that waits looks whether it is to stop.
  static constexpr std::chrono::milliseconds kStopCheckInterval{10};

  Clock::duration budget;
  Clock::time_point deadline;
  Clock::time_point last_deadline;
  bool (*stop)();
  std::size_t unrewarded = 0;  // bytes that arrived since the deadline last moved

  ReadLimits(Clock::duration answer_budget, bool (*stop_check)())
      : budget(answer_budget),
        deadline(Clock::now() + answer_budget),
        last_deadline(Clock::now() + std::max<Clock::duration>(answer_budget, kLongestRead)),
        stop(stop_check) {}

  // Whether the read is to end now: asked to stop, or out of time.
  bool Over() const { return (stop != nullptr && stop()) || Clock::now() >= deadline; }

  // How long the next wait may be (until the deadline, and no longer than the stop is looked
  // at); none when the read is over.
  std::chrono::milliseconds Wait() const {
    if (stop != nullptr && stop()) return std::chrono::milliseconds(0);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return std::clamp(left, std::chrono::milliseconds(0), kStopCheckInterval);
  }

  // A chunk of `bytes` has arrived.
  void Arrived(std::size_t bytes) {
    unrewarded += bytes;
    if (unrewarded < kSteadyChunkBytes) return;
    unrewarded = 0;
    deadline = std::max(deadline, std::min(Clock::now() + budget, last_deadline));
  }
};

}  // namespace desktop
