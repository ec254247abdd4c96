// Where the bar goes: docked beside the editor window in front, the display scale that decides
// which of its rectangles counts, and the borderless window's resize band.
#pragma once

#include <cstdint>
#include <optional>

#include "common/Types.h"

namespace rilo {

class IDesktop;

// The window system keeps window positions in this range (Windows and Wine clamp there).
inline constexpr std::int32_t kMinWindowCoordinate = -32768, kMaxWindowCoordinate = 32767;

inline constexpr int kHTLEFT = 10, kHTRIGHT = 11, kHTTOP = 12, kHTTOPLEFT = 13, kHTTOPRIGHT = 14,
                     kHTBOTTOM = 15, kHTBOTTOMLEFT = 16, kHTBOTTOMRIGHT = 17;

// The borderless window's resize band: 7 pixels (0–6) inside each edge.
int NCHitTestBand(int defaultResult, TPoint pointer, const TRect& bounds);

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
