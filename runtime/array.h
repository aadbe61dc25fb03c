// Bounds-checked arrays with any lower bound, fixed or resizable.
//
// Every access is tested against the bounds. An index outside them raises run-time error 9 and
// the access uses the lowest element instead, so a bad index never reads or writes outside the
// array. An array without bounds yet gives a spare element of its own.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "runtime/errors.h"

enum class ArrayKind { kFixed, kResizable };

template <class T>
class RtArray {
 public:
  // An array that has no bounds yet (only a resizable one can be given bounds later).
  RtArray() = default;
  RtArray(std::int32_t lower, std::int32_t upper, ArrayKind kind = ArrayKind::kResizable)
      : kind_(kind) {
    Allocate(lower, upper);
  }

  bool HasBounds() const { return has_bounds_; }
  bool IsFixed() const { return kind_ == ArrayKind::kFixed; }
  std::int32_t Lower() const { return lower_; }
  std::int32_t Upper() const { return static_cast<std::int32_t>(Last()); }
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

  T& operator()(std::int32_t index) {
    if (items_.empty()) return Spare();
    return items_[Slot(index)];
  }
  const T& operator()(std::int32_t index) const {
    if (items_.empty()) return Spare();
    return items_[Slot(index)];
  }

  // Gives the array new bounds, keeping the elements whose indices remain (new ones are
  // default values). A fixed array raises error 10 and keeps its size.
  void Resize(std::int32_t lower, std::int32_t upper) {
    if (kind_ == ArrayKind::kFixed && has_bounds_) {
      RaiseError(errors::kDuplicateDefinition);
      return;
    }
    if (!has_bounds_) {
      Allocate(lower, upper);
      return;
    }
    std::vector<T> grown = NewItems(lower, upper);
    // Move the elements whose indices both bound pairs hold.
    const std::int64_t first = lower > lower_ ? lower : lower_;
    const std::int64_t last = upper < Last() ? upper : Last();
    for (std::int64_t i = first; i <= last; ++i) {
      grown[static_cast<std::size_t>(i - lower)] =
          std::move(items_[static_cast<std::size_t>(i - lower_)]);
    }
    items_ = std::move(grown);
    lower_ = lower;
  }

 private:
  // The upper bound, computed without overflow (lower - 1 for an array of no elements).
  std::int64_t Last() const {
    return std::int64_t{lower_} + static_cast<std::int64_t>(items_.size()) - 1;
  }

  void Allocate(std::int32_t lower, std::int32_t upper) {
    if (upper < lower) {
      RaiseError(errors::kSubscriptOutOfRange);
      upper = lower;
    }
    items_ = NewItems(lower, upper);
    lower_ = lower;
    has_bounds_ = true;
  }

  // Default elements for the bounds (none when upper lies below lower); storage that cannot
  // be had ends the program.
  static std::vector<T> NewItems(std::int32_t lower, std::int32_t upper) {
    std::vector<T> items;
    try {
      if (upper >= lower) items.resize(static_cast<std::size_t>(std::int64_t{upper} - lower + 1));
    } catch (const std::bad_alloc&) {
      FatalOutOfMemory();
    } catch (const std::length_error&) {
      FatalOutOfMemory();
    }
    return items;
  }

  T& Spare() const {
    RaiseError(errors::kSubscriptOutOfRange);
    spare_ = T{};
    return spare_;
  }

  std::size_t Slot(std::int32_t index) const {
    if (index < lower_ || index > Last()) {
      RaiseError(errors::kSubscriptOutOfRange);
      return 0;
    }
    return static_cast<std::size_t>(std::int64_t{index} - lower_);
  }

  ArrayKind kind_ = ArrayKind::kResizable;
  bool has_bounds_ = false;
  std::int32_t lower_ = 0;
  std::vector<T> items_;
  mutable T spare_{};
};

// The bounds of an array; error 9 (and 0) for an array that has no bounds yet.
template <class T>
std::int32_t ArrayLowerBound(const RtArray<T>& a) {
  if (!a.HasBounds()) {
    RaiseError(errors::kSubscriptOutOfRange);
    return 0;
  }
  return a.Lower();
}

template <class T>
std::int32_t ArrayUpperBound(const RtArray<T>& a) {
  if (!a.HasBounds()) {
    RaiseError(errors::kSubscriptOutOfRange);
    return 0;
  }
  return a.Upper();
}
