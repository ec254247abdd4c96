#include "platform/win32/Win32MainWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Text.h"

namespace rilo {
namespace {

constexpr int kBand = 7;  // the resize band, in pixels

// A window's restore place (WINDOWPLACEMENT) is in work-area coordinates: their offset from
// screen coordinates on the window's monitor.
POINT WorkAreaOffset(HWND hwnd) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return {};
  return {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

}  // namespace

bool Win32HotKeys::Register(int id, std::uint8_t modifiers, std::uint8_t virtualKey) {
  // Held down, a key repeats; one switch per press.
  constexpr UINT kNoRepeat = 0x4000;  // MOD_NOREPEAT
  return owner_ && ::RegisterHotKey(owner_, id, modifiers | kNoRepeat, virtualKey);
}

void Win32HotKeys::Unregister(int id) {
  if (owner_) ::UnregisterHotKey(owner_, id);
}

Win32MainWindow::Win32MainWindow(HINSTANCE) {}

Win32MainWindow::~Win32MainWindow() {
  Destroy();
  if (backBrush_) ::DeleteObject(backBrush_);
}

bool Win32MainWindow::Create() {
  backBrush_ = ::CreateSolidBrush(ResolveColor(color_));
  // Borderless, with its own task-bar button.
  if (!Win32Form::Create(MainFormDef(), nullptr, kMainWindowClassW,
                         WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                         WS_EX_APPWINDOW)) {
    return false;
  }
  if (Win32Control* strip = Control("TabControl")) tabs_.SetHwnd(strip->Hwnd());
  tabs_.SetFont(TFontDesc{});
  timer_.Attach(*this, [this] {
    if (form_ && !closed_) form_->TimerTimer();
  });
  timer_.SetEnabled(true);
  eventTimer_.SetEnabled(false);
  eventTimer_.Attach(*this, [this] {
    if (form_ && !closed_) form_->EventTimerTimer();
  });
  modalForms_.SetOwner(Hwnd());
  hotKeys_.SetOwner(Hwnd());
  return true;
}

void Win32MainWindow::Attach(TRiloTabMainForm& form, IDialogs& dialogs) {
  form_ = &form;
  dialogs_ = &dialogs;
  SetActions(&form.ActionList());
  Win32Window::SetErrorSink([&dialogs](const std::string& text) { dialogs.ShowError(text); });
}

void Win32MainWindow::AttachHints(Win32Thumbnails& pictures) {
  Win32TabHints::Events events;
  events.onHint = [this] {
    if (form_ && !closed_) form_->ApplicationEvents1Hint();
  };
  events.onShowHint = [this](std::string& hint, bool& canShow, std::uint32_t& reshow) {
    if (!form_) return;
    THintInfo info{true, reshow};
    form_->ApplicationEvents1ShowHint(hint, canShow, info);
    reshow = info.ReshowTimeout;
  };
  hints_.Attach(*this, tabs_, pictures, std::move(events));
}

int Win32MainWindow::DesignedHeight(const char* name) {
  const TControlDef* c = Def().Find(name);
  return c ? c->Height : 0;
}

int Win32MainWindow::TopPanelHeight() { return DesignedHeight("TopPanel"); }
int Win32MainWindow::SpacerPanelHeight() { return DesignedHeight("SpacerPanel"); }
int Win32MainWindow::NewSpeedButtonWidth() {
  const TControlDef* c = Def().Find("NewSpeedButton");
  return c ? c->Width : 0;
}

void Win32MainWindow::Show() {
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
  if (form_) Guard([&] { form_->FormShow(); });
}

int Win32MainWindow::RunMessageLoop() {
  MSG msg;
  while (true) {
    // The queue has fallen idle: buttons follow their actions (the bookmark button the file's
    // existence) once per burst of messages, not at every timer tick.
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && form_ && !closed_) UpdateActions();
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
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
  if (!form_ || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)) return false;
  if (msg.hwnd != Hwnd() && !::IsChild(Hwnd(), msg.hwnd)) return false;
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
  const TPoint p = PointOf(lParam);
  return p.X - r.left < kBand || r.right - p.X < kBand || p.Y - r.top < kBand ||
         r.bottom - p.Y < kBand;
}

LRESULT Win32MainWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (form_ && cds) {
        TCopyData data{static_cast<std::uint32_t>(cds->dwData), cds->lpData, cds->cbData};
        Guard([&] { form_->FormCopyData(FromHwnd(reinterpret_cast<HWND>(wParam)), &data); });
      }
      return 0;
    }
    case WM_NCHITTEST: {
      const LRESULT def = Default(msg, wParam, lParam);
      if (!form_ || ::IsZoomed(Hwnd())) return def;
      int result = static_cast<int>(def);
      Guard([&] { result = form_->FormNCHitTest(static_cast<int>(def), PointOf(lParam)); });
      return result;
    }
    case WM_SIZE:
      Layout();
      if (form_) Guard([&] { form_->FormResize(); });
      return 0;
    case WM_GETMINMAXINFO: {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
      mmi->ptMinTrackSize = {minWidth_, minHeight_};
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT rc;
      ::GetClientRect(Hwnd(), &rc);
      ::FillRect(reinterpret_cast<HDC>(wParam), &rc, backBrush_);
      return 1;
    }
    case WM_MOUSEMOVE:
      if (form_) {
        Guard([&] { form_->FormMouseMove(ShiftFromKeys(wParam, false), PointOf(lParam)); });
      }
      return 0;
    case WM_HOTKEY:
      if (form_) Guard([&] { form_->HotKeyPressed(static_cast<int>(wParam)); });
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      // Never refused: the settings are saved if they can be.
      if (form_) Guard([&] { form_->FormQueryEndSession(); });
      return TRUE;
    default:
      break;
  }
  return Win32Form::Handle(msg, wParam, lParam);
}

