#include "platform/win32/Win32MainWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>

#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Text.h"

namespace rilo {
namespace {

constexpr wchar_t kPanelClass[] = L"RiloTabPanel";
constexpr wchar_t kButtonClass[] = L"RiloTabSpeedButton";
constexpr UINT_PTR kTabSubclassId = 1;
constexpr int kBand = 7;  // the resize band, in pixels

TShiftState ShiftFromKeys(WPARAM keys, bool isDouble) {
  TShiftState s;
  s.Shift = (keys & MK_SHIFT) != 0;
  s.Ctrl = (keys & MK_CONTROL) != 0;
  s.Alt = ::GetKeyState(VK_MENU) < 0;
  s.Left = (keys & MK_LBUTTON) != 0;
  s.Right = (keys & MK_RBUTTON) != 0;
  s.Middle = (keys & MK_MBUTTON) != 0;
  s.Double = isDouble;
  return s;
}

TPoint PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// A window's restore place (WINDOWPLACEMENT) is in work-area coordinates: their offset from
// screen coordinates on the window's monitor.
POINT WorkAreaOffset(HWND hwnd) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return {};
  return {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

}  // namespace

// ---- Main window ----

Win32MainWindow::Win32MainWindow(HINSTANCE instance) : instance_(instance) {}

Win32MainWindow::~Win32MainWindow() {
  Destroy();
  if (backBrush_) ::DeleteObject(backBrush_);
}

bool Win32MainWindow::Create() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance_;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MainProc;
  wc.lpszClassName = kMainWindowClassW;
  wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  ::RegisterClassExW(&wc);
  wc.hIcon = nullptr;
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = kPanelClass;
  ::RegisterClassExW(&wc);
  wc.lpfnWndProc = ButtonProc;
  wc.lpszClassName = kButtonClass;
  ::RegisterClassExW(&wc);

  const TFormSpec& layout = MainFormSpec();
  TFontDesc formFont;
  formFont.Name = layout.FontName;
  formFont_.Reset(CreateFontFor(formFont, layout.FontHeight));
  backBrush_ = ::CreateSolidBrush(ResolveColor(color_));

  const std::wstring caption = Widen(layout.Caption);
  // Borderless, with its own task-bar button.
  hwnd_ =
      ::CreateWindowExW(WS_EX_APPWINDOW, kMainWindowClassW, caption.c_str(),
                        WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                        layout.ClientWidth, layout.ClientHeight, nullptr, nullptr, instance_, this);
  if (!hwnd_) return false;

  // Unowned: under Wine a window that owns a top-most popup cannot itself become top-most.
  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                               nullptr, instance_, nullptr);

  for (const auto& c : layout.Controls) {
    const std::string name = c.Name;
    HWND parent = c.Parent ? topPanel_ : hwnd_;
    switch (c.Kind) {
      case TControlKind::Panel: {
        HWND h = ::CreateWindowExW(0, kPanelClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                   c.Left, c.Top, c.Width, c.Height, parent, nullptr, instance_,
                                   nullptr);
        if (name == "TopPanel") topPanel_ = h;
        if (name == "SpacerPanel") spacer_ = h;
        break;
      }
      case TControlKind::SpeedButton: {
        Button b;
        b.layout = &c;
        b.hwnd = ::CreateWindowExW(0, kButtonClass, nullptr, WS_CHILD | WS_VISIBLE, c.Left, c.Top,
                                   c.Width, c.Height, parent, nullptr, instance_, nullptr);
        buttons_.push_back(b);
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = parent;
        ti.uId = reinterpret_cast<UINT_PTR>(b.hwnd);
        ti.lpszText = LPSTR_TEXTCALLBACKW;
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        break;
      }
      case TControlKind::TabControl: {
        HWND h = ::CreateWindowExW(0, WC_TABCONTROLW, nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_MULTILINE |
                                       TCS_BUTTONS | TCS_FLATBUTTONS | TCS_FOCUSNEVER,
                                   c.Left, c.Top, c.Width, c.Height, parent, nullptr, instance_,
                                   nullptr);
        tabs_.SetHwnd(h);
        ::SetWindowSubclass(h, TabProc, kTabSubclassId, reinterpret_cast<DWORD_PTR>(this));
        tabs_.SetFont(TFontDesc{});
        break;
      }
    }
  }
  timer_.SetHwnd(hwnd_);
  timer_.SetEnabled(true);
  Layout();
  return true;
}

void Win32MainWindow::Show() {
  switch (WindowState()) {
    case TWindowState::wsMinimized:
      ::ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
      break;
    case TWindowState::wsMaximized:
      ::ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
      break;
    case TWindowState::wsNormal:
      ::ShowWindow(hwnd_, SW_SHOWNORMAL);
      break;
  }
  ::UpdateWindow(hwnd_);
}

