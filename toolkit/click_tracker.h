// Internal to the toolkit: following a mouse button through one drain of the mouse queue, so
// that a click whose press and release both arrive between two passes of a loop (a very fast
// click, or synthetic input) is not lost. The event loop and the modal boxes use it.
#pragma once

#include <cstdint>

#include "toolkit/quillet.h"

// One mouse button through the events of one drain. A press is a change from up in the event
// before (the one taken last, also when an earlier pass or a dialog took it) to down; a click
// is such a press whose release follows in the same drain. A press seen before the drain began
// has already been handled while held, so its release makes no click.
class ClickTracker {
 public:
  explicit ClickTracker(std::int32_t button)
      : button_(button), down_(MouseButton(button) != 0) {}

  // Called with the current event after each event taken.
  void Take() {
    const bool down = MouseButton(button_) != 0;
    if (down && !down_) {
      pressed_ = true;
      press_x_ = RoundToInteger(MouseX());
      press_y_ = RoundToInteger(MouseY());
    } else if (!down && down_ && pressed_) {
      pressed_ = false;
      clicked_ = true;
      click_x_ = press_x_;
      click_y_ = press_y_;
    }
    down_ = down;
  }

  // The newest click of the drain, at its press's position.
  bool Clicked() const { return clicked_; }
  bool ClickedAt(std::int32_t x, std::int32_t y) const {
    return clicked_ && click_x_ == x && click_y_ == y;
  }
  std::int32_t ClickX() const { return click_x_; }
  std::int32_t ClickY() const { return click_y_; }

 private:
  std::int32_t button_;
  bool down_;
  bool pressed_ = false;
  std::int32_t press_x_ = 0, press_y_ = 0;
  bool clicked_ = false;
  std::int32_t click_x_ = 0, click_y_ = 0;
};
