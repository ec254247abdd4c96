/*
 * Binds every window to its object and routes its messages through one dispatcher. Windows of the
 * program's own classes bind at WM_NCCREATE from the object pointer passed to CreateWindowExW;
 * system controls bind after creation and get their procedure replaced, the old one kept for
 * Default. Both procedures find the object in a process-wide table under a lock. Dispatch lets the
 * control that raised a notification answer it first, then the window's Handle, all inside Guard
 * so an exception goes to the error sink and not into the system. WM_NCDESTROY unbinds the object,
 * drops its timers and calls OnDestroyed.
 */
#include "platform/win32/Win32Window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <exception>
#include <mutex>
#include <set>
#include <unordered_map>

namespace rilo {
namespace {

// Each window's object, looked up at every message. A table of our own: window properties and
// the system's subclass helper cost a round trip to the window server per lookup under Wine.
struct ObjectTable {
  std::mutex lock;
  std::unordered_map<HWND, Win32Window*> objects;
};

ObjectTable& Objects() {
  // A function-local static, so the table exists before the first window registers, whatever the
  // order of static initialisation.
  static ObjectTable table;
  return table;
}

void Unregister(HWND hwnd) {
  ObjectTable& t = Objects();
  std::lock_guard<std::mutex> hold(t.lock);
  t.objects.erase(hwnd);
}

std::function<void(const std::string&)>& ErrorSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

void ReportError(const std::string& text) {
  // With no sink set, errors are dropped; an exception from the sink itself is swallowed, so
  // reporting never throws out of a window procedure.
  if (!ErrorSink()) return;
  try {
    ErrorSink()(text);
  } catch (...) {
  }
}

// Timer ids are unique across all windows of the process, so two timers never collide.
UINT_PTR NextTimerId() {
  // Each call returns the next number counting up from 0x100.
  static UINT_PTR next = 0x100;
  return next++;
}

}  // namespace

TShiftState ShiftFromKeys(WPARAM keys, bool isDouble) {
  TShiftState s;
  s.Shift = (keys & MK_SHIFT) != 0;
  s.Ctrl = (keys & MK_CONTROL) != 0;
  // Mouse key flags carry no Alt bit, so Alt is read from the keyboard state; a negative
  // GetKeyState means the key is down.
  s.Alt = ::GetKeyState(VK_MENU) < 0;
  s.Left = (keys & MK_LBUTTON) != 0;
  s.Right = (keys & MK_RBUTTON) != 0;
  s.Middle = (keys & MK_MBUTTON) != 0;
  s.Double = isDouble;
  return s;
}

// The macros keep the sign, so positions left of or above the window, as with a captured mouse,
// come out negative.
TPoint PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

Win32Window::~Win32Window() { Destroy(); }

void Win32Window::Destroy() {
  if (!hwnd_) return;
  HWND h = hwnd_;
  ::DestroyWindow(h);
  // A window of another thread, or one that refused: forget it all the same.
  if (hwnd_ == h) {
    Unregister(h);
    // The original procedure is put back so a system window that still lives no longer calls into
    // this object.
    if (subclassed_) ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prevProc_));
    subclassed_ = false;
    hwnd_ = nullptr;
  }
}

Win32Window* Win32Window::ObjectOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  ObjectTable& t = Objects();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.objects.find(hwnd);
  return it == t.objects.end() ? nullptr : it->second;
}

void Win32Window::Bind(HWND hwnd) {
  hwnd_ = hwnd;
  ObjectTable& t = Objects();
  std::lock_guard<std::mutex> hold(t.lock);
  // Binding a handle again replaces the object it was bound to.
  t.objects[hwnd] = this;
}

