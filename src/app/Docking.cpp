#include "app/Docking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/TabHints.h"
#include "platform/Desktop.h"

namespace rilo {

int DisplayScaleFor(int width, int frameWidth) {
  for (int i = 0; i <= 6; ++i) {
    // (1 + i/4) * W is exact in binary, so nearbyint rounds its halves to even.
    const int e = static_cast<int>(std::nearbyint((1.0 + 0.25 * i) * width));
    if (std::abs(e - frameWidth) <= 1) return 100 + 25 * i;
    const int e2 = e - 14 - 4 * i;
    if (std::abs(e2 - frameWidth) <= 1) return 100 + 25 * i;
  }
  return -1;
}

std::optional<TPoint> PlacementFor(int code, const TRect& r, int w, int h, int m) {
  // 64 bits: the margin comes from the settings file and may be anything.
  const std::int64_t left = r.Left, top = r.Top, right = r.Right, bottom = r.Bottom;
  const std::int64_t fromLeft = left + m, fromRight = right - m - w;
  std::int64_t x = 0, y = 0;
  switch (code) {
    case -1:
      x = fromLeft, y = top;
      break;
    case -2:
      x = fromRight, y = top;
      break;
    case -3:
      x = fromLeft, y = bottom - h - m;
      break;
    case -4:
      x = fromRight, y = bottom - h - m;
      break;
    case 1:
      x = fromLeft, y = top - h;
      break;
    case 2:
      x = fromRight, y = top - h;
      break;
    case 3:
      x = fromLeft, y = bottom - m;
      break;
    case 4:
      x = fromRight, y = bottom - m;
      break;
    default:
      return std::nullopt;
  }
  // Where the window system would put the bar anyway, so that a pass can see it is there.
  auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, kMinWindowCoordinate, kMaxWindowCoordinate));
  };
  return TPoint{clamp(x), clamp(y)};
}

std::optional<TPoint> DockedPosition(IDesktop& desktop, WindowHandle w, WindowHandle self,
                                     const TRect& bounds, int code, int margin) {
  // A minimised window has no place on screen to dock at.
  if (desktop.IsIconic(w) || desktop.IsIconic(desktop.GetOwner(w))) return std::nullopt;
  const auto windowRect = desktop.GetWindowRect(w);
  if (!windowRect) return std::nullopt;
  TRect r = WindowFrameRect(desktop, w);
  if (DisplayScaleFor(bounds.Width(), WindowFrameRect(desktop, self).Width()) > 100) {
    r = *windowRect;
  }
  const auto pos = PlacementFor(code, r, bounds.Width(), bounds.Height(), margin);
  // Every pass docks again: a move only when the place has changed.
  if (!pos || *pos == TPoint{bounds.Left, bounds.Top}) return std::nullopt;
  return pos;
}

}  // namespace rilo
