/*
 * Turns the strip's mouse input into events in the order they are expected: a left press arms a
 * possible drag, a move past the threshold starts it, and a release drops before it reports the
 * release itself.
 */
#include "platform/TabStripInput.h"

#include <cstdlib>

namespace rilo {

bool TTabStripInput::Press(TMouseButton button, TShiftState shift, TPoint point) {
  // A right press elsewhere than on a tab clears this, so the strip's context menu may follow.
  if (button == TMouseButton::mbRight) menuFromPress_ = strip_.IndexOfTabAt(point) >= 0;
  events_.TabControlMouseDown(button, shift, point);
  if (button != TMouseButton::mbLeft) return false;
  pending_ = true;
  dragging_ = false;
  start_ = point;
  return true;
}

TTabStripInput::TMove TTabStripInput::Move(TPoint point) {
  if (!pending_) return TMove::NotDragging;
  // Example: press at (10,10); a move to (14,13) keeps Waiting, while (15,10) reaches the
  // threshold of 5 and drags until Drop or CaptureLost.
  if (!dragging_ && (std::abs(point.X - start_.X) >= kDragThreshold ||
                     std::abs(point.Y - start_.Y) >= kDragThreshold)) {
    dragging_ = true;
  }
  if (!dragging_) return TMove::Waiting;
  return events_.TabControlDragOver(point) ? TMove::Accepted : TMove::Refused;
}

bool TTabStripInput::Drop(TMouseButton button, TPoint point) {
  if (button != TMouseButton::mbLeft || !pending_) return false;
  const bool moved = dragging_;
  pending_ = dragging_ = false;
  if (moved) events_.TabControlDragDrop(point);
  return true;
}

void TTabStripInput::Release(TMouseButton button, TShiftState shift, TPoint point) {
  events_.TabControlMouseUp(button, shift, point);
}

bool TTabStripInput::TakeContextMenu() {
  const bool taken = menuFromPress_;
  menuFromPress_ = false;
  // True lets the menu show; the flag is consumed either way.
  return !taken;
}

}  // namespace rilo