bool Win32Window::CreateOwn(const wchar_t* className, UINT classStyle, DWORD exStyle,
                            const wchar_t* title, DWORD style, int x, int y, int w, int h,
                            HWND parent, UINT id) {
  // Class names are remembered so each is registered once; a class already registered in the
  // process also counts as done.
  static std::set<std::wstring> registered;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!registered.count(className)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = OwnProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = (style & WS_CHILD) ? nullptr : ::LoadIconW(nullptr, IDI_APPLICATION);
    wc.lpszClassName = className;
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered.insert(className);
  }
  // For a child window the menu parameter carries the control id; a top-level window gets no menu.
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  // this travels as lpCreateParams, which OwnProc reads at WM_NCCREATE to bind the window; until
  // then its messages go to DefWindowProcW.
  return ::CreateWindowExW(exStyle, className, title, style, x, y, w, h, parent, menu, instance,
                           this) != nullptr;
}

bool Win32Window::CreateSystem(const wchar_t* className, DWORD exStyle, const wchar_t* title,
                               DWORD style, int x, int y, int w, int h, HWND parent, UINT id) {
  HWND hwnd = ::CreateWindowExW(exStyle, className, title, style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                ::GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return false;
  // Bound before the procedure is swapped so SubclassProc finds the object on the first message it
  // receives.
  Bind(hwnd);
  prevProc_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  // When the swap fails, subclassed_ stays false and Default falls back to DefWindowProcW.
  subclassed_ = prevProc_ != nullptr;
  return true;
}

void Win32Window::SetErrorSink(std::function<void(const std::string&)> sink) {
  ErrorSink() = std::move(sink);
}

void Win32Window::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportError(e.what());
  } catch (...) {
    ReportError("Unexpected error");
  }
}

UINT_PTR Win32Window::AddTimer(std::function<void()> onTimer) {
  // Adding only stores the callback; the timer runs once SetTimer is called with this id.
  const UINT_PTR id = NextTimerId();
  timers_[id] = std::move(onTimer);
  return id;
}

void Win32Window::RemoveTimer(UINT_PTR id) {
  // After the erase, a WM_TIMER still carrying this id finds no entry and Handle passes it on.
  if (hwnd_) ::KillTimer(hwnd_, id);
  timers_.erase(id);
}

LRESULT CALLBACK Win32Window::OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // A window created without an object pointer stays unbound and gets only default handling.
    if (auto* self = static_cast<Win32Window*>(cs->lpCreateParams)) self->Bind(hwnd);
  }
  Win32Window* self = ObjectOf(hwnd);
  // The hwnd_ check drops a stale table entry whose object is now bound to another window or to
  // none.
  if (!self || self->hwnd_ != hwnd) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  return Dispatch(self, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Win32Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Win32Window* self = ObjectOf(hwnd);
  if (!self || self->hwnd_ != hwnd) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  return Dispatch(self, hwnd, msg, wParam, lParam);
}

