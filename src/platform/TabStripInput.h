// The mouse on the tab strip, delivered to the main window's events in the order they expect,
// with the strip's drag and its context menu. The Win32 strip feeds it the messages; the
// in-memory strip the presses a test makes.
#pragma once

#include "common/Types.h"
#include "platform/MainWindowEvents.h"
#include "platform/Widgets.h"

namespace rilo {

class TTabStripInput {
 public:
  // A left press drags its tab once the pointer has moved this far, in either direction.
  static constexpr int kDragThreshold = 5;

  TTabStripInput(ITabStrip& strip, IMainWindowEvents& events) : strip_(strip), events_(events) {}

  // A press, after the strip's own handling of it (a left press has selected its tab). True:
  // a drag may follow, the strip should hold the mouse until the release.
  bool Press(TMouseButton button, TShiftState shift, TPoint point);

  enum class TMove { NotDragging, Waiting, Accepted, Refused };
  // The pointer moved with the left button held.
  TMove Move(TPoint point);

  // A release: a drag that moved drops first. True: the strip held the mouse and lets it go.
  bool Drop(TMouseButton button, TPoint point);
  // Then the release itself, after the strip's own handling of it.
  void Release(TMouseButton button, TShiftState shift, TPoint point);

  // The mouse was taken away: no drag.
  void CaptureLost() { pending_ = dragging_ = false; }

  // The strip's context menu may show now: not after a right press on a tab, whose menu the
  // press has shown.
  bool TakeContextMenu();

 private:
  ITabStrip& strip_;
  IMainWindowEvents& events_;
  bool pending_ = false, dragging_ = false;
  TPoint start_;
  bool menuFromPress_ = false;
};

}  // namespace rilo
