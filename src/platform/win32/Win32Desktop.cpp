/*
 * Puts the user32, shell and common-dialog calls behind the IDesktop, IShell and IDialogs ports,
 * converting WindowHandle to and from HWND and UTF-8 text to and from wide strings. Window and
 * monitor enumeration reach their callback's target (a std::function or a vector) through the
 * LPARAM, which stays valid because each enumerating call returns only after its last callback.
 * The dialog methods get their owner window from Owner(), so a box opened while a modal form is up
 * belongs to that form. DwmGetWindowAttribute is looked up once and shared by every later
 * frame-bounds query.
 */
#include "platform/win32/Win32Desktop.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>

#include "common/Application.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo {
namespace {

// lParam is the address of the caller's std::function, alive on EnumWindows's stack for the whole
// enumeration; fn returning false makes this return FALSE, which ends the enumeration early.
BOOL CALLBACK EnumProc(HWND hwnd, LPARAM lParam) {
  auto& fn = *reinterpret_cast<const std::function<bool(WindowHandle)>*>(lParam);
  return fn(FromHwnd(hwnd)) ? TRUE : FALSE;
}

// The primary monitor's work area goes to the front, so index 0 is the primary whatever the
// system's order; for example secondary, primary, third gives [primary, secondary, third]. A
// monitor whose info cannot be read is skipped while the enumeration goes on.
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
  // The zero-filled buffer leaves an empty string when the call fails; a longer class name is cut
  // to fit the 260 characters.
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
  // A null second argument skips the process id; an invalid window gives 0.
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
  // Only a nonzero return means the window answered within timeoutMs; its reply is passed back as
  // the value.
  if (ok != 0) return {SendStatus::Ok, static_cast<std::intptr_t>(result)};
  // On failure a window that still exists counts as slow or hung (TimedOut), one that is gone as
  // Failed; the value is 0 in both cases.
  return {::IsWindow(ToHwnd(w)) ? SendStatus::TimedOut : SendStatus::Failed, 0};
}

// Waits for the reply with no time limit, unlike SendMessageTimeout.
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
  // An invalid or destroyed window gives nullopt rather than a stale rectangle.
  if (!::GetWindowRect(ToHwnd(w), &r)) return std::nullopt;
  return TRect{r.left, r.top, r.right, r.bottom};
}

std::optional<TRect> Win32Desktop::GetExtendedFrameBounds(WindowHandle w) {
  auto fn = DwmGetWindowAttributePtr();
  // Without the compositor's library or function there are no frame bounds, and callers get
  // nullopt.
  if (!fn) return std::nullopt;
  RECT r{};
  // The attribute is passed by its number, since dwmapi's header is not included here.
  constexpr DWORD kExtendedFrameBounds = 9;
  if (FAILED(fn(ToHwnd(w), kExtendedFrameBounds, &r, sizeof r))) return std::nullopt;
  return TRect{r.left, r.top, r.right, r.bottom};
}

TPoint Win32Desktop::VirtualScreenSize() {
  // Only the size of the rectangle spanning all monitors is returned, not its origin, which can be
  // negative.
  return {::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<TRect> Win32Desktop::MonitorWorkAreas() {
  std::vector<TRect> areas;
  ::EnumDisplayMonitors(nullptr, nullptr, MonitorProc, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

std::uintptr_t Win32Shell::Execute(const std::string& file, const std::string& parameters) {
  const std::wstring f = Widen(file), p = Widen(parameters);
  // The shell's HINSTANCE result comes back as an integer; by ShellExecute's convention values
  // above 32 mean success. Empty parameters are passed as an empty string, not null.
  return reinterpret_cast<std::uintptr_t>(
      ::ShellExecuteW(owner_, L"open", f.c_str(), p.c_str(), L"", SW_SHOW));
}

HWND Win32Dialogs::Owner() const {
  HWND front = front_ ? front_() : nullptr;
  // front_ is asked first; when it is unset or returns null, the window set by SetOwner is used,
  // which may itself be null.
  return front ? front : owner_;
}

void Win32Dialogs::MessageBeepExclamation() { ::MessageBeep(MB_ICONEXCLAMATION); }

void Win32Dialogs::ShowMessage(const std::string& text) {
  const std::wstring t = Widen(text), c = Widen(kApplicationTitle);
  ::MessageBoxW(Owner(), t.c_str(), c.c_str(), MB_OK);
}

void Win32Dialogs::ShowError(const std::string& text) {
  // Timer ticks run inside the box's modal loop: an error they raise must not stack a second
  // box on the first.
  if (errorShown_) return;
  // Set before the box opens and cleared after it closes, so any error raised meanwhile is
  // dropped, not queued.
  errorShown_ = true;
  const std::wstring t = Widen(text), c = Widen(kApplicationTitle);
  ::MessageBoxW(Owner(), t.c_str(), c.c_str(), MB_OK | MB_ICONERROR);
  errorShown_ = false;
}

bool Win32Dialogs::Confirm(const std::string& text) {
  const std::wstring t = Widen(text), c = Widen(kApplicationTitle);
  // Only Yes gives true; No and closing the box both give false.
  return ::MessageBoxW(Owner(), t.c_str(), c.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

std::optional<std::string> Win32Dialogs::OpenFile(const TOpenFileRequest& request) {
  // The filter's "|" separators become the zeros the dialog wants, ending in two.
  std::wstring filter = Widen(request.Filter);
  for (auto& ch : filter) {
    if (ch == L'|') ch = L'\0';
  }
  // For "Text|*.txt|All|*.*" this yields "Text\0*.txt\0All\0*.*\0\0"; c_str adds one more NUL.
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  const std::wstring title = Widen(request.Title), dir = Widen(request.InitialDir);
  std::wstring file = Widen(request.FileName);
  // FileName is the initial selection, and the buffer has at least 32768 characters for the
  // result, which is read up to its first NUL.
  file.resize(std::max<std::size_t>(file.size(), 32768), L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = Owner();
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  // The bar's current folder stays put whatever folder the user browsed to: the editors it starts
  // later inherit it, and a relative default command line must keep its meaning.
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | (request.ShowReadOnly ? 0 : OFN_HIDEREADONLY) |
              (request.ReadOnlyChecked ? OFN_READONLY : 0) |
              (request.FileMustExist ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : 0) |
              (request.Resizable ? OFN_ENABLESIZING : 0);
  // Cancel and dialog errors both give nullopt.
  if (!::GetOpenFileNameW(&ofn)) return std::nullopt;
  return Narrow(file.c_str());
}

std::optional<TColor> Win32Dialogs::PickColor(TColor initial, std::vector<TColor>& custom) {
  COLORREF customs[16] = {};
  for (std::size_t i = 0; i < 16 && i < custom.size(); ++i) {
    // Up to 16 entries are copied, each cut to its low 24 bits; unfilled slots stay 0.
    customs[i] = static_cast<COLORREF>(custom[i]) & 0x00FFFFFFu;
  }
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = Owner();
  // The initial colour goes through ResolveColor, while the custom colours are only masked.
  cc.rgbResult = ResolveColor(initial);
  cc.lpCustColors = customs;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!::ChooseColorW(&cc)) return std::nullopt;
  // After OK, custom always holds exactly 16 entries whatever its size before; after Cancel it is
  // left unchanged.
  custom.assign(customs, customs + 16);
  return static_cast<TColor>(cc.rgbResult);
}

}  // namespace rilo
