/*
 * Classifies a screen point against a window's outer bounds: it finds which edges lie within
 * kResizeBand pixels and turns that into an edge or corner hit-test code.
 */
#include "common/ResizeBand.h"

namespace rilo {
namespace {

struct TEdges {
  bool Left, Right, Top, Bottom;
};

TEdges EdgesAt(TPoint p, const TRect& b) {
  // The strict less-than gives band offsets 0 to 6, so with Left 100 a pointer at X 106 is in the
  // band and one at 107 is out.
  return {p.X - b.Left < kResizeBand, b.Right - p.X < kResizeBand, p.Y - b.Top < kResizeBand,
          b.Bottom - p.Y < kResizeBand};
}

}  // namespace

bool InResizeBand(TPoint pointer, const TRect& bounds) {
  const TEdges e = EdgesAt(pointer, bounds);
  return e.Left || e.Right || e.Top || e.Bottom;
}

int NCHitTestBand(int defaultResult, TPoint pointer, const TRect& bounds) {
  const TEdges e = EdgesAt(pointer, bounds);
  // Corners are tested before single edges, so a point near both the top and the left edge resizes
  // diagonally.
  if (e.Top && e.Left) return kHTTOPLEFT;
  if (e.Top && e.Right) return kHTTOPRIGHT;
  if (e.Bottom && e.Left) return kHTBOTTOMLEFT;
  if (e.Bottom && e.Right) return kHTBOTTOMRIGHT;
  if (e.Top) return kHTTOP;
  if (e.Left) return kHTLEFT;
  if (e.Bottom) return kHTBOTTOM;
  if (e.Right) return kHTRIGHT;
  return defaultResult;
}

}  // namespace rilo