int Win32MainWindow::RunMessageLoop() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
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

void Win32MainWindow::Destroy() {
  if (tooltip_) {
    ::DestroyWindow(tooltip_);
    tooltip_ = nullptr;
  }
  if (hwnd_) {
    HWND h = hwnd_;
    ::DestroyWindow(h);
    hwnd_ = nullptr;
  }
}

bool Win32MainWindow::HandleShortcut(const MSG& msg) {
  if (!form_ || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)) return false;
  if (msg.hwnd != hwnd_ && !::IsChild(hwnd_, msg.hwnd)) return false;
  std::uint16_t shortcut = static_cast<std::uint16_t>(msg.wParam & 0xFF);
  if (::GetKeyState(VK_SHIFT) < 0) shortcut |= 0x2000;
  if (::GetKeyState(VK_CONTROL) < 0) shortcut |= 0x4000;
  if (::GetKeyState(VK_MENU) < 0) shortcut |= 0x8000;
  for (auto& a : form_->Actions()) {
    if (a.ShortCut != 0 && a.ShortCut == shortcut) {
      Guard([&] {
        form_->Update(a);
        form_->Execute(a);
      });
      return true;
    }
  }
  return false;
}

template <typename Fn>
void Win32MainWindow::Guard(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    if (dialogs_) dialogs_->ShowError(e.what());
  } catch (...) {
    if (dialogs_) dialogs_->ShowError("Unexpected error");
  }
}

Win32MainWindow* Win32MainWindow::FromChild(HWND hwnd) {
  HWND root = ::GetAncestor(hwnd, GA_ROOT);
  return root ? reinterpret_cast<Win32MainWindow*>(::GetWindowLongPtrW(root, GWLP_USERDATA))
              : nullptr;
}

Win32MainWindow::Button* Win32MainWindow::FindButton(HWND hwnd) {
  for (auto& b : buttons_) {
    if (b.hwnd == hwnd) return &b;
  }
  return nullptr;
}

void Win32MainWindow::Layout() {
  if (!hwnd_) return;
  RECT rc;
  ::GetClientRect(hwnd_, &rc);
  const int w = rc.right, h = rc.bottom;
  const TFormSpec& layout = MainFormSpec();
  if (topPanel_) ::MoveWindow(topPanel_, 0, 0, w, TopPanelHeight(), TRUE);
  if (spacer_) ::MoveWindow(spacer_, 0, TopPanelHeight(), w, SpacerPanelHeight(), TRUE);
  for (auto& b : buttons_) {
    const TControlSpec& c = *b.layout;
    const int left =
        (c.Anchors & akRight) && !(c.Anchors & akLeft) ? w - (layout.ClientWidth - c.Left) : c.Left;
    ::MoveWindow(b.hwnd, left, c.Top, c.Width, c.Height, TRUE);
  }
  if (tabs_.Hwnd()) {
    const int top = TopPanelHeight() + SpacerPanelHeight();
    ::MoveWindow(tabs_.Hwnd(), 0, top, w, std::max(0, h - top), TRUE);
  }
}

bool Win32MainWindow::InResizeBand(LPARAM lParam) {
  RECT r;
  ::GetWindowRect(hwnd_, &r);
  const TPoint p = PointOf(lParam);
  return p.X - r.left < kBand || r.right - p.X < kBand || p.Y - r.top < kBand ||
         r.bottom - p.Y < kBand;
}

LRESULT CALLBACK Win32MainWindow::MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Win32MainWindow*>(cs->lpCreateParams);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Win32MainWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || self->hwnd_ != hwnd) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->HandleMain(msg, wParam, lParam);
}

