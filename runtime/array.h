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
  std::int32_t Upper() const { return lower_ + static_cast<std::int32_t>(items_.size()) - 1; }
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
    std::vector<T> grown;
    try {
      grown.resize(upper >= lower ? static_cast<std::size_t>(upper - lower + 1) : 0);
    } catch (const std::bad_alloc&) {
      FatalOutOfMemory();
    } catch (const std::length_error&) {
      FatalOutOfMemory();
    }
    for (std::int32_t i = lower; i <= upper; ++i) {
      if (i >= lower_ && i <= Upper()) grown[static_cast<std::size_t>(i - lower)] = std::move(items_[static_cast<std::size_t>(i - lower_)]);
    }
    items_ = std::move(grown);
    lower_ = lower;
  }

 private:
  void Allocate(std::int32_t lower, std::int32_t upper) {
    if (upper < lower) {
      RaiseError(errors::kSubscriptOutOfRange);
      upper = lower;
    }
    try {
      items_.assign(static_cast<std::size_t>(std::int64_t{upper} - lower + 1), T{});
    } catch (const std::bad_alloc&) {
      FatalOutOfMemory();
    } catch (const std::length_error&) {
      FatalOutOfMemory();
    }
    lower_ = lower;
    has_bounds_ = true;
  }

  T& Spare() const {
    RaiseError(errors::kSubscriptOutOfRange);
    spare_ = T{};
    return spare_;
  }

  std::size_t Slot(std::int32_t index) const {
    if (index < lower_ || index > Upper()) {
      RaiseError(errors::kSubscriptOutOfRange);
      return 0;
    }
    return static_cast<std::size_t>(index - lower_);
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
