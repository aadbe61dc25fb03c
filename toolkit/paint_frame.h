// Internal to the painters: a control's box and its edges.
#pragma once

#include "toolkit/quillet.h"

// The inclusive box of a control, in doubles so that X + W cannot overflow.
struct ControlBox {
  double x1, y1, x2, y2;
};

inline ControlBox BoxOf(const Control& c) {
  return {static_cast<double>(c.X), static_cast<double>(c.Y),
          static_cast<double>(c.X) + c.W, static_cast<double>(c.Y) + c.H};
}

// The edges of a control: with the focus a White outline; without it four lines, top and left
// in `top_left`, then right and bottom in `bottom_right`, which therefore win the two far
// corners. Raised controls are light at the top left, sunken ones dark.
inline void DrawControlEdges(const ControlBox& b, std::int32_t focus, ArgbColor top_left,
                             ArgbColor bottom_right) {
  if (focus != 0) {
    DrawLine(b.x1, b.y1, b.x2, b.y2, White, LineShape::kBox);
    return;
  }
  DrawLine(b.x1, b.y1, b.x2, b.y1, top_left);
  DrawLine(b.x1, b.y1, b.x1, b.y2, top_left);
  DrawLine(b.x2, b.y1, b.x2, b.y2, bottom_right);
  DrawLine(b.x1, b.y2, b.x2, b.y2, bottom_right);
}

// The background and edges of a text box or list box: filled, then sunken or focused.
inline void DrawFieldFrame(const Control& c, std::int32_t focus) {
  const ControlBox b = BoxOf(c);
  DrawLine(b.x1, b.y1, b.x2, b.y2, c.BackColor, LineShape::kFilledBox);
  DrawControlEdges(b, focus, Black, White);
}