TColor Win32MainWindow::BackgroundOf(Win32Control& c) {
  const std::string& name = c.Def().Name;
  if (name == "TopPanel" || c.Def().Parent == "TopPanel") return topColor_;
  return color_;
}

bool Win32MainWindow::ControlMessage(Win32Control& c, UINT msg, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result) {
  if (c.Def().Kind == TControlKind::TabControl) return TabMessage(c, msg, wParam, lParam, result);
  if (msg == WM_NCHITTEST && c.Def().Kind == TControlKind::Panel) {
    // The window's edges resize it even where a panel covers them.
    result = InResizeBand(lParam) && !::IsZoomed(Hwnd()) ? HTTRANSPARENT : HTCLIENT;
    return true;
  }
  return false;
}

bool Win32MainWindow::ControlMouseDown(Win32Control& c, TMouseButton b, TShiftState s, TPoint p,
                                       bool dbl) {
  if (c.Def().Name != "TopPanel" || !form_) return false;
  if (dbl && b == TMouseButton::mbLeft) Guard([&] { form_->TopPanelDblClick(); });
  Guard([&] { form_->TopPanelMouseDown(b, s, p); });
  return true;
}

bool Win32MainWindow::ControlContextMenu(Win32Control& c, TPoint screen) {
  if (!form_) return false;
  if (c.Def().PopupMenu.empty()) return false;
  PopupMenu(c.Def().PopupMenu, screen);
  return true;
}

