/*
 * This is the program's main window: a borderless top-level form with a tab strip, whose window
 * and control messages are turned into calls on events_ and whose placement, colours and menus are
 * set through IMainWindowView. Create builds the window, binds the tab strip and timers, and gives
 * the window handle to modal forms and hot keys. Attach and AttachHints then connect the event
 * sink, actions, error dialogs and tab hints. RunMessageLoop pumps messages, handling action
 * shortcuts before translation and updating actions when the queue is idle. Close ends the loop
 * once the close query agrees. The closed_ flag keeps timer and hint callbacks from reaching the
 * events after that.
 */
#include "platform/win32/Win32MainWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "common/EditorContract.h"
#include "common/ResizeBand.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Text.h"

namespace rilo {
namespace {

// A window's restore place (WINDOWPLACEMENT) is in work-area coordinates: their offset from
// screen coordinates on the window's monitor.
POINT WorkAreaOffset(HWND hwnd) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return {};
  // Gives the work area's offset from the monitor's edge. A task bar 40 pixels wide on the left
  // gives (40, 0). If the monitor info can't be read, it gives (0, 0).
  return {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

}  // namespace

bool Win32HotKeys::Register(int id, std::uint8_t modifiers, std::uint8_t virtualKey) {
  // Held down, a key repeats; one switch per press.
  constexpr UINT kNoRepeat = 0x4000;  // MOD_NOREPEAT
  // Fails without an owner window, and RegisterHotKey also fails for a combination that is already
  // registered.
  return owner_ && ::RegisterHotKey(owner_, id, modifiers | kNoRepeat, virtualKey);
}

void Win32HotKeys::Unregister(int id) {
  if (owner_) ::UnregisterHotKey(owner_, id);
}

// The tab input gets PopupMenu as its callback, so tab context menus go through the form's
// declared action menus.
Win32MainWindow::Win32MainWindow(HINSTANCE)
    : tabInput_(tabs_, hints_, events_,
                [this](const std::string& menu, TPoint screen) { PopupMenu(menu, screen); }) {
  // Every event handler is run inside Guard.
  events_.SetGuard([](const std::function<void()>& fn) { Guard(fn); });
}

Win32MainWindow::~Win32MainWindow() {
  // The window is destroyed first, while backBrush_ still exists, because its erase handling fills
  // with that brush.
  Destroy();
  if (backBrush_) ::DeleteObject(backBrush_);
}

bool Win32MainWindow::Create(const TFormDef& def) {
  // The brush exists before the window is created, since the window erases with it.
  backBrush_ = ::CreateSolidBrush(ResolveColor(color_));
  // Borderless, with its own task-bar button.
  if (!Win32Form::Create(def, nullptr, kMainWindowClassW,
                         WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                         WS_EX_APPWINDOW)) {
    return false;
  }
  // The tab strip is bound only when the description has a control named TabControl.
  if (Win32Control* strip = Control("TabControl")) tabs_.SetHwnd(strip->Hwnd());
  tabs_.SetFont(TFontDesc{});
  // Both timer callbacks check closed_, so no timer event reaches the logic after the window has
  // closed.
  timer_.Attach(*this, [this] {
    if (!closed_) events_.TimerTimer();
  });
  timer_.SetEnabled(true);
  // The event timer starts switched off.
  eventTimer_.SetEnabled(false);
  eventTimer_.Attach(*this, [this] {
    if (!closed_) events_.EventTimerTimer();
  });
  // These need the window handle, so they are set only after creation has succeeded.
  modalForms_.SetOwner(Hwnd());
  hotKeys_.SetOwner(Hwnd());
  return true;
}

void Win32MainWindow::Attach(IMainWindowEvents& events, IDialogs& dialogs) {
  events_.Attach(events);
  SetActions(&events.ActionList());
  // The dialogs are captured by reference, so they must outlive every error the window reports.
  Win32Window::SetErrorSink([&dialogs](const std::string& text) { dialogs.ShowError(text); });
}

void Win32MainWindow::AttachHints(Win32Thumbnails& pictures) {
  Win32TabHints::Events events;
  events.onHint = [this] {
    if (!closed_) events_.ApplicationEvents1Hint();
  };
  // The reshow timeout goes in through THintInfo and comes back out, so the handler may change it.
  events.onShowHint = [this](std::string& hint, bool& canShow, std::uint32_t& reshow) {
    THintInfo info{true, reshow};
    events_.ApplicationEvents1ShowHint(hint, canShow, info);
    reshow = info.ReshowTimeout;
  };
  hints_.Attach(*this, tabs_, pictures, std::move(events));
}

int Win32MainWindow::DesignedHeight(const char* name) {
  const TControlDef* c = Def().Find(name);
  // Returns 0 when the description lacks the control.
  return c ? c->Height : 0;
}

int Win32MainWindow::TopPanelHeight() { return DesignedHeight("TopPanel"); }
int Win32MainWindow::SpacerPanelHeight() { return DesignedHeight("SpacerPanel"); }
int Win32MainWindow::NewSpeedButtonWidth() {
  const TControlDef* c = Def().Find("NewSpeedButton");
  return c ? c->Width : 0;
}

void Win32MainWindow::Show() {
  // A state set while the window was hidden lives only in the style bits, which WindowState reads,
  // so the first show applies it.
  switch (WindowState()) {
    case TWindowState::wsMinimized:
      ::ShowWindow(Hwnd(), SW_SHOWMINNOACTIVE);
      break;
    case TWindowState::wsMaximized:
      ::ShowWindow(Hwnd(), SW_SHOWMAXIMIZED);
      break;
    case TWindowState::wsNormal:
      ::ShowWindow(Hwnd(), SW_SHOWNORMAL);
      break;
  }
  ::UpdateWindow(Hwnd());
  // UpdateWindow paints the window before the logic hears that it was shown.
  events_.FormShow();
}

int Win32MainWindow::RunMessageLoop() {
  MSG msg;
  while (true) {
    // The queue has fallen idle: buttons follow their actions (the bookmark button the file's
    // existence) once per burst of messages, not at every timer tick.
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && !closed_) UpdateActions();
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; both end the loop. msg.wParam then
    // carries the exit code that PostQuitMessage set.
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    // Shortcuts are taken before TranslateMessage, so a key bound to an action produces no
    // character message.
    if (HandleShortcut(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void Win32MainWindow::ProcessMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the request for the outer loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (HandleShortcut(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

bool Win32MainWindow::HandleShortcut(const MSG& msg) {
  if (!Actions() || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)) return false;
  // Only keys for this window or its children count, so keys in other top-level windows are not
  // taken.
  if (msg.hwnd != Hwnd() && !::IsChild(Hwnd(), msg.hwnd)) return false;
  // The low byte is the virtual key; Shift adds 0x2000, Ctrl 0x4000 and Alt 0x8000. A negative
  // GetKeyState means the key is down. Ctrl+S gives 0x53 | 0x4000 = 0x4053.
  std::uint16_t shortcut = static_cast<std::uint16_t>(msg.wParam & 0xFF);
  if (::GetKeyState(VK_SHIFT) < 0) shortcut |= 0x2000;
  if (::GetKeyState(VK_CONTROL) < 0) shortcut |= 0x4000;
  if (::GetKeyState(VK_MENU) < 0) shortcut |= 0x8000;
  bool handled = false;
  Guard([&] {
    if (TAction* a = Actions()->FindShortCut(shortcut)) {
      handled = true;
      TActionList::Execute(*a);
    }
  });
  return handled;
}

bool Win32MainWindow::InResizeBand(LPARAM lParam) {
  RECT r;
  ::GetWindowRect(Hwnd(), &r);
  // A maximised window has no resize band.
  return !::IsZoomed(Hwnd()) &&
         rilo::InResizeBand(PointOf(lParam), {r.left, r.top, r.right, r.bottom});
}

LRESULT Win32MainWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (cds) {
        TCopyData data{static_cast<std::uint32_t>(cds->dwData), cds->lpData, cds->cbData};
        // In WM_COPYDATA, wParam is the sending window.
        events_.FormCopyData(FromHwnd(reinterpret_cast<HWND>(wParam)), &data);
      }
      return 0;
    }
    case WM_NCHITTEST: {
      const LRESULT def = Default(msg, wParam, lParam);
      // A maximised window keeps the default hit, so it can be neither moved nor resized by its
      // edges.
      if (::IsZoomed(Hwnd())) return def;
      return events_.FormNCHitTest(static_cast<int>(def), PointOf(lParam));
    }
    case WM_SIZE:
      // Laid out before FormResize, so the handler sees the controls at their new places.
      Layout();
      events_.FormResize();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
      // Whatever SetMinSize stored becomes the smallest size the user can drag the window to.
      mmi->ptMinTrackSize = {minWidth_, minHeight_};
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT rc;
      ::GetClientRect(Hwnd(), &rc);
      ::FillRect(reinterpret_cast<HDC>(wParam), &rc, backBrush_);
      // Returning nonzero tells Windows the background has been erased.
      return 1;
    }
    case WM_MOUSEMOVE:
      events_.FormMouseMove(ShiftFromKeys(wParam, false), PointOf(lParam));
      return 0;
    case WM_HOTKEY:
      events_.HotKeyPressed(static_cast<int>(wParam));
      return 0;
    case WM_CLOSE:
      // Routed through Close instead of the default handling, so a refused close query keeps the
      // window and an accepted one posts the quit.
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      // Never refused: the settings are saved if they can be.
      events_.FormQueryEndSession();
      return TRUE;
    default:
      break;
  }
  return Win32Form::Handle(msg, wParam, lParam);
}

TColor Win32MainWindow::BackgroundOf(Win32Control& c) {
  const std::string& name = c.Def().Name;
  // Only TopPanel and its direct children take the title colour; deeper controls get the window
  // colour.
  if (name == "TopPanel" || c.Def().Parent == "TopPanel") return topColor_;
  return color_;
}

bool Win32MainWindow::ControlMessage(Win32Control& c, UINT msg, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result) {
  if (c.Def().Kind == TControlKind::TabControl) return TabMessage(c, msg, wParam, lParam, result);
  if (msg == WM_NCHITTEST && c.Def().Kind == TControlKind::Panel) {
    // The window's edges resize it even where a panel covers them.
    result = InResizeBand(lParam) ? HTTRANSPARENT : HTCLIENT;
    return true;
  }
  return false;
}

bool Win32MainWindow::ControlMouseDown(Win32Control& c, TMouseButton b, TShiftState s, TPoint p,
                                       bool dbl) {
  if (c.Def().Name != "TopPanel") return false;
  // The double-click event comes before the mouse-down event; returning true skips the form's
  // default handling.
  if (dbl && b == TMouseButton::mbLeft) events_.TopPanelDblClick();
  events_.TopPanelMouseDown(b, s, p);
  return true;
}

bool Win32MainWindow::ControlContextMenu(Win32Control& c, TPoint screen) {
  // Without a declared popup menu, the form's default handling runs.
  if (c.Def().PopupMenu.empty()) return false;
  PopupMenu(c.Def().PopupMenu, screen);
  return true;
}

void Win32MainWindow::ControlChange(Win32Control& c) {
  if (c.Def().Kind == TControlKind::TabControl) {
    // A tab change goes to the main window's events and not to the form's logic.
    events_.TabControlChange();
    return;
  }
  Win32Form::ControlChange(c);
}

bool Win32MainWindow::ControlDrawItem(Win32Control& c, const DRAWITEMSTRUCT& item) {
  if (c.Def().Kind != TControlKind::TabControl) return false;
  // Same-colour mode: every tab in the title strip's colour, caption at (+2, +2).
  HBRUSH brush = ::CreateSolidBrush(ResolveColor(topColor_));
  ::FillRect(item.hDC, &item.rcItem, brush);
  ::DeleteObject(brush);
  // The caption comes from the tab strip by the item's index.
  const std::wstring caption = Widen(tabs_.Caption(static_cast<int>(item.itemID)));
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::SetTextColor(item.hDC, ResolveColor(tabs_.Font().Color));
  // Clipped to the tab: a long caption must not run into its neighbours.
  ::ExtTextOutW(item.hDC, item.rcItem.left + 2, item.rcItem.top + 2, ETO_CLIPPED, &item.rcItem,
                caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
  return true;
}

bool Win32MainWindow::TabMessage(Win32Control& c, UINT msg, WPARAM wParam, LPARAM lParam,
                                 LRESULT& result) {
  HWND hwnd = c.Hwnd();
  switch (msg) {
    case WM_ERASEBKGND:
      // The strip's empty space shows the window's own colour (the title strip's colour in
      // the same-colour mode).
      if (tabs_.OwnerDraw()) {
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, backBrush_);
        result = 1;
        return true;
      }
      return false;
    case WM_NCHITTEST: {
      if (InResizeBand(lParam)) {
        result = HTTRANSPARENT;
        return true;
      }
      // The control is transparent where there is no tab, which would give the click and
      // its context menu to the main window: the empty space belongs to the strip too.
      const LRESULT hit = c.CallDefault(msg, wParam, lParam);
      // Any other hit is passed on unchanged.
      result = hit == HTTRANSPARENT ? HTCLIENT : hit;
      return true;
    }
    default:
      // Every other message goes to the tab input handling.
      return tabInput_.Message(c, msg, wParam, lParam, result);
  }
}

// ---- IMainWindowView ----

WindowHandle Win32MainWindow::Handle() { return FromHwnd(Hwnd()); }

TPoint Win32MainWindow::ClientToScreen(TPoint client) {
  POINT p{client.X, client.Y};
  ::ClientToScreen(Hwnd(), &p);
  return {p.x, p.y};
}

TRect Win32MainWindow::Bounds() {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  RECT r;
  // While the window is minimised, its restore rect is read. That rect is in work-area
  // coordinates, so the offset is added: with a 40-pixel left task bar, a restore left of 100
  // becomes 140 on the screen.
  if (::IsIconic(Hwnd()) && ::GetWindowPlacement(Hwnd(), &wp)) {
    // Minimised: where it is restored to.
    const POINT o = WorkAreaOffset(Hwnd());
    r = wp.rcNormalPosition;
    ::OffsetRect(&r, o.x, o.y);
  } else {
    ::GetWindowRect(Hwnd(), &r);
  }
  return {r.left, r.top, r.right, r.bottom};
}

void Win32MainWindow::SetBounds(int left, int top, int width, int height) {
  // The size is clamped to the minimum first, and an unchanged place returns at once.
  width = std::max(width, minWidth_);
  height = std::max(height, minHeight_);
  const TRect now = Bounds();
  if (now.Left == left && now.Top == top && now.Width() == width && now.Height() == height) {
    return;
  }
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (::IsIconic(Hwnd()) && ::GetWindowPlacement(Hwnd(), &wp)) {
    // Minimised: move the place it is restored to; moving the icon would leave that behind.
    const POINT o = WorkAreaOffset(Hwnd());
    // This is the inverse of Bounds: 40 is subtracted from a screen left of 140, which gives 100
    // again.
    wp.rcNormalPosition = {left - o.x, top - o.y, left - o.x + width, top - o.y + height};
    // Not shown yet (started minimised): it stays hidden until Show.
    wp.showCmd = ::IsWindowVisible(Hwnd()) ? SW_SHOWMINNOACTIVE : SW_HIDE;
    ::SetWindowPlacement(Hwnd(), &wp);
    return;
  }
  ::SetWindowPos(Hwnd(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32MainWindow::SetMinSize(int minWidth, int minHeight) {
  minWidth_ = minWidth;
  minHeight_ = minHeight;
  const TRect b = Bounds();
  // Applies the current bounds again, so a window smaller than the new minimum grows to it.
  SetBounds(b.Left, b.Top, b.Width(), b.Height());
}

void Win32MainWindow::SetWindowState(TWindowState state) {
  if (!::IsWindowVisible(Hwnd())) {
    // Applied when the window is first shown.
    const LONG style = ::GetWindowLongW(Hwnd(), GWL_STYLE) & ~(WS_MINIMIZE | WS_MAXIMIZE);
    const LONG flag = state == TWindowState::wsMinimized   ? WS_MINIMIZE
                      : state == TWindowState::wsMaximized ? WS_MAXIMIZE
                                                           : 0;
    ::SetWindowLongW(Hwnd(), GWL_STYLE, style | flag);
    return;
  }
  ::ShowWindow(Hwnd(), state == TWindowState::wsMinimized   ? SW_MINIMIZE
                       : state == TWindowState::wsMaximized ? SW_MAXIMIZE
                                                            : SW_RESTORE);
}

TWindowState Win32MainWindow::WindowState() {
  const LONG style = ::GetWindowLongW(Hwnd(), GWL_STYLE);
  if (style & WS_MINIMIZE) return TWindowState::wsMinimized;
  if (style & WS_MAXIMIZE) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

void Win32MainWindow::SetTopPanelCaption(const std::string& caption) {
  SetText("TopPanel", caption);
}

void Win32MainWindow::SetTopPanelColor(TColor color) {
  topColor_ = color;
  // All children are redrawn, since TopPanel's children also paint in the title colour.
  if (Win32Control* top = Control("TopPanel")) {
    ::RedrawWindow(top->Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  // Owner-drawn tabs fill with topColor_, so they are repainted too.
  if (tabs_.OwnerDraw()) ::InvalidateRect(tabs_.Hwnd(), nullptr, TRUE);
}

void Win32MainWindow::SetColor(TColor color) {
  color_ = color;
  // The old brush is replaced, and RDW_ERASE makes the window erase again with the new one.
  if (backBrush_) ::DeleteObject(backBrush_);
  backBrush_ = ::CreateSolidBrush(ResolveColor(color));
  ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

TPoint Win32MainWindow::ControlToScreen(const std::string& control, TPoint client) {
  POINT p{client.X, client.Y};
  Win32Control* c = Control(control);
  ::ClientToScreen(c ? c->Hwnd() : Hwnd(), &p);
  return {p.x, p.y};
}

void Win32MainWindow::SetTabControlClientAligned() { SetAlign("TabControl", TAlign::alClient); }

void Win32MainWindow::BeginCaptionMove(TPoint panelPoint) {
  ::ReleaseCapture();
  ::SendMessageW(Hwnd(), WM_SYSCOMMAND, kSC_DRAGMOVE,
                 MAKELPARAM(static_cast<WORD>(panelPoint.X), static_cast<WORD>(panelPoint.Y)));
}

void Win32MainWindow::SetTopMostZOrder(bool topMost) {
  ::SetWindowPos(Hwnd(), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void Win32MainWindow::PopupMenu(const std::string& menuName, TPoint screen) {
  ShowActionMenu(menuName, screen);
}

std::optional<TMenuItem> Win32MainWindow::PopupMenuTree(const TMenuItem& root, TPoint screen) {
  return ShowMenuTree(root, screen);
}

void Win32MainWindow::Close() {
  // A second Close after the window has closed does nothing.
  if (closed_) return;
  // A close query that says no (the user stays, or the question is up already) keeps the
  // window open.
  if (!events_.FormCloseQuery()) return;
  events_.FormClose();
  // Set after FormClose, so the close handler still runs while the timers are live;
  // PostQuitMessage(0) then ends RunMessageLoop with exit code 0.
  closed_ = true;
  ::PostQuitMessage(0);
}

}  // namespace rilo
