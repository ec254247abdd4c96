// What the main window tells the logic behind it: its messages, timers, hints and the input of
// its title and tab strips, under the main form's handler names. The Win32 and in-memory views
// hold one; until the logic attaches, a do-nothing one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/Types.h"
#include "platform/Widgets.h"
#include "ui/FormDef.h"

namespace rilo {

// What the hint machinery tells the show-hint event about the hint it is about to show.
struct THintInfo {
  bool ControlIsTabStrip = false;   // the hint's control is a tab strip of the program
  std::uint32_t ReshowTimeout = 0;  // ms until the hint is evaluated and shown again; 0: never
};

class IMainWindowEvents {
 public:
  virtual ~IMainWindowEvents() = default;

  // The actions the window's buttons, menus and shortcuts run.
  virtual TActionList& ActionList() = 0;

  virtual void FormShow() = 0;
  // true: the close may go on.
  virtual bool FormCloseQuery() = 0;
  virtual void FormClose() = 0;
  virtual bool FormQueryEndSession() = 0;

  virtual void FormCopyData(WindowHandle sender, const TCopyData* data) = 0;
  virtual int FormNCHitTest(int defaultResult, TPoint pointer) = 0;
  virtual void FormResize() = 0;
  virtual void FormMouseMove(TShiftState shift, TPoint point) = 0;
  virtual void HotKeyPressed(int id) = 0;

  virtual void TimerTimer() = 0;
  virtual void EventTimerTimer() = 0;

  virtual void ApplicationEvents1Hint() = 0;
  virtual void ApplicationEvents1ShowHint(std::string& hintStr, bool& canShow, THintInfo& info) = 0;

  virtual void TopPanelMouseDown(TMouseButton button, TShiftState shift, TPoint point) = 0;
  virtual void TopPanelDblClick() = 0;

  // The strip's input arrives in this order: for a left press the strip's own selection first
  // (TabControlChange when it changed), then the press; for a release a drop first, then the
  // release.
  virtual void TabControlChange() = 0;
  virtual void TabControlMouseDown(TMouseButton button, TShiftState shift, TPoint point) = 0;
  virtual void TabControlMouseUp(TMouseButton button, TShiftState shift, TPoint point) = 0;
  virtual bool TabControlDragOver(TPoint point) = 0;
  virtual void TabControlDragDrop(TPoint point) = 0;
};

// No logic behind the window: nothing happens, and a close may go on.
class TNoMainWindowEvents : public IMainWindowEvents {
 public:
  TActionList& ActionList() override { return actions_; }
  void FormShow() override {}
  bool FormCloseQuery() override { return true; }
  void FormClose() override {}
  bool FormQueryEndSession() override { return true; }
  void FormCopyData(WindowHandle, const TCopyData*) override {}
  int FormNCHitTest(int defaultResult, TPoint) override { return defaultResult; }
  void FormResize() override {}
  void FormMouseMove(TShiftState, TPoint) override {}
  void HotKeyPressed(int) override {}
  void TimerTimer() override {}
  void EventTimerTimer() override {}
  void ApplicationEvents1Hint() override {}
  void ApplicationEvents1ShowHint(std::string&, bool&, THintInfo&) override {}
  void TopPanelMouseDown(TMouseButton, TShiftState, TPoint) override {}
  void TopPanelDblClick() override {}
  void TabControlChange() override {}
  void TabControlMouseDown(TMouseButton, TShiftState, TPoint) override {}
  void TabControlMouseUp(TMouseButton, TShiftState, TPoint) override {}
  bool TabControlDragOver(TPoint) override { return false; }
  void TabControlDragDrop(TPoint) override {}

 private:
  TActionList actions_;
};

// The events a view passes on: to the attached logic, or to nobody before it is attached, each
// call inside the view's guard, so an error a handler raises is shown the view's one way and
// the call answers as nobody would have.
class TGuardedMainWindowEvents final : public IMainWindowEvents {
 public:
  using TGuard = std::function<void(const std::function<void()>&)>;

  void Attach(IMainWindowEvents& target) { target_ = &target; }
  // No guard: errors propagate to the caller.
  void SetGuard(TGuard guard) { guard_ = std::move(guard); }

  TActionList& ActionList() override { return target_->ActionList(); }
  void FormShow() override;
  bool FormCloseQuery() override;
  void FormClose() override;
  bool FormQueryEndSession() override;
  void FormCopyData(WindowHandle sender, const TCopyData* data) override;
  int FormNCHitTest(int defaultResult, TPoint pointer) override;
  void FormResize() override;
  void FormMouseMove(TShiftState shift, TPoint point) override;
  void HotKeyPressed(int id) override;
  void TimerTimer() override;
  void EventTimerTimer() override;
  void ApplicationEvents1Hint() override;
  void ApplicationEvents1ShowHint(std::string& hintStr, bool& canShow, THintInfo& info) override;
  void TopPanelMouseDown(TMouseButton button, TShiftState shift, TPoint point) override;
  void TopPanelDblClick() override;
  void TabControlChange() override;
  void TabControlMouseDown(TMouseButton button, TShiftState shift, TPoint point) override;
  void TabControlMouseUp(TMouseButton button, TShiftState shift, TPoint point) override;
  bool TabControlDragOver(TPoint point) override;
  void TabControlDragDrop(TPoint point) override;

 private:
  void Run(const std::function<void()>& fn);

  TNoMainWindowEvents none_;
  IMainWindowEvents* target_ = &none_;
  TGuard guard_;
};

}  // namespace rilo
