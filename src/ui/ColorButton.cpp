/*
 * Turns a button's client rectangle and colour into the geometry that painting follows: the
 * swatch, the cross line and the drop-down arrow.
 */
#include "ui/ColorButton.h"

namespace rilo {

TSwatchPaint ColorButtonPaint(TRect client, TColor color) {
  TSwatchPaint p;
  p.Swatch = {client.Left + 4, client.Top + 4, client.Right - 5, client.Bottom - 5};
  p.Crossed = color == clNone;
  p.Fill = p.Crossed ? TColor{0xFFFFFF} : color;
  p.LineFrom = {p.Swatch.Right, p.Swatch.Top};
  p.LineTo = {p.Swatch.Left, p.Swatch.Bottom};
  return p;
}

TSwatchPaint ColorPickerPaint(TRect client, TColor color, TRect& arrow) {
  constexpr int kArrowWidth = 7;
  TRect body = client;
  // Reserves 11 pixels: client {0,0,100,24} gives body right 89 and swatch {4,4,84,19}, and with
  // middle 12 the arrow is {89,10,96,14}.
  body.Right -= kArrowWidth + 4;
  TSwatchPaint p = ColorButtonPaint(body, color);
  // clDefault is "automatic": the system's text colour.
  if (color == clDefault) p.Fill = clWindowText;
  const int middle = (client.Top + client.Bottom) / 2;
  arrow = {body.Right, middle - 2, body.Right + kArrowWidth, middle + 2};
  return p;
}

}  // namespace rilo
