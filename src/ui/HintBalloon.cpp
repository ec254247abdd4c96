#include "ui/HintBalloon.h"

#include <algorithm>

namespace rilo {

THintParts SplitHint(const std::string& hint) {
  THintParts parts;
  const auto first = hint.find('|');
  parts.Title = hint.substr(0, first);
  if (first == std::string::npos) return parts;
  const std::string rest = hint.substr(first + 1);
  const auto second = rest.find('|');
  parts.Text = rest.substr(0, second);
  if (second == std::string::npos) return parts;
  const std::string index = rest.substr(second + 1);
  // Decimal digits only, and few enough to fit: anything else selects no picture.
  if (index.empty() || index.size() > 9 ||
      !std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return parts;
  }
  parts.ImageIndex = std::stoi(index);
  return parts;
}

TPoint BalloonPlace(TPoint pointer, TPoint size, const TRect& workArea) {
  // Clear of the pointer's arrow below it; right beside it above.
  constexpr int kBelow = 20, kAbove = 4, kRight = 4;
  int x = pointer.X + kRight;
  int y = pointer.Y + kBelow;
  if (y + size.Y > workArea.Bottom) y = pointer.Y - kAbove - size.Y;
  if (x + size.X > workArea.Right) x = workArea.Right - size.X;
  x = std::max(x, workArea.Left);
  y = std::max(y, workArea.Top);
  return {x, y};
}

}  // namespace rilo
