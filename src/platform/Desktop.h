// The desktop as the tab bar sees it: top-level windows, messages between them, foreground,
// z-order and geometry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Types.h"

namespace rilo {

// Result of a bounded synchronous send.
enum class SendStatus {
  Ok,        // handled; the result is the window procedure's return value
  TimedOut,  // the window is hung or took longer than the bound
  Failed     // the window does not exist (or the send failed otherwise)
};

struct SendResult {
  SendStatus status = SendStatus::Failed;
  std::intptr_t result = 0;
};

class IDesktop {
 public:
  virtual ~IDesktop() = default;

  // Top-level windows, topmost first. Return false from fn to stop.
  virtual void EnumWindows(const std::function<bool(WindowHandle)>& fn) = 0;
  virtual std::string GetClassName(WindowHandle w) = 0;
  virtual bool IsWindow(WindowHandle w) = 0;
  virtual WindowHandle GetOwner(WindowHandle w) = 0;
  virtual bool IsIconic(WindowHandle w) = 0;
  virtual std::uint32_t GetWindowThreadId(WindowHandle w) = 0;
  virtual WindowHandle GetForegroundWindow() = 0;
  virtual bool SetForegroundWindow(WindowHandle w) = 0;
  virtual bool BringWindowToTop(WindowHandle w) = 0;
  virtual bool AttachThreadInput(std::uint32_t from, std::uint32_t to, bool attach) = 0;

  // Synchronous send that gives up after timeoutMs, and at once when the target is hung.
  // Other windows' sends to us are still delivered while it waits.
  virtual SendResult SendMessageTimeout(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                                        std::intptr_t lParam, std::uint32_t timeoutMs) = 0;
  // Synchronous send without a bound (close requests: the editor may ask its user).
  virtual std::intptr_t SendMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;
  virtual bool PostMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                           std::intptr_t lParam) = 0;

  virtual std::optional<TRect> GetWindowRect(WindowHandle w) = 0;
  // The compositor's visible frame (DWMWA_EXTENDED_FRAME_BOUNDS); nullopt when unavailable.
  virtual std::optional<TRect> GetExtendedFrameBounds(WindowHandle w) = 0;
  // Size of the whole virtual desktop (all monitors).
  virtual TPoint VirtualScreenSize() = 0;
  // The work area of each monitor (the screen less the task bar), the primary first.
  virtual std::vector<TRect> MonitorWorkAreas() = 0;
};

}  // namespace rilo