LRESULT Win32MainWindow::HandleMain(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COPYDATA: {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (form_ && cds) {
        TCopyData data{static_cast<std::uint32_t>(cds->dwData), cds->lpData, cds->cbData};
        Guard([&] { form_->FormCopyData(FromHwnd(reinterpret_cast<HWND>(wParam)), &data); });
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == Win32Timer::kId && form_ && !closed_) Guard([&] { form_->TimerTimer(); });
      return 0;
    case WM_NCHITTEST: {
      const LRESULT def = ::DefWindowProcW(hwnd_, msg, wParam, lParam);
      if (!form_ || ::IsZoomed(hwnd_)) return def;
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
      ::GetClientRect(hwnd_, &rc);
      ::FillRect(reinterpret_cast<HDC>(wParam), &rc, backBrush_);
      return 1;
    }
    case WM_MOUSEMOVE:
      if (form_) {
        Guard([&] { form_->FormMouseMove(ShiftFromKeys(wParam, false), PointOf(lParam)); });
      }
      return 0;
    case WM_NOTIFY: {
      const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
      if (form_ && nm->hwndFrom == tabs_.Hwnd() && nm->code == TCN_SELCHANGE) {
        Guard([&] { form_->TabControlChange(); });
      }
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (dis->hwndItem == tabs_.Hwnd()) {
        DrawTab(*dis);
        return TRUE;
      }
      break;
    }
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION: {
      bool ok = true;
      if (form_) Guard([&] { ok = form_->FormCloseQuery(); });
      return ok ? TRUE : FALSE;
    }
    case WM_DESTROY:
      ::KillTimer(hwnd_, Win32Timer::kId);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Win32MainWindow::PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Win32MainWindow* self = FromChild(hwnd);
  if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->HandlePanel(hwnd, msg, wParam, lParam);
}

LRESULT Win32MainWindow::HandlePanel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCHITTEST:
      // The window's edges resize it even where a panel covers them.
      if (InResizeBand(lParam) && !::IsZoomed(hwnd_)) return HTTRANSPARENT;
      return HTCLIENT;
    case WM_PAINT:
      PaintPanel(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (hwnd == topPanel_ && form_) {
        const bool dbl = msg == WM_LBUTTONDBLCLK;
        const TMouseButton button = msg == WM_RBUTTONDOWN   ? TMouseButton::mbRight
                                    : msg == WM_MBUTTONDOWN ? TMouseButton::mbMiddle
                                                            : TMouseButton::mbLeft;
        if (dbl) Guard([&] { form_->TopPanelDblClick(); });
        Guard(
            [&] { form_->TopPanelMouseDown(button, ShiftFromKeys(wParam, dbl), PointOf(lParam)); });
      }
      return 0;
    case WM_CONTEXTMENU:
      if (hwnd == topPanel_ && form_) {
        TPoint p = PointOf(lParam);
        if (lParam == -1) {
          RECT r;
          ::GetWindowRect(hwnd, &r);
          p = {r.left, r.bottom};
        }
        PopupMenu("MainPopupMenu", p);
      }
      return 0;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm->code == TTN_GETDISPINFOW && form_) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        static std::wstring text;  // must outlive this call
        text.clear();
        if (Button* b = FindButton(reinterpret_cast<HWND>(nm->idFrom))) {
          if (TAction* a = form_->FindAction(b->layout->Action)) text = Widen(a->Hint);
        }
        info->lpszText = text.data();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Win32MainWindow::PaintPanel(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  const COLORREF back = ResolveColor(hwnd == topPanel_ ? topColor_ : color_);
  HBRUSH brush = ::CreateSolidBrush(back);
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
  if (hwnd == topPanel_ && !topCaption_.empty()) {
    HGDIOBJ old = ::SelectObject(dc, formFont_.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, TextColorOn(back));
    ::DrawTextW(dc, topCaption_.c_str(), -1, &rc,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
  }
  ::EndPaint(hwnd, &ps);
}

LRESULT CALLBACK Win32MainWindow::ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Win32MainWindow* self = FromChild(hwnd);
  if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->HandleButton(hwnd, msg, wParam, lParam);
}

LRESULT Win32MainWindow::HandleButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Button* b = FindButton(hwnd);
  if (!b) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT:
      PaintButton(*b);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      if (!b->hover) {
        b->hover = true;
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, hwnd, 0};
        ::TrackMouseEvent(&tme);
        ::InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSELEAVE:
      b->hover = false;
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      b->pressed = true;
      ::SetCapture(hwnd);
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      const bool wasPressed = b->pressed;
      b->pressed = false;
      ::ReleaseCapture();
      ::InvalidateRect(hwnd, nullptr, FALSE);
      RECT rc;
      ::GetClientRect(hwnd, &rc);
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (wasPressed && ::PtInRect(&rc, pt) && form_ && b->layout->Action) {
        if (TAction* a = form_->FindAction(b->layout->Action)) {
          Guard([&] {
            form_->Update(*a);
            form_->Execute(*a);
          });
        }
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      b->pressed = false;
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_CONTEXTMENU:
      if (b->layout->PopupMenu) {
        TPoint p = PointOf(lParam);
        if (lParam == -1) {
          RECT r;
          ::GetWindowRect(hwnd, &r);
          p = {r.left, r.bottom};
        }
        PopupMenu(b->layout->PopupMenu, p);
        return 0;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Win32MainWindow::PaintButton(Button& b) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(b.hwnd, &ps);
  RECT rc;
  ::GetClientRect(b.hwnd, &rc);
  const COLORREF back = ResolveColor(topColor_);
  HBRUSH brush = ::CreateSolidBrush(back);
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
  if (b.pressed) {
    ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
  } else if (b.hover) {
    ::DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
  }
  const int shift = b.pressed ? 1 : 0;
  const int gx = (rc.right - 16) / 2 + shift, gy = (rc.bottom - 16) / 2 + shift;
  const TAction* action = form_ ? form_->FindAction(b.layout->Action) : nullptr;
  if (b.layout->Glyph == TGlyph::Books) {
    DrawBooks(dc, gx, gy);
  } else if (b.layout->Glyph == TGlyph::Tools) {
    DrawTools(dc, gx, gy);
  } else if (action) {
    const std::wstring text = Widen(action->Caption);
    HGDIOBJ old = ::SelectObject(dc, formFont_.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, TextColorOn(back));
    RECT tr = rc;
    ::OffsetRect(&tr, shift, shift);
    ::DrawTextW(dc, text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
  }
  ::EndPaint(b.hwnd, &ps);
}

void Win32MainWindow::DrawTab(const DRAWITEMSTRUCT& item) {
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
}

LRESULT CALLBACK Win32MainWindow::TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<Win32MainWindow*>(ref);
  return self->HandleTab(hwnd, msg, wParam, lParam);
}

LRESULT Win32MainWindow::HandleTab(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      // The strip's empty space shows the window's own colour (the title strip's colour in
      // the same-colour mode).
      if (tabs_.OwnerDraw()) {
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, backBrush_);
        return 1;
      }
      break;
    case WM_NCHITTEST: {
      if (InResizeBand(lParam) && !::IsZoomed(hwnd_)) return HTTRANSPARENT;
      // The control is transparent where there is no tab, which would give the click and
      // its context menu to the main window: the empty space belongs to the strip too.
      const LRESULT hit = ::DefSubclassProc(hwnd, msg, wParam, lParam);
      return hit == HTTRANSPARENT ? HTCLIENT : hit;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      LRESULT r = 0;
      // The strip's own handling first: it selects the tab under the pointer.
      if (msg == WM_LBUTTONDOWN) r = ::DefSubclassProc(hwnd, msg, wParam, lParam);
      if (form_) {
        const TMouseButton button = msg == WM_LBUTTONDOWN   ? TMouseButton::mbLeft
                                    : msg == WM_RBUTTONDOWN ? TMouseButton::mbRight
                                                            : TMouseButton::mbMiddle;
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
      }
      return r;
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
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) dragPending_ = dragging_ = false;
      break;
    case WM_CONTEXTMENU:
      // A right click on a tab has shown the menu already; elsewhere on the strip the menu
      // comes up by itself, with no tab clicked.
      if (tabMenuShown_) {
        tabMenuShown_ = false;
        return 0;
      }
      if (form_) {
        TPoint p = PointOf(lParam);
        if (lParam == -1) p = tabs_.ClientToScreen({0, 0});
        PopupMenu("TabControlPopupMenu", p);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (msg == WM_LBUTTONUP && dragPending_) {
        const bool dropped = dragging_;
        dragPending_ = dragging_ = false;
        ::ReleaseCapture();
        if (dropped && form_) Guard([&] { form_->TabControlDragDrop(PointOf(lParam)); });
      }
      const LRESULT r = ::DefSubclassProc(hwnd, msg, wParam, lParam);
      if (form_) {
        const TMouseButton button = msg == WM_LBUTTONUP   ? TMouseButton::mbLeft
                                    : msg == WM_RBUTTONUP ? TMouseButton::mbRight
                                                          : TMouseButton::mbMiddle;
        Guard([&] {
          form_->TabControlMouseUp(button, ShiftFromKeys(wParam, false), PointOf(lParam));
        });
      }
      return r;
    }
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

// ---- IMainWindowView ----

WindowHandle Win32MainWindow::Handle() { return FromHwnd(hwnd_); }

TRect Win32MainWindow::Bounds() {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  RECT r;
  if (::IsIconic(hwnd_) && ::GetWindowPlacement(hwnd_, &wp)) {
    // Minimised: where it is restored to.
    const POINT o = WorkAreaOffset(hwnd_);
    r = wp.rcNormalPosition;
    ::OffsetRect(&r, o.x, o.y);
  } else {
    ::GetWindowRect(hwnd_, &r);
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
  if (::IsIconic(hwnd_) && ::GetWindowPlacement(hwnd_, &wp)) {
    // Minimised: move the place it is restored to; moving the icon would leave that behind.
    const POINT o = WorkAreaOffset(hwnd_);
    wp.rcNormalPosition = {left - o.x, top - o.y, left - o.x + width, top - o.y + height};
    // Not shown yet (started minimised): it stays hidden until Show.
    wp.showCmd = ::IsWindowVisible(hwnd_) ? SW_SHOWMINNOACTIVE : SW_HIDE;
    ::SetWindowPlacement(hwnd_, &wp);
    return;
  }
  ::SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32MainWindow::SetMinSize(int minWidth, int minHeight) {
  minWidth_ = minWidth;
  minHeight_ = minHeight;
  const TRect b = Bounds();
  SetBounds(b.Left, b.Top, b.Width(), b.Height());
}

void Win32MainWindow::SetWindowState(TWindowState state) {
  if (!::IsWindowVisible(hwnd_)) {
    // Applied when the window is first shown.
    const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE) & ~(WS_MINIMIZE | WS_MAXIMIZE);
    const LONG flag = state == TWindowState::wsMinimized   ? WS_MINIMIZE
                      : state == TWindowState::wsMaximized ? WS_MAXIMIZE
                                                           : 0;
    ::SetWindowLongW(hwnd_, GWL_STYLE, style | flag);
    return;
  }
  ::ShowWindow(hwnd_, state == TWindowState::wsMinimized   ? SW_MINIMIZE
                      : state == TWindowState::wsMaximized ? SW_MAXIMIZE
                                                           : SW_RESTORE);
}

TWindowState Win32MainWindow::WindowState() {
  const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
  if (style & WS_MINIMIZE) return TWindowState::wsMinimized;
  if (style & WS_MAXIMIZE) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

void Win32MainWindow::SetTopPanelCaption(const std::string& caption) {
  topCaption_ = Widen(caption);
  if (topPanel_) ::InvalidateRect(topPanel_, nullptr, FALSE);
}

void Win32MainWindow::SetTopPanelColor(TColor color) {
  topColor_ = color;
  if (topPanel_) ::RedrawWindow(topPanel_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  if (tabs_.OwnerDraw()) ::InvalidateRect(tabs_.Hwnd(), nullptr, TRUE);
}

void Win32MainWindow::SetColor(TColor color) {
  color_ = color;
  if (backBrush_) ::DeleteObject(backBrush_);
  backBrush_ = ::CreateSolidBrush(ResolveColor(color));
  ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32MainWindow::SetTabControlClientAligned() { Layout(); }

void Win32MainWindow::BeginCaptionMove(TPoint panelPoint) {
  ::ReleaseCapture();
  ::SendMessageW(hwnd_, WM_SYSCOMMAND, kSC_DRAGMOVE,
                 MAKELPARAM(static_cast<WORD>(panelPoint.X), static_cast<WORD>(panelPoint.Y)));
}

void Win32MainWindow::SetTopMostZOrder(bool topMost) {
  ::SetWindowPos(hwnd_, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void Win32MainWindow::PopupMenu(const std::string& menuName, TPoint screen) {
  if (!form_) return;
  ++popups_;
  const TMenuSpec* layout = nullptr;
  for (const auto& m : MainFormSpec().Menus) {
    if (menuName == m.Name) layout = &m;
  }
  if (!layout) return;
  HMENU menu = ::CreatePopupMenu();
  std::vector<TAction*> commands;
  for (const auto& item : layout->Items) {
    if (!item.Action) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    TAction* a = form_->FindAction(item.Action);
    if (!a) continue;
    Guard([&] { form_->Update(*a); });
    commands.push_back(a);
    const std::wstring caption = Widen(item.Caption ? item.Caption : a->Caption.c_str());
    UINT flags = MF_STRING;
    if (a->Checked) flags |= MF_CHECKED;
    if (!a->Enabled) flags |= MF_GRAYED;
    ::AppendMenuW(menu, flags, commands.size(), caption.c_str());
  }
  // Our window must be in front for the menu to close when the user clicks elsewhere.
  ::SetForegroundWindow(hwnd_);
  const UINT chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, 0,
                                       hwnd_, nullptr);
  ::DestroyMenu(menu);
  if (chosen > 0 && chosen <= commands.size()) {
    Guard([&] { form_->Execute(*commands[chosen - 1]); });
  }
}

void Win32MainWindow::Close() {
  if (closed_ || !form_) return;
  // A close query that fails (its save raised an error) keeps the window open.
  bool ok = false;
  Guard([&] { ok = form_->FormCloseQuery(); });
  if (!ok) return;
  Guard([&] { form_->FormClose(); });
  closed_ = true;
  ::PostQuitMessage(0);
}

}  // namespace rilo