LRESULT Win32Window::Dispatch(Win32Window* self, HWND hwnd, UINT msg, WPARAM wParam,
                              LPARAM lParam) {
  if (msg == WM_NCDESTROY) {
    // The system's handling runs while the object is still bound; then the binding is cut so no
    // later message for the dead handle reaches it, and OnDestroyed sees an object tied to no
    // window.
    const LRESULT r = self->Default(msg, wParam, lParam);
    Unregister(hwnd);
    self->subclassed_ = false;
    self->hwnd_ = nullptr;
    self->timers_.clear();
    Guard([&] { self->OnDestroyed(); });
    return r;
  }
  LRESULT result = 0;
  bool handled = false;
  // Reflect comes first so a control answers its own notifications before its parent's Handle sees
  // them.
  Guard([&] {
    if (self->Reflect(msg, wParam, lParam, result)) {
      handled = true;
      return;
    }
    result = self->Handle(msg, wParam, lParam);
    handled = true;
  });
  // A handler that failed leaves the message to the system.
  if (handled) return result;
  // The hwnd_ check covers a handler that destroyed or rebound the window; the object no longer
  // stands for this handle, so DefWindowProcW answers.
  return self->hwnd_ == hwnd ? self->Default(msg, wParam, lParam)
                             : ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool Win32Window::Reflect(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  Win32Window* source = nullptr;
  switch (msg) {
    case WM_COMMAND:
      // lParam 0 marks a menu or accelerator command, which has no control to reflect to.
      if (lParam == 0) return false;
      source = ObjectOf(reinterpret_cast<HWND>(lParam));
      // source != this keeps a window from answering its own message a second time.
      if (source && source != this && source->OnCommand(HIWORD(wParam))) {
        result = 0;
        return true;
      }
      return false;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A window's own scroll bars send these with lParam 0, so there is no control to look up.
      if (lParam == 0) return false;
      source = ObjectOf(reinterpret_cast<HWND>(lParam));
      if (source && source != this && source->OnScroll(LOWORD(wParam))) {
        result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      source = ObjectOf(nm->hwndFrom);
      return source && source != this && source->OnNotify(nm, result);
    }
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Menu items have no control window, so hwndItem is not looked up for them.
      source = dis->CtlType == ODT_MENU ? nullptr : ObjectOf(dis->hwndItem);
      if (source && source != this && source->OnDrawItem(*dis)) {
        result = TRUE;
        return true;
      }
      return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      source = ObjectOf(reinterpret_cast<HWND>(lParam));
      HBRUSH brush = nullptr;
      if (source && source != this && source->OnCtlColor(reinterpret_cast<HDC>(wParam), brush)) {
        // The control's brush becomes the result, which the system uses for the control's
        // background.
        result = reinterpret_cast<LRESULT>(brush);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

LRESULT Win32Window::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
  return subclassed_ ? ::CallWindowProcW(prevProc_, hwnd_, msg, wParam, lParam)
                     : ::DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER: {
      auto it = timers_.find(wParam);
      if (it == timers_.end()) break;
      auto fn = it->second;  // the handler may remove its own timer
      fn();
      return 0;
    }
    case WM_PAINT:
      if (OnPaint()) return 0;
      break;
    case WM_ERASEBKGND:
      // Returning 1 tells the system the background is already erased.
      if (OnEraseBackground(reinterpret_cast<HDC>(wParam))) return 1;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      const bool dbl =
          msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
      const TMouseButton b =
          (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK)   ? TMouseButton::mbRight
          : (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK) ? TMouseButton::mbMiddle
                                                               : TMouseButton::mbLeft;
      if (OnMouseDown(b, ShiftFromKeys(wParam, dbl), PointOf(lParam), dbl)) return 0;
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const TMouseButton b = msg == WM_LBUTTONUP   ? TMouseButton::mbLeft
                             : msg == WM_RBUTTONUP ? TMouseButton::mbRight
                                                   : TMouseButton::mbMiddle;
      if (OnMouseUp(b, ShiftFromKeys(wParam, false), PointOf(lParam))) return 0;
      break;
    }
    case WM_MOUSEMOVE:
      if (OnMouseMove(ShiftFromKeys(wParam, false), PointOf(lParam))) return 0;
      break;
    case WM_MOUSELEAVE:
      if (OnMouseLeave()) return 0;
      break;
    case WM_CONTEXTMENU: {
      TPoint p = PointOf(lParam);
      // lParam -1 means the menu was asked for from the keyboard; it is then placed at the
      // window's bottom-left corner in screen coordinates.
      const bool keyboard = lParam == -1;
      if (keyboard) {
        RECT r;
        ::GetWindowRect(hwnd_, &r);
        p = {r.left, r.bottom};
      }
      if (OnContextMenu(p, keyboard)) return 0;
      break;
    }
    case WM_SIZE:
      // OnSize cannot claim the message; the resize always goes on to the default handling too.
      OnSize(LOWORD(lParam), HIWORD(lParam));
      break;
    default:
      break;
  }
  return Default(msg, wParam, lParam);
}

}  // namespace rilo
