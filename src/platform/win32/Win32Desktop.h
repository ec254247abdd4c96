// The desktop port over user32: the only place that talks to other programs' windows.
#pragma once

#include <windows.h>

#include <functional>

#include "common/Types.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Shell.h"

namespace rilo {

// Widens the handle's stored value back through uintptr_t to a pointer-sized HWND.
inline HWND ToHwnd(WindowHandle w) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w.Value()));
}
// Keeps only the low 32 bits of the HWND's value, the width WindowHandle stores.
inline WindowHandle FromHwnd(HWND h) {
  return WindowHandle(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h)));
}

// Each method forwards to the user32 call of the same name or to the enumeration and DWM helpers,
// turning BOOL into bool and failures into nullopt or status values.
class Win32Desktop : public IDesktop {
 public:
  void EnumWindows(const std::function<bool(WindowHandle)>& fn) override;
  std::string GetClassName(WindowHandle w) override;
  bool IsWindow(WindowHandle w) override;
  WindowHandle GetOwner(WindowHandle w) override;
  bool IsIconic(WindowHandle w) override;
  std::uint32_t GetWindowThreadId(WindowHandle w) override;
  WindowHandle GetForegroundWindow() override;
  bool SetForegroundWindow(WindowHandle w) override;
  bool BringWindowToTop(WindowHandle w) override;
  bool AttachThreadInput(std::uint32_t from, std::uint32_t to, bool attach) override;
  SendResult SendMessageTimeout(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                                std::intptr_t lParam, std::uint32_t timeoutMs) override;
  std::intptr_t SendMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  bool PostMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                   std::intptr_t lParam) override;
  std::optional<TRect> GetWindowRect(WindowHandle w) override;
  std::optional<TRect> GetExtendedFrameBounds(WindowHandle w) override;
  TPoint VirtualScreenSize() override;
  std::vector<TRect> MonitorWorkAreas() override;
};

class Win32Clock : public IClock {
 public:
  // GetTickCount counts milliseconds in 32 bits and wraps to 0 after about 49.7 days.
  std::uint32_t TickCount() override { return ::GetTickCount(); }
  void Sleep(std::uint32_t ms) override { ::Sleep(ms); }
};

class Win32Keyboard : public IKeyboard {
 public:
  // GetKeyState sets the high bit while a key is down, so a negative value means pressed; it
  // reports the key state as of the thread's current message, not the live hardware state.
  bool ShiftDown() override { return ::GetKeyState(VK_SHIFT) < 0; }
  bool CtrlDown() override { return ::GetKeyState(VK_CONTROL) < 0; }
};

class Win32Shell : public IShell {
 public:
  // With no owner, ShellExecuteW gets a null window for any UI it shows; SetOwner can supply one
  // later.
  explicit Win32Shell(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  std::uintptr_t Execute(const std::string& file, const std::string& parameters) override;

 private:
  HWND owner_;
};

class Win32Dialogs : public IDialogs {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  // The modal form in front, if any: a box or dialog opened while one is up belongs to it, so
  // that closing the box does not enable the window behind that form.
  void SetFront(std::function<HWND()> front) { front_ = std::move(front); }
  void MessageBeepExclamation() override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  std::optional<std::string> OpenFile(const TOpenFileRequest& request) override;
  std::optional<TColor> PickColor(TColor initial, std::vector<TColor>& custom) override;
  bool Confirm(const std::string& text) override;

 private:
  HWND Owner() const;
  // Fallback owner when front_ gives none; null leaves boxes and dialogs unowned.
  HWND owner_ = nullptr;
  std::function<HWND()> front_;
  // True only while ShowError's box is open.
  bool errorShown_ = false;
};

}  // namespace rilo
