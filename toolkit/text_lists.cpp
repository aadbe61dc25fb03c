// Text and list routines: joining a list, the text around a marker, a number without its
// blank, and pruning a list in place.
#include "toolkit/quillet.h"

RuntimeString JoinText(const RtArray<RuntimeString>& list, const RuntimeString& delimiter) {
  RuntimeString result;
  const std::int32_t lower = ArrayLowerBound(list);
  if (!list.HasBounds()) return result;  // error 9 has been raised by the bound query
  const std::int32_t upper = ArrayUpperBound(list);
  for (std::int32_t i = lower; i <= upper; ++i) {
    const RuntimeString& element = list(i);
    if (element.empty()) continue;
    if (result.empty()) {
      result = element;
    } else {
      result = ConcatStrings(ConcatStrings(result, delimiter), element);
    }
  }
  return result;
}

RuntimeString TextBefore(const RuntimeString& text, const RuntimeString& marker) {
  const std::int32_t p = FindSubstring(text, marker);
  if (p > 0) return LeftString(text, p - 1);
  return text;
}

RuntimeString TextAfter(const RuntimeString& text, const RuntimeString& marker) {
  const std::int32_t p = FindSubstring(text, marker);
  if (p > 0) return Substring(text, p + static_cast<std::int32_t>(marker.size()));
  return RuntimeString();
}

RuntimeString NumText(std::int32_t n) { return TrimString(NumberString(std::int64_t{n})); }

void PruneList(const RuntimeString& drop, RtArray<RuntimeString>& list) {
  const std::int32_t lower = ArrayLowerBound(list);
  if (!list.HasBounds()) return;  // error 9 has been raised by the bound query
  const std::int32_t upper = ArrayUpperBound(list);

  // The scratch list has the list's bounds; a list without elements gives one without any.
  RtArray<RuntimeString> scratch(lower, lower);
  scratch.Resize(lower, upper);

  std::int32_t count = lower - 1;  // index of the last element kept so far
  for (std::int32_t i = lower; i <= upper; ++i) {
    const RuntimeString& element = list(i);
    if (!element.empty() && StringsDiffer(element, drop)) {
      ++count;
      scratch(count) = element;
    }
  }

  // Every old element goes; the kept ones come back packed from the lower bound.
  if (!list.IsFixed()) list = RtArray<RuntimeString>(lower, lower);
  list.Resize(lower, count);
  for (std::int32_t i = lower; i <= count; ++i) list(i) = scratch(i);
}
