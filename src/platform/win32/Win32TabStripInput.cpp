#include "platform/win32/Win32TabStripInput.h"

namespace rilo {
namespace {

TMouseButton ButtonOf(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return TMouseButton::mbLeft;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return TMouseButton::mbRight;
    default:
      return TMouseButton::mbMiddle;
  }
}

}  // namespace

bool Win32TabStripInput::Message(Win32Control& c, UINT msg, WPARAM wParam, LPARAM lParam,
                                 LRESULT& result) {
  HWND hwnd = c.Hwnd();
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The control's own handling first: a left press selects the tab under the pointer,
      // which raises the change before the press.
      result = msg == WM_LBUTTONDOWN ? c.CallDefault(msg, wParam, lParam) : 0;
      hints_.MouseDown();
      if (input_.Press(ButtonOf(msg), ShiftFromKeys(wParam, false), PointOf(lParam))) {
        ::SetCapture(hwnd);
      }
      return true;
    }
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) {
        const TTabStripInput::TMove move = input_.Move(PointOf(lParam));
        if (move != TTabStripInput::TMove::NotDragging) {
          if (move != TTabStripInput::TMove::Waiting) {
            const bool accept = move == TTabStripInput::TMove::Accepted;
            ::SetCursor(::LoadCursorW(nullptr, accept ? IDC_ARROW : IDC_NO));
          }
          result = 0;
          return true;
        }
      }
      hints_.MouseMove(PointOf(lParam));
      return false;
    case WM_MOUSELEAVE:
      hints_.MouseLeave();
      return false;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) input_.CaptureLost();
      return false;
    case WM_CONTEXTMENU:
      // A right press on a tab has shown its menu already; elsewhere on the strip (and from
      // the keyboard) the menu comes up by itself, with no tab clicked.
      result = 0;
      if (input_.TakeContextMenu()) {
        showMenu_(c.Def().PopupMenu,
                  lParam == -1 ? strip_.ClientToScreen({0, 0}) : PointOf(lParam));
      }
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const TMouseButton button = ButtonOf(msg);
      if (input_.Drop(button, PointOf(lParam))) ::ReleaseCapture();
      result = c.CallDefault(msg, wParam, lParam);
      input_.Release(button, ShiftFromKeys(wParam, false), PointOf(lParam));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace rilo