void Win32MainWindow::ControlChange(Win32Control& c) {
  if (c.Def().Kind == TControlKind::TabControl && form_) {
    Guard([&] { form_->TabControlChange(); });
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
      if (InResizeBand(lParam) && !::IsZoomed(Hwnd())) {
        result = HTTRANSPARENT;
        return true;
      }
      // The control is transparent where there is no tab, which would give the click and
      // its context menu to the main window: the empty space belongs to the strip too.
      const LRESULT hit = c.CallDefault(msg, wParam, lParam);
      result = hit == HTTRANSPARENT ? HTCLIENT : hit;
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The strip's own handling first: it selects the tab under the pointer.
      result = msg == WM_LBUTTONDOWN ? c.CallDefault(msg, wParam, lParam) : 0;
      if (!form_) return true;
      const TMouseButton button = msg == WM_LBUTTONDOWN   ? TMouseButton::mbLeft
                                  : msg == WM_RBUTTONDOWN ? TMouseButton::mbRight
                                                          : TMouseButton::mbMiddle;
      hints_.MouseDown();
      const int popupsBefore = popups_;
      Guard([&] {
        form_->TabControlMouseDown(button, ShiftFromKeys(wParam, false), PointOf(lParam));
      });
      tabMenuShown_ = popups_ != popupsBefore;
      const int threshold = tabs_.TakeDragThreshold();
      if (button == TMouseButton::mbLeft && threshold >= 0) {
        dragPending_ = true;
        dragThreshold_ = threshold;
        dragStart_ = PointOf(lParam);
        ::SetCapture(hwnd);
      }
      return true;
    }
    case WM_MOUSEMOVE:
      if (dragPending_ && (wParam & MK_LBUTTON) && form_) {
        const TPoint p = PointOf(lParam);
        if (!dragging_ && (std::abs(p.X - dragStart_.X) >= dragThreshold_ ||
                           std::abs(p.Y - dragStart_.Y) >= dragThreshold_)) {
          dragging_ = true;
        }
        if (dragging_) {
          bool accept = false;
          Guard([&] { accept = form_->TabControlDragOver(p); });
          ::SetCursor(::LoadCursorW(nullptr, accept ? IDC_ARROW : IDC_NO));
        }
        result = 0;
        return true;
      }
      hints_.MouseMove(PointOf(lParam));
      return false;
    case WM_MOUSELEAVE:
      hints_.MouseLeave();
      return false;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) dragPending_ = dragging_ = false;
      return false;
    case WM_CONTEXTMENU:
      // A right click on a tab has shown the menu already; elsewhere on the strip the menu
      // comes up by itself, with no tab clicked.
      result = 0;
      if (tabMenuShown_) {
        tabMenuShown_ = false;
        return true;
      }
      if (form_) {
        TPoint p = PointOf(lParam);
        if (lParam == -1) p = tabs_.ClientToScreen({0, 0});
        PopupMenu(c.Def().PopupMenu, p);
      }
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (msg == WM_LBUTTONUP && dragPending_) {
        const bool dropped = dragging_;
        dragPending_ = dragging_ = false;
        ::ReleaseCapture();
        if (dropped && form_) Guard([&] { form_->TabControlDragDrop(PointOf(lParam)); });
      }
      result = c.CallDefault(msg, wParam, lParam);
      if (form_) {
        const TMouseButton button = msg == WM_LBUTTONUP   ? TMouseButton::mbLeft
                                    : msg == WM_RBUTTONUP ? TMouseButton::mbRight
                                                          : TMouseButton::mbMiddle;
        Guard([&] {
          form_->TabControlMouseUp(button, ShiftFromKeys(wParam, false), PointOf(lParam));
        });
      }
      return true;
    }
    default:
      return false;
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
  if (Win32Control* top = Control("TopPanel")) {
    ::RedrawWindow(top->Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  if (tabs_.OwnerDraw()) ::InvalidateRect(tabs_.Hwnd(), nullptr, TRUE);
}

void Win32MainWindow::SetColor(TColor color) {
  color_ = color;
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
  if (!form_) return;
  ++popups_;
  ShowActionMenu(menuName, screen);
}

std::optional<TMenuItem> Win32MainWindow::PopupMenuTree(const TMenuItem& root, TPoint screen) {
  ++popups_;
  return ShowMenuTree(root, screen);
}

void Win32MainWindow::Close() {
  if (closed_ || !form_) return;
  // A close query that says no (the user stays, or the question is up already) keeps the
  // window open.
  bool ok = false;
  Guard([&] { ok = form_->FormCloseQuery(); });
  if (!ok) return;
  Guard([&] { form_->FormClose(); });
  closed_ = true;
  ::PostQuitMessage(0);
}

}  // namespace rilo
