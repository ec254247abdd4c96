// TColorButton: a push button with a colour swatch. What its paint adds to the system's push
// button, as arithmetic the back end follows and tests can read.
#pragma once

#include "common/Types.h"

namespace rilo {

struct TSwatchPaint {
  TRect Swatch;  // filled with Fill
  TColor Fill = clNone;
  bool Crossed = false;  // a red line from Swatch's top-right to its bottom-left corner
  TPoint LineFrom, LineTo;
};

// The swatch of a colour button with this client rectangle: inset 4, 4, 5, 5; clNone shows
// white crossed out in red.
TSwatchPaint ColorButtonPaint(TRect client, TColor color);

// The swatch of a drop-down colour picker: the same, leaving room for the arrow on the right.
// Arrow is the triangle's bounding box.
TSwatchPaint ColorPickerPaint(TRect client, TColor color, TRect& arrow);

constexpr TColor kCrossColor = 0x0000FF;  // red

}  // namespace rilo
