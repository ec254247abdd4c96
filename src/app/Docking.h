// Where the bar goes: docked beside the editor window in front, and the display scale that
// decides which of its rectangles counts.
#pragma once

#include <cstdint>
#include <optional>

#include "common/ResizeBand.h"
#include "common/Types.h"

namespace rilo {

class IDesktop;

// Display scale in percent (100, 125, ... 250) at which a window the program made width pixels
// wide shows with the compositor's frame frameWidth wide; -1 when no step fits.
int DisplayScaleFor(int width, int frameWidth);

// New top-left of a w x h bar docked at placement code (-4..4) of rectangle r with margin m,
// clamped to the window coordinate range; nothing for 0 (fixed position) and for codes outside
// -4..4.
std::optional<TPoint> PlacementFor(int code, const TRect& r, int w, int h, int m);

// Where the bar (window self, now at bounds) moves to dock beside editor window w: nothing
// when it stays (already there, fixed position, or w minimised or gone). Scaled displays dock
// at the window rectangle, others at the compositor's visible frame.
std::optional<TPoint> DockedPosition(IDesktop& desktop, WindowHandle w, WindowHandle self,
                                     const TRect& bounds, int code, int margin);

}  // namespace rilo
