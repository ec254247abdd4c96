#include "platform/win32/Win32Desktop.h"

#include <shellapi.h>

#include "app/RiloTabMainFormUnit.h"
#include "platform/win32/Win32Text.h"

namespace rilo {
namespace {

BOOL CALLBACK EnumProc(HWND hwnd, LPARAM lParam) {
  auto& fn = *reinterpret_cast<const std::function<bool(WindowHandle)>*>(lParam);
  return fn(FromHwnd(hwnd)) ? TRUE : FALSE;
}

BOOL CALLBACK MonitorProc(HMONITOR monitor, HDC, LPRECT, LPARAM lParam) {
  auto& areas = *reinterpret_cast<std::vector<TRect>*>(lParam);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
  const TRect work{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    areas.insert(areas.begin(), work);
  } else {
    areas.push_back(work);
  }
  return TRUE;
}

using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

DwmGetWindowAttributeFn DwmGetWindowAttributePtr() {
  // Loaded on first use: the compositor's library is missing on older systems.
  static DwmGetWindowAttributeFn fn = [] {
    HMODULE dwm = ::LoadLibraryW(L"dwmapi.dll");
    return dwm ? reinterpret_cast<DwmGetWindowAttributeFn>(
                     reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmGetWindowAttribute")))
               : nullptr;
  }();
  return fn;
}

}  // namespace

void Win32Desktop::EnumWindows(const std::function<bool(WindowHandle)>& fn) {
  ::EnumWindows(EnumProc, reinterpret_cast<LPARAM>(&fn));
}

std::string Win32Desktop::GetClassName(WindowHandle w) {
  wchar_t name[260] = {};
  ::GetClassNameW(ToHwnd(w), name, 260);
  return Narrow(name);
}

bool Win32Desktop::IsWindow(WindowHandle w) { return ::IsWindow(ToHwnd(w)) != FALSE; }

WindowHandle Win32Desktop::GetOwner(WindowHandle w) {
  return FromHwnd(::GetWindow(ToHwnd(w), GW_OWNER));
}

bool Win32Desktop::IsIconic(WindowHandle w) { return ::IsIconic(ToHwnd(w)) != FALSE; }

std::uint32_t Win32Desktop::GetWindowThreadId(WindowHandle w) {
  return ::GetWindowThreadProcessId(ToHwnd(w), nullptr);
}

WindowHandle Win32Desktop::GetForegroundWindow() { return FromHwnd(::GetForegroundWindow()); }

bool Win32Desktop::SetForegroundWindow(WindowHandle w) {
  return ::SetForegroundWindow(ToHwnd(w)) != FALSE;
}

bool Win32Desktop::BringWindowToTop(WindowHandle w) {
  return ::BringWindowToTop(ToHwnd(w)) != FALSE;
}

bool Win32Desktop::AttachThreadInput(std::uint32_t from, std::uint32_t to, bool attach) {
  return ::AttachThreadInput(from, to, attach ? TRUE : FALSE) != FALSE;
}

SendResult Win32Desktop::SendMessageTimeout(WindowHandle w, std::uint32_t msg,
                                            std::uintptr_t wParam, std::intptr_t lParam,
                                            std::uint32_t timeoutMs) {
  DWORD_PTR result = 0;
  // SMTO_NORMAL keeps our own window answering the editor's nested WM_COPYDATA (SMTO_BLOCK
  // would refuse it); SMTO_ABORTIFHUNG makes a window that stopped pumping cost nothing.
  const LRESULT ok = ::SendMessageTimeoutW(ToHwnd(w), msg, wParam, lParam,
                                           SMTO_NORMAL | SMTO_ABORTIFHUNG, timeoutMs, &result);
  if (ok != 0) return {SendStatus::Ok, static_cast<std::intptr_t>(result)};
  return {::IsWindow(ToHwnd(w)) ? SendStatus::TimedOut : SendStatus::Failed, 0};
}

std::intptr_t Win32Desktop::SendMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  return ::SendMessageW(ToHwnd(w), msg, wParam, lParam);
}

bool Win32Desktop::PostMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  return ::PostMessageW(ToHwnd(w), msg, wParam, lParam) != FALSE;
}

std::optional<TRect> Win32Desktop::GetWindowRect(WindowHandle w) {
  RECT r;
  if (!::GetWindowRect(ToHwnd(w), &r)) return std::nullopt;
  return TRect{r.left, r.top, r.right, r.bottom};
}

std::optional<TRect> Win32Desktop::GetExtendedFrameBounds(WindowHandle w) {
  auto fn = DwmGetWindowAttributePtr();
  if (!fn) return std::nullopt;
  RECT r{};
  constexpr DWORD kExtendedFrameBounds = 9;
  if (FAILED(fn(ToHwnd(w), kExtendedFrameBounds, &r, sizeof r))) return std::nullopt;
  return TRect{r.left, r.top, r.right, r.bottom};
}

TPoint Win32Desktop::VirtualScreenSize() {
  return {::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<TRect> Win32Desktop::MonitorWorkAreas() {
  std::vector<TRect> areas;
  ::EnumDisplayMonitors(nullptr, nullptr, MonitorProc, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

std::uintptr_t Win32Shell::Execute(const std::string& file, const std::string& parameters) {
  const std::wstring f = Widen(file), p = Widen(parameters);
  return reinterpret_cast<std::uintptr_t>(
      ::ShellExecuteW(owner_, L"open", f.c_str(), p.c_str(), L"", SW_SHOW));
}

void Win32Dialogs::MessageBeepExclamation() { ::MessageBeep(MB_ICONEXCLAMATION); }

void Win32Dialogs::ShowMessage(const std::string& text) {
  const std::wstring t = Widen(text), c = Widen(kApplicationTitle);
  ::MessageBoxW(owner_, t.c_str(), c.c_str(), MB_OK);
}

void Win32Dialogs::ShowError(const std::string& text) {
  const std::wstring t = Widen(text), c = Widen(kApplicationTitle);
  ::MessageBoxW(owner_, t.c_str(), c.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace rilo
