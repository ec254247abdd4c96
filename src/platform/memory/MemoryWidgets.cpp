/*
 * Test widgets that record calls and count what a user would see. The tab strip holds its tabs,
 * selection and repaint count, and defers repaints inside BeginUpdate/EndUpdate. The main window
 * view registers with MemoryDesktop so that WM_COPYDATA reaches its events. It runs every handler
 * through a guard that shows errors in dialogs when set, and fires its timers from the desktop's
 * simulated tick count in ProcessMessages and RunFor.
 */
#include "platform/memory/MemoryWidgets.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "common/EditorContract.h"

namespace rilo {

// Inside an update a change only sets dirty_; otherwise it counts one repaint at once.
void MemoryTabStrip::Changed() {
  if (updating_ > 0) {
    dirty_ = true;
  } else {
    ++repaints_;
  }
}

void MemoryTabStrip::EndUpdate() {
  // Only the call that closes the outermost update repaints, once, however many changes it held:
  // Begin, three Adds, End gives one repaint.
  if (--updating_ == 0 && dirty_) {
    dirty_ = false;
    ++repaints_;
  }
}

void MemoryTabStrip::Clear() {
  items_.clear();
  ++clears_;
  index_ = -1;
  Changed();
}

void MemoryTabStrip::Add(const std::string& caption, WindowHandle object) {
  Insert(Count(), caption, object);
}

// As the common control does it: the selection follows its tab.
void MemoryTabStrip::Insert(int index, const std::string& caption, WindowHandle object) {
  items_.insert(items_.begin() + std::clamp(index, 0, Count()), {caption, object});
  // With tab 2 selected, inserting at 1 moves the selection to 3, so it stays on the same tab.
  if (index_ >= 0 && index <= index_) ++index_;
  ++tabWrites_;
  Changed();
}

void MemoryTabStrip::Delete(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("no tab to delete");
  items_.erase(items_.begin() + index);
  // Deleting the selected tab leaves no selection; deleting one before it shifts the selection
  // down.
  if (index == index_) {
    index_ = -1;
  } else if (index < index_) {
    --index_;
  }
  ++tabWrites_;
  Changed();
}

void MemoryTabStrip::SetCaption(int index, const std::string& caption) {
  items_.at(index).caption = caption;
  ++tabWrites_;
  Changed();
}

void MemoryTabStrip::SetObject(int index, WindowHandle object) {
  items_.at(index).object = object;
  ++tabWrites_;
  Changed();
}

void MemoryTabStrip::Move(int from, int to) {
  Item item = items_.at(from);
  items_.erase(items_.begin() + from);
  // `to` is capped at the count after removal, so any larger value puts the tab last.
  items_.insert(items_.begin() + std::min<int>(to, items_.size()), item);
  Changed();
}

void MemoryTabStrip::SetTabIndex(int index) {
  // Any index outside the tabs clears the selection.
  index_ = (index >= 0 && index < Count()) ? index : -1;
  Changed();
}

int MemoryTabStrip::IndexOfTabAt(TPoint p) {
  if (p.X < 0 || p.Y < 0 || p.Y >= kTabHeight) return -1;
  // Tabs are 100 pixels wide, so x = 250 falls in tab 2 if there are at least three.
  const int i = p.X / kTabWidth;
  return i < Count() ? i : -1;
}

std::vector<std::string> MemoryTabStrip::Captions() const {
  std::vector<std::string> out;
  for (const auto& i : items_) out.push_back(i.caption);
  return out;
}

MemoryMainWindowView::MemoryMainWindowView(MemoryDesktop& desktop, const TFormDef& def)
    : desktop_(desktop), def_(def) {
  // As the Win32 window shows them; without dialogs an error propagates to the test.
  events_.SetGuard([this](const std::function<void()>& fn) {
    // Without dialogs an exception leaves the handler and reaches the test.
    if (!dialogs) return fn();
    try {
      fn();
    } catch (const std::exception& e) {
      dialogs->ShowError(e.what());
    }
  });
  handle_ = desktop_.AddOwnWindow(
      [this](std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) -> std::intptr_t {
        // wParam carries the sender's handle and lParam points at the copied data.
        if (msg == kWM_COPYDATA) {
          events_.FormCopyData(WindowHandle(static_cast<std::uint32_t>(wParam)),
                               reinterpret_cast<const TCopyData*>(lParam));
        }
        return 0;
      },
      bounds_);
  eventTimer.SetEnabled(false);
}

void MemoryMainWindowView::PressTab(TMouseButton button, TShiftState shift, TPoint point) {
  if (button == TMouseButton::mbLeft) {
    const int i = tabs.IndexOfTabAt(point);
    // A press on the tab already selected raises no change event.
    if (i >= 0 && i != tabs.TabIndex()) {
      tabs.SetTabIndex(i);
      events_.TabControlChange();
    }
  }
  tabInput_.Press(button, shift, point);
}

void MemoryMainWindowView::ReleaseTab(TMouseButton button, TShiftState shift, TPoint point) {
  tabInput_.Drop(button, point);
  tabInput_.Release(button, shift, point);
}

void MemoryMainWindowView::SetBounds(int left, int top, int width, int height) {
  ++moves;
  Apply(left, top, width, height);
}

void MemoryMainWindowView::Apply(int left, int top, int width, int height) {
  // As the window system does.
  left = std::clamp(left, kMinWindowCoordinate, kMaxWindowCoordinate);
  top = std::clamp(top, kMinWindowCoordinate, kMaxWindowCoordinate);
  // The size is raised to the minimum, so width 100 with minWidth 300 gives 300.
  bounds_ = {left, top, left + std::max(width, minWidth), top + std::max(height, minHeight)};
  desktop_.At(handle_).rect = bounds_;
  desktop_.At(handle_).frame = bounds_;
}

void MemoryMainWindowView::SetMinSize(int w, int h) {
  minWidth = w;
  minHeight = h;
  // The current bounds are applied again so that a larger minimum takes effect at once.
  Apply(bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height());
}

TPoint MemoryMainWindowView::ControlToScreen(const std::string& control, TPoint client) {
  TPoint p{bounds_.Left + client.X, bounds_.Top + client.Y};
  // Each ancestor adds its offset: a control at (10, 20) in a panel at (0, 25), in a window at
  // (100, 100), maps client (0, 0) to (110, 145).
  for (const TControlDef* c = def_.Find(control); c;
       c = c->Parent.empty() ? nullptr : def_.Find(c->Parent)) {
    p.X += c->Left;
    p.Y += c->Top;
  }
  return p;
}

void MemoryMainWindowView::PopupMenu(const std::string& menuName, TPoint screen) {
  popups.push_back(menuName);
  if (onPopup) onPopup(menuName, screen);
}

void MemoryMainWindowView::ProcessMessages() {
  desktop_.RunPendingCloses();
  const auto due = [&](MemoryTimer& t) {
    // The signed difference keeps the test right when the tick count wraps past its maximum.
    return !closed && t.Enabled() && static_cast<std::int32_t>(desktop_.TickCount() - t.due) >= 0;
  };
  if (due(timer)) {
    // The next due time is set before the handler, so a SetInterval inside the handler wins.
    timer.due = desktop_.TickCount() + timer.Interval();
    events_.TimerTimer();
  }
  if (due(eventTimer)) {
    eventTimer.due = desktop_.TickCount() + eventTimer.Interval();
    events_.EventTimerTimer();
  }
}

void MemoryMainWindowView::RunFor(std::uint32_t ms) {
  const std::uint32_t end = desktop_.TickCount() + ms;
  while (!closed && desktop_.TickCount() < end) {
    const std::uint32_t now = desktop_.TickCount();
    std::uint32_t toDue = timer.due - now;
    if (eventTimer.Enabled()) toDue = std::min<std::uint32_t>(toDue, eventTimer.due - now);
    const std::uint32_t toEnd = end - now;
    // The clock jumps to the nearer of the next tick or the end, by at least 1 ms so that the loop
    // advances.
    const std::uint32_t next = now + std::max<std::uint32_t>(1, std::min(toDue, toEnd));
    desktop_.SetTick(next);
    ProcessMessages();
  }
}

void MemoryMainWindowView::Close() {
  if (closed) return;
  // A request is counted before the query, so one that FormCloseQuery refuses counts too.
  ++closes;
  if (!events_.FormCloseQuery()) return;
  events_.FormClose();
  closed = true;
}

}  // namespace rilo
