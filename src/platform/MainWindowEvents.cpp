/*
 * Passes each main-window event on to the attached target through Run. Run gives the call to the
 * guard when one is set, and otherwise calls it directly. Handlers that answer start from a
 * fallback value, which the lambda overwrites only when the target returns normally. So when the
 * guard absorbs an error, the caller gets the fallback instead: the close is refused, the end of
 * the session is allowed, the default hit-test result stands, and the drag is refused. Before
 * Attach, target_ is the do-nothing member, so every call still lands somewhere.
 */
#include "platform/MainWindowEvents.h"

namespace rilo {

// The guard receives the whole call and decides how to run it. With no guard set, an exception
// from the target reaches the window's caller unchanged.
void TGuardedMainWindowEvents::Run(const std::function<void()>& fn) {
  if (guard_) {
    guard_(fn);
  } else {
    fn();
  }
}

void TGuardedMainWindowEvents::FormShow() {
  Run([&] { target_->FormShow(); });
}

bool TGuardedMainWindowEvents::FormCloseQuery() {
  // A close query that failed keeps the window open.
  bool ok = false;
  Run([&] { ok = target_->FormCloseQuery(); });
  return ok;
}

void TGuardedMainWindowEvents::FormClose() {
  Run([&] { target_->FormClose(); });
}

bool TGuardedMainWindowEvents::FormQueryEndSession() {
  // An end-of-session query whose handler failed lets the session end.
  bool ok = true;
  Run([&] { ok = target_->FormQueryEndSession(); });
  return ok;
}

void TGuardedMainWindowEvents::FormCopyData(WindowHandle sender, const TCopyData* data) {
  Run([&] { target_->FormCopyData(sender, data); });
}

int TGuardedMainWindowEvents::FormNCHitTest(int defaultResult, TPoint pointer) {
  // A failed hit test leaves the answer the system computed.
  int result = defaultResult;
  Run([&] { result = target_->FormNCHitTest(defaultResult, pointer); });
  return result;
}

void TGuardedMainWindowEvents::FormResize() {
  Run([&] { target_->FormResize(); });
}

void TGuardedMainWindowEvents::FormMouseMove(TShiftState shift, TPoint point) {
  Run([&] { target_->FormMouseMove(shift, point); });
}

void TGuardedMainWindowEvents::HotKeyPressed(int id) {
  Run([&] { target_->HotKeyPressed(id); });
}

void TGuardedMainWindowEvents::TimerTimer() {
  Run([&] { target_->TimerTimer(); });
}

void TGuardedMainWindowEvents::EventTimerTimer() {
  Run([&] { target_->EventTimerTimer(); });
}

void TGuardedMainWindowEvents::ApplicationEvents1Hint() {
  Run([&] { target_->ApplicationEvents1Hint(); });
}

void TGuardedMainWindowEvents::ApplicationEvents1ShowHint(std::string& hintStr, bool& canShow,
                                                          THintInfo& info) {
  Run([&] { target_->ApplicationEvents1ShowHint(hintStr, canShow, info); });
}

void TGuardedMainWindowEvents::TopPanelMouseDown(TMouseButton button, TShiftState shift,
                                                 TPoint point) {
  Run([&] { target_->TopPanelMouseDown(button, shift, point); });
}

void TGuardedMainWindowEvents::TopPanelDblClick() {
  Run([&] { target_->TopPanelDblClick(); });
}

void TGuardedMainWindowEvents::TabControlChange() {
  Run([&] { target_->TabControlChange(); });
}

void TGuardedMainWindowEvents::TabControlMouseDown(TMouseButton button, TShiftState shift,
                                                   TPoint point) {
  Run([&] { target_->TabControlMouseDown(button, shift, point); });
}

void TGuardedMainWindowEvents::TabControlMouseUp(TMouseButton button, TShiftState shift,
                                                 TPoint point) {
  Run([&] { target_->TabControlMouseUp(button, shift, point); });
}

bool TGuardedMainWindowEvents::TabControlDragOver(TPoint point) {
  // A handler that failed refuses the drag, so TTabStripInput::Move reports Refused.
  bool accept = false;
  Run([&] { accept = target_->TabControlDragOver(point); });
  return accept;
}

void TGuardedMainWindowEvents::TabControlDragDrop(TPoint point) {
  Run([&] { target_->TabControlDragDrop(point); });
}

}  // namespace rilo
