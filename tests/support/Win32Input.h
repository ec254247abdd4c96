// Real input for Win32 tests, through the system's own queue (SendInput). Windows builds only.
#pragma once

#include <windows.h>

#include <functional>

namespace rilo::test {

// Polls cond every 20 ms for up to 5 s.
inline bool WaitFor(const std::function<bool()>& cond) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < 5000) {
    if (cond()) return true;
    ::Sleep(20);
  }
  return cond();
}

// A click at a screen point. Every event carries the point: a cursor moved by SetCursorPos can
// lag behind the click under Wine, and the click then lands where the pointer was.
inline void ClickAt(POINT p, bool right = false) {
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT in[3] = {};
  const DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  const DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  const DWORD flags[3] = {0, down, up};
  for (int i = 0; i < 3; ++i) {
    in[i].type = INPUT_MOUSE;
    in[i].mi.dx = (p.x * 65536 + w / 2) / w;
    in[i].mi.dy = (p.y * 65536 + h / 2) / h;
    in[i].mi.dwFlags = flags[i] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  ::SendInput(3, in, sizeof(INPUT));
  ::Sleep(30);
}

// A click on the middle of a window.
inline void ClickOn(HWND h) {
  RECT r;
  ::GetWindowRect(h, &r);
  ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

}  // namespace rilo::test
